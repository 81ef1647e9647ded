/*
 * Feeds tag=value; texts to MTagBulkReader and checks what arrives in records walked through
 * ObjectIterator. Initialize takes the text, the walk then looks up fields by the tag GetTag gives
 * for their position, and a field whose tag is absent keeps its value. In these texts 3091 opens a
 * loop, 3093 starts its next element and 3092 closes it, while the array's own tag carries the
 * element count. Further tests cover the limits on nesting and on counts, and the conversion of
 * digits to numbers.
 */
#include "MTagBulkReader.h"
#include "AToI.h"
#include "MException.h"
#include "MRecord.h"
#include "MVector.h"
#include "MZString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Text = MZString<20, MValAccept>;

#define BULK_ITEM_FIELDS(X) X((Text), Code) X((Text), Note)
struct BulkItem
{
    M_RECORD_FIELDS(BULK_ITEM_FIELDS)
    M_RECORD_WALKS(BulkItem, BULK_ITEM_FIELDS)
    static const char* GetTag(uint64_t i)
    {
        // Note has a null tag, so no text can address it.
        static const char* const tags[] = {"11", nullptr};
        return i < 2 ? tags[i] : nullptr;
    }
};

#define BULK_FIELDS(X) X((Text), Id) X((MVector<BulkItem>), Items) X((Text), After) X((Text), High)
struct Bulk
{
    M_RECORD_FIELDS(BULK_FIELDS)
    M_RECORD_WALKS(Bulk, BULK_FIELDS)
    static const char* GetTag(uint64_t i)
    {
        // The order must follow BULK_FIELDS. Index 1 is the Items array, whose tag 10 both names
        // the loop in 3091=10 and carries the count in 10=3.
        static const char* const tags[] = {"1", "10", "2", "20100"};
        return i < 4 ? tags[i] : nullptr;
    }
};

Bulk ReadBulk(const std::string& text)
{
    MTagBulkReader reader;
    reader.Initialize(text.data(), text.size());
    Bulk record;
    // The preset value tells a field that was not read from one read as empty: a case that expects
    // "keep" shows that tag 2 did not reach the record.
    record.After.SetCharArray("keep", 4, true);
    record.ObjectIterator(reader);
    // The walk has to end at the top level even when the text stopped inside a loop.
    EXPECT_EQ(0u, reader.GetCurrentLevel());
    return record;
}

// Ends each code with a bar so that empty elements can still be counted: "a|b||" is three
// elements, the last without a code.
std::string Codes(const Bulk& record)
{
    std::string out;
    for (const BulkItem& item : record.Items)
        out.append(item.Code.c_str()).push_back('|');
    return out;
}

TEST(MTagBulkReader, GroupedTexts)
{
    // Of two fields with the same tag the later one wins: 1=7;1=8; gives 8. A text that stops
    // early keeps what was read before that point: the row with a close at the top still has 7 as
    // its id but does not get as far as 2=z.
    const struct
    {
        std::string text;
        const char* id;
        std::string codes;
        const char* after;
    } cases[] = {
        {"1=7;3091=10;10=3;11=a;3093=x;11=b;3093=;11=c;3092=;2=z;", "7", "a|b|c|", "z"},
        {"1=7;3091=10;10=3;11=a;3093=;11=b;3092=;2=z;", "7", "a|b||", "z"}, // the third element is skipped
        {"1=7;1=8;2=z", "8", "", "keep"},                                   // no closing ';': ignored
        {"3093=x;1=7;", "", "", "keep"},                                    // next element at the top stops
        {"1=7;3092=;2=z;", "7", "", "keep"},                                // close at the top stops
        {"+1=5;-2=6;0=1;20101=2;20100=h;x=1;", "5", "", "keep"},
        {"1=7;3091=10;10=1;3091=20;3091=30;3091=40;2=q;", "7", "|", "keep"}, // a fourth level stops
        {"=5;1=7;", "", "", "keep"},                                         // an empty tag stops
    };
    for (const auto& c : cases)
    {
        const Bulk record = ReadBulk(c.text);
        EXPECT_STREQ(c.id, record.Id.c_str()) << c.text;
        EXPECT_EQ(c.codes, Codes(record)) << c.text;
        EXPECT_STREQ(c.after, record.After.c_str()) << c.text;
    }
    // High is checked apart from the table, with the text of the sixth row: 20100 is found
    // although the unknown tag 20101 comes just before it.
    EXPECT_STREQ("h", ReadBulk("+1=5;-2=6;0=1;20101=2;20100=h;x=1;").High.c_str());
}

// Four nested loops: the fourth reads from no container and its fields keep their values.
#define DEEP4_FIELDS(X) X((Text), V)
struct Deep4
{
    M_RECORD_FIELDS(DEEP4_FIELDS)
    M_RECORD_WALKS(Deep4, DEEP4_FIELDS)
    static const char* GetTag(uint64_t) { return "44"; }
};
// Builds one nesting level: an array of the next level down plus a text. Items is walked first, so
// index 0 must give the loop's count tag and the other index the tag of V. ClassStart and ClassEnd
// have to enclose both fields, as this walk is written by hand.
#define DEEP_LEVEL(Name, Inner, Tag, ValueTag)                                                               \
    struct Name                                                                                              \
    {                                                                                                        \
        MVector<Inner> Items;                                                                                \
        Text V;                                                                                              \
        void ObjectIterator(MObjectFormat& format)                                                           \
        {                                                                                                    \
            MTObjectClassFunction<Name> descriptor(this);                                                    \
            format.ClassStart(descriptor);                                                                   \
            MWalkField(format, Items);                                                                       \
            MWalkField(format, V);                                                                           \
            format.ClassEnd();                                                                               \
        }                                                                                                    \
        static const char* GetAttribut(uint64_t) { return "F"; }                                             \
        static const char* GetTag(uint64_t i) { return i == 0 ? Tag : ValueTag; }                            \
    };
// Innermost first, because each level holds an array of the one defined before it.
DEEP_LEVEL(Deep3, Deep4, "34", "33")
DEEP_LEVEL(Deep2, Deep3, "23", "22")
DEEP_LEVEL(Deep1, Deep2, "12", "11")
DEEP_LEVEL(Deep0, Deep1, "1", "2")

TEST(MTagBulkReader, LoopsBelowThreeLevelsReadNothing)
{
    // Each loop's count sits inside that loop: 3091=1 opens the first and 1=1 gives it one
    // element. The third loop holds 34=1, a count for a fourth, which would yield one element if
    // it were read.
    const std::string text =
        "2=top;3091=1;1=1;11=l1;3091=12;12=1;22=l2;3091=23;23=1;33=l3;34=1;3092=;3092=;3092=;";
    MTagBulkReader reader;
    reader.Initialize(text.data(), text.size());
    Deep0 record;
    record.ObjectIterator(reader);
    EXPECT_STREQ("top", record.V.c_str());
    // ASSERT rather than EXPECT, since the next line indexes the element.
    ASSERT_EQ(1u, record.Items.size());
    EXPECT_STREQ("l1", record.Items[0].V.c_str());
    ASSERT_EQ(1u, record.Items[0].Items.size());
    EXPECT_STREQ("l2", record.Items[0].Items[0].V.c_str());
    ASSERT_EQ(1u, record.Items[0].Items[0].Items.size());
    EXPECT_STREQ("l3", record.Items[0].Items[0].Items[0].V.c_str());
    // The fourth loop's count reads nothing: no element.
    EXPECT_EQ(0u, record.Items[0].Items[0].Items[0].Items.size());
    EXPECT_EQ(0u, reader.GetCurrentLevel());
    // Back at the top, the current container is the one with the top-level field 2=top, and there
    // is no parent above it.
    EXPECT_TRUE(reader.GetCurrentTagContainer().count(2));
    EXPECT_TRUE(reader.GetParentTagContainer().empty());
}

// A loop count beyond the bytes of text after it is refused as a short message, at any
// level, instead of growing the array to it; a count the text can hold still sizes the array.
TEST(MTagBulkReader, LoopCountsAreBoundedByTheTextLeft)
{
    // The bound counts the bytes behind the number, its own separator included: ";3092=;" is 7
    // bytes, so a count of 7 passes and 8 is refused. Seven elements are created although the text
    // describes none of them.
    const struct
    {
        std::string text;
        int64_t items; // -1: refused
    } cases[] = {
        {"1=7;3091=10;10=4294967295;11=a;3092=;", -1},
        {"3091=10;10=99999999;3093=;3093=;3092=;", -1},
        {"3091=10;10=8;3092=;", -1}, // 7 bytes after the count
        {"3091=10;10=7;3092=;", 7},
        {"3091=10;10=2;11=a;3093=;11=b;3092=;", 2},
        {"3091=10;3092=;", 0}, // no count: the array keeps its size
    };
    for (const auto& c : cases)
    {
        MTagBulkReader reader;
        reader.Initialize(c.text.data(), c.text.size());
        Bulk record;
        if (c.items >= 0)
        {
            record.ObjectIterator(reader);
            EXPECT_EQ(static_cast<uint64_t>(c.items), record.Items.size()) << c.text;
            continue;
        }
        try
        {
            record.ObjectIterator(reader);
            // Reached only if the walk did not throw, which would otherwise go unnoticed.
            ADD_FAILURE() << "read: " << c.text;
        }
        catch (const MException& e)
        {
            EXPECT_EQ(1, e.mCode) << c.text;
            EXPECT_EQ("Message is too short", e.mText) << c.text;
        }
    }

    // A nested count: each loop's count is checked against what follows it.
    const std::string nested = "3091=1;1=1;3091=12;12=4000000000;3092=;3092=;";
    MTagBulkReader reader;
    reader.Initialize(nested.data(), nested.size());
    Deep0 record;
    // The outer count of 1 passes; the inner four billion has only a few bytes of text behind it,
    // so the exception comes from the second level.
    EXPECT_THROW(record.ObjectIterator(reader), MException);
}

TEST(AToIx, GetUnsigned)
{
    EXPECT_EQ(3091u, AToIx::GetUnsigned("3091", 4));
    // A character that is no digit counts as 0 in its place: 3, 0, 0, 1 gives 3001.
    EXPECT_EQ(3001u, AToIx::GetUnsigned("30a1", 4));
    // 21 digits are more than 64 bits can hold; the result is 0 and not a wrapped number that
    // might match a real tag.
    EXPECT_EQ(0u, AToIx::GetUnsigned("123456789012345678901", 21));
    EXPECT_EQ(0u, AToIx::GetUnsigned("", 0));
}
} // namespace
