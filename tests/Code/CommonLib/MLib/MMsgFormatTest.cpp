/*
 * Drives MMsgFormat over in-memory messages whose variable-length fields end with the byte 0xFE.
 * Read and Write wrap one value in an MTObjectFunction and hand it to a format opened for reading
 * (last argument false) or writing (true); the record tests let ObjectIterator pass several fields
 * through one format. The format keeps a position in the caller's buffer, so a field starts where
 * the previous one stopped. Failures are checked through the code carried by MException.
 */
#include "MRecordTestTypes.h"

#include "MBool.h"
#include "MChar.h"
#include "MException.h"
#include "MLPString.h"
#include "MMsgFormat.h"
#include "MString.h"
#include "MStringInt.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A separate string, because a hex escape inside a literal swallows the hex digits after it:
// "\xFEcd" would be one oversized escape, not a delimiter and two letters.
const std::string D(1, '\xFE');

// The caller's value is not reset first, so a test can see what a failed read left in it. When
// AddFunction throws, position keeps its earlier content too.
template <class T> void Read(T& value, const std::string& bytes, int64_t* position = nullptr)
{
    std::string copy = bytes;
    MMsgFormat format(copy.data(), static_cast<int32_t>(copy.size()), false);
    MTObjectFunction<T> function(&value);
    format.AddFunction(function);
    if (position)
        *position = format.GetPos();
}

template <class T> std::string Write(const T& value)
{
    char buffer[256];
    MMsgFormat format(buffer, sizeof buffer, true);
    // The wrapper serves reads as well and wants a non-const pointer; the cast honours the const
    // parameter only while writing leaves the value unchanged.
    MTObjectFunction<T> function(const_cast<T*>(&value));
    format.AddFunction(function);
    return std::string(buffer, format.GetBufferLen());
}

// Returns the exception's code, or 0 when the action completes, so an expected 1 also proves that
// something was thrown. Other exception types pass through to the test.
int TooShortCode(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const MException& e)
    {
        EXPECT_EQ(e.mText, "Message is too short");
        return e.mCode;
    }
    return 0;
}
} // namespace

TEST(MMsgFormat, BufferOperations)
{
    std::string bytes = "ab" + D + "cd";
    MMsgFormat format(bytes.data(), static_cast<int32_t>(bytes.size()), false);
    EXPECT_TRUE(format.GetClearAtEnd());
    EXPECT_FALSE(format.GetImport());
    // The count excludes the delimiter and does not move the position: Retrieve still points at
    // the first byte with all 5 available.
    EXPECT_EQ(format.GetDelimitedLen(), 2);
    int64_t available = 0;
    EXPECT_EQ(format.Retrieve(available), bytes.data());
    EXPECT_EQ(available, 5);
    format.GoToAfterDelimiter();
    EXPECT_EQ(format.GetPos(), 3);
    format.NbCharRetrieved(2);
    EXPECT_EQ(format.GetPos(), 5);
    EXPECT_EQ(TooShortCode([&] { format.GoToAfterDelimiter(); }), 1);
    EXPECT_EQ(TooShortCode([&] { format.NbCharRetrieved(1); }), 1);
    format.SetPos(0);
    format.GoToAfterDelimiter(1);
    EXPECT_EQ(format.GetPos(), 3);
    // A NUL stops the scan on the NUL.
    std::string nul("a\0b", 3);
    MMsgFormat stop(nul.data(), 3, false);
    stop.GoToAfterDelimiter();
    // No exception is raised, although the three bytes hold no delimiter.
    EXPECT_EQ(stop.GetPos(), 1);
}

TEST(MMsgFormat, WritingNeverPassesTheCapacity)
{
    char buffer[6];
    MMsgFormat format(buffer, sizeof buffer, true);
    // Seven characters plus the delimiter need 8 bytes and the buffer has 6. The refused field
    // leaves the length at 0, with no partial text counted; "ABCDE" then needs exactly 6.
    MZString<8, MValAccept> text("ABCDEFG");
    MTObjectFunction<MZString<8, MValAccept>> function(&text);
    try
    {
        format.AddFunction(function);
        FAIL() << "no exception";
    }
    catch (const MException& e)
    {
        EXPECT_EQ(e.mCode, 3);
    }
    EXPECT_EQ(format.GetBufferLen(), 0u);

    format.Reset();
    MZString<8, MValAccept> fits("ABCDE");
    MTObjectFunction<MZString<8, MValAccept>> fitting(&fits);
    format.AddFunction(fitting);
    EXPECT_EQ(format.GetBufferLen(), 6u);
}

TEST(MMsgWriter, GrowsByDoubling)
{
    MMsgWriter writer;
    EXPECT_EQ(writer.GetCapacity(), 4096u);
    // 5000 characters and a delimiter make 5001 bytes, so one doubling from 4096 to 8192 is
    // enough.
    MString<10, 10, MValAccept> text(std::string(5000, 'x'));
    MTObjectFunction<MString<10, 10, MValAccept>> function(&text);
    writer.AddFunction(function);
    EXPECT_EQ(writer.GetBufferLen(), 5001u);
    EXPECT_EQ(writer.GetCapacity(), 8192u);
    EXPECT_EQ(writer.GetBuffer()[5000], '\xFE');
    EXPECT_EQ(writer.Retrieve(), nullptr);
}

TEST(MMsgFormat, ZeroTerminatedStringReads)
{
    MZString<8, MValAccept> value;
    int64_t position = 0;
    Read(value, "A" + D + "Z", &position);
    EXPECT_STREQ(value.GetString(), "A");
    EXPECT_EQ(position, 2);
    // The first 8 characters are kept, the other 4 are skipped, and the position ends past the
    // delimiter at 12 + 1 = 13.
    Read(value, "ABCDEFGHIJKL" + D + "Z", &position);
    EXPECT_STREQ(value.GetString(), "ABCDEFGH");
    EXPECT_EQ(position, 13);
    // Characters run past the width to the end: the skip stops at the end.
    Read(value, "ABCDEFGHIJKL", &position);
    EXPECT_EQ(position, 12);
    // The payload ends right after the field's characters: no delimiter.
    EXPECT_EQ(TooShortCode([&] { Read(value, "ABC"); }), 1);
    EXPECT_EQ(Write(MZString<8, MValAccept>("AB")), "AB" + D);
}

TEST(MMsgFormat, FixedWidthForms)
{
    MRPString<5, ' ', MValAccept> padded;
    Read(padded, "AB");
    EXPECT_EQ(std::string(padded.GetBuffer(), 5), "AB   ");
    EXPECT_EQ(Write(padded), "AB   ");

    MLPString<9, '0', MValAccept> left;
    // Eight characters for a width of nine raise an error and leave the field filled with its pad
    // character, whereas the space-padded type above accepts a short message.
    EXPECT_EQ(TooShortCode([&] { Read(left, "12345678"); }), 1);
    EXPECT_EQ(std::string(left.GetBuffer(), 9), "000000000");
    Read(left, "000000123X");
    EXPECT_EQ(left.GetString(), "123");

    MStringInt<9, '0', false, MBase10> number;
    EXPECT_EQ(TooShortCode([&] { Read(number, "1234"); }), 1);
    Read(number, "000000042");
    EXPECT_EQ(Write(number), "000000042");

    MChar c;
    Read(c, "Q");
    EXPECT_EQ(c.Get(), 'Q');
    MBool b;
    Read(b, "1");
    EXPECT_TRUE(b);
    // The wire form knows "1" as true; the letter t, which text assignment accepts, reads as false
    // here.
    Read(b, "t");
    EXPECT_FALSE(b);
    EXPECT_EQ(Write(MBool(true)), "1");
}

TEST(MMsgFormat, GrowableStringAndUnescapedDelimiter)
{
    MString<10, 10, MValAccept> text;
    Read(text, "hello" + D);
    EXPECT_EQ(text.GetString(), "hello");
    // A value holding the delimiter byte is cut there on reading.
    Outer outer;
    // Writing does not escape the byte, so the buffer starts A, 0xFE, B, 0xFE, C. The reader takes
    // A for Name and B for Code.
    outer.Name = ("A" + D + "B").c_str();
    outer.Nested.Code = "C";
    char buffer[64];
    MMsgFormat writer(buffer, sizeof buffer, true);
    outer.ObjectIterator(writer);
    Outer back;
    MMsgFormat reader(buffer, static_cast<int32_t>(writer.GetBufferLen()), false);
    back.ObjectIterator(reader);
    EXPECT_STREQ(back.Name.GetString(), "A");
    EXPECT_STREQ(back.Nested.Code.GetString(), "B");
}

TEST(MMsgFormat, ClearAtEnd)
{
    Outer outer;
    outer.Name = "N";
    outer.Nested.Code = "C";
    outer.Nested.Kind = "K";
    outer.Last = "L";
    // The message ends after Name. By default the remaining fields are then cleared, the
    // fixed-width Kind to three spaces; with the setting off they keep their old values.
    std::string bytes = "X" + D;
    {
        Outer target = outer;
        MMsgFormat reader(bytes.data(), static_cast<int32_t>(bytes.size()), false);
        target.ObjectIterator(reader);
        EXPECT_STREQ(target.Name.GetString(), "X");
        EXPECT_STREQ(target.Nested.Code.GetString(), "");
        EXPECT_EQ(std::string(target.Nested.Kind.GetBuffer(), 3), "   ");
        EXPECT_STREQ(target.Last.GetString(), "");
    }
    {
        Outer target = outer;
        MMsgFormat reader(bytes.data(), static_cast<int32_t>(bytes.size()), false);
        // The setter returns a reference to assign through, and must be used before the walk
        // starts.
        reader.SetClearAtEnd() = false;
        target.ObjectIterator(reader);
        EXPECT_STREQ(target.Name.GetString(), "X");
        EXPECT_STREQ(target.Nested.Code.GetString(), "C");
        EXPECT_STREQ(target.Last.GetString(), "L");
    }
}
