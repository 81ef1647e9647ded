// Letter-coded Wisp enumerations of the trade allocation in every representation.

#include "../ValueTypeForms.h"
#include "WispFieldEnums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
struct Value
{
    char code;
    const char* name;
};

// Codes and names in index order; the first is the default.
template <class T> void ExpectLetterEnum(const std::vector<Value>& values)
{
    // The list must not be empty, as its first name labels any failure.
    SCOPED_TRACE(values.front().name);
    ASSERT_EQ(values.size(), T::Count);
    T cleared;
    // A code other than the default is stored first, so that Clear has something to change.
    cleared.Set('\x01');
    Forms(cleared).Column(); // a column does not touch the field
    MTObjectFunction<T>(&cleared).Clear();
    EXPECT_EQ(cleared.Get(), values[0].code);
    for (const Value& v : values)
    {
        SCOPED_TRACE(v.name);
        T value;
        // The "Z" must be left unread: an answer of 1 shows that just the code was consumed.
        EXPECT_EQ(Forms(value).ReadWire(std::string(1, v.code) + "Z"), 1);
        EXPECT_EQ(value.Get(), v.code);
        EXPECT_EQ(Forms(value).Wire(), std::string(1, v.code));
        bool terminated = false;
        EXPECT_EQ(Forms(value).Chars(&terminated), v.name);
        EXPECT_TRUE(terminated);
        EXPECT_EQ(Forms(value).Cell(), v.name);
        EXPECT_EQ(Forms(value).Desc(), std::string(1, v.code));
        // Only the outer brackets are cut off, so "F [Y]-->[Yes]" comes back as "Y]-->[Yes".
        EXPECT_EQ(Forms(value).Desc(true), std::string(1, v.code) + "]-->[" + v.name);
        EXPECT_EQ(Forms(value).Validate(v.name), "");
        T byName;
        // A cell is filled with the name, while the two setters after it are given the code.
        Forms(byName).SetCell(v.name);
        EXPECT_EQ(byName.Get(), v.code);
        T byCode;
        Forms(byCode).SetChars(std::string(1, v.code));
        EXPECT_EQ(byCode.Get(), v.code);
        T byDesc;
        Forms(byDesc).SetDesc(std::string(1, v.code));
        EXPECT_EQ(byDesc.Get(), v.code);
        // A column accepts names, so the bare code is refused. The blank is skipped here and is
        // checked for the yes/no flag below.
        if (v.code != ' ')
        {
            EXPECT_EQ(Forms(value).Validate(std::string(1, v.code).c_str()),
                      std::string("Invalid enum [") + v.code + "]");
        }
    }
    // Choice-list column sorted by name.
    std::vector<T> rows;
    for (const Value& v : values)
        rows.push_back(T(v.code));
    T anchor;
    auto column = Forms(anchor).Column();
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceChoice);
    EXPECT_EQ(column->GetValueList().size(), T::Count);
    // Set before the first call of Smaller, with the address the column was built over; Smaller is
    // then handed elements of rows.
    column->SetOffSet(&anchor);
    // Orders by the name shown, not by code or index: the yes/no flag gives No, None, Yes, whose
    // codes are 'N', blank and 'Y'.
    std::sort(rows.begin(), rows.end(), [&](const T& a, const T& b) { return column->Smaller(&a, &b); });
    std::vector<std::string> names, expected;
    for (T& row : rows)
        names.push_back(Forms(row).Cell());
    for (const Value& v : values)
        expected.push_back(v.name);
    // A name that begins another comes first, so ImprovementOrder has to precede
    // ImprovementOrderOfMarketMakerPrime in the column's order too.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}
} // namespace

TEST(WispTradeEnums, YesNoFlag)
{
    using Flag = MEnumAlpha<EnumWispYesNoFlag, 3>;
    ExpectLetterEnum<Flag>({{' ', "None"}, {'Y', "Yes"}, {'N', "No"}});

    Flag value;
    // A code without an entry is stored as it was read. Only its name falls back to that of the
    // default, so the description still shows the raw 'X'.
    Forms(value).ReadWire("X");
    EXPECT_EQ(value.Get(), 'X');
    EXPECT_EQ(Forms(value).Cell(), "None");
    EXPECT_EQ(Forms(value).Desc(), "X");
    EXPECT_EQ(Forms(value).Desc(true), "X]-->[None");
    // An exhausted message gives the default, nothing consumed.
    EXPECT_EQ(Forms(value).ReadWire(""), 0);
    EXPECT_EQ(value.Get(), ' ');

    // The text must be a code or a name in the exact case; anything else, the empty text included,
    // gives the default.
    const struct
    {
        const char* text;
        char code;
    } conversions[] = {{"Y", 'Y'},     {"Yes", 'Y'}, {"yes", ' '}, {"YES", ' '},
                       {"Maybe", ' '}, {"", ' '},    {" ", ' '}};
    for (const auto& row : conversions)
    {
        // No row expects 'N', so a blank result proves that the text replaced the old value.
        Flag flag('N');
        Forms(flag).SetChars(row.text);
        EXPECT_EQ(flag.Get(), row.code) << row.text;
    }
    // Checking is stricter than converting: "Y" is converted above but refused here, because a
    // column wants the name.
    for (const char* text : {"Y", "N", " ", "yes"})
        EXPECT_EQ(Forms(value).Validate(text), std::string("Invalid enum [") + text + "]");
    for (const char* text : {"Yes", "No", "None"})
        EXPECT_EQ(Forms(value).Validate(text), "");
}

TEST(WispTradeEnums, StrategyOrderAndTradeTypes)
{
    // Only the place of the first pair matters to the helper, which takes it as the default; the
    // others may stand in any order. The number of pairs must be the 17 of the type.
    ExpectLetterEnum<MEnumAlpha<EnumWispOrderType, 17>>({{'?', "Unknown"},
                                                         {'O', "Order"},
                                                         {'Q', "Quote"},
                                                         {'I', "ImprovementOrder"},
                                                         {'F', "ARBOrder"},
                                                         {'A', "InitO"},
                                                         {'B', "AuctionClient"},
                                                         {'E', "Exposed"},
                                                         {'P', "PInbound"},
                                                         {'D', "PAInbound"},
                                                         {'X', "Cross"},
                                                         {'V', "VCF"},
                                                         {'S', "SInbound"},
                                                         {'J', "ImprovementOrderOfMarketMakerPrime"},
                                                         {'Y', "Contingent"},
                                                         {'Z', "Implied"},
                                                         {'C', "IndicationOfInterest"}});
    // Unknown is the blank here but '?' in the list above, so the refusal check skips this first
    // pair. A letter has a meaning only within its own enumeration: 'B' is SolicitationAuction
    // here and AuctionClient there.
    ExpectLetterEnum<MEnumAlpha<EnumWispTradeType, 9>>({{' ', "Unknown"},
                                                        {'O', "Opening"},
                                                        {'M', "MarketOperation"},
                                                        {'F', "ContinuousTrading"},
                                                        {'A', "GuaranteedAuction"},
                                                        {'B', "SolicitationAuction"},
                                                        {'C', "FacilitationAuction"},
                                                        {'D', "UniversalAuction"},
                                                        {'R', "FloorTrade"}});
}
