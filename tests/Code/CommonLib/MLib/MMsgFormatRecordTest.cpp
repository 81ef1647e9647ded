/*
 * Writes a record to its delimited message form and reads it back, through the same field walk in
 * both directions. Fields follow each other in declaration order: numbers and texts end with the
 * byte FE, while the flag and the index take one character and need no delimiter. The tests then
 * cut the bytes short at chosen points and add extra ones to show which fields are filled, cleared
 * or refused.
 */
#include "BaseKey.h"
#include "MBool.h"
#include "MException.h"
#include "MIntX.h"
#include "MMsgFormat.h"
#include "MRecord.h"
#include "MZString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Index-coded value with the wire form of an enumeration: one character, '0' plus the index.
struct IndexValue
{
    unsigned char mIndex = 0;
    void GetDescFormat(MDescFormat&, const std::string&) const {}
    void SetDescFormat(MDescFormat&, const std::string&) {}
    void GetMsgFormat(MMsgFormat& format) const
    {
        // One character carries the index, so 2 becomes '2', and reading subtracts '0' again.
        const char c = static_cast<char>('0' + mIndex);
        format.Append(&c, 1);
    }
    void SetMsgFormat(MMsgFormat& format)
    {
        // The check comes before the read, since there is no character to take when nothing is
        // left; RaiseTooShort ends the read by an exception.
        if (format.Available() < 1)
            MMsgFormat::RaiseTooShort();
        mIndex = static_cast<unsigned char>(*format.Current() - '0');
        format.NbCharRetrieved(1);
    }
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        length = 0;
        terminated = true;
        return "";
    }
    void SetCharArray(const char*, uint64_t, bool) {}
    void Clear() { mIndex = 0; }
    bool operator==(const IndexValue& other) const { return mIndex == other.mIndex; }
    static void InterfaceSetup(MInterface&) {}
    void InterfaceSet(const char*) {}
    static const char* InterfaceValidate(const char*) { return nullptr; }
    bool InterfaceLess(const IndexValue& other) const { return mIndex < other.mIndex; }
};

#define EXAMPLE_FIELDS(X)                                                                                    \
    X((BaseKey), Key)                                                                                        \
    X((MBool), Flag)                                                                                         \
    X((MZString<8, MValAccept>), Text)                                                                       \
    X((IndexValue), Index) X((MIntX<int32_t, 2147483647, -2147483647 - 1, 0>), Number)
struct Example
{
    M_RECORD_FIELDS(EXAMPLE_FIELDS)
    M_RECORD_WALKS(Example, EXAMPLE_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

Example MakeExample()
{
    Example e;
    e.Key = BaseKey(3, 17);
    e.Flag = true;
    e.Text = "ABC";
    e.Index.mIndex = 2;
    e.Number = -5;
    return e;
}

std::string Code(const std::string& bytes, Example& target)
{
    // The reader takes a writable buffer, so it works on a copy and leaves the caller's bytes
    // unchanged.
    std::string copy = bytes;
    MMsgFormat reader(copy.data(), static_cast<int32_t>(copy.size()), false);
    try
    {
        target.ObjectIterator(reader);
    }
    catch (const MException& e)
    {
        // Gives code and text in one string, to be compared with "ok" or an expected failure.
        // Fields read before the exception keep their values.
        return std::to_string(e.mCode) + " " + e.mText;
    }
    return "ok";
}
} // namespace

TEST(MMsgFormatRecord, FourteenByteExampleRoundTrips)
{
    Example example = MakeExample();
    char buffer[4096];
    MMsgFormat writer(buffer, sizeof buffer, true);
    example.ObjectIterator(writer);
    // Key 3 FE 17 FE is five bytes, the flag one, ABC FE four, the index one and -5 FE three:
    // fourteen.
    const std::string expected = {'3', '\xFE', '1',    '7', '\xFE', '1', 'A',
                                  'B', 'C',    '\xFE', '2', '-',    '5', '\xFE'};
    ASSERT_EQ(std::string(buffer, writer.GetBufferLen()), expected);

    Example back;
    EXPECT_EQ(Code(expected, back), "ok");
    EXPECT_TRUE(back == example);
}

TEST(MMsgFormatRecord, ShortAndPartialMessages)
{
    const std::string full = {'3', '\xFE', '1',    '7', '\xFE', '1', 'A',
                              'B', 'C',    '\xFE', '2', '-',    '5', '\xFE'};
    // Ends right after the key: the other fields are cleared.
    Example target = MakeExample();
    // target starts filled, so the empty fields checked below were cleared by the read, not left
    // at their defaults.
    EXPECT_EQ(Code(full.substr(0, 5), target), "ok");
    EXPECT_EQ(target.Key.GetString(), "3:17");
    EXPECT_FALSE(target.Flag);
    EXPECT_STREQ(target.Text.GetString(), "");
    EXPECT_EQ(target.Number.mValue, 0);
    // A field cut in its middle: "Message is too short", earlier fields kept.
    Example partial;
    // Eight bytes are the key, the flag and AB without its FE.
    EXPECT_EQ(Code(full.substr(0, 8), partial), "1 Message is too short");
    EXPECT_EQ(partial.Key.GetString(), "3:17");
    EXPECT_TRUE(partial.Flag);
    EXPECT_STREQ(partial.Text.GetString(), "AB");
    // A number without its delimiter at the very end.
    Example number;
    // Thirteen bytes leave out just the last FE, so the digits of -5 are all there and the field
    // is still refused.
    EXPECT_EQ(Code(full.substr(0, 13), number), "1 Message is too short");
    // Trailing characters after the last field are ignored.
    Example trailing;
    EXPECT_EQ(Code(full + "xyz", trailing), "ok");
    EXPECT_TRUE(trailing == MakeExample());
}
