/*
 * Binds enumeration types to the coded values that Wisp message fields carry, so that code
 * elsewhere can work with enumerators instead of raw characters. MENUM_TABLE takes a string with
 * one character per value and the number of characters, while MENUM_SHARED takes a list of names
 * from SharedEnumNames.h and gives no count. MENUM_KEYS serves values coded by several characters,
 * here five for EnumWispTprName and two for EnumWispCountryCode. Blank and question mark are codes
 * like the others and are counted: "? RSDP" makes six. Upper and lower case differ, so
 * "TtRIMNAFYZ" holds two separate codes in its first two places.
 */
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
MENUM_TABLE(enumWispMarketType, WispMarketTypeString, 6, "? RSDP");

// MEnumAlpha<enumWispDrexProtocol, 5>
MENUM_TABLE(enumWispDrexProtocol, WispDrexProtocolString, 5, " SFMD");

// MEnumAlpha<enumWispBroadcastType, 5>
MENUM_TABLE(enumWispBroadcastType, WispBroadcastTypeString, 5, "?BEUR");

// MEnumAlpha<EnumWispPriceNoticeType, 1>
MENUM_TABLE(EnumWispPriceNoticeType, WispPriceNoticeTypeString, 1, "O");

// MEnumAlpha<EnumWispOrderType, 17>
MENUM_TABLE(EnumWispOrderType, WispOrderTypeString, 17, "?OQIFABEPDXVSJYZC");

// MEnumAlpha<EnumWispOrderQuoteAction, 4>
MENUM_TABLE(EnumWispOrderQuoteAction, WispOrderQuoteActionString, 4, "?SUQ");

// MEnumAlpha<EnumWispIMLHandling, 7>
MENUM_TABLE(EnumWispIMLHandling, WispIMLHandlingString, 7, " 123456");

// MEnumAlpha<EnumWispHandlingInstruction, 4>
MENUM_TABLE(EnumWispHandlingInstruction, WispHandlingInstructionString, 4, " 123");

// MEnumAlpha<EnumWispTradeType, 9>
MENUM_TABLE(EnumWispTradeType, WispTradeTypeString, 9, " OMFABCDR");

// MEnumAlpha<EnumWispOLAExchangeDestination, 4>
MENUM_TABLE(EnumWispOLAExchangeDestination, WispOLAExchangeDestinationString, 4, "? MT");

// MEnumAlpha<EnumWispOrderStatus, 25>
MENUM_TABLE(EnumWispOrderStatus, WispOrderStatusString, 25, "? XEAPDLBCIMURGWSFQNVTKJO");

// MEnumAlpha<EnumWispSpecialPriceTerms, 21>
MENUM_TABLE(EnumWispSpecialPriceTerms, WispSpecialPriceTermsString, 21, " SGBCDTFHEIKLX123OPRA");

// MEnumAlpha<EnumWispOpenClose, 25>
MENUM_TABLE(EnumWispOpenClose, WispOpenCloseString, 25, " OC12345678ABDEFGHIJKLMNP");

// MEnumAlpha<EnumWispLegOpenClose, 2>
MENUM_SHARED(EnumWispLegOpenClose, WispLegOpenCloseString, OpeningClosingNames, "OC");

// MEnumAlpha<EnumWispLinkedQuoteOrder, 3>
MENUM_TABLE(EnumWispLinkedQuoteOrder, WispLinkedQuoteOrderString, 3, " QO");

// MEnumAlpha<EnumWispHedgeSpec, 3>
MENUM_TABLE(EnumWispHedgeSpec, WispHedgeSpecString, 3, " HS");

// MEnumAlpha<EnumWispGroupState, 41>
MENUM_TABLE(EnumWispGroupState, WispGroupStateString, 41, " CPOSFNMBIZEabcdefghijklmnopqrstuvwxyz123");

// MEnumAlpha<EnumWispGroupAction, 46>
MENUM_TABLE(EnumWispGroupAction, WispGroupActionString, 46, " CPOSFNMBIZE56789abcdefghijklmnopqrstuvwxyz123");

// MEnumAlpha<EnumWispEndingReason, 16>
MENUM_TABLE(EnumWispEndingReason, WispEndingReasonString, 16, "?NDMXTFUEACSBGLI");

// MEnumAlpha<EnumWispClearingOperationMode, 6>
MENUM_TABLE(EnumWispClearingOperationMode, WispClearingOperationModeString, 6, " CFGIP");

// MEnumAlpha<EnumWispAuctionType, 8>
MENUM_TABLE(EnumWispAuctionType, WispAuctionTypeString, 8, " GFBCDXR");

// MEnumAlpha<EnumWispActionCode, 3>
MENUM_TABLE(EnumWispActionCode, WispActionCodeString, 3, " NM");

// MEnumAlpha<EnumWispAccountType, 14>
MENUM_TABLE(EnumWispAccountType, WispAccountTypeString, 14, " 12458INSRHOLD");
using TypeWispAccountType = MEnumAlpha<EnumWispAccountType, 14>;
using TypeWispAccountTypeSet = MEnumSet<TypeWispAccountType, 14, EnumSetAllBehavior(1)>;
// The number 14 stands in the table above, in the MEnumAlpha alias and in the MEnumSet alias, and
// it counts the leading blank of " 12458INSRHOLD" as a code of its own. A fifteenth account type
// has to change the string and all three numbers together, or the set and the enumeration would
// disagree on their size. The object is declared extern, so including modules share one instance,
// unlike WispGroupNull, of which each module has its own. Unless its initialiser is constant,
// static initialisers in other source files can't rely on it being built before they run.
extern const MEnumSetInit<TypeWispAccountTypeSet> ValidWispAccountTypeSetWispAccountType;

// MEnumAlpha<EnumWispQuantitySign, 4>
MENUM_TABLE(EnumWispQuantitySign, WispQuantitySignString, 4, " +-=");

// MEnumAlpha<EnumWispDurationType, 7>
MENUM_TABLE(EnumWispDurationType, WispDurationTypeString, 7, " JDFEPW");

// MEnumAlpha<EnumWispQuantityTerm, 7>
MENUM_TABLE(EnumWispQuantityTerm, WispQuantityTermString, 7, " MDBJSA");

// MEnumAlpha<EnumWispInstrumentStateChangeReason, 10>
MENUM_TABLE(EnumWispInstrumentStateChangeReason, WispInstrumentStateChangeReasonString, 10, "TtRIMNAFYZ");

// MEnumAlpha<EnumQuoteCancelReason, 18>
MENUM_TABLE(EnumQuoteCancelReason, WispQuoteCancelReasonString, 18, "SMAPTRNVBICUGWDLEO");

// MEnumAlpha<EnumWispInstrumentState, 7>
MENUM_TABLE(EnumWispInstrumentState, WispInstrumentStateString, 7, " NFRCHS");

// MEnumAlpha<EnumWispVerb, 3>
MENUM_TABLE(EnumWispVerb, WispVerbString, 3, " BS");

// MEnumAlpha<EnumWispPriceType, 6>
MENUM_TABLE(EnumWispPriceType, WispPriceTypeString, 6, " LOMWC");

// MEnumAlpha<EnumWispProtectionType, 4>
MENUM_TABLE(EnumWispProtectionType, WispProtectionTypeString, 4, " NAC");

// MEnumAlpha<EnumWispCancellationType, 9>
MENUM_TABLE(EnumWispCancellationType, WispCancellationTypeString, 9, " AQOSMIZL");

// MEnumAlpha<EnumWispDisconnectionCancelInstruction, 4>
MENUM_TABLE(EnumWispDisconnectionCancelInstruction, WispDisconnectionCancelInstructionString, 4, " QOF");

// MEnumAlpha<EnumWispYesNoFlag, 3>
MENUM_TABLE(EnumWispYesNoFlag, WispEWispYNString, 3, " YN");

// MEnumAlpha<EnumWispSpecialTradeIndicator, 28>
MENUM_TABLE(EnumWispSpecialTradeIndicator, WispSpecialTradeIndicatorString, 28,
            "? ABELHZRSI12DKTCFXJMNOPQUVo");

// MEnumAlpha<EnumWispCpuStatus, 3>
MENUM_TABLE(EnumWispCpuStatus, WispCpuStatusString, 3, "?AF");

// MEnumAlpha<EnumWispOLAOrderRejectReason, 37>
MENUM_SHARED(EnumWispOLAOrderRejectReason, WispOLAOrderRejectReasonString, OLAOrderRejectReasonNames,
             "?ABCDEFGHIJKLMNOPQRSTUWXYZabcdefghijk");

// MEnumAlpha<EnumWispOLACancelRejectReason, 5>
MENUM_SHARED(EnumWispOLACancelRejectReason, WispOLACancelRejectReasonString, OLACancelRejectReasonNames,
             "?0123");

// MEnumAlpha<EnumWispOLAPartialCancelReason, 4>
MENUM_SHARED(EnumWispOLAPartialCancelReason, WispOLAPartialCancelReasonString, OLAPartialCancelReasonNames,
             "?012");

// MEnumAlpha<EnumWispOLACancelExecutionReason, 8>
MENUM_SHARED(EnumWispOLACancelExecutionReason, WispOLACancelExecutionReasonString,
             OLACancelExecutionReasonNames, "?ABCDEFZ");

// MEnumAlpha<EnumWispOlaExecType, 7>
MENUM_TABLE(EnumWispOlaExecType, WispOlaExecTypeString, 7, "?01248X");

// MEnumAlpha<EnumWispMMAlertLevel, 3>
MENUM_TABLE(EnumWispMMAlertLevel, WispMMAlertLevelString, 3, "012");

// MEnumAlpha<EnumWispMMAlertType, 9>
MENUM_TABLE(EnumWispMMAlertType, WispMMAlertTypeString, 9, "012345678");

// MEnumAlpha<EnumWispMMMonitoringMode, 3>
MENUM_TABLE(EnumWispMMMonitoringMode, WispMMMonitoringModeString, 3, "012");

// MEnumAlpha<EnumWispMMMonitoredActivities, 2>
MENUM_TABLE(EnumWispMMMonitoredActivities, WispMMMonitoredActivitiesString, 2, "QR");

// MEnumAlpha<EnumWispOrderTradingMode, 5>
MENUM_TABLE(EnumWispOrderTradingMode, WispOrderTradingModeString, 5, "? EUA");

// MEnumAlpha<EnumWispFeHeartbeatType, 4>
MENUM_TABLE(EnumWispFeHeartbeatType, WispFeHeartbeatTypeString, 4, "? IM");

// MEnumAlpha<EnumWispLiquidityStatus, 5>
MENUM_TABLE(EnumWispLiquidityStatus, WispLiquidityStatusString, 5, " MTYN");

// MEnumAlpha<EnumWispLiquiditySide, 11>
MENUM_TABLE(EnumWispLiquiditySide, WispLiquiditySideString, 11, "UACDFGHT BS");

// MEnumAlpha<EnumWispSubsystemType, 3>
MENUM_TABLE(EnumWispSubsystemType, WispSubsystemTypeString, 3, "TDP");

// MEnumAlpha<EnumWispLoopbackType, 1>
MENUM_TABLE(EnumWispLoopbackType, WispLoopbackTypeString, 1, "I");

// MEnumAlpha<EnumWispInstrumentCreationStatus, 3>
MENUM_TABLE(EnumWispInstrumentCreationStatus, WispInstrumentCreationStatusString, 3, "CME");

// MEnumString<5, EnumWispTprName, 3, DefaultLookupPolicy<5, EnumWispTprName, 3>>
MENUM_KEYS(EnumWispTprName, WispTprNameString, WispTprNameKey, 3);

// MEnumString<2, EnumWispCountryCode, 247, DefaultLookupPolicy<2, EnumWispCountryCode, 247>>
MENUM_KEYS(EnumWispCountryCode, WispCountryCodeString, WispCountryCodeKey, 247);

// MEnumAlpha<EnumWispProductType, 3>
MENUM_TABLE(EnumWispProductType, WispProductTypeString, 3, "OFB");

// MEnumAlpha<EnumWispCorporateAction, 9>
MENUM_TABLE(EnumWispCorporateAction, WispCorporateActionString, 9, "XYZQRSGUV");

// MEnumAlpha<EnumWispCallPutCode, 4>
MENUM_SHARED(EnumWispCallPutCode, WispCallPutCodeString, CallPutNames, "CPOU");

// MEnumAlpha<EnumWispInstrumentCallPutCode, 5>
MENUM_TABLE(EnumWispInstrumentCallPutCode, WispInstrumentCallPutCodeString, 5, " CPOU");

// MEnumAlpha<EnumWispPeriodStatus, 8>
MENUM_TABLE(EnumWispPeriodStatus, WispPeriodStatusString, 8, "TCAXISMP");

// MEnumAlpha<EnumWispOptionStyle, 2>
MENUM_TABLE(EnumWispOptionStyle, WispOptionStyleString, 2, "AE");

// MEnumAlpha<EnumWispUnderlyingPriceType, 4>
MENUM_TABLE(EnumWispUnderlyingPriceType, WispUnderlyingPriceTypeString, 4, "NCEO");

// MEnumAlpha<EnumWispActivityFlagType, 2>
MENUM_TABLE(EnumWispActivityFlagType, WispActivityFlagTypeString, 2, "NR");

// MEnumAlpha<EnumWispConnectionStatus, 6>
MENUM_TABLE(EnumWispConnectionStatus, WispConnectionStatusString, 6, "DCALRU");

// MEnumAlpha<EnumWispIsinAssignationStatus, 6>
MENUM_TABLE(EnumWispIsinAssignationStatus, WispIsinAssignationStatusString, 6, "ADSUWT");

// MEnumAlpha<EnumWispEvent, 41>
MENUM_TABLE(EnumWispEvent, WispEventString, 41, "UEOHCNBGJRTALlPpMmraobfcwzyxZIFDWSKQViXYs");

// MEnumAlpha<EnumWispEventType, 5>
MENUM_TABLE(EnumWispEventType, WispEventTypeString, 5, "UNPTM");

// MEnumAlpha<EnumWispEventCode, 2>
MENUM_TABLE(EnumWispEventCode, WispEventCodeString, 2, "?Q");

// MEnumAlpha<EnumWispMonitoringActivityType, 2>
MENUM_TABLE(EnumWispMonitoringActivityType, WispMonitoringActivityTypeString, 2, "RS");

// MEnumAlpha<EnumWispDeliveryType, 2>
MENUM_TABLE(EnumWispDeliveryType, WispDeliveryTypeString, 2, "CP");

// MEnumAlpha<EnumWispInstrumentType, 18>
MENUM_TABLE(EnumWispInstrumentType, WispInstrumentTypeString, 18, "EFISXYOZTDWBMRCHAJ");
using TypeWispInstrumentType = MEnumAlpha<EnumWispInstrumentType, 18>;
using TypeWispInstrumentTypeSet = MEnumSet<TypeWispInstrumentType, 18, EnumSetAllBehavior(1)>;
// Follows the same pattern as the account type set, with 18 as the number to keep equal in the
// table and both aliases. The code string has neither a blank nor a question mark, so a blank
// instrument type in a message matches none of the 18 codes, whereas a blank account type does
// match one. Code that handles both fields can't treat blanks alike. The extern declaration again
// means one shared object, with the same limit on its use from static initialisers of other source
// files.
extern const MEnumSetInit<TypeWispInstrumentTypeSet> ValidWispInstrumentTypeSetWispInstrumentType;

// MEnumAlpha<EnumWispRiskAction, 4>
MENUM_TABLE(EnumWispRiskAction, WispRiskActionTypeString, 4, "?NWE");

// MEnumAlpha<EnumWispRiskLimitUsageStatus, 4>
MENUM_TABLE(EnumWispRiskLimitUsageStatus, WispRiskLimitUsageStatusTypeString, 4, "IWRL");

// MEnumAlpha<EnumWispRiskLimitType, 11>
MENUM_TABLE(EnumWispRiskLimitType, WispRiskLimitTypeString, 11, "123456789AB");

// MSet<uint32_t, EnumWispExceededLimitType, 9, 256, EnumSetAllBehavior(1)>
MSET_TABLE(EnumWispExceededLimitType, WispExceededLimitTypeSetString, "WispExceededLimitTypeSet",
           "Code/BusinessLib/WispLib/WispFieldEnums", 1133);
using TypeWispExceededLimitTypeSet = MSet<uint32_t, EnumWispExceededLimitType, 9, 256, EnumSetAllBehavior(1)>;
// This set differs from the two above: MSet is built directly on the enumeration, with no
// MEnumAlpha between them, and the macro gets a name for the set instead of a string of
// one-character codes. The count 9 is therefore not checked against a string here. It stands in
// the MSet alias and again in ValidSet<9>, and both must change together when a limit type is
// added or removed, because the two templates are separate types that take their size
// independently.
extern const ValidSet<9> ValidWispExceededLimitTypeSet;

// MEnumAlpha<EnumWispRiskNettingOption, 4>
MENUM_TABLE(EnumWispRiskNettingOption, WispRiskNettingOptionString, 4, " TNP");

// MEnumAlpha<EnumWispAntiWashInstruction, 4>
MENUM_TABLE(EnumWispAntiWashInstruction, WispAntiWashInstructionString, 4, " IOB");

// MEnumAlpha<EnumWispMarketSide, 4>
MENUM_TABLE(EnumWispMarketSide, WispMarketSideString, 4, " BS2");

// MEnumAlpha<EnumWispConfigAction, 3>
MENUM_TABLE(EnumWispConfigAction, WispConfigActionString, 3, "AUD");

// MEnumAlpha<EnumWispConfigElement, 63>
MENUM_TABLE(EnumWispConfigElement, WispConfigElementString, 63,
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#");

// MEnumAlpha<EnumWispNotificationLevel, 6>
MENUM_TABLE(EnumWispNotificationLevel, WispNotificationLevelString, 6, "ACEWNI");

// MEnumAlpha<EnumWispNotificationType, 3>
MENUM_TABLE(EnumWispNotificationType, WispNotificationTypeString, 3, "PRI");

// MEnumAlpha<EnumWispNotificationSubType, 6>
MENUM_TABLE(EnumWispNotificationSubType, WispNotificationSubTypeString, 6, "PAKLMS");

// MEnumAlpha<EnumWispNotificationState, 2>
MENUM_TABLE(EnumWispNotificationState, WispNotificationStateString, 2, "NK");

// MEnumAlpha<EnumWispTraderLockStatus, 3>
MENUM_TABLE(EnumWispTraderLockStatus, WispTraderLockStatusString, 3, " LA");

// MEnumAlpha<EnumWispCircuitBreakerStatus, 4>
MENUM_TABLE(EnumWispCircuitBreakerStatus, WispCircuitBreakerStatusString, 4, "UCHX");

// MEnumAlpha<EnumWispAssociatedTradePriceType, 3>
MENUM_SHARED(EnumWispAssociatedTradePriceType, WispAssociatedTradePriceTypeString, NoneIntermediateFinalNames,
             " IF");

// MEnumAlpha<EnumWispPriceUpdateType, 3>
MENUM_TABLE(EnumWispPriceUpdateType, WispPriceUpdateTypeString, 3, " UE");

// MEnumAlpha<EnumWispPTIMarker, 4>
MENUM_TABLE(EnumWispPTIMarker, WispPTIMarkerString, 4, " GCP");
