// Index- and letter-coded enumerations and the transaction-flag set of the trade allocation,
// the trade side and the instrument, in every representation.

#include "../ValueTypeForms.h"
#include "MException.h"
#include "TradeAllocationTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Names in index order and the order a choice-list column sorts them in.
template <class T>
void ExpectIndexEnum(const std::vector<std::string>& names, const std::vector<std::string>& sorted)
{
    // All enumerations run through these same lines, so the first name tells which one failed. The
    // list must not be empty, as front() needs an element.
    SCOPED_TRACE(names.front());
    // A wrong count ends only this helper and spares the index-based checks below; the calling
    // test goes on with its next enumeration.
    ASSERT_EQ(names.size(), T::Count);
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        T value;
        Forms(value).SetCell(names[i].c_str());
        EXPECT_EQ(value.Get(), i);
        // The wire form is one character, '0' plus the index, so index 4 travels as "4".
        EXPECT_EQ(Forms(value).Wire(), std::string(1, static_cast<char>('0' + i)));
        bool terminated = false;
        EXPECT_EQ(Forms(value).Chars(&terminated), names[i]);
        EXPECT_TRUE(terminated);
        EXPECT_EQ(Forms(value).Cell(), names[i]);
        EXPECT_EQ(Forms(value).Desc(), names[i]);
        // The long description puts the raw index before the name, such as "1]-->[Buy" for index 1
        // of the strategy verb.
        EXPECT_EQ(Forms(value).Desc(true), std::to_string(i) + "]-->[" + names[i]);
        EXPECT_EQ(Forms(value).Validate(names[i].c_str()), "");
        // A fresh object per input route keeps a result from an earlier route from passing for
        // this one.
        T back;
        // The added "Z" shows that the read takes exactly one byte and leaves the next field
        // alone.
        EXPECT_EQ(Forms(back).ReadWire(Forms(value).Wire() + "Z"), 1);
        EXPECT_EQ(back, value);
        T desc;
        Forms(desc).SetDesc(names[i]);
        EXPECT_EQ(desc, value);
        T chars;
        Forms(chars).SetChars(names[i]);
        EXPECT_EQ(chars, value);
    }
    // Index out of the table: kept as received, shown empty, written back unchanged.
    T outside;
    // Two past the count is outside every table here: with 3 values the probe is index 5, sent as
    // "5"; with 9 values it is index 11, sent as ';'.
    const std::string wire(1, static_cast<char>('0' + T::Count + 2));
    Forms(outside).ReadWire(wire);
    EXPECT_EQ(outside.Get(), T::Count + 2);
    EXPECT_EQ(Forms(outside).Cell(), "");
    EXPECT_EQ(Forms(outside).Chars(), "");
    EXPECT_EQ(Forms(outside).Desc(), "");
    // The index stays visible here with nothing behind the arrow, which tells an unknown index
    // from a text that is really empty.
    EXPECT_EQ(Forms(outside).Desc(true), std::to_string(T::Count + 2) + "]-->[");
    EXPECT_EQ(Forms(outside).Wire(), wire);
    // Unknown texts give index 0, and validation quotes them.
    T value(static_cast<unsigned char>(1));
    // The value starts at index 1, so the first bad text has to move it to 0. "0" is the wire form
    // of index 0 but not a name, so it is refused as text.
    for (const std::string& bad : std::vector<std::string>{"x", "0", " "})
    {
        Forms(value).SetCell(bad.c_str());
        EXPECT_EQ(value.Get(), 0u);
        EXPECT_EQ(Forms(value).Validate(bad.c_str()), "Invalid enum [" + bad + "]");
    }
    // The index-coded form needs its byte and throws on an exhausted message, unlike the
    // letter-coded form, which falls back to its default.
    EXPECT_THROW(Forms(value).ReadWire(""), MException);
    // The column: a choice list of the names, sorted by name.
    auto column = Forms(value).Column();
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceChoice);
    // One row more than the table has names: its last index, T::Count, has no name and shows as an
    // empty text.
    std::vector<T> rows(T::Count + 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = T(static_cast<unsigned char>(i));
    column->SetOffSet(&value);
    // Smaller compares names, not indexes: the strategy verb comes out as Buy, NA, Sell, which are
    // indexes 1, 0, 2. The names differ from one another, so the unstable std::sort still has just
    // one possible result.
    std::sort(rows.begin(), rows.end(), [&](const T& a, const T& b) { return column->Smaller(&a, &b); });
    std::vector<std::string> order;
    for (T& row : rows)
        order.push_back(Forms(row).Cell());
    std::vector<std::string> expected = sorted;
    expected.insert(expected.begin(), ""); // an index past the table sorts first
    EXPECT_EQ(order, expected);
}
} // namespace

// The first list of each call fixes the wire codes: a name inserted in the middle shifts the index
// of those behind it. The second list is in character order, where a prefix comes first, as
// "Multiple" before "MultipleAllocation".
TEST(TradeAllocationEnums, IndexCoded)
{
    ExpectIndexEnum<MEnum<unsigned char, EnumAllocationType, 5>>(
        {"Single", "Multiple", "Cash", "SingleAllocation", "MultipleAllocation"},
        {"Cash", "Multiple", "MultipleAllocation", "Single", "SingleAllocation"});
    ExpectIndexEnum<MEnum<unsigned char, EnumSummaryIndicator, 4>>(
        {"None", "FirstTrade", "NewHigh", "NewLow"}, {"FirstTrade", "NewHigh", "NewLow", "None"});
    // Index 0 is also where unknown texts end up, so a misspelt verb reads "NA" and not a side.
    ExpectIndexEnum<MEnum<unsigned char, EnumStrategyVerb, 3>>({"NA", "Buy", "Sell"}, {"Buy", "NA", "Sell"});
    ExpectIndexEnum<MEnum<unsigned char, EnumAllocationPriceType, 3>>({"None", "Intermediate", "Final"},
                                                                      {"Final", "Intermediate", "None"});
}

TEST(TradeSideEnums, IndexCoded)
{
    // The names are already alphabetical, so both lists agree and only the nameless extra row,
    // index 5, changes its place in the sort.
    ExpectIndexEnum<MEnum<unsigned char, EnumAccountType, 5>>(
        {"Client", "Firm", "MarketMaker", "NonClient", "Pro"},
        {"Client", "Firm", "MarketMaker", "NonClient", "Pro"});
    ExpectIndexEnum<MEnum<unsigned char, EnumPostingAction, 2>>({"Opening", "Closing"},
                                                                {"Closing", "Opening"});
    ExpectIndexEnum<MEnum<unsigned char, EnumHedgeSpecCode, 4>>(
        {"Speculator", "Hedger", "Normal", "MarketMaker"}, {"Hedger", "MarketMaker", "Normal", "Speculator"});
    // The nine values use the characters '0' to '8', so each index is still a plain digit on the
    // wire.
    ExpectIndexEnum<MEnum<unsigned char, EnumClearingStatus, 9>>(
        {"Waiting", "Sent", "Accepted", "Rejected", "CancelSent", "CancelAccepted", "CancelRejected",
         "CancelInProgress", "SentInProgress"},
        {"Accepted", "CancelAccepted", "CancelInProgress", "CancelRejected", "CancelSent", "Rejected", "Sent",
         "SentInProgress", "Waiting"});
    // There is no neutral entry here: an unknown text becomes index 0, which is "Buy", so Validate
    // is what tells it from a real one.
    ExpectIndexEnum<MEnum<unsigned char, EnumVerb, 2>>({"Buy", "Sell"}, {"Buy", "Sell"});
    ExpectIndexEnum<MEnum<unsigned char, EnumClearingType, 3>>({"Allocation", "Give-Up", "Trade"},
                                                               {"Allocation", "Give-Up", "Trade"});
    ExpectIndexEnum<MEnum<unsigned char, EnumTradeStatus, 2>>({"Active", "Cancel"}, {"Active", "Cancel"});
    // Indexes 0 to 3 carry the same names as the account type, but index 4 reads "Professional"
    // here and "Pro" there, so the texts of the two are not interchangeable.
    ExpectIndexEnum<MEnum<unsigned char, EnumBillingAccountType, 6>>(
        {"Client", "Firm", "MarketMaker", "NonClient", "Professional", "FrequentTrader"},
        {"Client", "Firm", "FrequentTrader", "MarketMaker", "NonClient", "Professional"});
}

TEST(InstrumentEnums, IndexCoded)
{
    ExpectIndexEnum<MEnum<unsigned char, EnumCallPutCode, 4>>({"Call", "Put", "Over", "Under"},
                                                              {"Call", "Over", "Put", "Under"});
    ExpectIndexEnum<MEnum<unsigned char, EnumCompositionType, 4>>(
        {"NotComposite", "Strip", "Spread", "Composite"}, {"Composite", "NotComposite", "Spread", "Strip"});
    // With eight values the out-of-table probe is index 10, which travels as ':', the character
    // after '9'.
    ExpectIndexEnum<MEnum<unsigned char, EnumTradingInstrumentType, 8>>(
        {"Option", "Future", "Strategy", "Equity", "FutureOption", "SponsoredOption", "All", "Index"},
        {"All", "Equity", "Future", "FutureOption", "Index", "Option", "SponsoredOption", "Strategy"});
}

// The order type has 20 values: indexes 10 to 19 travel as the characters after '9'.
TEST(TradeSideEnums, OrderTypeWire)
{
    using OrderType = MEnum<unsigned char, EnumOrderType, 20>;
    // '0' is 48, so index 19 becomes 48 + 19 = 67, the letter 'C'.
    OrderType value(static_cast<unsigned char>(19));
    EXPECT_EQ(Forms(value).Cell(), "Committed");
    EXPECT_EQ(Forms(value).Wire(), "C");
    OrderType back;
    // ':' is 58, and 58 - 48 gives index 10.
    Forms(back).ReadWire(":");
    EXPECT_EQ(Forms(back).Cell(), "Insider");
    // A received byte below '0' wraps into the byte and shows empty.
    Forms(back).ReadWire(" ");
    // A blank is 32, and 32 - 48 = -16 is held as 240 in an unsigned byte, far past the 20 names.
    EXPECT_EQ(Forms(back).Cell(), "");
    // Writing adds 48 again: 240 + 48 = 288 wraps to 32, so the received blank goes out unchanged.
    EXPECT_EQ(Forms(back).Wire(), " ");
}

TEST(TradeAllocationEnums, ConversionsAndValidation)
{
    MEnum<unsigned char, EnumStrategyVerb, 3> verb;
    // Starting from "Buy" makes the reset to index 0 by the first unknown text below visible.
    Forms(verb).ReadWire("1");
    EXPECT_EQ(Forms(verb).Cell(), "Buy");
    // A name has to match in full and in case; neither an initial nor the wire digit stands in for
    // it.
    for (const char* text : {"sell", "S", "2"})
    {
        Forms(verb).SetChars(text);
        EXPECT_EQ(verb.Get(), 0) << text;
    }
    for (const char* text : {"B", " ", "1", "buy"})
        EXPECT_EQ(Forms(verb).Validate(text), std::string("Invalid enum [") + text + "]");
    const std::string longText(5000, 'q');
    const std::string message = Forms(verb).Validate(longText.c_str());
    EXPECT_EQ(message.size(), 4096u);
    // The message is limited to 4096 characters. "Invalid enum [" takes 14, which leaves 4082 for
    // the text and no room for the closing bracket.
    EXPECT_EQ(message, "Invalid enum [" + longText.substr(0, 4082));
    // 14 + 4081 + 1 = 4096, so 4081 is the longest text that still keeps its bracket.
    EXPECT_EQ(Forms(verb).Validate(longText.substr(0, 4081).c_str()).size(), 4096u);
    EXPECT_EQ(Forms(verb).Validate(longText.substr(0, 4081).c_str()).back(), ']');

    MEnum<unsigned char, EnumAllocationPriceType, 3> price;
    for (const char* text : {"intermediate", "I", "1"})
    {
        Forms(price).SetChars(text);
        EXPECT_EQ(price.Get(), 0) << text;
    }
    Forms(price).SetChars("Intermediate");
    EXPECT_EQ(price.Get(), 1);
}

TEST(TradeAllocationEnums, LetterCoded)
{
    using MatchType = MEnumAlpha<EnumTradeMatchType, 3>;
    using PricingAlgo = MEnumAlpha<EnumAllocationGroupPricingAlgo, 2>;
    // The letter itself is the stored value, and a fresh object already holds a listed letter
    // instead of zero.
    MatchType match;
    EXPECT_EQ(match.Get(), 'R');
    EXPECT_EQ(Forms(match).Cell(), "Regular Trade");
    EXPECT_EQ(Forms(match).Wire(), "R");
    // The short description is the bare letter, whereas index-coded values give their name; the
    // long form adds the name.
    EXPECT_EQ(Forms(match).Desc(), "R");
    EXPECT_EQ(Forms(match).Desc(true), "R]-->[Regular Trade");
    Forms(match).SetCell("Implied");
    EXPECT_EQ(match.Get(), 'I');
    Forms(match).SetChars("S");
    EXPECT_EQ(match.Get(), 'S');
    // Validation wants the full name, even though SetChars has just taken the same single letter.
    EXPECT_EQ(Forms(match).Validate("S"), "Invalid enum [S]");
    EXPECT_EQ(Forms(match).Validate("Strategy Reporting"), "");
    // An exhausted message gives the default and consumes nothing.
    match.Set('S');
    // The value was set to 'S' first, so the 'R' below can only come from this read.
    EXPECT_EQ(Forms(match).ReadWire(""), 0);
    EXPECT_EQ(match.Get(), 'R');

    auto column = Forms(match).Column();
    column->SetOffSet(&match);
    std::vector<MatchType> rows = {MatchType('R'), MatchType('S'), MatchType('I')};
    // Letters and names sort alike here: Implied, Regular Trade, Strategy Reporting.
    std::sort(rows.begin(), rows.end(),
              [&](const MatchType& a, const MatchType& b) { return column->Smaller(&a, &b); });
    EXPECT_EQ(rows[0].Get(), 'I');
    EXPECT_EQ(rows[1].Get(), 'R');
    EXPECT_EQ(rows[2].Get(), 'S');

    PricingAlgo algo;
    // The default of this type is a blank, and the blank has a name of its own, "Empty".
    EXPECT_EQ(algo.Get(), ' ');
    EXPECT_EQ(Forms(algo).Cell(), "Empty");
    Forms(algo).SetChars("WeightedAverage");
    EXPECT_EQ(Forms(algo).Wire(), "W");
    Forms(algo).ReadWire("Q");
    // An unlisted letter is kept as received but shown under the name "Empty", so the cell text
    // alone does not tell it from a blank; the long description does.
    EXPECT_EQ(algo.Get(), 'Q');
    EXPECT_EQ(Forms(algo).Cell(), "Empty");
    EXPECT_EQ(Forms(algo).Desc(true), "Q]-->[Empty");
}

TEST(TradeSideSet, TransactionFlags)
{
    TypeTransactionFlagSet flags;
    // The set travels as its decimal mask followed by the delimiter, and an empty set still sends
    // "0".
    EXPECT_EQ(Forms(flags).Wire(), "0" + kDelim);
    EXPECT_EQ(Forms(flags).Cell(), "None");
    // Mask 3 is bit 1, ApsEligible, plus bit 2, ApsLocked; the names come out in bit order.
    flags.Set(3);
    EXPECT_EQ(Forms(flags).Wire(), "3" + kDelim);
    EXPECT_EQ(Forms(flags).Cell(), "ApsEligible,ApsLocked");
    EXPECT_EQ(Forms(flags).Chars(), "ApsEligible,ApsLocked");
    EXPECT_EQ(Forms(flags).Desc(), "ApsEligible,ApsLocked");
    EXPECT_EQ(Forms(flags).Desc(true), "3]-->[ApsEligible,ApsLocked");

    const struct
    {
        const char* text;
        // The mask expected after parsing, also for refused texts: "ApsEligible,,ApsLocked" fails
        // but still sets 1 + 2 = 3. "All" counts only as the whole text, so "ApsEligible,All"
        // fails with 1. A trailing comma is accepted, a leading blank is not.
        uint32_t mask;
        bool ok;
    } rows[] = {{"All", 3, true},
                {"ApsLocked,ApsEligible", 3, true},
                {"ApsEligible,ApsLocked,", 3, true},
                {"None", 0, true},
                {"", 0, true},
                {"ApsEligible,All", 1, false},
                {" ApsLocked", 0, false},
                {"ApsLocked", 2, true},
                {"apslocked", 0, false},
                {"ApsEligible,,ApsLocked", 3, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        // Starting with bit 1 set proves that parsing replaces the old mask: "ApsLocked" must give
        // 2, not 3.
        TypeTransactionFlagSet value(1);
        EXPECT_EQ(value.ParseString(row.text, std::strlen(row.text)), row.ok);
        EXPECT_EQ(value.Get(), row.mask);
        TypeTransactionFlagSet cell;
        Forms(cell).SetCell(row.text);
        EXPECT_EQ(cell.Get(), row.mask);
        TypeTransactionFlagSet desc;
        Forms(desc).SetDesc(row.text);
        EXPECT_EQ(desc.Get(), row.mask);
        EXPECT_EQ(Forms(value).Validate(row.text), row.ok ? "" : "Invalid value!");
    }

    const struct
    {
        std::string wire;
        uint32_t mask;
        // Bytes taken, delimiter included, so "2", delimiter, "x" takes 2 and leaves the "x". Bits
        // without a flag are dropped: 7 becomes 3, and so does -1 with its bits all set. A lone
        // delimiter is an empty set.
        int64_t consumed;
    } wires[] = {{"7" + kDelim, 3, 2}, {kDelim, 0, 1}, {"2" + kDelim + "x", 2, 2}, {"-1" + kDelim, 3, 3}};
    for (const auto& row : wires)
    {
        TypeTransactionFlagSet value(1);
        EXPECT_EQ(Forms(value).ReadWire(row.wire), row.consumed);
        EXPECT_EQ(value.Get(), row.mask);
    }

    auto column = Forms(flags).Column();
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceSet);
    EXPECT_STREQ(column->GetAll_SetItem(), "All");
    EXPECT_STREQ(column->GetNone_SetItem(), "None");
    EXPECT_EQ(column->GetSeparator_SetItem(), ',');
    column->SetOffSet(&flags);
    std::vector<TypeTransactionFlagSet> sets = {TypeTransactionFlagSet(0), TypeTransactionFlagSet(2),
                                                TypeTransactionFlagSet(3), TypeTransactionFlagSet(1)};
    std::sort(sets.begin(), sets.end(),
              [&](const auto& a, const auto& b) { return column->Smaller(&a, &b); });
    // The order follows the texts, not the masks: "ApsEligible", "ApsEligible,ApsLocked",
    // "ApsLocked", "None" are masks 1, 3, 2, 0.
    EXPECT_EQ(sets[0].Get(), 1u);
    EXPECT_EQ(sets[1].Get(), 3u);
    EXPECT_EQ(sets[2].Get(), 2u);
    EXPECT_EQ(sets[3].Get(), 0u);
}
