#pragma once
// Value vocabularies of the fields of Wisp messages.

#include "MEnum.h"
#include "MEnumAlpha.h"
#include "MEnumSet.h"
#include "MEnumString.h"
#include "MSet.h"
#include "SharedEnumNames.h"

// The null group identifier: two blanks, no terminator (one copy per module).
constexpr char WispGroupNull[2] = {' ', ' '};

// MEnumAlpha<enumWispMarketType, 6>
enum enumWispMarketType : int
{
};
extern const char* const WispMarketTypeString[6];
template <> struct MEnumDef<enumWispMarketType>
{
    static constexpr const char* const* ppStr = WispMarketTypeString;
    static constexpr const char* pChar = "? RSDP";
};

// MEnumAlpha<enumWispDrexProtocol, 5>
enum enumWispDrexProtocol : int
{
};
extern const char* const WispDrexProtocolString[5];
template <> struct MEnumDef<enumWispDrexProtocol>
{
    static constexpr const char* const* ppStr = WispDrexProtocolString;
    static constexpr const char* pChar = " SFMD";
};

// MEnumAlpha<enumWispBroadcastType, 5>
enum enumWispBroadcastType : int
{
};
extern const char* const WispBroadcastTypeString[5];
template <> struct MEnumDef<enumWispBroadcastType>
{
    static constexpr const char* const* ppStr = WispBroadcastTypeString;
    static constexpr const char* pChar = "?BEUR";
};

// MEnumAlpha<EnumWispPriceNoticeType, 1>
enum EnumWispPriceNoticeType : int
{
};
extern const char* const WispPriceNoticeTypeString[1];
template <> struct MEnumDef<EnumWispPriceNoticeType>
{
    static constexpr const char* const* ppStr = WispPriceNoticeTypeString;
    static constexpr const char* pChar = "O";
};

// MEnumAlpha<EnumWispOrderType, 17>
enum EnumWispOrderType : int
{
};
extern const char* const WispOrderTypeString[17];
template <> struct MEnumDef<EnumWispOrderType>
{
    static constexpr const char* const* ppStr = WispOrderTypeString;
    static constexpr const char* pChar = "?OQIFABEPDXVSJYZC";
};

// MEnumAlpha<EnumWispOrderQuoteAction, 4>
enum EnumWispOrderQuoteAction : int
{
};
extern const char* const WispOrderQuoteActionString[4];
template <> struct MEnumDef<EnumWispOrderQuoteAction>
{
    static constexpr const char* const* ppStr = WispOrderQuoteActionString;
    static constexpr const char* pChar = "?SUQ";
};

// MEnumAlpha<EnumWispIMLHandling, 7>
enum EnumWispIMLHandling : int
{
};
extern const char* const WispIMLHandlingString[7];
template <> struct MEnumDef<EnumWispIMLHandling>
{
    static constexpr const char* const* ppStr = WispIMLHandlingString;
    static constexpr const char* pChar = " 123456";
};

// MEnumAlpha<EnumWispHandlingInstruction, 4>
enum EnumWispHandlingInstruction : int
{
};
extern const char* const WispHandlingInstructionString[4];
template <> struct MEnumDef<EnumWispHandlingInstruction>
{
    static constexpr const char* const* ppStr = WispHandlingInstructionString;
    static constexpr const char* pChar = " 123";
};

// MEnumAlpha<EnumWispTradeType, 9>
enum EnumWispTradeType : int
{
};
extern const char* const WispTradeTypeString[9];
template <> struct MEnumDef<EnumWispTradeType>
{
    static constexpr const char* const* ppStr = WispTradeTypeString;
    static constexpr const char* pChar = " OMFABCDR";
};

// MEnumAlpha<EnumWispOLAExchangeDestination, 4>
enum EnumWispOLAExchangeDestination : int
{
};
extern const char* const WispOLAExchangeDestinationString[4];
template <> struct MEnumDef<EnumWispOLAExchangeDestination>
{
    static constexpr const char* const* ppStr = WispOLAExchangeDestinationString;
    static constexpr const char* pChar = "? MT";
};

// MEnumAlpha<EnumWispOrderStatus, 25>
enum EnumWispOrderStatus : int
{
};
extern const char* const WispOrderStatusString[25];
template <> struct MEnumDef<EnumWispOrderStatus>
{
    static constexpr const char* const* ppStr = WispOrderStatusString;
    static constexpr const char* pChar = "? XEAPDLBCIMURGWSFQNVTKJO";
};

// MEnumAlpha<EnumWispSpecialPriceTerms, 21>
enum EnumWispSpecialPriceTerms : int
{
};
extern const char* const WispSpecialPriceTermsString[21];
template <> struct MEnumDef<EnumWispSpecialPriceTerms>
{
    static constexpr const char* const* ppStr = WispSpecialPriceTermsString;
    static constexpr const char* pChar = " SGBCDTFHEIKLX123OPRA";
};

// MEnumAlpha<EnumWispOpenClose, 25>
enum EnumWispOpenClose : int
{
};
extern const char* const WispOpenCloseString[25];
template <> struct MEnumDef<EnumWispOpenClose>
{
    static constexpr const char* const* ppStr = WispOpenCloseString;
    static constexpr const char* pChar = " OC12345678ABDEFGHIJKLMNP";
};

// MEnumAlpha<EnumWispLegOpenClose, 2>
enum EnumWispLegOpenClose : int
{
};
inline constexpr auto& WispLegOpenCloseString = OpeningClosingNames;
template <> struct MEnumDef<EnumWispLegOpenClose>
{
    static constexpr const char* const* ppStr = WispLegOpenCloseString;
    static constexpr const char* pChar = "OC";
};

// MEnumAlpha<EnumWispLinkedQuoteOrder, 3>
enum EnumWispLinkedQuoteOrder : int
{
};
extern const char* const WispLinkedQuoteOrderString[3];
template <> struct MEnumDef<EnumWispLinkedQuoteOrder>
{
    static constexpr const char* const* ppStr = WispLinkedQuoteOrderString;
    static constexpr const char* pChar = " QO";
};

// MEnumAlpha<EnumWispHedgeSpec, 3>
enum EnumWispHedgeSpec : int
{
};
extern const char* const WispHedgeSpecString[3];
template <> struct MEnumDef<EnumWispHedgeSpec>
{
    static constexpr const char* const* ppStr = WispHedgeSpecString;
    static constexpr const char* pChar = " HS";
};

// MEnumAlpha<EnumWispGroupState, 41>
enum EnumWispGroupState : int
{
};
extern const char* const WispGroupStateString[41];
template <> struct MEnumDef<EnumWispGroupState>
{
    static constexpr const char* const* ppStr = WispGroupStateString;
    static constexpr const char* pChar = " CPOSFNMBIZEabcdefghijklmnopqrstuvwxyz123";
};

// MEnumAlpha<EnumWispGroupAction, 46>
enum EnumWispGroupAction : int
{
};
extern const char* const WispGroupActionString[46];
template <> struct MEnumDef<EnumWispGroupAction>
{
    static constexpr const char* const* ppStr = WispGroupActionString;
    static constexpr const char* pChar = " CPOSFNMBIZE56789abcdefghijklmnopqrstuvwxyz123";
};

// MEnumAlpha<EnumWispEndingReason, 16>
enum EnumWispEndingReason : int
{
};
extern const char* const WispEndingReasonString[16];
template <> struct MEnumDef<EnumWispEndingReason>
{
    static constexpr const char* const* ppStr = WispEndingReasonString;
    static constexpr const char* pChar = "?NDMXTFUEACSBGLI";
};

// MEnumAlpha<EnumWispClearingOperationMode, 6>
enum EnumWispClearingOperationMode : int
{
};
extern const char* const WispClearingOperationModeString[6];
template <> struct MEnumDef<EnumWispClearingOperationMode>
{
    static constexpr const char* const* ppStr = WispClearingOperationModeString;
    static constexpr const char* pChar = " CFGIP";
};

// MEnumAlpha<EnumWispAuctionType, 8>
enum EnumWispAuctionType : int
{
};
extern const char* const WispAuctionTypeString[8];
template <> struct MEnumDef<EnumWispAuctionType>
{
    static constexpr const char* const* ppStr = WispAuctionTypeString;
    static constexpr const char* pChar = " GFBCDXR";
};

// MEnumAlpha<EnumWispActionCode, 3>
enum EnumWispActionCode : int
{
};
extern const char* const WispActionCodeString[3];
template <> struct MEnumDef<EnumWispActionCode>
{
    static constexpr const char* const* ppStr = WispActionCodeString;
    static constexpr const char* pChar = " NM";
};

// MEnumAlpha<EnumWispAccountType, 14>
enum EnumWispAccountType : int
{
};
extern const char* const WispAccountTypeString[14];
template <> struct MEnumDef<EnumWispAccountType>
{
    static constexpr const char* const* ppStr = WispAccountTypeString;
    static constexpr const char* pChar = " 12458INSRHOLD";
};

// MEnumAlpha<EnumWispQuantitySign, 4>
enum EnumWispQuantitySign : int
{
};
extern const char* const WispQuantitySignString[4];
template <> struct MEnumDef<EnumWispQuantitySign>
{
    static constexpr const char* const* ppStr = WispQuantitySignString;
    static constexpr const char* pChar = " +-=";
};

// MEnumAlpha<EnumWispDurationType, 7>
enum EnumWispDurationType : int
{
};
extern const char* const WispDurationTypeString[7];
template <> struct MEnumDef<EnumWispDurationType>
{
    static constexpr const char* const* ppStr = WispDurationTypeString;
    static constexpr const char* pChar = " JDFEPW";
};

// MEnumAlpha<EnumWispQuantityTerm, 7>
enum EnumWispQuantityTerm : int
{
};
extern const char* const WispQuantityTermString[7];
template <> struct MEnumDef<EnumWispQuantityTerm>
{
    static constexpr const char* const* ppStr = WispQuantityTermString;
    static constexpr const char* pChar = " MDBJSA";
};

// MEnumAlpha<EnumWispInstrumentStateChangeReason, 10>
enum EnumWispInstrumentStateChangeReason : int
{
};
extern const char* const WispInstrumentStateChangeReasonString[10];
template <> struct MEnumDef<EnumWispInstrumentStateChangeReason>
{
    static constexpr const char* const* ppStr = WispInstrumentStateChangeReasonString;
    static constexpr const char* pChar = "TtRIMNAFYZ";
};

// MEnumAlpha<EnumQuoteCancelReason, 18>
enum EnumQuoteCancelReason : int
{
};
extern const char* const WispQuoteCancelReasonString[18];
template <> struct MEnumDef<EnumQuoteCancelReason>
{
    static constexpr const char* const* ppStr = WispQuoteCancelReasonString;
    static constexpr const char* pChar = "SMAPTRNVBICUGWDLEO";
};

// MEnumAlpha<EnumWispInstrumentState, 7>
enum EnumWispInstrumentState : int
{
};
extern const char* const WispInstrumentStateString[7];
template <> struct MEnumDef<EnumWispInstrumentState>
{
    static constexpr const char* const* ppStr = WispInstrumentStateString;
    static constexpr const char* pChar = " NFRCHS";
};

// MEnumAlpha<EnumWispVerb, 3>
enum EnumWispVerb : int
{
};
extern const char* const WispVerbString[3];
template <> struct MEnumDef<EnumWispVerb>
{
    static constexpr const char* const* ppStr = WispVerbString;
    static constexpr const char* pChar = " BS";
};

// MEnumAlpha<EnumWispPriceType, 6>
enum EnumWispPriceType : int
{
};
extern const char* const WispPriceTypeString[6];
template <> struct MEnumDef<EnumWispPriceType>
{
    static constexpr const char* const* ppStr = WispPriceTypeString;
    static constexpr const char* pChar = " LOMWC";
};

// MEnumAlpha<EnumWispProtectionType, 4>
enum EnumWispProtectionType : int
{
};
extern const char* const WispProtectionTypeString[4];
template <> struct MEnumDef<EnumWispProtectionType>
{
    static constexpr const char* const* ppStr = WispProtectionTypeString;
    static constexpr const char* pChar = " NAC";
};

// MEnumAlpha<EnumWispCancellationType, 9>
enum EnumWispCancellationType : int
{
};
extern const char* const WispCancellationTypeString[9];
template <> struct MEnumDef<EnumWispCancellationType>
{
    static constexpr const char* const* ppStr = WispCancellationTypeString;
    static constexpr const char* pChar = " AQOSMIZL";
};

// MEnumAlpha<EnumWispDisconnectionCancelInstruction, 4>
enum EnumWispDisconnectionCancelInstruction : int
{
};
extern const char* const WispDisconnectionCancelInstructionString[4];
template <> struct MEnumDef<EnumWispDisconnectionCancelInstruction>
{
    static constexpr const char* const* ppStr = WispDisconnectionCancelInstructionString;
    static constexpr const char* pChar = " QOF";
};

// MEnumAlpha<EnumWispYesNoFlag, 3>
enum EnumWispYesNoFlag : int
{
};
extern const char* const WispEWispYNString[3];
template <> struct MEnumDef<EnumWispYesNoFlag>
{
    static constexpr const char* const* ppStr = WispEWispYNString;
    static constexpr const char* pChar = " YN";
};

// MEnumAlpha<EnumWispSpecialTradeIndicator, 28>
enum EnumWispSpecialTradeIndicator : int
{
};
extern const char* const WispSpecialTradeIndicatorString[28];
template <> struct MEnumDef<EnumWispSpecialTradeIndicator>
{
    static constexpr const char* const* ppStr = WispSpecialTradeIndicatorString;
    static constexpr const char* pChar = "? ABELHZRSI12DKTCFXJMNOPQUVo";
};

// MEnumAlpha<EnumWispCpuStatus, 3>
enum EnumWispCpuStatus : int
{
};
extern const char* const WispCpuStatusString[3];
template <> struct MEnumDef<EnumWispCpuStatus>
{
    static constexpr const char* const* ppStr = WispCpuStatusString;
    static constexpr const char* pChar = "?AF";
};

// MEnumAlpha<EnumWispOLAOrderRejectReason, 37>
enum EnumWispOLAOrderRejectReason : int
{
};
inline constexpr auto& WispOLAOrderRejectReasonString = OLAOrderRejectReasonNames;
template <> struct MEnumDef<EnumWispOLAOrderRejectReason>
{
    static constexpr const char* const* ppStr = WispOLAOrderRejectReasonString;
    static constexpr const char* pChar = "?ABCDEFGHIJKLMNOPQRSTUWXYZabcdefghijk";
};

// MEnumAlpha<EnumWispOLACancelRejectReason, 5>
enum EnumWispOLACancelRejectReason : int
{
};
inline constexpr auto& WispOLACancelRejectReasonString = OLACancelRejectReasonNames;
template <> struct MEnumDef<EnumWispOLACancelRejectReason>
{
    static constexpr const char* const* ppStr = WispOLACancelRejectReasonString;
    static constexpr const char* pChar = "?0123";
};

// MEnumAlpha<EnumWispOLAPartialCancelReason, 4>
enum EnumWispOLAPartialCancelReason : int
{
};
inline constexpr auto& WispOLAPartialCancelReasonString = OLAPartialCancelReasonNames;
template <> struct MEnumDef<EnumWispOLAPartialCancelReason>
{
    static constexpr const char* const* ppStr = WispOLAPartialCancelReasonString;
    static constexpr const char* pChar = "?012";
};

// MEnumAlpha<EnumWispOLACancelExecutionReason, 8>
enum EnumWispOLACancelExecutionReason : int
{
};
inline constexpr auto& WispOLACancelExecutionReasonString = OLACancelExecutionReasonNames;
template <> struct MEnumDef<EnumWispOLACancelExecutionReason>
{
    static constexpr const char* const* ppStr = WispOLACancelExecutionReasonString;
    static constexpr const char* pChar = "?ABCDEFZ";
};

// MEnumAlpha<EnumWispOlaExecType, 7>
enum EnumWispOlaExecType : int
{
};
extern const char* const WispOlaExecTypeString[7];
template <> struct MEnumDef<EnumWispOlaExecType>
{
    static constexpr const char* const* ppStr = WispOlaExecTypeString;
    static constexpr const char* pChar = "?01248X";
};

// MEnumAlpha<EnumWispMMAlertLevel, 3>
enum EnumWispMMAlertLevel : int
{
};
extern const char* const WispMMAlertLevelString[3];
template <> struct MEnumDef<EnumWispMMAlertLevel>
{
    static constexpr const char* const* ppStr = WispMMAlertLevelString;
    static constexpr const char* pChar = "012";
};

// MEnumAlpha<EnumWispMMAlertType, 9>
enum EnumWispMMAlertType : int
{
};
extern const char* const WispMMAlertTypeString[9];
template <> struct MEnumDef<EnumWispMMAlertType>
{
    static constexpr const char* const* ppStr = WispMMAlertTypeString;
    static constexpr const char* pChar = "012345678";
};

// MEnumAlpha<EnumWispMMMonitoringMode, 3>
enum EnumWispMMMonitoringMode : int
{
};
extern const char* const WispMMMonitoringModeString[3];
template <> struct MEnumDef<EnumWispMMMonitoringMode>
{
    static constexpr const char* const* ppStr = WispMMMonitoringModeString;
    static constexpr const char* pChar = "012";
};

// MEnumAlpha<EnumWispMMMonitoredActivities, 2>
enum EnumWispMMMonitoredActivities : int
{
};
extern const char* const WispMMMonitoredActivitiesString[2];
template <> struct MEnumDef<EnumWispMMMonitoredActivities>
{
    static constexpr const char* const* ppStr = WispMMMonitoredActivitiesString;
    static constexpr const char* pChar = "QR";
};

// MEnumAlpha<EnumWispOrderTradingMode, 5>
enum EnumWispOrderTradingMode : int
{
};
extern const char* const WispOrderTradingModeString[5];
template <> struct MEnumDef<EnumWispOrderTradingMode>
{
    static constexpr const char* const* ppStr = WispOrderTradingModeString;
    static constexpr const char* pChar = "? EUA";
};

// MEnumAlpha<EnumWispFeHeartbeatType, 4>
enum EnumWispFeHeartbeatType : int
{
};
extern const char* const WispFeHeartbeatTypeString[4];
template <> struct MEnumDef<EnumWispFeHeartbeatType>
{
    static constexpr const char* const* ppStr = WispFeHeartbeatTypeString;
    static constexpr const char* pChar = "? IM";
};

// MEnumAlpha<EnumWispLiquidityStatus, 5>
enum EnumWispLiquidityStatus : int
{
};
extern const char* const WispLiquidityStatusString[5];
template <> struct MEnumDef<EnumWispLiquidityStatus>
{
    static constexpr const char* const* ppStr = WispLiquidityStatusString;
    static constexpr const char* pChar = " MTYN";
};

// MEnumAlpha<EnumWispLiquiditySide, 11>
enum EnumWispLiquiditySide : int
{
};
extern const char* const WispLiquiditySideString[11];
template <> struct MEnumDef<EnumWispLiquiditySide>
{
    static constexpr const char* const* ppStr = WispLiquiditySideString;
    static constexpr const char* pChar = "UACDFGHT BS";
};

// MEnumAlpha<EnumWispSubsystemType, 3>
enum EnumWispSubsystemType : int
{
};
extern const char* const WispSubsystemTypeString[3];
template <> struct MEnumDef<EnumWispSubsystemType>
{
    static constexpr const char* const* ppStr = WispSubsystemTypeString;
    static constexpr const char* pChar = "TDP";
};

// MEnumAlpha<EnumWispLoopbackType, 1>
enum EnumWispLoopbackType : int
{
};
extern const char* const WispLoopbackTypeString[1];
template <> struct MEnumDef<EnumWispLoopbackType>
{
    static constexpr const char* const* ppStr = WispLoopbackTypeString;
    static constexpr const char* pChar = "I";
};

// MEnumAlpha<EnumWispInstrumentCreationStatus, 3>
enum EnumWispInstrumentCreationStatus : int
{
};
extern const char* const WispInstrumentCreationStatusString[3];
template <> struct MEnumDef<EnumWispInstrumentCreationStatus>
{
    static constexpr const char* const* ppStr = WispInstrumentCreationStatusString;
    static constexpr const char* pChar = "CME";
};

// MEnumString<5, EnumWispTprName, 3, DefaultLookupPolicy<5, EnumWispTprName, 3>>
enum EnumWispTprName : int
{
};
extern const char* const WispTprNameString[3];
extern const char* const WispTprNameKey[3];
template <> struct MEnumDef<EnumWispTprName>
{
    static constexpr const char* const* ppStr = WispTprNameString;
    static constexpr const char* const* ppKey = WispTprNameKey;
};

// MEnumString<2, EnumWispCountryCode, 247, DefaultLookupPolicy<2, EnumWispCountryCode, 247>>
enum EnumWispCountryCode : int
{
};
extern const char* const WispCountryCodeString[247];
extern const char* const WispCountryCodeKey[247];
template <> struct MEnumDef<EnumWispCountryCode>
{
    static constexpr const char* const* ppStr = WispCountryCodeString;
    static constexpr const char* const* ppKey = WispCountryCodeKey;
};

// MEnumAlpha<EnumWispProductType, 3>
enum EnumWispProductType : int
{
};
extern const char* const WispProductTypeString[3];
template <> struct MEnumDef<EnumWispProductType>
{
    static constexpr const char* const* ppStr = WispProductTypeString;
    static constexpr const char* pChar = "OFB";
};

// MEnumAlpha<EnumWispCorporateAction, 9>
enum EnumWispCorporateAction : int
{
};
extern const char* const WispCorporateActionString[9];
template <> struct MEnumDef<EnumWispCorporateAction>
{
    static constexpr const char* const* ppStr = WispCorporateActionString;
    static constexpr const char* pChar = "XYZQRSGUV";
};

// MEnumAlpha<EnumWispCallPutCode, 4>
enum EnumWispCallPutCode : int
{
};
inline constexpr auto& WispCallPutCodeString = CallPutNames;
template <> struct MEnumDef<EnumWispCallPutCode>
{
    static constexpr const char* const* ppStr = WispCallPutCodeString;
    static constexpr const char* pChar = "CPOU";
};

// MEnumAlpha<EnumWispInstrumentCallPutCode, 5>
enum EnumWispInstrumentCallPutCode : int
{
};
extern const char* const WispInstrumentCallPutCodeString[5];
template <> struct MEnumDef<EnumWispInstrumentCallPutCode>
{
    static constexpr const char* const* ppStr = WispInstrumentCallPutCodeString;
    static constexpr const char* pChar = " CPOU";
};

// MEnumAlpha<EnumWispPeriodStatus, 8>
enum EnumWispPeriodStatus : int
{
};
extern const char* const WispPeriodStatusString[8];
template <> struct MEnumDef<EnumWispPeriodStatus>
{
    static constexpr const char* const* ppStr = WispPeriodStatusString;
    static constexpr const char* pChar = "TCAXISMP";
};

// MEnumAlpha<EnumWispOptionStyle, 2>
enum EnumWispOptionStyle : int
{
};
extern const char* const WispOptionStyleString[2];
template <> struct MEnumDef<EnumWispOptionStyle>
{
    static constexpr const char* const* ppStr = WispOptionStyleString;
    static constexpr const char* pChar = "AE";
};

// MEnumAlpha<EnumWispUnderlyingPriceType, 4>
enum EnumWispUnderlyingPriceType : int
{
};
extern const char* const WispUnderlyingPriceTypeString[4];
template <> struct MEnumDef<EnumWispUnderlyingPriceType>
{
    static constexpr const char* const* ppStr = WispUnderlyingPriceTypeString;
    static constexpr const char* pChar = "NCEO";
};

// MEnumAlpha<EnumWispActivityFlagType, 2>
enum EnumWispActivityFlagType : int
{
};
extern const char* const WispActivityFlagTypeString[2];
template <> struct MEnumDef<EnumWispActivityFlagType>
{
    static constexpr const char* const* ppStr = WispActivityFlagTypeString;
    static constexpr const char* pChar = "NR";
};

// MEnumAlpha<EnumWispConnectionStatus, 6>
enum EnumWispConnectionStatus : int
{
};
extern const char* const WispConnectionStatusString[6];
template <> struct MEnumDef<EnumWispConnectionStatus>
{
    static constexpr const char* const* ppStr = WispConnectionStatusString;
    static constexpr const char* pChar = "DCALRU";
};

// MEnumAlpha<EnumWispIsinAssignationStatus, 6>
enum EnumWispIsinAssignationStatus : int
{
};
extern const char* const WispIsinAssignationStatusString[6];
template <> struct MEnumDef<EnumWispIsinAssignationStatus>
{
    static constexpr const char* const* ppStr = WispIsinAssignationStatusString;
    static constexpr const char* pChar = "ADSUWT";
};

// MEnumAlpha<EnumWispEvent, 41>
enum EnumWispEvent : int
{
};
extern const char* const WispEventString[41];
template <> struct MEnumDef<EnumWispEvent>
{
    static constexpr const char* const* ppStr = WispEventString;
    static constexpr const char* pChar = "UEOHCNBGJRTALlPpMmraobfcwzyxZIFDWSKQViXYs";
};

// MEnumAlpha<EnumWispEventType, 5>
enum EnumWispEventType : int
{
};
extern const char* const WispEventTypeString[5];
template <> struct MEnumDef<EnumWispEventType>
{
    static constexpr const char* const* ppStr = WispEventTypeString;
    static constexpr const char* pChar = "UNPTM";
};

// MEnumAlpha<EnumWispEventCode, 2>
enum EnumWispEventCode : int
{
};
extern const char* const WispEventCodeString[2];
template <> struct MEnumDef<EnumWispEventCode>
{
    static constexpr const char* const* ppStr = WispEventCodeString;
    static constexpr const char* pChar = "?Q";
};

// MEnumAlpha<EnumWispMonitoringActivityType, 2>
enum EnumWispMonitoringActivityType : int
{
};
extern const char* const WispMonitoringActivityTypeString[2];
template <> struct MEnumDef<EnumWispMonitoringActivityType>
{
    static constexpr const char* const* ppStr = WispMonitoringActivityTypeString;
    static constexpr const char* pChar = "RS";
};

// MEnumAlpha<EnumWispDeliveryType, 2>
enum EnumWispDeliveryType : int
{
};
extern const char* const WispDeliveryTypeString[2];
template <> struct MEnumDef<EnumWispDeliveryType>
{
    static constexpr const char* const* ppStr = WispDeliveryTypeString;
    static constexpr const char* pChar = "CP";
};

// MEnumAlpha<EnumWispInstrumentType, 18>
enum EnumWispInstrumentType : int
{
};
extern const char* const WispInstrumentTypeString[18];
template <> struct MEnumDef<EnumWispInstrumentType>
{
    static constexpr const char* const* ppStr = WispInstrumentTypeString;
    static constexpr const char* pChar = "EFISXYOZTDWBMRCHAJ";
};

// MEnumAlpha<EnumWispRiskAction, 4>
enum EnumWispRiskAction : int
{
};
extern const char* const WispRiskActionTypeString[4];
template <> struct MEnumDef<EnumWispRiskAction>
{
    static constexpr const char* const* ppStr = WispRiskActionTypeString;
    static constexpr const char* pChar = "?NWE";
};

// MEnumAlpha<EnumWispRiskLimitUsageStatus, 4>
enum EnumWispRiskLimitUsageStatus : int
{
};
extern const char* const WispRiskLimitUsageStatusTypeString[4];
template <> struct MEnumDef<EnumWispRiskLimitUsageStatus>
{
    static constexpr const char* const* ppStr = WispRiskLimitUsageStatusTypeString;
    static constexpr const char* pChar = "IWRL";
};

// MEnumAlpha<EnumWispRiskLimitType, 11>
enum EnumWispRiskLimitType : int
{
};
extern const char* const WispRiskLimitTypeString[11];
template <> struct MEnumDef<EnumWispRiskLimitType>
{
    static constexpr const char* const* ppStr = WispRiskLimitTypeString;
    static constexpr const char* pChar = "123456789AB";
};

// MSet<uint32_t, EnumWispExceededLimitType, 9, 256, EnumSetAllBehavior(1)>
enum EnumWispExceededLimitType : int
{
};
extern const char* const WispExceededLimitTypeSetString[9];
template <> struct MEnumDef<EnumWispExceededLimitType>
{
    static constexpr const char* const* ppStr = WispExceededLimitTypeSetString;
    static constexpr std::size_t count = 9;
    static constexpr const char* label = "WispExceededLimitTypeSet";
    static constexpr const char* file = "Code/BusinessLib/WispLib/WispFieldEnums";
    static constexpr int line = 1133;
};

// MEnumAlpha<EnumWispRiskNettingOption, 4>
enum EnumWispRiskNettingOption : int
{
};
extern const char* const WispRiskNettingOptionString[4];
template <> struct MEnumDef<EnumWispRiskNettingOption>
{
    static constexpr const char* const* ppStr = WispRiskNettingOptionString;
    static constexpr const char* pChar = " TNP";
};

// MEnumAlpha<EnumWispAntiWashInstruction, 4>
enum EnumWispAntiWashInstruction : int
{
};
extern const char* const WispAntiWashInstructionString[4];
template <> struct MEnumDef<EnumWispAntiWashInstruction>
{
    static constexpr const char* const* ppStr = WispAntiWashInstructionString;
    static constexpr const char* pChar = " IOB";
};

// MEnumAlpha<EnumWispMarketSide, 4>
enum EnumWispMarketSide : int
{
};
extern const char* const WispMarketSideString[4];
template <> struct MEnumDef<EnumWispMarketSide>
{
    static constexpr const char* const* ppStr = WispMarketSideString;
    static constexpr const char* pChar = " BS2";
};

// MEnumAlpha<EnumWispConfigAction, 3>
enum EnumWispConfigAction : int
{
};
extern const char* const WispConfigActionString[3];
template <> struct MEnumDef<EnumWispConfigAction>
{
    static constexpr const char* const* ppStr = WispConfigActionString;
    static constexpr const char* pChar = "AUD";
};

// MEnumAlpha<EnumWispConfigElement, 63>
enum EnumWispConfigElement : int
{
};
extern const char* const WispConfigElementString[63];
template <> struct MEnumDef<EnumWispConfigElement>
{
    static constexpr const char* const* ppStr = WispConfigElementString;
    static constexpr const char* pChar = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#";
};

// MEnumAlpha<EnumWispNotificationLevel, 6>
enum EnumWispNotificationLevel : int
{
};
extern const char* const WispNotificationLevelString[6];
template <> struct MEnumDef<EnumWispNotificationLevel>
{
    static constexpr const char* const* ppStr = WispNotificationLevelString;
    static constexpr const char* pChar = "ACEWNI";
};

// MEnumAlpha<EnumWispNotificationType, 3>
enum EnumWispNotificationType : int
{
};
extern const char* const WispNotificationTypeString[3];
template <> struct MEnumDef<EnumWispNotificationType>
{
    static constexpr const char* const* ppStr = WispNotificationTypeString;
    static constexpr const char* pChar = "PRI";
};

// MEnumAlpha<EnumWispNotificationSubType, 6>
enum EnumWispNotificationSubType : int
{
};
extern const char* const WispNotificationSubTypeString[6];
template <> struct MEnumDef<EnumWispNotificationSubType>
{
    static constexpr const char* const* ppStr = WispNotificationSubTypeString;
    static constexpr const char* pChar = "PAKLMS";
};

// MEnumAlpha<EnumWispNotificationState, 2>
enum EnumWispNotificationState : int
{
};
extern const char* const WispNotificationStateString[2];
template <> struct MEnumDef<EnumWispNotificationState>
{
    static constexpr const char* const* ppStr = WispNotificationStateString;
    static constexpr const char* pChar = "NK";
};

// MEnumAlpha<EnumWispTraderLockStatus, 3>
enum EnumWispTraderLockStatus : int
{
};
extern const char* const WispTraderLockStatusString[3];
template <> struct MEnumDef<EnumWispTraderLockStatus>
{
    static constexpr const char* const* ppStr = WispTraderLockStatusString;
    static constexpr const char* pChar = " LA";
};

// MEnumAlpha<EnumWispCircuitBreakerStatus, 4>
enum EnumWispCircuitBreakerStatus : int
{
};
extern const char* const WispCircuitBreakerStatusString[4];
template <> struct MEnumDef<EnumWispCircuitBreakerStatus>
{
    static constexpr const char* const* ppStr = WispCircuitBreakerStatusString;
    static constexpr const char* pChar = "UCHX";
};

// MEnumAlpha<EnumWispAssociatedTradePriceType, 3>
enum EnumWispAssociatedTradePriceType : int
{
};
inline constexpr auto& WispAssociatedTradePriceTypeString = NoneIntermediateFinalNames;
template <> struct MEnumDef<EnumWispAssociatedTradePriceType>
{
    static constexpr const char* const* ppStr = WispAssociatedTradePriceTypeString;
    static constexpr const char* pChar = " IF";
};

// MEnumAlpha<EnumWispPriceUpdateType, 3>
enum EnumWispPriceUpdateType : int
{
};
extern const char* const WispPriceUpdateTypeString[3];
template <> struct MEnumDef<EnumWispPriceUpdateType>
{
    static constexpr const char* const* ppStr = WispPriceUpdateTypeString;
    static constexpr const char* pChar = " UE";
};

// MEnumAlpha<EnumWispPTIMarker, 4>
enum EnumWispPTIMarker : int
{
};
extern const char* const WispPTIMarkerString[4];
template <> struct MEnumDef<EnumWispPTIMarker>
{
    static constexpr const char* const* ppStr = WispPTIMarkerString;
    static constexpr const char* pChar = " GCP";
};
