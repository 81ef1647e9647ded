/*
 * Pins down how the small value types of instrument records read, clamp, check and write their
 * values. Each test wraps a value in Forms, which drives one text form at a time: the wire field,
 * plain characters, the description, the edit cell or the filter column. The same text can end
 * differently by path: for the bounded integers the character setters pull a number to the nearest
 * bound, the wire read raises an MException, and Validate returns a message that is empty when the
 * text is accepted. Several tests reuse one object from step to step, so the order of their lines
 * matters.
 */
#include "InstrumentValueTypes.h"
#include "../ValueTypeForms.h"
#include "MException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The code and text of the exception a wire read raises, or code 0.
template <class T> MException WireFailure(T& value, const std::string& message)
{
    // Only MException is caught, so another exception type escapes and fails the test. The value
    // is the caller's own object, so whatever the read did to it stays visible afterwards.
    try
    {
        Forms(value).ReadWire(message);
    }
    catch (const MException& e)
    {
        return e;
    }
    // Reaching this point means the read was accepted. Code 0 then makes the caller's check for
    // code 1 or 2 fail with a readable mismatch.
    return MException(0, "");
}

// Twenty nines exceed 18446744073709551615, the largest unsigned 64-bit number, so this text tests
// the conversion itself and not just the range check after it.
const std::string kTwentyNines(20, '9');
} // namespace

TEST(InstrumentValueTypes, BoardLotQuantityReadings)
{
    TypeBoardLotQuantity q;
    EXPECT_EQ(q.Get(), 0);
    // The 7 makes a skipped assignment visible. The field before the delimiter is empty, so the
    // read consumes one character, stores the null value 0 and leaves the "5" for the next field.
    q = 7;
    EXPECT_EQ(Forms(q).ReadWire(kDelim + "5"), 1);
    EXPECT_EQ(q.Get(), 0);
    q = 7;
    // A written zero is taken as the null value although the range starts at 1, whereas Validate
    // refuses "0" further down.
    Forms(q).ReadWire("0" + kDelim);
    EXPECT_EQ(q.Get(), 0);
    Forms(q).ReadWire("99999" + kDelim);
    EXPECT_EQ(q.Get(), 99999);
    MException e = WireFailure(q, "100000" + kDelim);
    EXPECT_EQ(e.mCode, 2);
    EXPECT_EQ(e.mText, "Out of bounds integer value(1 <= 100000 <= 99999)");
    e = WireFailure(q, "x" + kDelim);
    EXPECT_EQ(e.mCode, 1);
    EXPECT_EQ(e.mText, "Invalid integer value, no digits found");

    EXPECT_EQ(Forms(q).Validate("0"), "Value outside of the range!");
    EXPECT_EQ(Forms(q).Validate("100000"), "Value outside of the range!");
    EXPECT_EQ(Forms(q).Validate("1"), "");

    struct Case
    {
        const char* text;
        int32_t chars;
        int32_t description;
        int32_t editor;
    };
    // Only the empty text separates the three readers: characters keep it as 0, while description
    // and cell clamp it to 1. The last row is 2^32 + 1, which cut to 32 bits would be 1 and look
    // valid, so 99999 shows that the conversion saturates.
    const Case cases[] = {
        {"", 0, 1, 1},
        {"0", 1, 1, 1},
        {"A12", 1, 1, 1},
        {"123456", 99999, 99999, 99999},
        {"-5", 1, 1, 1},
        {"+42", 42, 42, 42},
        {"4294967296", 99999, 99999, 99999},
        {"4294967297", 99999, 99999, 99999},
    };
    for (const Case& c : cases)
    {
        Forms(q).SetChars(c.text);
        EXPECT_EQ(q.Get(), c.chars) << c.text;
        Forms(q).SetDesc(c.text);
        EXPECT_EQ(q.Get(), c.description) << c.text;
        Forms(q).SetCell(c.text);
        EXPECT_EQ(q.Get(), c.editor) << c.text;
    }
    // A null cell gives 0, unlike the empty cell text above, which gives 1. The last row left
    // 99999 behind, so the 0 must have been stored by this call.
    Forms(q).SetCell(nullptr);
    EXPECT_EQ(q.Get(), 0);
    q = 250;
    EXPECT_EQ(Forms(q).Chars(), "250");
    EXPECT_EQ(Forms(q).Desc(), "250");
    EXPECT_EQ(Forms(q).Wire(), "250" + kDelim);
}

// Readers that clamp convert with saturation: no digit string wraps into the range.
TEST(InstrumentValueTypes, ClampingReadersSaturate)
{
    // Cut to 32 bits, 4294967296 and 18446744073709551616 would both become 0, a legal value for
    // both types tested here, and 4294967295 would become -1.
    const std::vector<std::string> huge = {"4294967296", "4294967295",         "2147483648",
                                           kTwentyNines, std::string(40, '9'), "18446744073709551616"};
    for (const std::string& text : huge)
    {
        TypeNumberDisplayedDecimal n;
        Forms(n).SetChars(text);
        EXPECT_EQ(n.Get(), 9) << text;
        // Resetting to 3 keeps the 9 left by the previous reader from satisfying the next check.
        n = 3;
        Forms(n).SetDesc(text);
        EXPECT_EQ(n.Get(), 9) << text;
        n = 3;
        Forms(n).SetCell(text.c_str());
        EXPECT_EQ(n.Get(), 9) << text;
        Forms(n).SetChars("-" + text);
        EXPECT_EQ(n.Get(), 0) << text;

        TypeClassFormat f;
        Forms(f).SetChars(text);
        EXPECT_EQ(f.Get(), 256) << text;
        // On the wire the number read is refused, never taken as the null value.
        const MException e = WireFailure(f, text + kDelim);
        EXPECT_EQ(e.mCode, 2) << text;
    }
    TypeClassFormat f;
    // The message quotes the number as converted, before any narrowing. 4294967296 fits in 64 bits
    // and appears whole, while twenty nines saturate and appear as 2^63 - 1.
    EXPECT_EQ(WireFailure(f, "4294967296" + kDelim).mText,
              "Out of bounds integer value(0 <= 4294967296 <= 256)");
    EXPECT_EQ(WireFailure(f, kTwentyNines + kDelim).mText,
              "Out of bounds integer value(0 <= 9223372036854775807 <= 256)");
}

TEST(InstrumentValueTypes, NumberDisplayedDecimalCheck)
{
    TypeNumberDisplayedDecimal n;
    // A lone sign passes, while empty text has its own message. "7a" is reported as not numeric,
    // but the eleven-character "1234567890a" as out of range, so a long text gets the range
    // message even when it holds a letter.
    const std::pair<const char*, const char*> cases[] = {
        {"0", ""},
        {"9", ""},
        {"+7", ""},
        {"-", ""},
        {"+", ""},
        {"10", "Value outside of the range!"},
        {"-1", "Value outside of the range!"},
        {"7a", "Invalid numeric value!"},
        {"", "Invalid null value!"},
        {"12345678901", "Value outside of the range!"},
        {"1234567890a", "Value outside of the range!"},
        {"2147483648", "Value outside of the range!"},
        {"2147483647", "Value outside of the range!"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(Forms(n).Validate(text), message) << text;
    EXPECT_EQ(Forms(n).Validate(nullptr), "Invalid null value!");
    Forms(n).SetChars("12");
    EXPECT_EQ(n.Get(), 9);
    Forms(n).SetChars("-3");
    EXPECT_EQ(n.Get(), 0);
    const auto column = Forms(n).Column();
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceNumber);
    EXPECT_EQ(column->GetMaxInputLength(), 10u);
}

// Filter operands read as character arrays: empty is the null value, above Max is Max.
TEST(InstrumentValueTypes, BoundedIntegerFilterOperands)
{
    TypeBoardLotQuantity q(1);
    const auto column = Forms(q).Column();
    // The empty operand counts as 0 and is not clamped to 1: with q at 1, "greater than" holds
    // only because 1 > 0.
    EXPECT_TRUE(column->IsGreaterThan(nullptr, ""));
    EXPECT_FALSE(column->IsLessOrEqual(nullptr, ""));
    // The column was made while q was 1 and must follow the change. 500000 is clamped to 99999,
    // and only the new value of q reaches that bound.
    q = 99999;
    EXPECT_TRUE(column->IsGreaterOrEqual(nullptr, "500000"));
    EXPECT_TRUE(column->IsLessOrEqual(nullptr, kTwentyNines));
    // The bounds become 0 and 99999, and q sits on the upper one. The two flags include the lower
    // and the upper end, so clearing the last one turns the answer to false.
    EXPECT_TRUE(column->IsBetween(nullptr, "", "4294967296", true, true));
    EXPECT_FALSE(column->IsBetween(nullptr, "", "4294967296", true, false));
}

TEST(InstrumentValueTypes, ClassFormat)
{
    TypeClassFormat f;
    const std::pair<const char*, int32_t> texts[] = {{"300", 256}, {"-4", 0}, {"x12", 0}, {"255", 255},
                                                     {"256", 256}, {"", 0},   {"+17", 17}};
    for (const auto& [text, value] : texts)
    {
        Forms(f).SetChars(text);
        EXPECT_EQ(f.Get(), value) << text;
        Forms(f).SetCell(text);
        EXPECT_EQ(f.Get(), value) << text;
    }
    // The setters turn 300 into 256, but the wire read refuses the same number, so a bad message
    // can't slip in as a legal maximum.
    const MException e = WireFailure(f, "300" + kDelim);
    EXPECT_EQ(e.mCode, 2);
    EXPECT_EQ(e.mText, "Out of bounds integer value(0 <= 300 <= 256)");

    const std::pair<const char*, const char*> checks[] = {
        {"256", ""},
        {"+256", ""},
        {"-", ""},
        {"257", "Value outside of the range!"},
        {"-1", "Value outside of the range!"},
        {"12a", "Invalid numeric value!"},
        {"", "Invalid null value!"},
        {"12345678901", "Value outside of the range!"},
    };
    for (const auto& [text, message] : checks)
        EXPECT_EQ(Forms(f).Validate(text), message) << text;
}

TEST(InstrumentValueTypes, MonthCode)
{
    TypeMonthCode m;
    EXPECT_EQ(Forms(m).Chars(), "");
    // The wire form has a fixed width of 24 and no delimiter. '$' is the filler, which Chars drops
    // and Wire keeps.
    EXPECT_EQ(Forms(m).Wire(), std::string(24, '$'));
    Forms(m).SetChars("FGH");
    EXPECT_EQ(std::string(m.GetBuffer(), 24), "FGH" + std::string(21, '$'));
    Forms(m).SetChars(std::string(30, 'Z'));
    EXPECT_EQ(std::string(m.GetBuffer(), 24), std::string(24, 'Z'));
    TypeMonthCode two;
    Forms(two).SetChars("AB");
    // A trailing '$' in the input can't be told from filler, so "AB$" and "AB" store the same 24
    // characters and compare equal.
    Forms(m).SetChars("AB$");
    EXPECT_EQ(Forms(m).Chars(), "AB");
    EXPECT_EQ(m, two);
    EXPECT_EQ(Forms(m).Desc(true), "AB" + std::string(22, '$'));
    EXPECT_EQ(Forms(m).ReadWire("ABCDEFGHIJ"), 10);
    EXPECT_EQ(std::string(m.GetBuffer(), 24), "ABCDEFGHIJ" + std::string(14, '$'));
}

TEST(InstrumentValueTypes, SettlementPriceType)
{
    TypeSettlementPriceType s;
    Forms(s).SetChars("Settlement");
    EXPECT_EQ(s.Get(), 1);
    EXPECT_EQ(Forms(s).Wire(), "1");
    // Names match by exact case. A miss stores 0 and doesn't keep the earlier 1.
    Forms(s).SetChars("settlement");
    EXPECT_EQ(s.Get(), 0);
}

TEST(InstrumentValueTypes, IsinCheckAndStorage)
{
    TypeIsin isin;
    // Letters in places ten and eleven may be of either case, but the leading ones must be
    // capitals and the twelfth character a digit. Eleven characters are too few, and what follows
    // the twelfth doesn't affect the result.
    const std::pair<std::string, const char*> checks[] = {
        {"CA1234567AB9", ""},
        {"CA1234567ab9", ""},
        {"CA1234567aB9", ""},
        {"cA1234567AB9", "Invalid Char"},
        {"CA123456789a", "Invalid Char"},
        {"CA12345678 9", "Invalid Char"},
        {" A1234567AB9", "Invalid Char"},
        {"CA1234567AB", "Invalid Char"},
        {"CA1234567AB9x", ""},
        {"CA1234567AB9 ", ""},
    };
    for (const auto& [text, message] : checks)
        EXPECT_EQ(Forms(isin).Validate(text.c_str()), message) << text;
    EXPECT_EQ(Forms(isin).Validate(nullptr), "No argument specified!");

    // Short text is set to the right: five letters get seven leading spaces, which Chars and the
    // plain description strip again.
    Forms(isin).SetChars("ABCDE");
    EXPECT_EQ(std::string(isin.GetBuffer(), 12), "       ABCDE");
    EXPECT_EQ(Forms(isin).Wire(), "       ABCDE");
    EXPECT_EQ(Forms(isin).Chars(), "ABCDE");
    EXPECT_EQ(Forms(isin).Desc(), "ABCDE");
    EXPECT_EQ(Forms(isin).Desc(true), "       ABCDE");
    // A null cell leaves the stored text alone, whereas the board lot quantity turns to 0.
    Forms(isin).SetCell(nullptr);
    EXPECT_EQ(Forms(isin).Chars(), "ABCDE");
    Forms(isin).SetChars("ABCDEFGHIJKLMN");
    EXPECT_EQ(std::string(isin.GetBuffer(), 12), "ABCDEFGHIJKL");
    Forms(isin).SetDesc("XY");
    EXPECT_EQ(std::string(isin.GetBuffer(), 12), "          XY");
    // The wire read copies twelve characters as they come, spaces and small letters included, and
    // leaves the "Z" unread.
    EXPECT_EQ(Forms(isin).ReadWire("ab cdefghijkZ"), 12);
    EXPECT_EQ(std::string(isin.GetBuffer(), 12), "ab cdefghijk");
    EXPECT_EQ(Forms(isin).Column()->GetMaxInputLength(), 12u);
}

TEST(InstrumentValueTypes, TwoCharacterText)
{
    TypeText2 t;
    Forms(t).SetChars("ABC");
    EXPECT_EQ(Forms(t).Chars(), "AB");
    std::string message = "XYZ" + kDelim + "next";
    // Four characters are consumed though two are stored: the surplus "Z" and the delimiter are
    // skipped too, so the next read starts at "next".
    EXPECT_EQ(Forms(t).ReadWire(message), 4);
    EXPECT_EQ(Forms(t).Chars(), "XY");
    EXPECT_EQ(Forms(t).Wire(), "XY" + kDelim);
    EXPECT_EQ(Forms(t).Validate(nullptr), "No argument specified!");
    EXPECT_EQ(Forms(t).Validate("anything"), "");
    EXPECT_EQ(Forms(t).Column()->GetMaxInputLength(), 2u);
}

TEST(InstrumentValueTypes, ReferentialEnumerations)
{
    TypeMatchingAlgorithm m;
    Forms(m).ReadWire("1");
    EXPECT_EQ(Forms(m).Cell(), "AllocationMatchingMode");
    Forms(m).SetChars("FirstInFirstOut-2");
    EXPECT_EQ(m.Get(), 2);
    // An unknown name falls back to index 0 silently; only Validate reports it.
    Forms(m).SetChars("Lifo");
    EXPECT_EQ(m.Get(), 0);
    EXPECT_EQ(Forms(m).Validate("Lifo"), "Invalid enum [Lifo]");
    TypeStrategyQuantityType s;
    Forms(s).SetChars("None");
    EXPECT_EQ(Forms(s).Wire(), "1");
    // The long description joins the wire code and the name; "None" is the second name of its
    // table, hence code 1.
    EXPECT_EQ(Forms(s).Desc(true), "1]-->[None");
}
