/*
 * Stores texts in fixed-size, padded, numeric, growing and single-character string types and
 * checks what each one keeps. Input goes in through a constructor, SetCharArray, Assign or Append;
 * the checks then read either the raw buffer, padding included, or the text that GetCharArray
 * reports, which leaves padding out. Comparing the two shows where the padding sits and how blank,
 * empty or overlong input is stored. Each test builds its own values, so the tests depend on no
 * order.
 */
#include "MChar.h"
#include "MLPString.h"
#include "MRPString.h"
#include "MString.h"
#include "MStringInt.h"
#include "MZString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Copies by the reported length, because the flag can come back false, as it does for a
// blank-padded value, and the text then has no zero byte to stop at.
template <class T> std::string Text(const T& value, bool* terminated = nullptr)
{
    uint64_t length = 0;
    bool flag = false;
    const char* text = value.GetCharArray(length, flag);
    if (terminated)
        *terminated = flag;
    return std::string(text, length);
}
} // namespace

TEST(MZString, KeepsFirstNCharacters)
{
    MZString<8, MValAccept> value;
    value.SetCharArray("ABCDEFGHIJ", 10, true);
    bool terminated = false;
    EXPECT_EQ(Text(value, &terminated), "ABCDEFGH");
    EXPECT_TRUE(terminated);
    // The copy ends before the separator: of "AB;CD" two characters are stored, and the returned
    // count leaves out the ';'.
    EXPECT_EQ(value.Assign("AB;CD", ';'), 2u);
    EXPECT_STREQ(value.GetString(), "AB");
    value.Clear();
    EXPECT_TRUE(value.IsEmpty());
}

TEST(MRPString, PaddingAndText)
{
    MRPString<5, ' ', MValAccept> value;
    value.SetCharArray("AB", 2, false);
    EXPECT_EQ(std::string(value.GetBuffer(), 5), "AB   ");
    bool terminated = true;
    EXPECT_EQ(Text(value, &terminated), "AB");
    EXPECT_FALSE(terminated);
    // Text made only of padding cannot be told from an empty value.
    value.SetCharArray("     ", 5, false);
    EXPECT_EQ(Text(value), "");
    // "AB " and "AB" are both padded to "AB   ", so the trailing blank in the input makes no
    // difference.
    MRPString<5, ' ', MValAccept> other("AB ");
    value = "AB";
    EXPECT_TRUE(value == other); // all N characters compared
}

TEST(MLPString, PaddingAndText)
{
    MLPString<9, '0', MValAccept> value;
    // Three characters go to the right end behind six '0' characters; GetCharArray then skips that
    // padding.
    value.SetCharArray("123", 3, false);
    EXPECT_EQ(std::string(value.GetBuffer(), 9), "000000123");
    EXPECT_EQ(Text(value), "123");
    value.Clear();
    EXPECT_EQ(Text(value), "");
}

TEST(MStringInt, Assignment)
{
    MStringInt<9, '0', false, MBase10> value;
    // Leading blanks are skipped and the decimals are cut off, not rounded: 0012.50 is stored as
    // 12.
    value.SetCharArray("  0012.50", 9, false);
    EXPECT_EQ(std::string(value.GetBuffer(), 9), "000000012");
    bool terminated = false;
    EXPECT_EQ(Text(value, &terminated), "12");
    EXPECT_TRUE(terminated);
    // A zero consists of padding only, so its text is empty and its buffer equals that of an empty
    // input.
    value.SetCharArray("0", 1, false);
    EXPECT_EQ(std::string(value.GetBuffer(), 9), "000000000");
    EXPECT_EQ(Text(value), "");
    value.SetCharArray("", 0, false);
    EXPECT_EQ(std::string(value.GetBuffer(), 9), "000000000");
    // Of too many digits the first nine stay, which changes the magnitude of the number.
    value.SetCharArray("1234567890123", 13, false);
    EXPECT_EQ(std::string(value.GetBuffer(), 9), "123456789");
    using Int9 = MStringInt<9, '0', false, MBase10>;
    // Validation returns nullptr for acceptable text and a message otherwise. It is stricter than
    // SetCharArray: a fraction passes only if it is zero.
    EXPECT_EQ(Int9::InterfaceValidate(" 12.00"), nullptr);
    EXPECT_STREQ(Int9::InterfaceValidate("12.5"), "Invalid value!");
    EXPECT_STREQ(Int9::InterfaceValidate(nullptr), "Invalid value!");
}

TEST(MString, GrowthSteps)
{
    MString<10, 10, MValAccept> value;
    EXPECT_EQ(value.GetCapacity(), 10u);
    // The capacity grows by one step of 10 or to the needed length, whichever is larger: 25
    // exceeds 10 + 10, so it becomes exactly 25, and 30 then fits 25 + 10 = 35.
    value.SetCharArray(std::string(25, 'a').c_str(), 25, false);
    EXPECT_EQ(value.GetCapacity(), 25u);
    value.SetCharArray(std::string(30, 'b').c_str(), 30, false);
    EXPECT_EQ(value.GetCapacity(), 35u);
    EXPECT_EQ(value.GetString(), std::string(30, 'b'));
    value.SetCharArray("xy", 2, false);
    EXPECT_EQ(value.GetCapacity(), 35u);
    // A copy sizes its buffer for the text, not for the source's capacity: "xy" fits the initial
    // 10 although the source holds 35.
    MString<10, 10, MValAccept> copy(value);
    EXPECT_EQ(copy.GetCapacity(), 10u);
    EXPECT_TRUE(copy == value);
    value.Clear();
    EXPECT_EQ(value.GetSize(), 0u);
    MString<64, 32, MValAccept> big;
    big.Append(std::string(70, 'c').c_str(), 70);
    EXPECT_EQ(big.GetCapacity(), 96u);
    big.Append("dd", 2);
    EXPECT_EQ(big.GetString(), std::string(70, 'c') + "dd");
    MString<10, 10, MValAccept> a("ab"), b("abc");
    EXPECT_TRUE(a < b);
}

// Empty values take their buffer only when a text is stored: capacities are the same as if they
// had it from the start, and no two values ever share what one of them writes.
TEST(MString, EmptyValuesTakeTheirBufferOnFirstText)
{
    using Text = MString<10, 10, MValAccept>;
    struct Case
    {
        std::size_t length;
        uint64_t capacity;
    };
    // The lengths cover no text, a text within the first 10, one growth step (15 gives 20) and a
    // length beyond one step (25 gives 25).
    for (const Case c : {Case{0, 10}, Case{1, 10}, Case{10, 10}, Case{15, 20}, Case{25, 25}})
    {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'q');
        const Text empty;
        Text assigned, appended, copied(empty), fromEmpty("");
        assigned.Assign(text.data(), text.size());
        appended.Append(text.data(), text.size());
        copied = text.c_str();
        fromEmpty.SetCharArray(text.data(), text.size(), false);
        for (const Text* value : {&assigned, &appended, &copied, &fromEmpty})
        {
            EXPECT_EQ(value->GetString(), text);
            EXPECT_EQ(value->GetCapacity(), c.capacity);
        }
    }

    Text first, second, third;
    EXPECT_NE(first.GetBuffer(), nullptr);
    EXPECT_EQ(first.GetString(), "");
    first.Assign("abc", 3);
    EXPECT_EQ(second.GetString(), "");
    second.Append("de", 2);
    second.Append("fgh", 3);
    EXPECT_EQ(second.GetString(), "defgh");
    EXPECT_EQ(first.GetString(), "abc");
    third = std::move(first); // swaps: first now holds the empty value
    EXPECT_EQ(third.GetString(), "abc");
    EXPECT_EQ(first.GetString(), "");
    first.Assign("xyz", 3);
    EXPECT_EQ(first.GetString(), "xyz");
    Text moved(std::move(second));
    Text emptySource;
    Text emptyMoved(std::move(emptySource));
    EXPECT_EQ(moved.GetString(), "defgh");
    EXPECT_EQ(emptyMoved.GetCapacity(), 10u);
    emptyMoved.Assign("0123456789A", 11);
    EXPECT_EQ(emptyMoved.GetCapacity(), 20u);
    EXPECT_TRUE(Text() == Text(""));
    EXPECT_TRUE(Text() < Text("a"));
}

TEST(MChar, EmptyTextGivesBlank)
{
    MChar value('x');
    value.SetCharArray("", 0, false);
    EXPECT_EQ(value.Get(), ' ');
    value.SetCharArray("QR", 2, false);
    EXPECT_EQ(Text(value), "Q");
    EXPECT_STREQ(MChar::InterfaceValidate("\x01"), "Invalid char!");
    EXPECT_EQ(MChar::InterfaceValidate("a"), nullptr);
}

// Codes from 0x80 up count as negative: 0xE9 is -23 and sorts before 'A' at 65, and 0xFF is -1,
// just below 0.
TEST(MChar, OrdersAsSignedCodes)
{
    EXPECT_TRUE(MChar('\xE9') < MChar('A'));
    EXPECT_FALSE(MChar('A') < MChar('\xE9'));
    EXPECT_TRUE(MChar('\x80') < MChar('\xFF'));
    EXPECT_TRUE(MChar('\xFF') < MChar('\0'));
    EXPECT_TRUE(MChar('a') < MChar('b'));
}

TEST(StringTypes, DescriptionForms)
{
    std::string text;
    // With false as the last argument the description shows the text without padding; with true,
    // as below, it shows the whole buffer.
    MDescFormat plain("\n", 0, false);
    plain.set_Stream(text);
    MRPString<5, ' ', MValAccept> padded("AB");
    padded.GetDescFormat(plain, "P");
    EXPECT_EQ(text, "P [AB]");
    text.clear();
    MDescFormat verbose("\n", 0, true);
    verbose.set_Stream(text);
    padded.GetDescFormat(verbose, "P");
    EXPECT_EQ(text, "P [AB   ]");
    MZString<4, MValAccept> z;
    // Reads back the five characters between the brackets of "P [AB   ]"; the value has room for
    // four, so one blank is lost.
    z.SetDescFormat(verbose, "P");
    EXPECT_STREQ(z.GetString(), "AB  ");
}
