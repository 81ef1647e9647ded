/*
 * Tests the static lookups and the value forms of three enum wrappers that store an index, a
 * letter or a short fixed-width key. Each takes its tables from an MEnumDef specialisation, where
 * the position in the table ties a name to its code. Lookups turn a code or a name into an index,
 * and the value methods use them to convert between stored form, display text and message form. An
 * unknown text falls back to the first entry, so Validate is the call that reports a bad name.
 */
#include "MEnum.h"
#include "MEnumAlpha.h"
#include "MEnumString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
enum TestCallPut : int
{
};
enum TestNoCodes : int
{
};
enum TestFloorStatus : int
{
};
enum TestCountry : int
{
};
enum TestCountry2 : int
{
};
enum TestOpenMode : int
{
};
const char* const CallPutNames[4] = {"Call", "Put", "Over", "Under"};
const char* const NoCodeNames[3] = {"Normal", "SpecialTerms", "TradeDelivery"};
const char* const FloorNames[3] = {"New", "Acknowledged", "Rejected"};
// "Can" begins "Canada", so a lookup that compared only the shorter length would confuse entries 1
// and 2.
const char* const CountryNames[3] = {"UnitedStates", "Canada", "Can"};
const char* const CountryKeys[3] = {"US", "CA", "CX"};
const char* const OpenModeNames[3] = {"Read", "Write  Append", "r"};
const char* const OpenModeKeys[3] = {"r", "a+", "rb"};
} // namespace

template <> struct MEnumDef<TestCallPut>
{
    static constexpr const char* const* ppStr = CallPutNames;
    static constexpr const char* pChar = "CPOU";
};
template <> struct MEnumDef<TestNoCodes>
{
    static constexpr const char* const* ppStr = NoCodeNames;
    static constexpr const char* pChar = nullptr;
};
template <> struct MEnumDef<TestFloorStatus>
{
    static constexpr const char* const* ppStr = FloorNames;
    static constexpr const char* pChar = "NAR";
};
template <> struct MEnumDef<TestCountry>
{
    static constexpr const char* const* ppStr = CountryNames;
    static constexpr const char* const* ppKey = CountryKeys;
};
// The second country enum shares both tables with the first, so the two lookup policies can be
// compared on equal data.
template <> struct MEnumDef<TestCountry2>
{
    static constexpr const char* const* ppStr = CountryNames;
    static constexpr const char* const* ppKey = CountryKeys;
};
template <> struct MEnumDef<TestOpenMode>
{
    static constexpr const char* const* ppStr = OpenModeNames;
    static constexpr const char* const* ppKey = OpenModeKeys;
};

namespace
{
using CallPut = MEnum<unsigned char, TestCallPut, 4>;
using NoCodes = MEnum<uint32_t, TestNoCodes, 3>;
using Floor = MEnumAlpha<TestFloorStatus, 3>;
using Country = MEnumString<2, TestCountry, 3>;
using CountryK2 = MEnumString<2, TestCountry2, 3, Key2LookupPolicy<TestCountry2, 3>>;
using OpenMode = MEnumString<3, TestOpenMode, 3>;

std::string Text(const auto& value)
{
    // The odd starting length makes sure that GetCharArray sets it; the text must also be
    // null-terminated, as strlen checks it against that length.
    std::size_t len = 99;
    bool terminated = false;
    const char* text = value.GetCharArray(len, terminated);
    EXPECT_TRUE(terminated);
    EXPECT_EQ(std::strlen(text), len);
    return std::string(text, len);
}

TEST(MEnum, CodesAndNames)
{
    EXPECT_EQ(3u, CallPut::FromCode('U'));
    EXPECT_EQ(0u, CallPut::FromCode('X'));
    // Without a code string each character gives 0, the null character included.
    for (char c : {'N', 'S', 'T', '\0', '\xff'})
        EXPECT_EQ(0u, NoCodes::FromCode(c));
    EXPECT_EQ(3u, CallPut::sStringLen()[1]);
    EXPECT_EQ(5u, CallPut::sStringLen()[3]);
    EXPECT_EQ(2u, CallPut::GetEnumFromString("Over", 4));
    EXPECT_EQ(2u, CallPut::GetEnumFromString("Overs", 4)); // only the first `len` characters count
    EXPECT_EQ(0u, CallPut::GetEnumFromString("Overs", 5));
    // The whole name has to match: a beginning such as "Ove" is not enough, and 0 is also the
    // answer for a null text.
    EXPECT_EQ(0u, CallPut::GetEnumFromString("Ove", 3));
    EXPECT_EQ(0u, CallPut::GetEnumFromString(nullptr, 0));

    CallPut value;
    value.FindSet("Under");
    EXPECT_EQ(3, value.Get());
    // Names are case-sensitive, so "under" drops the value back to 0.
    value.FindSet("under");
    EXPECT_EQ(0, value.Get());
}

TEST(MEnum, ValueForms)
{
    NoCodes value(2u);
    EXPECT_EQ("TradeDelivery", Text(value));
    EXPECT_EQ("TradeDelivery", value.GetDescText(false));
    // The outer brackets come from the caller, so the inner text closes and reopens them: "F [" +
    // this + "]" becomes "F [2]-->[TradeDelivery]".
    EXPECT_EQ("2]-->[TradeDelivery", value.GetDescText(true));
    // The length of 12 ends the text right after "SpecialTerms"; the two characters beyond it are
    // ignored.
    value.SetCharArray("SpecialTermsXX", 12, false);
    EXPECT_EQ(1u, value.Get());
    value.SetCharArray("Nothing", 7, false);
    EXPECT_EQ(0u, value.Get());

    // An index read from a message outside the table shows an empty text and travels back unchanged.
    CallPut wire;
    wire.SetWireChar(static_cast<char>('0' + 11));
    EXPECT_EQ(11, wire.Get());
    EXPECT_EQ("", Text(wire));
    EXPECT_EQ("11]-->[", wire.GetDescText(true));
    EXPECT_EQ('0' + 11, wire.GetWireChar());
    // A blank lies below '0' and so is no index at all; it must still show no name and go back
    // into a message as a blank.
    wire.SetWireChar(' ');
    EXPECT_EQ(' ', wire.GetWireChar());
    EXPECT_EQ("", Text(wire));
    wire.Clear();
    EXPECT_EQ(0, wire.Get());
    CallPut twelve(12);
    // The message character is '0' plus the index, 48 + 12 = 60, which is '<'.
    EXPECT_EQ('<', twelve.GetWireChar());
}

TEST(MEnum, ValidateMessage)
{
    EXPECT_EQ(nullptr, CallPut::Validate("Put"));
    EXPECT_STREQ("Invalid enum [P]", CallPut::Validate("P"));
    EXPECT_STREQ("Invalid enum [1]", CallPut::Validate("1"));
    EXPECT_STREQ("Invalid enum []", CallPut::Validate(""));
    EXPECT_STREQ("Invalid enum []", CallPut::Validate(nullptr));

    // A long text is cut so that the message never exceeds 4096 characters.
    const std::size_t prefix = std::strlen("Invalid enum [");
    // The prefix has 14 characters, so 4096 - 14 - 1 = 4081 characters of text still leave room
    // for the closing bracket. One more, 4082, fills the message and the bracket is dropped.
    const std::string fits(4096 - prefix - 1, 'x');
    EXPECT_EQ("Invalid enum [" + fits + "]", std::string(CallPut::Validate(fits.c_str())));
    const std::string fills(4096 - prefix, 'y');
    EXPECT_EQ("Invalid enum [" + fills, std::string(CallPut::Validate(fills.c_str())));
    const std::string longer(10000, 'z');
    const std::string message = CallPut::Validate(longer.c_str());
    EXPECT_EQ(4096u, message.size());
    EXPECT_EQ('z', message.back());
}

TEST(MEnumAlpha, CodesNamesDefault)
{
    EXPECT_EQ('N', Floor::sDefaultVal);
    EXPECT_EQ(1u, Floor::FromCode('A'));
    // Here an unknown letter gives 3, the number of names, where the index enum gives 0; a caller
    // must check it before using it as a table index.
    EXPECT_EQ(3u, Floor::FromCode('X'));

    struct Case
    {
        const char* text;
        std::size_t len;
        char code;
    } cases[] = {{"A", 1, 'A'},        {"Acknowledged", 12, 'A'}, {"Rejected", 8, 'R'},
                 {"X", 1, 'N'},        {nullptr, 0, 'N'},         {"", 0, 'N'},
                 {"rejected", 8, 'N'}, {"Acknowledgedx", 12, 'A'}};
    for (const Case& c : cases)
    {
        // Starting from 'R' shows that an unknown text writes the default 'N' and does not leave
        // the old letter in place.
        char code = 'R';
        Floor::FindSet(code, c.text, c.len);
        EXPECT_EQ(c.code, code) << (c.text ? c.text : "(null)");
    }

    // FindSet takes the letter "A", but Validate accepts full names only.
    EXPECT_STREQ("Invalid enum [A]", Floor::Validate("A"));
    EXPECT_EQ(nullptr, Floor::Validate("Rejected"));
    EXPECT_STREQ("Invalid enum [rejected]", Floor::Validate("rejected"));
}

TEST(MEnumAlpha, ValueForms)
{
    Floor value;
    EXPECT_EQ('N', value.Get());
    value.SetCharArray("Rejected", 8, false);
    EXPECT_EQ('R', value.Get());
    EXPECT_EQ("Rejected", Text(value));
    EXPECT_EQ("R", value.GetDescText(false));
    EXPECT_EQ("R]-->[Rejected", value.GetDescText(true));
    value.SetCharArray("Bogus", 5, false);
    EXPECT_EQ('N', value.Get());

    // A code read from a message that is in no entry shows the name of value 0.
    value.SetWireChar('q');
    EXPECT_EQ('q', value.GetWireChar());
    EXPECT_EQ("New", Text(value));
    value.Clear();
    EXPECT_EQ('N', value.Get());
}

TEST(MEnumString, DefaultLookup)
{
    EXPECT_EQ(1u, Country::Find("CA", 2));
    EXPECT_EQ(1u, Country::Find("Canada", 6));
    // Three characters are not the key width, so "Can" is looked up as a name.
    EXPECT_EQ(2u, Country::Find("Can", 3));
    EXPECT_EQ(0u, Country::Find("Ca", 2)); // two characters are always a key
    EXPECT_EQ(0u, Country::Find(nullptr, 0));
    // An unknown key gives 0, which is also the index of "US", so the result alone does not show a
    // failed search.
    EXPECT_EQ(0u, Country::FindKeyExactLength("ZZ"));
    // The extra parentheses keep the commas between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(1u, (DefaultLookupPolicy<2, TestCountry, 3>::Find("Canada", 6)));
    EXPECT_EQ(1u, (DefaultLookupPolicy<2, TestCountry, 3>::FindKeyExactLength("CA")));
    EXPECT_EQ(nullptr, Country::Validate("Canada"));
    EXPECT_STREQ("Invalid value!", Country::Validate("CA"));

    Country value;
    // Keys are compared by their two bytes, without relying on a terminator.
    EXPECT_EQ(0, std::memcmp(value.GetKey(), "US", 2));
    value.SetCharArray("Canada", 6, false);
    EXPECT_EQ(0, std::memcmp(value.GetKey(), "CA", 2));
    EXPECT_EQ("Canada", Text(value));
    EXPECT_EQ("CA]-->[Canada", value.GetDescText(true));
    EXPECT_EQ("CA", value.GetDescText(false));
    // Writing the bytes directly skips the lookup, so the value holds a key that is in no table;
    // its text falls back to the first name.
    std::memcpy(value.mValue, "QQ", 2); // as read from a message
    EXPECT_EQ("UnitedStates", Text(value));
    value.Clear();
    EXPECT_EQ(0, std::memcmp(value.GetKey(), "US", 2));
}

TEST(MEnumString, Key2Lookup)
{
    EXPECT_EQ(1u, CountryK2::FindKeyExactLength("CA"));
    EXPECT_EQ(2u, CountryK2::FindKeyExactLength("CX"));
    // A key that matches only in its first character must not hit "CA" or "CX".
    EXPECT_EQ(0u, CountryK2::FindKeyExactLength("C\0"));
    // Bytes above 127 are negative where char is signed, so this covers a key lookup at the far
    // end of the character range.
    EXPECT_EQ(0u, CountryK2::FindKeyExactLength("\xff\xff"));
    EXPECT_EQ(1u, CountryK2::Find("Canada", 6));
}

TEST(MEnumString, ShortKeysArePadded)
{
    // Keys here are three bytes wide and shorter ones are filled with null bytes. The explicit
    // length of 3 keeps those nulls in the string, so the lookup has all three bytes to compare.
    EXPECT_EQ(0u, OpenMode::FindKeyExactLength(std::string("r\0\0", 3).c_str()));
    EXPECT_EQ(2u, OpenMode::FindKeyExactLength("rb\0"));
    EXPECT_EQ(1u, OpenMode::FindKeyExactLength(std::string("a+\0", 3).data()));
    // The third byte counts too: "rb" is stored with a null there, so "rbx" does not match.
    EXPECT_EQ(0u, OpenMode::FindKeyExactLength("rbx"));
    OpenMode mode;
    mode.SetCharArray("Write  Append", 13, false);
    EXPECT_EQ(0, std::memcmp(mode.GetKey(), "a+\0", 3));
    // The filling null bytes are left out of the description.
    EXPECT_EQ("a+]-->[Write  Append", mode.GetDescText(true));
}
} // namespace
