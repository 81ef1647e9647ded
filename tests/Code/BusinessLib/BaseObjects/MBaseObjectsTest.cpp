/*
 * Guards the name tables behind the enumerations and the lookups that run on them: from name or
 * code to value, from value to name, and from a set's text to its bits. Index-coded types (MEnum)
 * hold a position in the table, letter-coded ones (MEnumAlpha) hold the code character itself, and
 * sets (MSet, MEnumSet) give each name one bit. Values depend on table order, so inserting or
 * moving a name changes what existing numbers mean. Three results are computed during static
 * initialisation and compared later in a test, which shows that the tables can already be used
 * before main.
 */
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
    // Each row gives a tag, a name table, the expected number of names and its first and last
    // name. A name added or dropped changes the count, and one moved to or from either end changes
    // the spelled names. A blank can be a real name, as the last entry of EnumCallPutNullCode
    // shows.
    const EnumTableRow rows[] = {
        TableRow("EnumCommandEnumType", CommandEnumTypeString, 126, "UnsetCommandType",
                 "CommandDeleteFromAllocationGroup"),
        TableRow("EnumSettlementTerm", SettlementTermString, 3, "Normal", "TradeDelivery"),
        TableRow("EnumCallPutCode", CallPutCodeString, 4, "Call", "Under"),
        TableRow("EnumCallPutNullCode", CallPutNullCodeString, 3, "Call", " "),
        TableRow("EnumMarketState", MarketStateString, 8, "AuthorizedNormal", "ForbiddenFrozen"),
        TableRow("EnumTradeStatus", TradeStatusString, 2, "Active", "Cancel"),
        TableRow("EnumAccountType", AccountTypeString, 5, "Client", "Pro"),
        TableRow("EnumBillingAccountType", BillingAccountTypeString, 6, "Client", "FrequentTrader"),
        TableRow("EnumRoleType", RoleTypeString, 2, "MarketMaker", "Specialist"),
        TableRow("EnumPostingAction", PostingActionString, 2, "Opening", "Closing"),
        TableRow("EnumHedgeSpecCode", HedgeSpecCodeString, 4, "Speculator", "MarketMaker"),
        TableRow("EnumCompositionType", CompositionTypeString, 4, "NotComposite", "Composite"),
        TableRow("EnumTradeType", TradeTypeString, 16, "Normal", "FloorTrade"),
        TableRow("EnumGroupState", GroupStateString, 11, "ConsultationStartOfDay", "Interrupted"),
        TableRow("EnumCurrencyType", CurrencyTypeString, 3, "CAD", "EUR"),
        TableRow("EnumUnderlyingPriceType", UnderlyingPriceTypeString, 2, "Price", "100-Price"),
        TableRow("EnumNetChangeExpressionType", NetChangeExpressionTypeString, 2, "Absolute", "Percentage"),
        TableRow("EnumSettleIndicatorType", SettleIndicatorTypeString, 3, "Normal", "Cabinet"),
        TableRow("EnumState", StateString, 2, "Active", "Inactive"),
        TableRow("EnumSystemStatus", SystemStatusString, 3, "Waiting", "Recovery"),
        TableRow("EnumLegStatus", LegStatusString, 4, "Waiting", "Rejected"),
        TableRow("EnumAccountStatus", AccountStatusString, 3, "ConfirmedByTrader", "Waiting"),
        TableRow("EnumOptionType", OptionTypeString, 3, "AmericanOption", "Empty"),
        TableRow("EnumSummaryType", SummaryTypeString, 6, "Daily", "Life"),
        TableRow("EnumWorkType", WorkTypeString, 2, "Employee", "Independent"),
        TableRow("EnumPriceType", PriceTypeString, 6, "First", "SettlementPrice"),
        TableRow("EnumSettlementPriceType", SettlementPriceTypeString, 3, "Reference", "None"),
        TableRow("EnumActivationState", ActivationStateString, 2, "Active", "Historical"),
        TableRow("EnumQuoteState", QuoteStateString, 3, "PreopeningMode", "ContinuousTradingMode"),
        TableRow("EnumClearingStatus", ClearingStatusString, 9, "Waiting", "SentInProgress"),
        TableRow("EnumConfirmedStatus", ConfirmedStatusString, 3, "ConfirmedByTrader", "Waiting"),
        TableRow("EnumMarketState1", MarketState1String, 2, "Authorized", "Forbidden"),
        TableRow("EnumMarketState2", MarketState2String, 4, "Reserved", "Normal"),
        TableRow("EnumTradingInstrumentType", TradingInstrumentTypeString, 8, "Option", "Index"),
        TableRow("EnumSystemProfileType", SystemProfileTypeString, 4, "SystemProfile", "SupportSystem"),
        TableRow("EnumTransactionLegType", TransactionLegTypeString, 2, "CancelLeg", "TradeLeg"),
        TableRow("EnumVerb", VerbString, 2, "Buy", "Sell"),
        TableRow("EnumStrategyVerb", StrategyVerbString, 3, "NA", "Sell"),
        TableRow("EnumSign", SignString, 2, "+", "-"),
        TableRow("EnumAllocationType", AllocationTypeString, 5, "Single", "MultipleAllocation"),
        TableRow("EnumAllocationPriceType", AllocationPriceTypeString, 3, "None", "Final"),
        TableRow("EnumParticipantType", ParticipantTypeString, 2, "Firm", "Trader"),
        TableRow("EnumBatchType", BatchTypeString, 2, "Start", "End"),
        TableRow("EnumDefaultDateValidityType", DefaultDateValidityTypeString, 2, "Expiration", "Day"),
        TableRow("EnumMatchingAlgorithmType", MatchingAlgorithmTypeString, 3, "FirstInFirstOut",
                 "FirstInFirstOut-2"),
        TableRow("EnumStrategyQuantityType", StrategyQuantityTypeString, 2, "AllOrNone", "None"),
        TableRow("EnumClassModel", ClassModelString, 9, "All", "Index"),
        TableRow("EnumLanguage", LanguageString, 2, "English", "French"),
        TableRow("EnumAccessMode", AccessModeString, 4, "ReadOnly", "SuperUserReadOnly"),
        TableRow("EnumClearingType", ClearingTypeString, 3, "Allocation", "Trade"),
        TableRow("EnumSummaryIndicator", SummaryIndicatorString, 4, "None", "NewLow"),
        TableRow("EnumRateType", RateTypeString, 3, "BillingFees", "ContingencyFees"),
        TableRow("EnumOrderType", OrderTypeString, 20, "Unknown", "Committed"),
        TableRow("EnumOrderAction", OrderActionString, 5, "Unknown", "CancelAway"),
        TableRow("EnumOrderStatus", OrderStatusString, 3, "Unknown", "Rejected"),
        TableRow("EnumReportingAccountType", ReportingAccountTypeString, 14, "BC", "OT"),
        TableRow("EnumTraderType", StringTraderType, 3, "All", "Professional"),
        TableRow("EnumTradeMarkerType", TradeMarkerTypeString, 28, "Unknown", "SettlementPrice"),
        TableRow("EnumOLAOrderStatus", OLAOrderStatusString, 18, "Unknown", "SentAwayAutoPA"),
        TableRow("EnumOLAParticipant", OLAParticipantString, 5, "Unknown", "TPR-Wolverine"),
        TableRow("EnumOLAOrderType", OLAOrderTypeString, 4, "Unknown", "Satisfaction"),
        TableRow("EnumOLAPAParticipant", OLAPAParticipantString, 6, "American Stock Exchange",
                 "Nasdaq Options Market"),
        TableRow("EnumOLAPriceType", OLAPriceTypeString, 3, "Unknown", "US Market"),
        TableRow("EnumOLAOrderRejectReason", OLAOrderRejectReasonString, 37, "None", "Traded at NBBO"),
        TableRow("EnumOLACancelRejectReason", OLACancelRejectReasonString, 5, "Unknown",
                 "Already in pending cancel"),
        TableRow("EnumOLAPartialCancelReason", OLAPartialCancelReasonString, 4, "None",
                 "Satisfaction order requested size is greater than trade-through size"),
        TableRow("EnumOLACancelExecutionReason", OLACancelExecutionReasonString, 8, "Unknown", "Other"),
        TableRow("EnumTradeMatchType", TradeMatchTypeString, 3, "Regular Trade", "Implied"),
        TableRow("EnumFloorTradeStatus", FloorTradeStatusString, 3, "New", "Rejected"),
        TableRow("EnumAllocationGroupAction", AllocationGroupActionString, 2, "Add", "Delete"),
        TableRow("EnumAllocationGroupPricingAlgo", AllocationGroupPricingAlgoString, 2, "Empty",
                 "WeightedAverage"),
        TableRow("EnumCommandErrorCode", CommandErrorCodeString, 27, "NoError", "ActionProhibitedAtThisTime"),
        SetTableRow<TypeTransactionFlagSet>("EnumTransactionFlag", 2, "ApsEligible", "ApsLocked"),
    };
    // Keeps the list itself from shrinking unnoticed. Adding a vocabulary means adding a row and
    // raising this number; the total includes the closing row, which describes a set.
    EXPECT_EQ(73, std::size(rows));
    ExpectTables(rows);
}

TEST(MBaseObjects, LetterCodedTables)
{
    // The number in each type is the size of its table and has to agree with the row above, for
    // example 28 for EnumTradeMarkerType and 37 for EnumOLAOrderRejectReason. When a table grows,
    // both places change together.
    ExpectAlphaTables<MEnumAlpha<EnumTradeMarkerType, 28>, MEnumAlpha<EnumOLAParticipant, 5>,
                      MEnumAlpha<EnumOLAOrderType, 4>, MEnumAlpha<EnumOLAPAParticipant, 6>,
                      MEnumAlpha<EnumOLAPriceType, 3>, MEnumAlpha<EnumOLAOrderRejectReason, 37>,
                      MEnumAlpha<EnumOLACancelRejectReason, 5>, MEnumAlpha<EnumOLAPartialCancelReason, 4>,
                      MEnumAlpha<EnumOLACancelExecutionReason, 8>, MEnumAlpha<EnumTradeMatchType, 3>,
                      MEnumAlpha<EnumFloorTradeStatus, 3>, MEnumAlpha<EnumAllocationGroupAction, 2>,
                      MEnumAlpha<EnumAllocationGroupPricingAlgo, 2>>();
}

std::string Name(const auto& value)
{
    // The value reports its text as a pointer plus a length, and the string is built from both, so
    // the text need not end in a null character. The terminated flag is required by the call but
    // not used here.
    std::size_t len = 0;
    bool terminated = false;
    const char* text = value.GetCharArray(len, terminated);
    return std::string(text, len);
}

TEST(MBaseObjects, RepeatedCodesGiveTheLaterValue)
{
    using ClearingStatus = MEnum<unsigned char, EnumClearingStatus, 9>;
    // Code 'S' leads to index 8, "SentInProgress", while the name "Sent" leads to index 1. A value
    // that travels as a code can therefore come back as a different one than the same lookup by
    // name would give.
    EXPECT_EQ(8u, ClearingStatus::FromCode('S'));
    // Case matters in codes: 's' is index 4, "CancelSent", and has nothing to do with 'S'.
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
    // 'X' gives 0, which is also the index of "Call", so a result of 0 doesn't prove that the code
    // for a call was read.
    EXPECT_EQ(0u, CallPut::FromCode('X'));
    using CallPutNull = MEnum<unsigned char, EnumCallPutNullCode, 3>;
    EXPECT_EQ(2u, CallPutNull::FromCode('B'));
    // The single space is looked up here as a name with length 1, and it reaches the same index 2
    // that code 'B' does.
    EXPECT_EQ(2u, CallPutNull::GetEnumFromString(" ", 1));
    // The extra parentheses are needed: the preprocessor splits macro arguments at commas that are
    // not inside round brackets, so the commas of the template list would otherwise break the call
    // apart. The result 6 is the last but one of eight entries, so '?' neither falls back to 0 nor
    // picks the final name, "Index".
    EXPECT_EQ(6u, (MEnum<unsigned char, EnumTradingInstrumentType, 8>::FromCode('?')));
    EXPECT_EQ(0u, (MEnum<unsigned char, EnumClassModel, 9>::FromCode('A')));
    EXPECT_EQ(0u, (MEnum<unsigned char, EnumStrategyVerb, 3>::FromCode(' ')));
    EXPECT_EQ(0u, (MEnum<unsigned char, EnumAllocationPriceType, 3>::FromCode(' ')));
    EXPECT_EQ(1u, (MEnum<unsigned char, EnumSign, 2>::FromCode('-')));
    EXPECT_EQ(0u, (MEnum<unsigned char, EnumReportingAccountType, 14>::FromCode('B')));
    EXPECT_EQ(0u, (MEnum<uint32_t, EnumCommandEnumType, 126>::FromCode('C')));
    // An unused number still owns a slot. Removing this placeholder would move each later name
    // down by one and make error numbers show the wrong text.
    EXPECT_STREQ("ECommandErrorCode_Unused_0003", CommandErrorCodeString[3]);
    EXPECT_STREQ("Professional", StringTraderType[2]);

    // The stored number is the table index, so 93 and 94 must stay neighbours in this order. Set
    // replaces the number, and the next call of Name finds the text afresh.
    MEnum<uint32_t, EnumCommandEnumType, 126> command(93u);
    EXPECT_EQ("CommandNewAllocation", Name(command));
    command.Set(94);
    EXPECT_EQ("CommandCancelAllocation", Name(command));
    // "CommandNew" is the beginning of "CommandNewAllocation" but is refused, so validation needs
    // the full name and not a prefix.
    EXPECT_STREQ("Invalid enum [CommandNew]", command.Validate("CommandNew"));
}

TEST(MBaseObjects, LetterCodedDefaults)
{
    using Marker = MEnumAlpha<EnumTradeMarkerType, 28>;
    // A letter-coded type defaults to a character. This is the digit '0' and not a zero byte.
    EXPECT_EQ('0', Marker::sDefaultVal);
    // Starting from 'x', a code outside the expected results, shows that FindSet really writes to
    // its first argument. The last argument is the length of the text, 11 for "Block Trade".
    char code = 'x';
    Marker::FindSet(code, "0", 1);
    EXPECT_EQ('0', code);
    Marker::FindSet(code, "Block Trade", 11);
    EXPECT_EQ('B', code);
    // FindSet takes a code as well as a name: the name behind ' ' is "RegularTrade", yet the
    // one-character text " " is enough to select it.
    Marker::FindSet(code, " ", 1);
    EXPECT_EQ(' ', code);
    EXPECT_EQ("RegularTrade", Name(Marker(' ')));
    // These defaults are the initials of the first names in their tables: "American Stock
    // Exchange", "Regular Trade" and "New".
    EXPECT_EQ('A', (MEnumAlpha<EnumOLAPAParticipant, 6>::sDefaultVal));
    EXPECT_EQ('R', (MEnumAlpha<EnumTradeMatchType, 3>::sDefaultVal));
    EXPECT_EQ('N', (MEnumAlpha<EnumFloorTradeStatus, 3>::sDefaultVal));
    // The 37 names have indices 0 to 36, so 37 lies one past the end and marks a code that was not
    // found. Unlike the index-coded lookups above, the result must be compared with the count
    // before it is used as an index.
    EXPECT_EQ(37u, (MEnumAlpha<EnumOLAOrderRejectReason, 37>::FromCode('V')));
}

TEST(MBaseObjects, Sets)
{
    // Each name owns one bit in table order: "ApsEligible" is 1 and "ApsLocked" is 2, so "All"
    // gives 1 + 2 = 3.
    MSet<uint32_t, EnumTransactionFlag, 2, 1024, EnumSetAllBehavior(1)> flags;
    EXPECT_TRUE(flags.ParseString("ApsLocked", 9));
    EXPECT_EQ(2u, flags.Get());
    EXPECT_TRUE(flags.ParseString("All", 3));
    EXPECT_EQ(3u, flags.Get());
    // "All" is understood when parsing but not written back; the names come out one by one, joined
    // by commas. An empty set is written as "None" and not as empty text.
    EXPECT_EQ("ApsEligible,ApsLocked", flags.GetString());
    flags.Clear();
    EXPECT_EQ("None", flags.GetString());
    EXPECT_TRUE(flags.Check().mCountOk && flags.Check().mLengthOk);
    EXPECT_EQ(0u, MEnumTable::RunStartUpChecks()); // every named set of the program is sound

    using OptionSet = MEnumSet<MEnum<unsigned char, EnumOptionType, 3>, 3, EnumSetAllBehavior(1)>;
    OptionSet options;
    EXPECT_TRUE(options.ParseString("All", 3));
    // Three names give 1 + 2 + 4 = 7. "Empty" is an ordinary member with bit 4 and doesn't stand
    // for a set without members.
    EXPECT_EQ(7u, options.Get());
    EXPECT_EQ("AmericanOption,EuropeanOption,Empty", options.GetString());
}

// Filled by this file's static initialisation, whatever order the files' initialisers run in.
const std::string gEarlyName = Name(MEnum<unsigned char, EnumClearingStatus, 9>(8));
// The standard leaves the order of dynamic initialisation between source files open, so this
// lookup works reliably only if the table needs no initialiser of another file to run first.
const std::size_t gEarlyIndex =
    MEnum<unsigned char, EnumClearingStatus, 9>::GetEnumFromString("CancelSent", 10);
const std::string gEarlySet =
    MSet<uint32_t, EnumTransactionFlag, 2, 1024, EnumSetAllBehavior(1)>(3).GetString();

TEST(MBaseObjects, TablesServeStaticInitialisation)
{
    // The values were fixed before main, so a table that was not ready then would show up here as
    // a wrong name or index even if it is complete by now.
    EXPECT_EQ("SentInProgress", gEarlyName);
    EXPECT_EQ(4u, gEarlyIndex);
    EXPECT_EQ("ApsEligible,ApsLocked", gEarlySet);
}

// Vocabularies with the same names, in the same order, read the one table.
TEST(MBaseObjects, SameNamesShareOneTable)
{
    // The pointers themselves are compared, so two arrays with equal text would still fail. Since
    // both types read one array, an edit to a name or its position made for one vocabulary changes
    // the other as well.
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
    // Nine bytes are compared, each the character '0' and not a zero byte, and no terminator is
    // looked for.
    EXPECT_EQ(0, std::memcmp(NullSeqNumber, "000000000", 9));
}

} // namespace
