#pragma once
// Value vocabularies of the clearing and trading business records.

#include "MEnum.h"
#include "MEnumAlpha.h"
#include "MEnumSet.h"
#include "MSet.h"
#include "SharedEnumNames.h"

// The null sequence number: nine '0' characters, no terminator (one copy per module).
constexpr char NullSeqNumber[9] = {'0', '0', '0', '0', '0', '0', '0', '0', '0'};

// MEnum<uint32_t, EnumCommandEnumType, 126>
enum EnumCommandEnumType : int
{
};
extern const char* const CommandEnumTypeString[126];
template <> struct MEnumDef<EnumCommandEnumType>
{
    static constexpr const char* const* ppStr = CommandEnumTypeString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumSettlementTerm, 3>
enum EnumSettlementTerm : int
{
};
extern const char* const SettlementTermString[3];
template <> struct MEnumDef<EnumSettlementTerm>
{
    static constexpr const char* const* ppStr = SettlementTermString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumCallPutCode, 4>
enum EnumCallPutCode : int
{
};
inline constexpr auto& CallPutCodeString = CallPutNames;
template <> struct MEnumDef<EnumCallPutCode>
{
    static constexpr const char* const* ppStr = CallPutCodeString;
    static constexpr const char* pChar = "CPOU";
};

// MEnum<unsigned char, EnumCallPutNullCode, 3>
enum EnumCallPutNullCode : int
{
};
extern const char* const CallPutNullCodeString[3];
template <> struct MEnumDef<EnumCallPutNullCode>
{
    static constexpr const char* const* ppStr = CallPutNullCodeString;
    static constexpr const char* pChar = "CPB";
};

// MEnum<unsigned char, EnumMarketState, 8>
enum EnumMarketState : int
{
};
extern const char* const MarketStateString[8];
template <> struct MEnumDef<EnumMarketState>
{
    static constexpr const char* const* ppStr = MarketStateString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumTradeStatus, 2>
enum EnumTradeStatus : int
{
};
extern const char* const TradeStatusString[2];
template <> struct MEnumDef<EnumTradeStatus>
{
    static constexpr const char* const* ppStr = TradeStatusString;
    static constexpr const char* pChar = "AC";
};

// MEnum<unsigned char, EnumAccountType, 5>
enum EnumAccountType : int
{
};
extern const char* const AccountTypeString[5];
template <> struct MEnumDef<EnumAccountType>
{
    static constexpr const char* const* ppStr = AccountTypeString;
    static constexpr const char* pChar = "CHBNP";
};

// MEnum<unsigned char, EnumBillingAccountType, 6>
enum EnumBillingAccountType : int
{
};
extern const char* const BillingAccountTypeString[6];
template <> struct MEnumDef<EnumBillingAccountType>
{
    static constexpr const char* const* ppStr = BillingAccountTypeString;
    static constexpr const char* pChar = "CFMNPT";
};

// MEnum<unsigned char, EnumRoleType, 2>
enum EnumRoleType : int
{
};
extern const char* const RoleTypeString[2];
template <> struct MEnumDef<EnumRoleType>
{
    static constexpr const char* const* ppStr = RoleTypeString;
    static constexpr const char* pChar = "MS";
};

// MEnum<unsigned char, EnumPostingAction, 2>
enum EnumPostingAction : int
{
};
inline constexpr auto& PostingActionString = OpeningClosingNames;
template <> struct MEnumDef<EnumPostingAction>
{
    static constexpr const char* const* ppStr = PostingActionString;
    static constexpr const char* pChar = "OC";
};

// MEnum<unsigned char, EnumHedgeSpecCode, 4>
enum EnumHedgeSpecCode : int
{
};
extern const char* const HedgeSpecCodeString[4];
template <> struct MEnumDef<EnumHedgeSpecCode>
{
    static constexpr const char* const* ppStr = HedgeSpecCodeString;
    static constexpr const char* pChar = "SHNM";
};

// MEnum<unsigned char, EnumCompositionType, 4>
enum EnumCompositionType : int
{
};
extern const char* const CompositionTypeString[4];
template <> struct MEnumDef<EnumCompositionType>
{
    static constexpr const char* const* ppStr = CompositionTypeString;
    static constexpr const char* pChar = "NSPC";
};

// MEnum<unsigned char, EnumTradeType, 16>
enum EnumTradeType : int
{
};
extern const char* const TradeTypeString[16];
template <> struct MEnumDef<EnumTradeType>
{
    static constexpr const char* const* ppStr = TradeTypeString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumGroupState, 11>
enum EnumGroupState : int
{
};
extern const char* const GroupStateString[11];
template <> struct MEnumDef<EnumGroupState>
{
    static constexpr const char* const* ppStr = GroupStateString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumCurrencyType, 3>
enum EnumCurrencyType : int
{
};
extern const char* const CurrencyTypeString[3];
template <> struct MEnumDef<EnumCurrencyType>
{
    static constexpr const char* const* ppStr = CurrencyTypeString;
    static constexpr const char* pChar = "CUE";
};

// MEnum<unsigned char, EnumUnderlyingPriceType, 2>
enum EnumUnderlyingPriceType : int
{
};
extern const char* const UnderlyingPriceTypeString[2];
template <> struct MEnumDef<EnumUnderlyingPriceType>
{
    static constexpr const char* const* ppStr = UnderlyingPriceTypeString;
    static constexpr const char* pChar = "P1";
};

// MEnum<unsigned char, EnumNetChangeExpressionType, 2>
enum EnumNetChangeExpressionType : int
{
};
extern const char* const NetChangeExpressionTypeString[2];
template <> struct MEnumDef<EnumNetChangeExpressionType>
{
    static constexpr const char* const* ppStr = NetChangeExpressionTypeString;
    static constexpr const char* pChar = "AP";
};

// MEnum<unsigned char, EnumSettleIndicatorType, 3>
enum EnumSettleIndicatorType : int
{
};
extern const char* const SettleIndicatorTypeString[3];
template <> struct MEnumDef<EnumSettleIndicatorType>
{
    static constexpr const char* const* ppStr = SettleIndicatorTypeString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumState, 2>
enum EnumState : int
{
};
extern const char* const StateString[2];
template <> struct MEnumDef<EnumState>
{
    static constexpr const char* const* ppStr = StateString;
    static constexpr const char* pChar = "AI";
};

// MEnum<unsigned char, EnumSystemStatus, 3>
enum EnumSystemStatus : int
{
};
extern const char* const SystemStatusString[3];
template <> struct MEnumDef<EnumSystemStatus>
{
    static constexpr const char* const* ppStr = SystemStatusString;
    static constexpr const char* pChar = "WAR";
};

// MEnum<unsigned char, EnumLegStatus, 4>
enum EnumLegStatus : int
{
};
extern const char* const LegStatusString[4];
template <> struct MEnumDef<EnumLegStatus>
{
    static constexpr const char* const* ppStr = LegStatusString;
    static constexpr const char* pChar = "WSAR";
};

// MEnum<unsigned char, EnumAccountStatus, 3>
enum EnumAccountStatus : int
{
};
extern const char* const AccountStatusString[3];
template <> struct MEnumDef<EnumAccountStatus>
{
    static constexpr const char* const* ppStr = AccountStatusString;
    static constexpr const char* pChar = "CAW";
};

// MEnum<unsigned char, EnumOptionType, 3>
enum EnumOptionType : int
{
};
extern const char* const OptionTypeString[3];
template <> struct MEnumDef<EnumOptionType>
{
    static constexpr const char* const* ppStr = OptionTypeString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumSummaryType, 6>
enum EnumSummaryType : int
{
};
extern const char* const SummaryTypeString[6];
template <> struct MEnumDef<EnumSummaryType>
{
    static constexpr const char* const* ppStr = SummaryTypeString;
    static constexpr const char* pChar = "DWMY5L";
};

// MEnum<unsigned char, EnumWorkType, 2>
enum EnumWorkType : int
{
};
extern const char* const WorkTypeString[2];
template <> struct MEnumDef<EnumWorkType>
{
    static constexpr const char* const* ppStr = WorkTypeString;
    static constexpr const char* pChar = "EI";
};

// MEnum<unsigned char, EnumPriceType, 6>
enum EnumPriceType : int
{
};
extern const char* const PriceTypeString[6];
template <> struct MEnumDef<EnumPriceType>
{
    static constexpr const char* const* ppStr = PriceTypeString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumSettlementPriceType, 3>
enum EnumSettlementPriceType : int
{
};
extern const char* const SettlementPriceTypeString[3];
template <> struct MEnumDef<EnumSettlementPriceType>
{
    static constexpr const char* const* ppStr = SettlementPriceTypeString;
    static constexpr const char* pChar = "SLN";
};

// MEnum<unsigned char, EnumActivationState, 2>
enum EnumActivationState : int
{
};
extern const char* const ActivationStateString[2];
template <> struct MEnumDef<EnumActivationState>
{
    static constexpr const char* const* ppStr = ActivationStateString;
    static constexpr const char* pChar = "AH";
};

// MEnum<unsigned char, EnumQuoteState, 3>
enum EnumQuoteState : int
{
};
extern const char* const QuoteStateString[3];
template <> struct MEnumDef<EnumQuoteState>
{
    static constexpr const char* const* ppStr = QuoteStateString;
    static constexpr const char* pChar = "POC";
};

// MEnum<unsigned char, EnumClearingStatus, 9>
enum EnumClearingStatus : int
{
};
extern const char* const ClearingStatusString[9];
template <> struct MEnumDef<EnumClearingStatus>
{
    static constexpr const char* const* ppStr = ClearingStatusString;
    static constexpr const char* pChar = "WSARsarES";
};

// MEnum<unsigned char, EnumConfirmedStatus, 3>
enum EnumConfirmedStatus : int
{
};
// The same names as EnumAccountStatus.
inline constexpr auto& ConfirmedStatusString = AccountStatusString;
template <> struct MEnumDef<EnumConfirmedStatus>
{
    static constexpr const char* const* ppStr = ConfirmedStatusString;
    static constexpr const char* pChar = "CAW";
};

// MEnum<unsigned char, EnumMarketState1, 2>
enum EnumMarketState1 : int
{
};
extern const char* const MarketState1String[2];
template <> struct MEnumDef<EnumMarketState1>
{
    static constexpr const char* const* ppStr = MarketState1String;
    static constexpr const char* pChar = "AF";
};

// MEnum<unsigned char, EnumMarketState2, 4>
enum EnumMarketState2 : int
{
};
extern const char* const MarketState2String[4];
template <> struct MEnumDef<EnumMarketState2>
{
    static constexpr const char* const* ppStr = MarketState2String;
    static constexpr const char* pChar = "RSFN";
};

// MEnum<unsigned char, EnumTradingInstrumentType, 8>
enum EnumTradingInstrumentType : int
{
};
extern const char* const TradingInstrumentTypeString[8];
template <> struct MEnumDef<EnumTradingInstrumentType>
{
    static constexpr const char* const* ppStr = TradingInstrumentTypeString;
    static constexpr const char* pChar = "OFCEGS?I";
};

// MEnum<unsigned char, EnumSystemProfileType, 4>
enum EnumSystemProfileType : int
{
};
extern const char* const SystemProfileTypeString[4];
template <> struct MEnumDef<EnumSystemProfileType>
{
    static constexpr const char* const* ppStr = SystemProfileTypeString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumTransactionLegType, 2>
enum EnumTransactionLegType : int
{
};
extern const char* const TransactionLegTypeString[2];
template <> struct MEnumDef<EnumTransactionLegType>
{
    static constexpr const char* const* ppStr = TransactionLegTypeString;
    static constexpr const char* pChar = "CT";
};

// MEnum<unsigned char, EnumVerb, 2>
enum EnumVerb : int
{
};
extern const char* const VerbString[2];
template <> struct MEnumDef<EnumVerb>
{
    static constexpr const char* const* ppStr = VerbString;
    static constexpr const char* pChar = "BS";
};

// MEnum<unsigned char, EnumStrategyVerb, 3>
enum EnumStrategyVerb : int
{
};
extern const char* const StrategyVerbString[3];
template <> struct MEnumDef<EnumStrategyVerb>
{
    static constexpr const char* const* ppStr = StrategyVerbString;
    static constexpr const char* pChar = " BS";
};

// MEnum<unsigned char, EnumSign, 2>
enum EnumSign : int
{
};
extern const char* const SignString[2];
template <> struct MEnumDef<EnumSign>
{
    static constexpr const char* const* ppStr = SignString;
    static constexpr const char* pChar = "+-";
};

// MEnum<unsigned char, EnumAllocationType, 5>
enum EnumAllocationType : int
{
};
extern const char* const AllocationTypeString[5];
template <> struct MEnumDef<EnumAllocationType>
{
    static constexpr const char* const* ppStr = AllocationTypeString;
    static constexpr const char* pChar = "SMC12";
};

// MEnum<unsigned char, EnumAllocationPriceType, 3>
enum EnumAllocationPriceType : int
{
};
inline constexpr auto& AllocationPriceTypeString = NoneIntermediateFinalNames;
template <> struct MEnumDef<EnumAllocationPriceType>
{
    static constexpr const char* const* ppStr = AllocationPriceTypeString;
    static constexpr const char* pChar = " IF";
};

// MEnum<unsigned char, EnumParticipantType, 2>
enum EnumParticipantType : int
{
};
extern const char* const ParticipantTypeString[2];
template <> struct MEnumDef<EnumParticipantType>
{
    static constexpr const char* const* ppStr = ParticipantTypeString;
    static constexpr const char* pChar = "FT";
};

// MEnum<unsigned char, EnumBatchType, 2>
enum EnumBatchType : int
{
};
extern const char* const BatchTypeString[2];
template <> struct MEnumDef<EnumBatchType>
{
    static constexpr const char* const* ppStr = BatchTypeString;
    static constexpr const char* pChar = "SE";
};

// MEnum<unsigned char, EnumDefaultDateValidityType, 2>
enum EnumDefaultDateValidityType : int
{
};
extern const char* const DefaultDateValidityTypeString[2];
template <> struct MEnumDef<EnumDefaultDateValidityType>
{
    static constexpr const char* const* ppStr = DefaultDateValidityTypeString;
    static constexpr const char* pChar = "EJ";
};

// MEnum<unsigned char, EnumMatchingAlgorithmType, 3>
enum EnumMatchingAlgorithmType : int
{
};
extern const char* const MatchingAlgorithmTypeString[3];
template <> struct MEnumDef<EnumMatchingAlgorithmType>
{
    static constexpr const char* const* ppStr = MatchingAlgorithmTypeString;
    static constexpr const char* pChar = "FA2";
};

// MEnum<unsigned char, EnumStrategyQuantityType, 2>
enum EnumStrategyQuantityType : int
{
};
extern const char* const StrategyQuantityTypeString[2];
template <> struct MEnumDef<EnumStrategyQuantityType>
{
    static constexpr const char* const* ppStr = StrategyQuantityTypeString;
    static constexpr const char* pChar = "AN";
};

// MEnum<unsigned char, EnumClassModel, 9>
enum EnumClassModel : int
{
};
extern const char* const ClassModelString[9];
template <> struct MEnumDef<EnumClassModel>
{
    static constexpr const char* const* ppStr = ClassModelString;
    static constexpr const char* pChar = "AFQUSECOI";
};

// MEnum<unsigned char, EnumLanguage, 2>
enum EnumLanguage : int
{
};
extern const char* const LanguageString[2];
template <> struct MEnumDef<EnumLanguage>
{
    static constexpr const char* const* ppStr = LanguageString;
    static constexpr const char* pChar = "EF";
};

// MEnum<unsigned char, EnumAccessMode, 4>
enum EnumAccessMode : int
{
};
extern const char* const AccessModeString[4];
template <> struct MEnumDef<EnumAccessMode>
{
    static constexpr const char* const* ppStr = AccessModeString;
    static constexpr const char* pChar = "RWSU";
};

// MEnum<unsigned char, EnumClearingType, 3>
enum EnumClearingType : int
{
};
extern const char* const ClearingTypeString[3];
template <> struct MEnumDef<EnumClearingType>
{
    static constexpr const char* const* ppStr = ClearingTypeString;
    static constexpr const char* pChar = "AGT";
};

// MEnum<unsigned char, EnumSummaryIndicator, 4>
enum EnumSummaryIndicator : int
{
};
extern const char* const SummaryIndicatorString[4];
template <> struct MEnumDef<EnumSummaryIndicator>
{
    static constexpr const char* const* ppStr = SummaryIndicatorString;
    static constexpr const char* pChar = "NFHL";
};

// MEnum<unsigned char, EnumRateType, 3>
enum EnumRateType : int
{
};
extern const char* const RateTypeString[3];
template <> struct MEnumDef<EnumRateType>
{
    static constexpr const char* const* ppStr = RateTypeString;
    static constexpr const char* pChar = "BSC";
};

// MEnum<unsigned char, EnumOrderType, 20>
enum EnumOrderType : int
{
};
extern const char* const OrderTypeString[20];
template <> struct MEnumDef<EnumOrderType>
{
    static constexpr const char* const* ppStr = OrderTypeString;
    static constexpr const char* pChar = "?OLMSQABPHIpPDsEWNaC";
};

// MEnum<unsigned char, EnumOrderAction, 5>
enum EnumOrderAction : int
{
};
extern const char* const OrderActionString[5];
template <> struct MEnumDef<EnumOrderAction>
{
    static constexpr const char* const* ppStr = OrderActionString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumOrderStatus, 3>
enum EnumOrderStatus : int
{
};
extern const char* const OrderStatusString[3];
template <> struct MEnumDef<EnumOrderStatus>
{
    static constexpr const char* const* ppStr = OrderStatusString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumReportingAccountType, 14>
enum EnumReportingAccountType : int
{
};
extern const char* const ReportingAccountTypeString[14];
template <> struct MEnumDef<EnumReportingAccountType>
{
    static constexpr const char* const* ppStr = ReportingAccountTypeString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumTraderType, 3>
enum EnumTraderType : int
{
};
extern const char* const StringTraderType[3];
template <> struct MEnumDef<EnumTraderType>
{
    static constexpr const char* const* ppStr = StringTraderType;
    static constexpr const char* pChar = nullptr;
};

// MEnumAlpha<EnumTradeMarkerType, 28>
enum EnumTradeMarkerType : int
{
};
extern const char* const TradeMarkerTypeString[28];
template <> struct MEnumDef<EnumTradeMarkerType>
{
    static constexpr const char* const* ppStr = TradeMarkerTypeString;
    static constexpr const char* pChar = "0 ABELHZRSICFXJMNOPQUVTKDbls";
};

// MEnum<unsigned char, EnumOLAOrderStatus, 18>
enum EnumOLAOrderStatus : int
{
};
extern const char* const OLAOrderStatusString[18];
template <> struct MEnumDef<EnumOLAOrderStatus>
{
    static constexpr const char* const* ppStr = OLAOrderStatusString;
    static constexpr const char* pChar = nullptr;
};

// MEnumAlpha<EnumOLAParticipant, 5>
enum EnumOLAParticipant : int
{
};
extern const char* const OLAParticipantString[5];
template <> struct MEnumDef<EnumOLAParticipant>
{
    static constexpr const char* const* ppStr = OLAParticipantString;
    static constexpr const char* pChar = "?GHKV";
};

// MEnumAlpha<EnumOLAOrderType, 4>
enum EnumOLAOrderType : int
{
};
extern const char* const OLAOrderTypeString[4];
template <> struct MEnumDef<EnumOLAOrderType>
{
    static constexpr const char* const* ppStr = OLAOrderTypeString;
    static constexpr const char* pChar = " APR";
};

// MEnumAlpha<EnumOLAPAParticipant, 6>
enum EnumOLAPAParticipant : int
{
};
extern const char* const OLAPAParticipantString[6];
template <> struct MEnumDef<EnumOLAPAParticipant>
{
    static constexpr const char* const* ppStr = OLAPAParticipantString;
    static constexpr const char* pChar = "ACIPXQ";
};

// MEnumAlpha<EnumOLAPriceType, 3>
enum EnumOLAPriceType : int
{
};
extern const char* const OLAPriceTypeString[3];
template <> struct MEnumDef<EnumOLAPriceType>
{
    static constexpr const char* const* ppStr = OLAPriceTypeString;
    static constexpr const char* pChar = " LW";
};

// MEnumAlpha<EnumOLAOrderRejectReason, 37>
enum EnumOLAOrderRejectReason : int
{
};
inline constexpr auto& OLAOrderRejectReasonString = OLAOrderRejectReasonNames;
template <> struct MEnumDef<EnumOLAOrderRejectReason>
{
    static constexpr const char* const* ppStr = OLAOrderRejectReasonString;
    static constexpr const char* pChar = "?ABCDEFGHIJKLMNOPQRSTUWXYZabcdefghijk";
};

// MEnumAlpha<EnumOLACancelRejectReason, 5>
enum EnumOLACancelRejectReason : int
{
};
inline constexpr auto& OLACancelRejectReasonString = OLACancelRejectReasonNames;
template <> struct MEnumDef<EnumOLACancelRejectReason>
{
    static constexpr const char* const* ppStr = OLACancelRejectReasonString;
    static constexpr const char* pChar = "?0123";
};

// MEnumAlpha<EnumOLAPartialCancelReason, 4>
enum EnumOLAPartialCancelReason : int
{
};
inline constexpr auto& OLAPartialCancelReasonString = OLAPartialCancelReasonNames;
template <> struct MEnumDef<EnumOLAPartialCancelReason>
{
    static constexpr const char* const* ppStr = OLAPartialCancelReasonString;
    static constexpr const char* pChar = "?012";
};

// MEnumAlpha<EnumOLACancelExecutionReason, 8>
enum EnumOLACancelExecutionReason : int
{
};
inline constexpr auto& OLACancelExecutionReasonString = OLACancelExecutionReasonNames;
template <> struct MEnumDef<EnumOLACancelExecutionReason>
{
    static constexpr const char* const* ppStr = OLACancelExecutionReasonString;
    static constexpr const char* pChar = "?ABCDEFZ";
};

// MEnumAlpha<EnumTradeMatchType, 3>
enum EnumTradeMatchType : int
{
};
extern const char* const TradeMatchTypeString[3];
template <> struct MEnumDef<EnumTradeMatchType>
{
    static constexpr const char* const* ppStr = TradeMatchTypeString;
    static constexpr const char* pChar = "RSI";
};

// MEnumAlpha<EnumFloorTradeStatus, 3>
enum EnumFloorTradeStatus : int
{
};
extern const char* const FloorTradeStatusString[3];
template <> struct MEnumDef<EnumFloorTradeStatus>
{
    static constexpr const char* const* ppStr = FloorTradeStatusString;
    static constexpr const char* pChar = "NAR";
};

// MEnumAlpha<EnumAllocationGroupAction, 2>
enum EnumAllocationGroupAction : int
{
};
extern const char* const AllocationGroupActionString[2];
template <> struct MEnumDef<EnumAllocationGroupAction>
{
    static constexpr const char* const* ppStr = AllocationGroupActionString;
    static constexpr const char* pChar = "AD";
};

// MEnumAlpha<EnumAllocationGroupPricingAlgo, 2>
enum EnumAllocationGroupPricingAlgo : int
{
};
extern const char* const AllocationGroupPricingAlgoString[2];
template <> struct MEnumDef<EnumAllocationGroupPricingAlgo>
{
    static constexpr const char* const* ppStr = AllocationGroupPricingAlgoString;
    static constexpr const char* pChar = " W";
};

// MEnum<unsigned char, EnumCommandErrorCode, 27>
enum EnumCommandErrorCode : int
{
};
extern const char* const CommandErrorCodeString[27];
template <> struct MEnumDef<EnumCommandErrorCode>
{
    static constexpr const char* const* ppStr = CommandErrorCodeString;
    static constexpr const char* pChar = nullptr;
};

// MSet<uint32_t, EnumTransactionFlag, 2, 1024, EnumSetAllBehavior(1)>
enum EnumTransactionFlag : int
{
};
extern const char* const TransactionFlagSetString[2];
template <> struct MEnumDef<EnumTransactionFlag>
{
    static constexpr const char* const* ppStr = TransactionFlagSetString;
    static constexpr std::size_t count = 2;
    static constexpr const char* label = "TransactionFlagSet";
    static constexpr const char* file = "Code/BusinessLib/BaseObjects/MBaseObjects";
    static constexpr int line = 747;
};
