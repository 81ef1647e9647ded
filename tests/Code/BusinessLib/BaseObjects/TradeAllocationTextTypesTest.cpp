// Character, blank-padded, zero-filled and zero-terminated text values of the trade
// allocation and the trade side, in every representation.

#include "../ValueTypeForms.h"
#include "MChar.h"
#include "MException.h"
#include "TradeAllocationTypes.h"

#include <gtest/gtest.h>

#include <string>

using TradingNo = MRPString<20, ' ', MValAccept>;
using MatchNumber = MRPString<8, ' ', MValAccept>;
using ClassSymbol = MZString<20, MValAlpha>;
using SubAccount = MRPString<3, ' ', MValAccept>;

TEST(TradeAllocationText, CharForms)
{
    MChar value;
    EXPECT_EQ(Forms(value).Chars(), " "); // cleared value: a blank
    // Just the first character is kept; the rest is dropped without an error.
    Forms(value).SetChars("XY");
    // The flag starts at the opposite of the expected result, so the call itself must clear it: a
    // single character is given without a terminating zero.
    bool terminated = true;
    EXPECT_EQ(Forms(value).Chars(&terminated), "X");
    EXPECT_FALSE(terminated);
    EXPECT_EQ(Forms(value).Cell(), "X");
    EXPECT_EQ(Forms(value).Desc(), "X");
    EXPECT_EQ(Forms(value).Wire(), "X");
    Forms(value).SetChars("");
    EXPECT_EQ(Forms(value).Chars(), " ");
    Forms(value).SetCell("");
    // An empty cell text stores a zero character, not the blank that Chars shows for an empty
    // value.
    EXPECT_EQ(value.Get(), '\0');

    EXPECT_EQ(Forms(value).ReadWire("QR"), 1);
    EXPECT_EQ(value.Get(), 'Q');
    EXPECT_THROW(Forms(value).ReadWire(""), MException);

    // Printable characters from the blank to '~' pass; control characters and 0x7f do not. The
    // empty text is refused here, although SetCell accepts it.
    const struct
    {
        const char* text;
        const char* message;
    } rows[] = {{"A", ""},
                {"~", ""},
                {" ", ""},
                {"", "Invalid char!"},
                {"\t", "Invalid char!"},
                {"\x7f", "Invalid char!"}};
    for (const auto& row : rows)
        EXPECT_EQ(Forms(value).Validate(row.text), row.message) << row.text;
    auto column = Forms(value).Column();
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceText);
    EXPECT_EQ(column->GetMaxInputLength(), 1u);
}

TEST(TradeAllocationText, BlankPaddedForms)
{
    TradingNo value;
    // The field has its full width of 20 on the wire from the start, without a delimiter.
    EXPECT_EQ(Forms(value).Wire(), std::string(20, ' '));
    Forms(value).SetChars("AB");
    EXPECT_EQ(Forms(value).Wire(), "AB" + std::string(18, ' '));
    bool terminated = true;
    EXPECT_EQ(Forms(value).Chars(&terminated), "AB");
    EXPECT_FALSE(terminated);
    EXPECT_EQ(Forms(value).Cell(), "AB");
    EXPECT_EQ(Forms(value).Desc(), "AB");
    // The long description shows the stored characters with their padding, the short one without
    // it.
    EXPECT_EQ(Forms(value).Desc(true), "AB" + std::string(18, ' '));
    // Trailing blanks cannot be told from padding and are lost; leading and inner blanks stay.
    Forms(value).SetChars(" A B ");
    EXPECT_EQ(Forms(value).Cell(), " A B");
    // Five characters too many are cut off, not refused.
    Forms(value).SetDesc(std::string(25, 'Z'));
    EXPECT_EQ(Forms(value).Cell(), std::string(20, 'Z'));

    // A short message gives what is left, blank-padded.
    EXPECT_EQ(Forms(value).ReadWire("12345"), 5);
    // The read took the 5 characters there were and did not throw, unlike the zero-filled types
    // below, which refuse a short message.
    EXPECT_EQ(Forms(value).Wire(), "12345" + std::string(15, ' '));
    EXPECT_EQ(Forms(value).ReadWire(std::string(22, 'K')), 20);

    Forms(value).SetCell(nullptr); // no text: unchanged
    EXPECT_EQ(Forms(value).Cell(), std::string(20, 'K'));
    // A null pointer is an error to Validate, while an empty text is a valid value.
    EXPECT_EQ(Forms(value).Validate(nullptr), "No argument specified!");
    EXPECT_EQ(Forms(value).Validate(""), "");

    TradingNo a("A"), ab("AB"), abc("ABC");
    auto column = Forms(value).Column();
    column->SetOffSet(&value);
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceText);
    EXPECT_EQ(column->GetMaxInputLength(), 20u);
    // The shorter text is padded with blanks, and a blank is below the letters, so a prefix sorts
    // first.
    EXPECT_TRUE(column->Smaller(&a, &ab));
    EXPECT_TRUE(column->Smaller(&ab, &abc));
    EXPECT_FALSE(column->Smaller(&abc, &ab));

    // Pairs a column with the input length it should report. The unique_ptr owns the column until
    // the end of the test.
    struct Widths
    {
        uint64_t width;
        std::unique_ptr<MInterface> column;
    };
    Sico sico;
    MatchNumber match;
    SubAccount sub;
    TypeCMTA cmta;
    const Widths widths[] = {{6, Forms(sico).Column()},
                             {8, Forms(match).Column()},
                             {3, Forms(sub).Column()},
                             {5, Forms(cmta).Column()}};
    for (const Widths& w : widths)
        EXPECT_EQ(w.column->GetMaxInputLength(), w.width);
    Forms(sub).SetChars("A");
    // One letter and two blanks fill the width of 3.
    EXPECT_EQ(Forms(sub).Wire(), "A  ");
    EXPECT_EQ(Forms(sub).Desc(), "A");
    EXPECT_EQ(Forms(sub).Desc(true), "A  ");
}

// The letter check looks at the characters and not at the length: 26 letters pass although 20 are
// stored. Digits, blanks and hyphens are refused.
TEST(TradeAllocationText, LetterText)
{
    ClassSymbol value;
    const struct
    {
        const char* text;
        const char* message;
    } rows[] = {{"ABC", ""},
                {"", ""},
                {"AB1", "Invalid character in string"},
                {"A B", "Invalid character in string"},
                {"A-B", "Invalid character in string"},
                {nullptr, "No argument specified!"},
                {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", ""}};
    for (const auto& row : rows)
        EXPECT_EQ(Forms(value).Validate(row.text), row.message) << (row.text ? row.text : "(none)");

    const std::string letters25(25, 'L');
    // The read runs to the delimiter even when the text is too long: 25 letters plus the delimiter
    // are 26 bytes, of which 20 letters are kept. Stopping at 20 would leave the surplus to be
    // read as the next field.
    EXPECT_EQ(Forms(value).ReadWire(letters25 + kDelim + "next"), 26);
    EXPECT_EQ(Forms(value).Cell(), std::string(20, 'L'));
    EXPECT_EQ(Forms(value).Wire(), std::string(20, 'L') + kDelim);
    EXPECT_EQ(Forms(value).ReadWire(kDelim), 1);
    EXPECT_EQ(Forms(value).Cell(), "");
    Forms(value).SetChars(letters25);
    // This type does write a terminating zero, so the flag starts false and must be set.
    bool terminated = false;
    EXPECT_EQ(Forms(value).Chars(&terminated), std::string(20, 'L'));
    EXPECT_TRUE(terminated);
    auto column = Forms(value).Column();
    EXPECT_EQ(column->GetMaxInputLength(), 20u);
}

TEST(TradeAllocationText, StringIntegerForms)
{
    TypeStrategyTradeNumber value;
    // An unset number is eight zeros on the wire but an empty text on screen, so a zero and no
    // number look the same.
    EXPECT_EQ(Forms(value).Wire(), "00000000");
    EXPECT_EQ(Forms(value).Cell(), "");
    EXPECT_EQ(Forms(value).Desc(), "");

    // Leading blanks are skipped, the text ends at the point, and what is left is filled with
    // zeros on the left: " 0042.00" becomes "00000042". ".5" has nothing before the point and
    // gives zeros. Nine digits keep the first eight. Conversion does not check for digits, so
    // "12a" is stored as "0000012a".
    const struct
    {
        const char* text;
        const char* stored;
    } conversions[] = {{" 42", "00000042"}, {"42.000", "00000042"}, {" 0042.00", "00000042"},
                       {"0", "00000000"},   {".5", "00000000"},     {"", "00000000"},
                       {"   ", "00000000"}, {".", "00000000"},      {"123456789", "12345678"},
                       {"12a", "0000012a"}};
    for (const auto& row : conversions)
    {
        SCOPED_TRACE(row.text);
        Forms(value).SetChars(row.text);
        EXPECT_EQ(Forms(value).Wire(), row.stored);
        Forms(value).SetCell(row.text);
        EXPECT_EQ(Forms(value).Wire(), row.stored);
        Forms(value).SetDesc(row.text);
        EXPECT_EQ(Forms(value).Wire(), row.stored);
    }

    // Validation is stricter than conversion: a fraction must be zeros, so "42.000" passes and
    // "42.5" does not, and signs, inner blanks and trailing blanks are refused. Length is not
    // checked, so nine digits pass and lose the last one when stored.
    const struct
    {
        const char* text;
        const char* message;
    } checks[] = {{"42", ""},
                  {" 42", ""},
                  {"42.000", ""},
                  {"", ""},
                  {"   ", ""},
                  {".", ""},
                  {"123456789", ""},
                  {nullptr, "Invalid value!"},
                  {"42.5", "Invalid value!"},
                  {"-42", "Invalid value!"},
                  {"+42", "Invalid value!"},
                  {"4 2", "Invalid value!"},
                  {"42 ", "Invalid value!"}};
    for (const auto& row : checks)
        EXPECT_EQ(Forms(value).Validate(row.text), row.message) << (row.text ? row.text : "(none)");

    // The width is fixed at 8 with no delimiter, so "rest" stays for the next field.
    EXPECT_EQ(Forms(value).ReadWire("00000100rest"), 8);
    bool terminated = false;
    EXPECT_EQ(Forms(value).Chars(&terminated), "100");
    EXPECT_TRUE(terminated);
    // Seven characters are one short, and the read throws instead of filling up.
    EXPECT_THROW(Forms(value).ReadWire("1234567"), MException);
    EXPECT_EQ(Forms(value).Cell(), "100"); // unchanged by the refused read

    TypeStrategyTradeNumber small("42"), large("100");
    auto column = Forms(value).Column();
    EXPECT_EQ(column->GetMaxInputLength(), 8u);
    column->SetOffSet(&value);
    // The filled forms "00000042" and "00000100" are compared, which gives number order; as plain
    // texts "100" would come before "42".
    EXPECT_TRUE(column->Smaller(&small, &large));
}

TEST(TradeAllocationText, TradeIdentifierForms)
{
    UniqueTradeId value;
    EXPECT_EQ(Forms(value).Wire(), std::string(15, '0'));
    EXPECT_EQ(Forms(value).Cell(), "");
    Forms(value).SetChars("A1");
    EXPECT_EQ(Forms(value).Wire(), std::string(13, '0') + "A1");
    // Unlike the strategy trade number, this zero-filled type reports no terminating zero, so the
    // flag must go from true to false.
    bool terminated = true;
    EXPECT_EQ(Forms(value).Chars(&terminated), "A1");
    EXPECT_FALSE(terminated);
    EXPECT_EQ(Forms(value).Desc(), "A1");
    EXPECT_EQ(Forms(value).Desc(true), std::string(13, '0') + "A1");
    // Zeros at the front merge with the filling and cannot be recovered: "000123" comes back as
    // "123".
    Forms(value).SetCell("000123");
    EXPECT_EQ(Forms(value).Cell(), "123");
    // Of 16 letters the first 15 are kept and the last one is dropped.
    Forms(value).SetDesc("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Forms(value).Wire(), "ABCDEFGHIJKLMNO");
    Forms(value).SetCell(nullptr);
    EXPECT_EQ(Forms(value).Wire(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(Forms(value).Validate(nullptr), "No argument specified!");
    EXPECT_EQ(Forms(value).Validate("any text at all"), "");

    // 14 zeros and the "7" make up the fixed 15 characters; "tail" is not touched.
    EXPECT_EQ(Forms(value).ReadWire(std::string(14, '0') + "7" + "tail"), 15);
    EXPECT_EQ(Forms(value).Cell(), "7");
    EXPECT_THROW(Forms(value).ReadWire("short"), MException);

    UniqueTradeId b("B"), a1("A1");
    auto column = Forms(value).Column();
    EXPECT_EQ(column->GetMaxInputLength(), 15u);
    column->SetOffSet(&value);
    // "B" has 14 zeros before it and "A1" has 13, so they first differ where '0' meets 'A', and
    // "B" sorts first although its letter is higher.
    EXPECT_TRUE(column->Smaller(&b, &a1)); // '0'-filled forms compared
}

TEST(TradeAllocationText, GroupName)
{
    TypeAllocationGroupName value;
    // Letters, digits, '-' and '.' pass in these rows; a blank, an underscore and bytes above
    // ASCII do not. Length is checked before characters: the 21-character text with a blank in it
    // reports the length. 20 characters are the longest accepted.
    const struct
    {
        const char* text;
        const char* message;
    } rows[] = {{"GROUP-1.A", ""},
                {"", ""},
                {"GROUP 1", "Invalid character in string"},
                {"GROUP_1", "Invalid character in string"},
                {"\xe9t\xe9", "Invalid character in string"},
                {"ABCDEFGHIJKLMNOPQRSTU", "Invalid length"},
                {"ABCDEFGHIJ LMNOPQRSTU", "Invalid length"},
                {"ABCDEFGHIJKLMNOPQRST", ""},
                {nullptr, "No argument specified!"}};
    for (const auto& row : rows)
        EXPECT_EQ(Forms(value).Validate(row.text), row.message) << (row.text ? row.text : "(none)");

    // Setting a value does not refuse what Validate would: 25 letters are cut to 20.
    Forms(value).SetCell("ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(Forms(value).Cell(), "ABCDEFGHIJKLMNOPQRST");
    Forms(value).SetCell(nullptr);
    EXPECT_EQ(Forms(value).Cell(), "ABCDEFGHIJKLMNOPQRST");
    value.Clear();
    EXPECT_EQ(Forms(value).Wire(), kDelim);
    // 22 letters and the delimiter are 23 bytes; all are consumed although 20 letters are kept.
    EXPECT_EQ(Forms(value).ReadWire(std::string(22, 'G') + kDelim + "X"), 23);
    EXPECT_EQ(Forms(value).Cell(), std::string(20, 'G'));
    // With no bytes left the read throws, while a lone delimiter would be an empty name.
    EXPECT_THROW(Forms(value).ReadWire(""), MException);
}

TEST(TradeSideText, ClearingFirmAndLongTexts)
{
    TypeClearingFirm firm;
    // The first eight of the ten letters are kept, and the delimiter follows the shortened text.
    Forms(firm).SetChars("ABCDEFGHIJ");
    EXPECT_EQ(Forms(firm).Cell(), "ABCDEFGH");
    EXPECT_EQ(Forms(firm).Wire(), "ABCDEFGH" + kDelim);
    Forms(firm).SetChars("12");
    EXPECT_EQ(Forms(firm).Wire(), "12" + kDelim); // never filled up
    auto column = Forms(firm).Column();
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceText);
    EXPECT_EQ(column->GetMaxInputLength(), 8u);
    // The ten letters and the delimiter are consumed as 11 bytes, so the cut does not shift the
    // fields after it.
    EXPECT_EQ(Forms(firm).ReadWire("ABCDEFGHIJ" + kDelim), 11);
    EXPECT_EQ(Forms(firm).Cell(), "ABCDEFGH");

    TypeClientAccountNumber account;
    Forms(account).SetChars(std::string(45, 'a'));
    // 45 characters are cut to the 40 that an account number holds.
    EXPECT_EQ(Forms(account).Cell(), std::string(40, 'a'));
    MZString<50, MValAccept> error;
    EXPECT_EQ(Forms(error).Validate(nullptr), "No argument specified!");
    EXPECT_EQ(Forms(error).Validate(""), "");
    // The reported input length is the template width, without the terminating zero.
    EXPECT_EQ(Forms(error).Column()->GetMaxInputLength(), 50u);
}
