/*
 * Pins the record header: its defaults, its equality, the order in which a walk offers its
 * attributes, its name and tag tables, and its form on the wire. The walk test hands a counting
 * format to ObjectIterator, which calls back for frames, attributes and values; the format's
 * answer to an attribute decides whether its value or nested frame follows. The remaining tests
 * work on the header directly or through the wire helpers.
 */
#include "TrdBaseObject.h"

#include "../RecordChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Counts the four walk operations and records the frames' attribute names with their tags.
class CountingFormat : public MObjectFormat
{
public:
    // Attributes count from 0 across all frames of one walk, so the default -1 matches none and
    // nothing is refused.
    explicit CountingFormat(int refuse = -1) : MObjectFormat(true, true), mRefuse(refuse) {}
    void ClassStart(MObjectClassFunction& descriptor) override
    {
        ++mStarts;
        mFrames.push_back({&descriptor, 0});
    }
    bool ClassAttribute() override
    {
        // The binding has to be a reference: ++index advances the frame on the stack, so the outer
        // frame resumes at its next attribute once a nested one is popped.
        auto& [descriptor, index] = mFrames.back();
        const char* tag = descriptor->GetTag(index);
        mEvents.push_back(std::string(descriptor->GetAttribut(index)) + (tag ? "/" + std::string(tag) : ""));
        ++index;
        return mAttributes++ != mRefuse;
    }
    void AddFunction(MObjectFunction&) override { ++mFunctions; }
    void ClassEnd() override
    {
        ++mEnds;
        mFrames.pop_back();
    }

    int mRefuse;
    int mStarts = 0, mAttributes = 0, mFunctions = 0, mEnds = 0;
    std::vector<std::pair<MObjectClassFunction*, uint64_t>> mFrames;
    std::vector<std::string> mEvents;
};
} // namespace

TEST(TrdBaseObject, DefaultHeader)
{
    TrdBaseObject header;
    EXPECT_EQ(header.MemTblIdentifier, MemTblIdentifier());
    EXPECT_EQ(header.UniqueIdKey, MemTblIdentifier());
    EXPECT_EQ(std::string(header.UpdateUserName.GetBuffer(), 10), std::string(10, ' '));
    EXPECT_TRUE(header.CreationDate.IsValid());
    EXPECT_TRUE(header.UpdateDate.IsValid());
    EXPECT_TRUE(header.LastActiveDate.IsValid());
    EXPECT_LE(header.CreationDate.GetValue(), header.UpdateDate.GetValue());
    EXPECT_LE(header.LastActiveDate.GetValue(), header.CreationDate.GetValue());
}

TEST(TrdBaseObject, EqualityIgnoresValidityFlagsAndComparesTenBytes)
{
    TrdBaseObject a;
    TrdBaseObject b(a);
    EXPECT_EQ(a, b);
    b.CreationDate = MDateTime(a.CreationDate.GetValue(), !a.CreationDate.IsValid());
    b.LastActiveDate = MDate(a.LastActiveDate.GetValue(), false);
    EXPECT_TRUE(a == b);
    // Both values are flagged invalid, yet -5 against -6 still makes the records differ: the value
    // counts whatever its flag says.
    b.UpdateDate = MDateTime(-5, false);
    a.UpdateDate = MDateTime(-6, false);
    EXPECT_TRUE(a != b);
    b = a;
    // The same four letters, but followed by six NULs instead of the fill. All ten bytes take
    // part; a terminator does not end the comparison.
    b.UpdateUserName.Assign("USER\0\0\0\0\0\0", 10);
    a.UpdateUserName = "USER";
    EXPECT_NE(a, b);
    b.UpdateUserName = "USER";
    EXPECT_EQ(a, b);
    b.UniqueIdKey.Identifier = 1;
    EXPECT_NE(a, b);
}

TEST(TrdBaseObject, HeaderWalk)
{
    TrdBaseObject header;
    CountingFormat format;
    header.ObjectIterator(format);
    // One frame for the header and one for each of its two keys. Six header attributes plus two
    // per key make 10 attributes; the keys hand over no value themselves, so 4 plain attributes
    // and 4 key parts make 8 values.
    EXPECT_EQ(format.mStarts, 3);
    EXPECT_EQ(format.mAttributes, 10);
    EXPECT_EQ(format.mFunctions, 8);
    EXPECT_EQ(format.mEnds, 3);
    EXPECT_EQ(format.mEvents,
              (std::vector<std::string>{"MemTblIdentifier", "Session", "Identifier", "UniqueIdKey", "Session",
                                        "Identifier", "CreationDate/6143", "UpdateDate/73",
                                        "UpdateUserName/2144", "LastActiveDate/6185"}));

    // Refusing the first attribute opens no nested frame; the rest follows as usual.
    CountingFormat refusing(0);
    header.ObjectIterator(refusing);
    EXPECT_EQ(refusing.mStarts, 2);
    EXPECT_EQ(refusing.mEnds, 2);
    EXPECT_EQ(refusing.mFunctions, 6);
    // The refused attribute is still recorded as event 0, but its Session and Identifier are not,
    // so UniqueIdKey moves from position 3 to 1.
    EXPECT_EQ(refusing.mEvents[1], "UniqueIdKey");

    EXPECT_EQ(StaticPaths<TrdBaseObject>(),
              (std::vector<std::string>{"Session", "Identifier", "Session", "Identifier", "CreationDate",
                                        "UpdateDate", "UpdateUserName", "LastActiveDate"}));
}

TEST(TrdBaseObject, DescriptorTables)
{
    TrdBaseObject header;
    MTObjectClassFunctionWithLength<TrdBaseObject> descriptor(&header);
    // The two keys have no tag and report length 0; the rest match the tags seen in the walk, such
    // as 4 for "6143" and 2 for "73".
    const uint64_t tagLengths[] = {0, 0, 4, 2, 4, 4};
    const uint64_t nameLengths[] = {16, 11, 12, 10, 14, 14};
    for (uint64_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(descriptor.GetTagLength(i), tagLengths[i]) << i;
        EXPECT_EQ(descriptor.GetAttributeLength(i), nameLengths[i]) << i;
        EXPECT_EQ(std::strlen(descriptor.GetAttribut(i)), nameLengths[i]) << i;
    }
}

TEST(TrdBaseObject, WireRoundTrip)
{
    // The times end on whole milliseconds (.123 and .456 of a second), because a finer part would
    // not survive the wire and the comparison would fail.
    TrdBaseObject header(MemTblIdentifier(3, 44), MemTblIdentifier(5, 6),
                         MDateTime(1700000000123000000, true), MDateTime(1700000001456000000, true), "JDOE",
                         MDate(1699920000000000000, true));
    const std::string wire = WriteWire(header);
    TrdBaseObject back;
    ReadWire(back, wire);
    EXPECT_EQ(back, header);
}
