/*
 * Checks the two-part key BaseKey, the vector that carries such keys in a message, and the walks
 * over a record's fields. A format object is handed to ObjectIterator or StaticIterator, which
 * calls it back for class starts, attributes, loops and values. The recorders here log those calls
 * so their order can be compared, while MMsgFormat writes or reads fields as text, each ended by a
 * delimiter byte. BaseKey's last identifier and current tag list are static, so a test must leave
 * them as they were.
 */
#include "BaseKey.h"
#include "MException.h"
#include "MMsgFormat.h"
#include "MVector.h"

#include "MRecordTestTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Validate returns null for a good key and a problem text otherwise; this makes both comparable as
// strings.
std::string Str(const char* message)
{
    return message ? message : "valid";
}

// Records the tags of each class start and the vector sizes seen by each item.
class TagFormat : public MObjectFormat
{
public:
    TagFormat() : MObjectFormat(true, true) {}
    void ClassStart(MObjectClassFunction& descriptor) override
    {
        // A class may have no tag, and a std::string cannot be built from null, so the word "null"
        // is stored.
        const char* tag = descriptor.GetTag(0);
        mTags.push_back(tag ? tag : "null");
    }
    std::vector<std::string> mTags;
};

// The middle key is wrapped in a tag list and stands between two plain ones, which shows both that
// the list is switched for it and that it is switched back.
#define KEYED_FIELDS(X)                                                                                      \
    X((BaseKey), Key) X((MTagClass<BaseKey, BaseBusiness2BaseKeyList>), Key2) X((BaseKey), Key3)
struct Keyed
{
    M_RECORD_FIELDS(KEYED_FIELDS)
    M_RECORD_WALKS(Keyed, KEYED_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

// Reads a vector and records its size each time an item is visited.
class SizeRecorder : public MMsgFormat
{
public:
    SizeRecorder(char* buffer, int32_t length, MVector<BaseKey>* vector)
        : MMsgFormat(buffer, length, false), mVector(vector)
    {
    }
    bool LoopItem() override
    {
        // A size is noted when it differs from the last one, so mSizes holds the growth steps and
        // not one entry per item.
        if (mSizes.empty() || mSizes.back() != mVector->size())
            mSizes.push_back(mVector->size());
        return true;
    }
    MVector<BaseKey>* mVector;
    std::vector<size_t> mSizes;
};
// The byte that ends a field in a message.
const std::string D(1, '\xFE');
} // namespace

TEST(BaseKey, TextOrderAndNewKeys)
{
    EXPECT_EQ(BaseKey(3, 17).GetString(), "3:17");
    EXPECT_EQ(BaseKey().GetString(), "0:0");
    // The parts compare as numbers, the first part first: 2 is below 10 although "10" sorts before
    // "2" as text, and 100 against 1 no longer matters.
    EXPECT_TRUE(BaseKey(2, 100) < BaseKey(10, 1));
    EXPECT_FALSE(BaseKey(10, 1) < BaseKey(2, 100));
    EXPECT_TRUE(BaseKey(2, 1) == BaseKey(2, 1));

    // The counter is static, so it is saved here and put back at the end of the test.
    const int32_t saved = BaseKey::msLastIdentifier;
    BaseKey::msLastIdentifier = 41;
    EXPECT_EQ(BaseKey::NewKey().GetString(), "0:42");
    // At the largest 32-bit value the counter stays where it is and does not wrap to a negative
    // identifier.
    BaseKey::msLastIdentifier = 2147483647;
    EXPECT_EQ(BaseKey::NewKey().Identifier.mValue, 2147483647);
    // A negative counter leads to identifier 0, not to -4.
    BaseKey::msLastIdentifier = -5;
    EXPECT_EQ(BaseKey::NewKey().Identifier.mValue, 0);
    BaseKey::msLastIdentifier = saved;
}

TEST(BaseKey, Validate)
{
    struct Case
    {
        const char* text;
        // The last row has two problems, a letter in the first part and a second part one above
        // 2147483647; the text about the letter is the one returned. "3:" counts as a missing
        // part, while "3:17:" has its own text for the trailing delimiter.
        const char* expected;
    } cases[] = {
        {"3:17", "valid"},
        {"317", "Invalid number of delimiters (BaseKey format must be \"n:m\")"},
        {"3:", "Invalid number of delimiters (BaseKey format must be \"n:m\")"},
        {"", "Invalid number of delimiters (BaseKey format must be \"n:m\")"},
        {"1:2:3", "Invalid number of delimiters (BaseKey format must be \"n:m\")"},
        {"3:17:", "Invalid trailing delimiter (BaseKey format must be \"n:m\")"},
        {":17", "Empty part (BaseKey format must be \"n:m\")"},
        {"-3:17", "Invalid sign character (BaseKey format must be \"n:m\")"},
        {"3:+17", "Invalid sign character (BaseKey format must be \"n:m\")"},
        {"3:1x7", "Invalid numeric value!"},
        {"3:2147483648", "Value outside of the range!"},
        {"x:2147483648", "Invalid numeric value!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(BaseKey::Validate(c.text)), c.expected) << c.text;
}

TEST(BaseKey, TagListSwitchedForTheKeyWalk)
{
    Keyed record;
    TagFormat format;
    record.ObjectIterator(format);
    // The first entry is the record's own class start and the other three are its keys; "630"
    // comes from the list wrapped around Key2.
    const std::vector<std::string> expected = {"null", "null", "630", "null"};
    EXPECT_EQ(format.mTags, expected);
    EXPECT_EQ(BaseKey::msCurrentTagList, BaseKey::msDefaultTagList);
}

TEST(MVector, EmptyVectorWalk)
{
    MVector<BaseKey> keys;
    RecordingFormat format;
    keys.ObjectIterator(format);
    // The count is still visited when it is 0, and no item call follows.
    const std::vector<std::string> expected = {"loop Size", "attr", "add 0", "loopend"};
    EXPECT_EQ(format.mCalls, expected);
}

TEST(MVector, ReadGrowsInStepsAndShrinks)
{
    // The message is the count followed by two fields per key, so key i reads "1:i".
    std::string bytes = "1000" + D;
    for (int i = 0; i < 1000; ++i)
        bytes += "1" + D + std::to_string(i) + D;
    MVector<BaseKey> keys;
    SizeRecorder reader(bytes.data(), static_cast<int32_t>(bytes.size()), &keys);
    keys.ObjectIterator(reader);
    // The vector grows by up to 256 as items arrive instead of trusting the count at once; the
    // last step adds the remaining 232.
    EXPECT_EQ(reader.mSizes, (std::vector<size_t>{256, 512, 768, 1000}));
    EXPECT_EQ(keys[999].GetString(), "1:999");

    MVector<BaseKey> five(5, BaseKey(9, 9));
    // The count says two keys but the text holds the fields of one, so the vector shrinks from
    // five to two and the second key has nothing to read.
    std::string two = "2" + D + "1" + D + "2" + D;
    MMsgFormat shortReader(two.data(), static_cast<int32_t>(two.size()), false);
    five.ObjectIterator(shortReader);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0].GetString(), "1:2");
    EXPECT_EQ(five[1].GetString(), "0:0"); // cleared at the end of the message
}

TEST(MVector, CountBeyondTheMessageIsRefusedWithoutAllocating)
{
    // The count claims 4000000000 keys while two fields follow. The read must throw before it
    // reserves memory, which the capacity of 0 below confirms.
    std::string bytes = "4000000000" + D + "1" + D + "2" + D;
    MVector<BaseKey> keys;
    MMsgFormat reader(bytes.data(), static_cast<int32_t>(bytes.size()), false);
    try
    {
        keys.ObjectIterator(reader);
        FAIL() << "no exception";
    }
    catch (const MException& e)
    {
        EXPECT_EQ(e.mCode, 1);
        EXPECT_EQ(e.mText, "Message is too short");
    }
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(keys.capacity(), 0u);
}

TEST(MVector, WireRoundTrip)
{
    MVector<BaseKey> keys{BaseKey(1, 2), BaseKey(3, 4)};
    char buffer[64];
    MMsgFormat writer(buffer, sizeof buffer, true);
    keys.ObjectIterator(writer);
    // The count comes first and then both parts of each key, ten bytes in total, well within the
    // buffer of 64.
    EXPECT_EQ(std::string(buffer, writer.GetBufferLen()), "2" + D + "1" + D + "2" + D + "3" + D + "4" + D);
    MVector<BaseKey> back;
    MMsgFormat reader(buffer, static_cast<int32_t>(writer.GetBufferLen()), false);
    back.ObjectIterator(reader);
    EXPECT_EQ(back, keys);
}

namespace
{
// Records the calls of a static walk.
class StaticRecorder : public MStaticFormat
{
public:
    void AddFunction(MStaticFunction&) override { mCalls.push_back("add"); }
    void ClassStart(MStaticClassFunction& descriptor) override
    {
        // Tag 1 is read here, where TagFormat reads tag 0, so the two recorders show different
        // numbers.
        const char* tag = descriptor.GetTag(1);
        mCalls.push_back(std::string("start ") + descriptor.GetAttribut(0) + " " + (tag ? tag : "null"));
    }
    bool ClassAttribute() override
    {
        // Returning true lets the walk go on into the attribute.
        mCalls.push_back("attr");
        return true;
    }
    void ClassEnd() override { mCalls.push_back("end"); }
    void LoopStart(MStaticClassFunction& descriptor) override
    {
        mCalls.push_back(std::string("loop ") + descriptor.GetAttribut(0));
    }
    bool LoopItem() override
    {
        mCalls.push_back("item");
        return true;
    }
    void LoopEnd() override { mCalls.push_back("loopend"); }
    std::vector<std::string> mCalls;
};

// Three kinds of field in one record: a key with its own tag list, a vector and a single part.
#define LISTED_FIELDS(X)                                                                                     \
    X((MTagClass<BaseKey, BaseKeyCancelList>), Cancel) X((MVector<BaseKey>), Keys) X((BaseKey::Part), Count)
struct Listed
{
    M_RECORD_FIELDS(LISTED_FIELDS)
    M_RECORD_WALKS(Listed, LISTED_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};
} // namespace

TEST(StaticIterator, DescribesArraysOnceWithoutCount)
{
    StaticRecorder format;
    Listed::StaticIterator(format);
    // A start entry carries the name of the class's first attribute, so "start Cancel null" is
    // Listed itself and "start Session 633" is the key inside it. The vector is described by one
    // item between "loop Size" and "loopend", with no "add" for a count, and its key has no tag
    // because the wrapped list ended with the first field.
    const std::vector<std::string> expected = {"start Cancel null",
                                               "attr",
                                               "start Session 633",
                                               "attr",
                                               "add",
                                               "attr",
                                               "add",
                                               "end",
                                               "attr",
                                               "loop Size",
                                               "item",
                                               "start Session null",
                                               "attr",
                                               "add",
                                               "attr",
                                               "add",
                                               "end",
                                               "loopend",
                                               "attr",
                                               "add",
                                               "end"};
    EXPECT_EQ(format.mCalls, expected);
}
