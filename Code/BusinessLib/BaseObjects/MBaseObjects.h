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
MENUM_TABLE(EnumCommandEnumType, CommandEnumTypeString, 126, nullptr);

// MEnum<unsigned char, EnumSettlementTerm, 3>
MENUM_TABLE(EnumSettlementTerm, SettlementTermString, 3, nullptr);

// MEnum<unsigned char, EnumCallPutCode, 4>
MENUM_SHARED(EnumCallPutCode, CallPutCodeString, CallPutNames, "CPOU");

// MEnum<unsigned char, EnumCallPutNullCode, 3>
MENUM_TABLE(EnumCallPutNullCode, CallPutNullCodeString, 3, "CPB");

// MEnum<unsigned char, EnumMarketState, 8>
MENUM_TABLE(EnumMarketState, MarketStateString, 8, nullptr);

// MEnum<unsigned char, EnumTradeStatus, 2>
MENUM_TABLE(EnumTradeStatus, TradeStatusString, 2, "AC");

// MEnum<unsigned char, EnumAccountType, 5>
MENUM_TABLE(EnumAccountType, AccountTypeString, 5, "CHBNP");

// MEnum<unsigned char, EnumBillingAccountType, 6>
MENUM_TABLE(EnumBillingAccountType, BillingAccountTypeString, 6, "CFMNPT");

// MEnum<unsigned char, EnumRoleType, 2>
MENUM_TABLE(EnumRoleType, RoleTypeString, 2, "MS");

// MEnum<unsigned char, EnumPostingAction, 2>
MENUM_SHARED(EnumPostingAction, PostingActionString, OpeningClosingNames, "OC");

// MEnum<unsigned char, EnumHedgeSpecCode, 4>
MENUM_TABLE(EnumHedgeSpecCode, HedgeSpecCodeString, 4, "SHNM");

// MEnum<unsigned char, EnumCompositionType, 4>
MENUM_TABLE(EnumCompositionType, CompositionTypeString, 4, "NSPC");

// MEnum<unsigned char, EnumTradeType, 16>
MENUM_TABLE(EnumTradeType, TradeTypeString, 16, nullptr);

// MEnum<unsigned char, EnumGroupState, 11>
MENUM_TABLE(EnumGroupState, GroupStateString, 11, nullptr);

// MEnum<unsigned char, EnumCurrencyType, 3>
MENUM_TABLE(EnumCurrencyType, CurrencyTypeString, 3, "CUE");

// MEnum<unsigned char, EnumUnderlyingPriceType, 2>
MENUM_TABLE(EnumUnderlyingPriceType, UnderlyingPriceTypeString, 2, "P1");

// MEnum<unsigned char, EnumNetChangeExpressionType, 2>
MENUM_TABLE(EnumNetChangeExpressionType, NetChangeExpressionTypeString, 2, "AP");

// MEnum<unsigned char, EnumSettleIndicatorType, 3>
MENUM_TABLE(EnumSettleIndicatorType, SettleIndicatorTypeString, 3, nullptr);

// MEnum<unsigned char, EnumState, 2>
MENUM_TABLE(EnumState, StateString, 2, "AI");

// MEnum<unsigned char, EnumSystemStatus, 3>
MENUM_TABLE(EnumSystemStatus, SystemStatusString, 3, "WAR");

// MEnum<unsigned char, EnumLegStatus, 4>
MENUM_TABLE(EnumLegStatus, LegStatusString, 4, "WSAR");

// MEnum<unsigned char, EnumAccountStatus, 3>
MENUM_TABLE(EnumAccountStatus, AccountStatusString, 3, "CAW");

// MEnum<unsigned char, EnumOptionType, 3>
MENUM_TABLE(EnumOptionType, OptionTypeString, 3, nullptr);

// MEnum<unsigned char, EnumSummaryType, 6>
MENUM_TABLE(EnumSummaryType, SummaryTypeString, 6, "DWMY5L");

// MEnum<unsigned char, EnumWorkType, 2>
MENUM_TABLE(EnumWorkType, WorkTypeString, 2, "EI");

// MEnum<unsigned char, EnumPriceType, 6>
MENUM_TABLE(EnumPriceType, PriceTypeString, 6, nullptr);

// MEnum<unsigned char, EnumSettlementPriceType, 3>
MENUM_TABLE(EnumSettlementPriceType, SettlementPriceTypeString, 3, "SLN");

// MEnum<unsigned char, EnumActivationState, 2>
MENUM_TABLE(EnumActivationState, ActivationStateString, 2, "AH");

// MEnum<unsigned char, EnumQuoteState, 3>
MENUM_TABLE(EnumQuoteState, QuoteStateString, 3, "POC");

// MEnum<unsigned char, EnumClearingStatus, 9>
MENUM_TABLE(EnumClearingStatus, ClearingStatusString, 9, "WSARsarES");

// MEnum<unsigned char, EnumConfirmedStatus, 3>
enum EnumConfirmedStatus : int
{
};
// The same names as EnumAccountStatus.
inline constexpr auto& ConfirmedStatusString = AccountStatusString;
MENUM_DEF(EnumConfirmedStatus, ConfirmedStatusString, "CAW");

// MEnum<unsigned char, EnumMarketState1, 2>
MENUM_TABLE(EnumMarketState1, MarketState1String, 2, "AF");

// MEnum<unsigned char, EnumMarketState2, 4>
MENUM_TABLE(EnumMarketState2, MarketState2String, 4, "RSFN");

// MEnum<unsigned char, EnumTradingInstrumentType, 8>
MENUM_TABLE(EnumTradingInstrumentType, TradingInstrumentTypeString, 8, "OFCEGS?I");

// MEnum<unsigned char, EnumSystemProfileType, 4>
MENUM_TABLE(EnumSystemProfileType, SystemProfileTypeString, 4, nullptr);

// MEnum<unsigned char, EnumTransactionLegType, 2>
MENUM_TABLE(EnumTransactionLegType, TransactionLegTypeString, 2, "CT");

// MEnum<unsigned char, EnumVerb, 2>
MENUM_TABLE(EnumVerb, VerbString, 2, "BS");

// MEnum<unsigned char, EnumStrategyVerb, 3>
MENUM_TABLE(EnumStrategyVerb, StrategyVerbString, 3, " BS");

// MEnum<unsigned char, EnumSign, 2>
MENUM_TABLE(EnumSign, SignString, 2, "+-");

// MEnum<unsigned char, EnumAllocationType, 5>
MENUM_TABLE(EnumAllocationType, AllocationTypeString, 5, "SMC12");

// MEnum<unsigned char, EnumAllocationPriceType, 3>
MENUM_SHARED(EnumAllocationPriceType, AllocationPriceTypeString, NoneIntermediateFinalNames, " IF");

// MEnum<unsigned char, EnumParticipantType, 2>
MENUM_TABLE(EnumParticipantType, ParticipantTypeString, 2, "FT");

// MEnum<unsigned char, EnumBatchType, 2>
MENUM_TABLE(EnumBatchType, BatchTypeString, 2, "SE");

// MEnum<unsigned char, EnumDefaultDateValidityType, 2>
MENUM_TABLE(EnumDefaultDateValidityType, DefaultDateValidityTypeString, 2, "EJ");

// MEnum<unsigned char, EnumMatchingAlgorithmType, 3>
MENUM_TABLE(EnumMatchingAlgorithmType, MatchingAlgorithmTypeString, 3, "FA2");

// MEnum<unsigned char, EnumStrategyQuantityType, 2>
MENUM_TABLE(EnumStrategyQuantityType, StrategyQuantityTypeString, 2, "AN");

// MEnum<unsigned char, EnumClassModel, 9>
MENUM_TABLE(EnumClassModel, ClassModelString, 9, "AFQUSECOI");

// MEnum<unsigned char, EnumLanguage, 2>
MENUM_TABLE(EnumLanguage, LanguageString, 2, "EF");

// MEnum<unsigned char, EnumAccessMode, 4>
MENUM_TABLE(EnumAccessMode, AccessModeString, 4, "RWSU");

// MEnum<unsigned char, EnumClearingType, 3>
MENUM_TABLE(EnumClearingType, ClearingTypeString, 3, "AGT");

// MEnum<unsigned char, EnumSummaryIndicator, 4>
MENUM_TABLE(EnumSummaryIndicator, SummaryIndicatorString, 4, "NFHL");

// MEnum<unsigned char, EnumRateType, 3>
MENUM_TABLE(EnumRateType, RateTypeString, 3, "BSC");

// MEnum<unsigned char, EnumOrderType, 20>
MENUM_TABLE(EnumOrderType, OrderTypeString, 20, "?OLMSQABPHIpPDsEWNaC");

// MEnum<unsigned char, EnumOrderAction, 5>
MENUM_TABLE(EnumOrderAction, OrderActionString, 5, nullptr);

// MEnum<unsigned char, EnumOrderStatus, 3>
MENUM_TABLE(EnumOrderStatus, OrderStatusString, 3, nullptr);

// MEnum<unsigned char, EnumReportingAccountType, 14>
MENUM_TABLE(EnumReportingAccountType, ReportingAccountTypeString, 14, nullptr);

// MEnum<unsigned char, EnumTraderType, 3>
MENUM_TABLE(EnumTraderType, StringTraderType, 3, nullptr);

// MEnumAlpha<EnumTradeMarkerType, 28>
MENUM_TABLE(EnumTradeMarkerType, TradeMarkerTypeString, 28, "0 ABELHZRSICFXJMNOPQUVTKDbls");

// MEnum<unsigned char, EnumOLAOrderStatus, 18>
MENUM_TABLE(EnumOLAOrderStatus, OLAOrderStatusString, 18, nullptr);

// MEnumAlpha<EnumOLAParticipant, 5>
MENUM_TABLE(EnumOLAParticipant, OLAParticipantString, 5, "?GHKV");

// MEnumAlpha<EnumOLAOrderType, 4>
MENUM_TABLE(EnumOLAOrderType, OLAOrderTypeString, 4, " APR");

// MEnumAlpha<EnumOLAPAParticipant, 6>
MENUM_TABLE(EnumOLAPAParticipant, OLAPAParticipantString, 6, "ACIPXQ");

// MEnumAlpha<EnumOLAPriceType, 3>
MENUM_TABLE(EnumOLAPriceType, OLAPriceTypeString, 3, " LW");

// MEnumAlpha<EnumOLAOrderRejectReason, 37>
MENUM_SHARED(EnumOLAOrderRejectReason, OLAOrderRejectReasonString, OLAOrderRejectReasonNames,
             "?ABCDEFGHIJKLMNOPQRSTUWXYZabcdefghijk");

// MEnumAlpha<EnumOLACancelRejectReason, 5>
MENUM_SHARED(EnumOLACancelRejectReason, OLACancelRejectReasonString, OLACancelRejectReasonNames, "?0123");

// MEnumAlpha<EnumOLAPartialCancelReason, 4>
MENUM_SHARED(EnumOLAPartialCancelReason, OLAPartialCancelReasonString, OLAPartialCancelReasonNames, "?012");

// MEnumAlpha<EnumOLACancelExecutionReason, 8>
MENUM_SHARED(EnumOLACancelExecutionReason, OLACancelExecutionReasonString, OLACancelExecutionReasonNames,
             "?ABCDEFZ");

// MEnumAlpha<EnumTradeMatchType, 3>
MENUM_TABLE(EnumTradeMatchType, TradeMatchTypeString, 3, "RSI");

// MEnumAlpha<EnumFloorTradeStatus, 3>
MENUM_TABLE(EnumFloorTradeStatus, FloorTradeStatusString, 3, "NAR");

// MEnumAlpha<EnumAllocationGroupAction, 2>
MENUM_TABLE(EnumAllocationGroupAction, AllocationGroupActionString, 2, "AD");

// MEnumAlpha<EnumAllocationGroupPricingAlgo, 2>
MENUM_TABLE(EnumAllocationGroupPricingAlgo, AllocationGroupPricingAlgoString, 2, " W");

// MEnum<unsigned char, EnumCommandErrorCode, 27>
MENUM_TABLE(EnumCommandErrorCode, CommandErrorCodeString, 27, nullptr);

// MSet<uint32_t, EnumTransactionFlag, 2, 1024, EnumSetAllBehavior(1)>
MSET_TABLE(EnumTransactionFlag, TransactionFlagSetString, "TransactionFlagSet",
           "Code/BusinessLib/BaseObjects/MBaseObjects", 747);
using TypeTransactionFlagSet = MSet<uint32_t, EnumTransactionFlag, 2, 1024, EnumSetAllBehavior(1)>;
