#include "MBaseObjects.h"
#include "WispFieldEnums.h"

#include "../EnumTableChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace
{
TEST(MBaseObjects, TableCounts)
{
    const EnumTableRow rows[] = {
        {"EnumCommandEnumType", CommandEnumTypeString, std::size(CommandEnumTypeString), 126,
         "UnsetCommandType", "CommandDeleteFromAllocationGroup"},
        {"EnumSettlementTerm", SettlementTermString, std::size(SettlementTermString), 3, "Normal",
         "TradeDelivery"},
        {"EnumCallPutCode", CallPutCodeString, std::size(CallPutCodeString), 4, "Call", "Under"},
        {"EnumCallPutNullCode", CallPutNullCodeString, std::size(CallPutNullCodeString), 3, "Call", " "},
        {"EnumMarketState", MarketStateString, std::size(MarketStateString), 8, "AuthorizedNormal",
         "ForbiddenFrozen"},
        {"EnumTradeStatus", TradeStatusString, std::size(TradeStatusString), 2, "Active", "Cancel"},
        {"EnumAccountType", AccountTypeString, std::size(AccountTypeString), 5, "Client", "Pro"},
        {"EnumBillingAccountType", BillingAccountTypeString, std::size(BillingAccountTypeString), 6, "Client",
         "FrequentTrader"},
        {"EnumRoleType", RoleTypeString, std::size(RoleTypeString), 2, "MarketMaker", "Specialist"},
        {"EnumPostingAction", PostingActionString, std::size(PostingActionString), 2, "Opening", "Closing"},
        {"EnumHedgeSpecCode", HedgeSpecCodeString, std::size(HedgeSpecCodeString), 4, "Speculator",
         "MarketMaker"},
        {"EnumCompositionType", CompositionTypeString, std::size(CompositionTypeString), 4, "NotComposite",
         "Composite"},
        {"EnumTradeType", TradeTypeString, std::size(TradeTypeString), 16, "Normal", "FloorTrade"},
        {"EnumGroupState", GroupStateString, std::size(GroupStateString), 11, "ConsultationStartOfDay",
         "Interrupted"},
        {"EnumCurrencyType", CurrencyTypeString, std::size(CurrencyTypeString), 3, "CAD", "EUR"},
        {"EnumUnderlyingPriceType", UnderlyingPriceTypeString, std::size(UnderlyingPriceTypeString), 2,
         "Price", "100-Price"},
        {"EnumNetChangeExpressionType", NetChangeExpressionTypeString,
         std::size(NetChangeExpressionTypeString), 2, "Absolute", "Percentage"},
        {"EnumSettleIndicatorType", SettleIndicatorTypeString, std::size(SettleIndicatorTypeString), 3,
         "Normal", "Cabinet"},
        {"EnumState", StateString, std::size(StateString), 2, "Active", "Inactive"},
        {"EnumSystemStatus", SystemStatusString, std::size(SystemStatusString), 3, "Waiting", "Recovery"},
        {"EnumLegStatus", LegStatusString, std::size(LegStatusString), 4, "Waiting", "Rejected"},
        {"EnumAccountStatus", AccountStatusString, std::size(AccountStatusString), 3, "ConfirmedByTrader",
         "Waiting"},
        {"EnumOptionType", OptionTypeString, std::size(OptionTypeString), 3, "AmericanOption", "Empty"},
        {"EnumSummaryType", SummaryTypeString, std::size(SummaryTypeString), 6, "Daily", "Life"},
        {"EnumWorkType", WorkTypeString, std::size(WorkTypeString), 2, "Employee", "Independent"},
        {"EnumPriceType", PriceTypeString, std::size(PriceTypeString), 6, "First", "SettlementPrice"},
        {"EnumSettlementPriceType", SettlementPriceTypeString, std::size(SettlementPriceTypeString), 3,
         "Reference", "None"},
        {"EnumActivationState", ActivationStateString, std::size(ActivationStateString), 2, "Active",
         "Historical"},
        {"EnumQuoteState", QuoteStateString, std::size(QuoteStateString), 3, "PreopeningMode",
         "ContinuousTradingMode"},
        {"EnumClearingStatus", ClearingStatusString, std::size(ClearingStatusString), 9, "Waiting",
         "SentInProgress"},
        {"EnumConfirmedStatus", ConfirmedStatusString, std::size(ConfirmedStatusString), 3,
         "ConfirmedByTrader", "Waiting"},
        {"EnumMarketState1", MarketState1String, std::size(MarketState1String), 2, "Authorized", "Forbidden"},
        {"EnumMarketState2", MarketState2String, std::size(MarketState2String), 4, "Reserved", "Normal"},
        {"EnumTradingInstrumentType", TradingInstrumentTypeString, std::size(TradingInstrumentTypeString), 8,
         "Option", "Index"},
        {"EnumSystemProfileType", SystemProfileTypeString, std::size(SystemProfileTypeString), 4,
         "SystemProfile", "SupportSystem"},
        {"EnumTransactionLegType", TransactionLegTypeString, std::size(TransactionLegTypeString), 2,
         "CancelLeg", "TradeLeg"},
        {"EnumVerb", VerbString, std::size(VerbString), 2, "Buy", "Sell"},
        {"EnumStrategyVerb", StrategyVerbString, std::size(StrategyVerbString), 3, "NA", "Sell"},
        {"EnumSign", SignString, std::size(SignString), 2, "+", "-"},
        {"EnumAllocationType", AllocationTypeString, std::size(AllocationTypeString), 5, "Single",
         "MultipleAllocation"},
        {"EnumAllocationPriceType", AllocationPriceTypeString, std::size(AllocationPriceTypeString), 3,
         "None", "Final"},
        {"EnumParticipantType", ParticipantTypeString, std::size(ParticipantTypeString), 2, "Firm", "Trader"},
        {"EnumBatchType", BatchTypeString, std::size(BatchTypeString), 2, "Start", "End"},
        {"EnumDefaultDateValidityType", DefaultDateValidityTypeString,
         std::size(DefaultDateValidityTypeString), 2, "Expiration", "Day"},
        {"EnumMatchingAlgorithmType", MatchingAlgorithmTypeString, std::size(MatchingAlgorithmTypeString), 3,
         "FirstInFirstOut", "FirstInFirstOut-2"},
        {"EnumStrategyQuantityType", StrategyQuantityTypeString, std::size(StrategyQuantityTypeString), 2,
         "AllOrNone", "None"},
        {"EnumClassModel", ClassModelString, std::size(ClassModelString), 9, "All", "Index"},
        {"EnumLanguage", LanguageString, std::size(LanguageString), 2, "English", "French"},
        {"EnumAccessMode", AccessModeString, std::size(AccessModeString), 4, "ReadOnly", "SuperUserReadOnly"},
        {"EnumClearingType", ClearingTypeString, std::size(ClearingTypeString), 3, "Allocation", "Trade"},
        {"EnumSummaryIndicator", SummaryIndicatorString, std::size(SummaryIndicatorString), 4, "None",
         "NewLow"},
        {"EnumRateType", RateTypeString, std::size(RateTypeString), 3, "BillingFees", "ContingencyFees"},
        {"EnumOrderType", OrderTypeString, std::size(OrderTypeString), 20, "Unknown", "Committed"},
        {"EnumOrderAction", OrderActionString, std::size(OrderActionString), 5, "Unknown", "CancelAway"},
        {"EnumOrderStatus", OrderStatusString, std::size(OrderStatusString), 3, "Unknown", "Rejected"},
        {"EnumReportingAccountType", ReportingAccountTypeString, std::size(ReportingAccountTypeString), 14,
         "BC", "OT"},
        {"EnumTraderType", StringTraderType, std::size(StringTraderType), 3, "All", "Professional"},
        {"EnumTradeMarkerType", TradeMarkerTypeString, std::size(TradeMarkerTypeString), 28, "Unknown",
         "SettlementPrice"},
        {"EnumOLAOrderStatus", OLAOrderStatusString, std::size(OLAOrderStatusString), 18, "Unknown",
         "SentAwayAutoPA"},
        {"EnumOLAParticipant", OLAParticipantString, std::size(OLAParticipantString), 5, "Unknown",
         "TPR-Wolverine"},
        {"EnumOLAOrderType", OLAOrderTypeString, std::size(OLAOrderTypeString), 4, "Unknown", "Satisfaction"},
        {"EnumOLAPAParticipant", OLAPAParticipantString, std::size(OLAPAParticipantString), 6,
         "American Stock Exchange", "Nasdaq Options Market"},
        {"EnumOLAPriceType", OLAPriceTypeString, std::size(OLAPriceTypeString), 3, "Unknown", "US Market"},
        {"EnumOLAOrderRejectReason", OLAOrderRejectReasonString, std::size(OLAOrderRejectReasonString), 37,
         "None", "Traded at NBBO"},
        {"EnumOLACancelRejectReason", OLACancelRejectReasonString, std::size(OLACancelRejectReasonString), 5,
         "Unknown", "Already in pending cancel"},
        {"EnumOLAPartialCancelReason", OLAPartialCancelReasonString, std::size(OLAPartialCancelReasonString),
         4, "None", "Satisfaction order requested size is greater than trade-through size"},
        {"EnumOLACancelExecutionReason", OLACancelExecutionReasonString,
         std::size(OLACancelExecutionReasonString), 8, "Unknown", "Other"},
        {"EnumTradeMatchType", TradeMatchTypeString, std::size(TradeMatchTypeString), 3, "Regular Trade",
         "Implied"},
        {"EnumFloorTradeStatus", FloorTradeStatusString, std::size(FloorTradeStatusString), 3, "New",
         "Rejected"},
        {"EnumAllocationGroupAction", AllocationGroupActionString, std::size(AllocationGroupActionString), 2,
         "Add", "Delete"},
        {"EnumAllocationGroupPricingAlgo", AllocationGroupPricingAlgoString,
         std::size(AllocationGroupPricingAlgoString), 2, "Empty", "WeightedAverage"},
        {"EnumCommandErrorCode", CommandErrorCodeString, std::size(CommandErrorCodeString), 27, "NoError",
         "ActionProhibitedAtThisTime"},
        {"EnumTransactionFlag", TransactionFlagSetString, std::size(TransactionFlagSetString), 2,
         "ApsEligible", "ApsLocked"},
    };
    EXPECT_EQ(73, std::size(rows));
    ExpectTables(rows);
}

TEST(MBaseObjects, LetterCodedTables)
{
    ExpectAlphaTable<MEnumAlpha<EnumTradeMarkerType, 28>>("EnumTradeMarkerType");
    ExpectAlphaTable<MEnumAlpha<EnumOLAParticipant, 5>>("EnumOLAParticipant");
    ExpectAlphaTable<MEnumAlpha<EnumOLAOrderType, 4>>("EnumOLAOrderType");
    ExpectAlphaTable<MEnumAlpha<EnumOLAPAParticipant, 6>>("EnumOLAPAParticipant");
    ExpectAlphaTable<MEnumAlpha<EnumOLAPriceType, 3>>("EnumOLAPriceType");
    ExpectAlphaTable<MEnumAlpha<EnumOLAOrderRejectReason, 37>>("EnumOLAOrderRejectReason");
    ExpectAlphaTable<MEnumAlpha<EnumOLACancelRejectReason, 5>>("EnumOLACancelRejectReason");
    ExpectAlphaTable<MEnumAlpha<EnumOLAPartialCancelReason, 4>>("EnumOLAPartialCancelReason");
    ExpectAlphaTable<MEnumAlpha<EnumOLACancelExecutionReason, 8>>("EnumOLACancelExecutionReason");
    ExpectAlphaTable<MEnumAlpha<EnumTradeMatchType, 3>>("EnumTradeMatchType");
    ExpectAlphaTable<MEnumAlpha<EnumFloorTradeStatus, 3>>("EnumFloorTradeStatus");
    ExpectAlphaTable<MEnumAlpha<EnumAllocationGroupAction, 2>>("EnumAllocationGroupAction");
    ExpectAlphaTable<MEnumAlpha<EnumAllocationGroupPricingAlgo, 2>>("EnumAllocationGroupPricingAlgo");
}

std::string Name(const auto& value)
{
    std::size_t len = 0;
    bool terminated = false;
    const char* text = value.GetCharArray(len, terminated);
    return std::string(text, len);
}

TEST(MBaseObjects, RepeatedCodesGiveTheLaterValue)
{
    using ClearingStatus = MEnum<unsigned char, EnumClearingStatus, 9>;
    EXPECT_EQ(8u, ClearingStatus::FromCode('S'));
    EXPECT_EQ(4u, ClearingStatus::FromCode('s'));
    EXPECT_EQ(5u, ClearingStatus::FromCode('a'));
    EXPECT_EQ(1u, ClearingStatus::GetEnumFromString("Sent", 4));
    using OrderType = MEnum<unsigned char, EnumOrderType, 20>;
    EXPECT_EQ(12u, OrderType::FromCode('P'));
    EXPECT_EQ(11u, OrderType::FromCode('p'));
}

TEST(MBaseObjects, IndexCodedLookups)
{
    using CallPut = MEnum<unsigned char, EnumCallPutCode, 4>;
    EXPECT_EQ(3u, CallPut::FromCode('U'));
    EXPECT_EQ(0u, CallPut::FromCode('X'));
    using CallPutNull = MEnum<unsigned char, EnumCallPutNullCode, 3>;
    EXPECT_EQ(2u, CallPutNull::FromCode('B'));
    EXPECT_EQ(2u, CallPutNull::GetEnumFromString(" ", 1));
    EXPECT_EQ(6u, (MEnum<unsigned char, EnumTradingInstrumentType, 8>::FromCode('?')));
    EXPECT_EQ(0u, (MEnum<unsigned char, EnumClassModel, 9>::FromCode('A')));
    EXPECT_EQ(0u, (MEnum<unsigned char, EnumStrategyVerb, 3>::FromCode(' ')));
    EXPECT_EQ(0u, (MEnum<unsigned char, EnumAllocationPriceType, 3>::FromCode(' ')));
    EXPECT_EQ(1u, (MEnum<unsigned char, EnumSign, 2>::FromCode('-')));
    EXPECT_EQ(0u, (MEnum<unsigned char, EnumReportingAccountType, 14>::FromCode('B')));
    EXPECT_EQ(0u, (MEnum<uint32_t, EnumCommandEnumType, 126>::FromCode('C')));
    EXPECT_STREQ("ECommandErrorCode_Unused_0003", CommandErrorCodeString[3]);
    EXPECT_STREQ("Professional", StringTraderType[2]);

    MEnum<uint32_t, EnumCommandEnumType, 126> command(93u);
    EXPECT_EQ("CommandNewAllocation", Name(command));
    command.Set(94);
    EXPECT_EQ("CommandCancelAllocation", Name(command));
    EXPECT_STREQ("Invalid enum [CommandNew]", command.Validate("CommandNew"));
}

TEST(MBaseObjects, LetterCodedDefaults)
{
    using Marker = MEnumAlpha<EnumTradeMarkerType, 28>;
    EXPECT_EQ('0', Marker::sDefaultVal);
    char code = 'x';
    Marker::FindSet(code, "0", 1);
    EXPECT_EQ('0', code);
    Marker::FindSet(code, "Block Trade", 11);
    EXPECT_EQ('B', code);
    Marker::FindSet(code, " ", 1);
    EXPECT_EQ(' ', code);
    EXPECT_EQ("RegularTrade", Name(Marker(' ')));
    EXPECT_EQ('A', (MEnumAlpha<EnumOLAPAParticipant, 6>::sDefaultVal));
    EXPECT_EQ('R', (MEnumAlpha<EnumTradeMatchType, 3>::sDefaultVal));
    EXPECT_EQ('N', (MEnumAlpha<EnumFloorTradeStatus, 3>::sDefaultVal));
    EXPECT_EQ(37u, (MEnumAlpha<EnumOLAOrderRejectReason, 37>::FromCode('V')));
}

TEST(MBaseObjects, Sets)
{
    MSet<uint32_t, EnumTransactionFlag, 2, 1024, EnumSetAllBehavior(1)> flags;
    EXPECT_TRUE(flags.ParseString("ApsLocked", 9));
    EXPECT_EQ(2u, flags.Get());
    EXPECT_TRUE(flags.ParseString("All", 3));
    EXPECT_EQ(3u, flags.Get());
    EXPECT_EQ("ApsEligible,ApsLocked", flags.GetString());
    flags.Clear();
    EXPECT_EQ("None", flags.GetString());
    EXPECT_TRUE(flags.Check().mCountOk && flags.Check().mLengthOk);

    using OptionSet = MEnumSet<MEnum<unsigned char, EnumOptionType, 3>, 3, EnumSetAllBehavior(1)>;
    OptionSet options;
    EXPECT_TRUE(options.ParseString("All", 3));
    EXPECT_EQ(7u, options.Get());
    EXPECT_EQ("AmericanOption,EuropeanOption,Empty", options.GetString());
}

// Filled by this file's static initialisation, whatever order the files' initialisers run in.
const std::string gEarlyName = Name(MEnum<unsigned char, EnumClearingStatus, 9>(8));
const std::size_t gEarlyIndex = MEnum<unsigned char, EnumClearingStatus, 9>::GetEnumFromString("CancelSent", 10);
const std::string gEarlySet = MSet<uint32_t, EnumTransactionFlag, 2, 1024, EnumSetAllBehavior(1)>(3).GetString();

TEST(MBaseObjects, TablesServeStaticInitialisation)
{
    EXPECT_EQ("SentInProgress", gEarlyName);
    EXPECT_EQ(4u, gEarlyIndex);
    EXPECT_EQ("ApsEligible,ApsLocked", gEarlySet);
}

// Vocabularies with the same names, in the same order, read the one table.
TEST(MBaseObjects, SameNamesShareOneTable)
{
    const struct
    {
        const char* tag;
        const char* const* names;
        const char* const* same;
    } pairs[] = {
        {"EnumCallPutCode", MEnumDef<EnumCallPutCode>::ppStr, MEnumDef<EnumWispCallPutCode>::ppStr},
        {"EnumPostingAction", MEnumDef<EnumPostingAction>::ppStr, MEnumDef<EnumWispLegOpenClose>::ppStr},
        {"EnumConfirmedStatus", MEnumDef<EnumConfirmedStatus>::ppStr, MEnumDef<EnumAccountStatus>::ppStr},
        {"EnumAllocationPriceType", MEnumDef<EnumAllocationPriceType>::ppStr,
         MEnumDef<EnumWispAssociatedTradePriceType>::ppStr},
        {"EnumOLAOrderRejectReason", MEnumDef<EnumOLAOrderRejectReason>::ppStr,
         MEnumDef<EnumWispOLAOrderRejectReason>::ppStr},
        {"EnumOLACancelRejectReason", MEnumDef<EnumOLACancelRejectReason>::ppStr,
         MEnumDef<EnumWispOLACancelRejectReason>::ppStr},
        {"EnumOLAPartialCancelReason", MEnumDef<EnumOLAPartialCancelReason>::ppStr,
         MEnumDef<EnumWispOLAPartialCancelReason>::ppStr},
        {"EnumOLACancelExecutionReason", MEnumDef<EnumOLACancelExecutionReason>::ppStr,
         MEnumDef<EnumWispOLACancelExecutionReason>::ppStr},
    };
    for (const auto& pair : pairs)
        EXPECT_EQ(pair.names, pair.same) << pair.tag;
}

TEST(MBaseObjects, NullSequenceNumber)
{
    EXPECT_EQ(0, std::memcmp(NullSeqNumber, "000000000", 9));
}

} // namespace
