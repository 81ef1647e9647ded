/*
 * Checks the Agreement record through its constructors, equality, wire form, description text and
 * static attribute walk. SampleAgreement supplies one record whose own fields all differ from the
 * defaults, so a field lost on the way shows up as an inequality. The round trips write that
 * record, read it back into a default one and then compare. StaticNames takes the names from the
 * type alone, without an instance.
 */
#include "Agreement.h"
#include "MDescFormat.h"
#include "MMsgFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Turns milliseconds into the nanoseconds the date-time stores: 1700000000123 becomes
// 1700000000123000000, so nothing is left below a millisecond.
MDateTime AtAgreement(int64_t milliseconds)
{
    MDateTime time;
    time.SetValue(milliseconds * 1000000);
    return time;
}

Agreement SampleAgreement()
{
    TypeClassModel model;
    model.Set(3);
    return Agreement(BaseKey(1, 2), AtAgreement(1700000000123), 5, BaseKey(10, 11), BaseKey(20, 21), true,
                     model, true);
}

// Collects the attribute names of a static walk.
class StaticNames : public MStaticFormat
{
public:
    std::vector<std::string> mNames;
    // One entry for each class still open, with the index of its next attribute. When a nested
    // class ends, the parent carries on from its own index.
    std::vector<std::pair<MStaticClassFunction*, uint64_t>> mStack;
    void ClassStart(MStaticClassFunction& descriptor) override { mStack.push_back({&descriptor, 0}); }
    void ClassEnd() override { mStack.pop_back(); }
    bool ClassAttribute() override
    {
        // Bound by reference so that the increment below advances the entry on the stack; with a
        // copy each call would return the class's first name again.
        auto& [descriptor, index] = mStack.back();
        mNames.push_back(descriptor->GetAttribut(index++));
        return true;
    }
    void AddFunction(MStaticFunction&) override {}
    void LoopStart(MStaticClassFunction&) override {}
    bool LoopItem() override { return false; }
    void LoopEnd() override {}
};
} // namespace

TEST(Agreement, DefaultsAndLookUpKey)
{
    const Agreement record;
    EXPECT_EQ(record.FirmBaseKey.GetString(), "0:0");
    EXPECT_EQ(record.SourceFirmBaseKey.GetString(), "0:0");
    EXPECT_FALSE(record.ManualAllocation);
    EXPECT_FALSE(record.ExchangeRecord);
    EXPECT_EQ(record.ClassModel.Get(), 0);

    const Agreement sample = SampleAgreement();
    // The look-up constructor takes just the two firm keys and the class model; the flags stay
    // false and the row index stays -1.
    const Agreement key(sample.FirmBaseKey, sample.SourceFirmBaseKey, sample.ClassModel);
    EXPECT_EQ(key.FirmBaseKey.GetString(), "10:11");
    EXPECT_EQ(key.ClassModel.Get(), 3);
    EXPECT_FALSE(key.ManualAllocation);
    EXPECT_EQ(key.DataIndex, -1);
}

TEST(Agreement, EqualityComparesEveryField)
{
    const Agreement sample = SampleAgreement();
    Agreement other = sample;
    EXPECT_EQ(other, sample);
    other.ExchangeRecord = false;
    EXPECT_NE(other, sample);
    other = sample;
    // Changes one half of a nested key, 20:21 to 20:22, to show that equality looks inside the
    // keys.
    other.SourceFirmBaseKey.Identifier = 22;
    EXPECT_NE(other, sample);
}

TEST(Agreement, WireRoundTripAndLenientFlag)
{
    Agreement sample = SampleAgreement();
    char buffer[256];
    MMsgFormat writer(buffer, sizeof buffer, true);
    // The same iterator call writes or reads, depending on the format's last argument: true here
    // for writing, false below for reading.
    sample.ObjectIterator(writer);
    const std::string body(buffer, writer.GetBufferLen());
    // The last three fields: manual allocation, class model index, exchange record.
    EXPECT_EQ(body.substr(body.size() - 3), "131");

    Agreement read;
    MMsgFormat reader(buffer, static_cast<int32_t>(writer.GetBufferLen()), false);
    read.ObjectIterator(reader);
    EXPECT_EQ(read, sample);

    std::string changed = body;
    // The body ends in "131", so this turns the manual allocation flag into 'x' and leaves the
    // other two fields intact. A flag that is not recognised reads as false.
    changed[changed.size() - 3] = 'x';
    Agreement lenient;
    MMsgFormat again(changed.data(), static_cast<int32_t>(changed.size()), false);
    lenient.ObjectIterator(again);
    EXPECT_FALSE(lenient.ManualAllocation);
}

TEST(Agreement, DescriptionNamesHeaderAndFieldsUnderTheRoot)
{
    Agreement sample = SampleAgreement();
    std::string out;
    MDescFormat format(",", 0, false);
    format.set_Stream(out);
    sample.GetDescFormat(format, "R");
    // The " [" after each path makes the whole name match, so a longer name with the same
    // beginning cannot satisfy the check.
    for (const char* path :
         {"R.BaseKey.Session [", "R.BaseKey.Identifier [", "R.CreationDate [", "R.UpdateSession [",
          "R.FirmBaseKey.Session [", "R.SourceFirmBaseKey.Identifier [", "R.ManualAllocation [",
          "R.ClassModel [", "R.ExchangeRecord ["})
        EXPECT_NE(out.find(path), std::string::npos) << path << " in " << out;

    Agreement read;
    // Reads through the same format object that wrote the text, with the same root "R", since the
    // paths are looked up under that root.
    read.SetDescFormat(format, "R");
    EXPECT_EQ(read.FirmBaseKey.GetString(), "10:11");
    EXPECT_EQ(read.ClassModel.Get(), 3);
    EXPECT_TRUE(read.ExchangeRecord);
    EXPECT_EQ(read.UpdateSession.mValue, 5);
}

TEST(Agreement, StaticWalkNamesTheSameAttributes)
{
    StaticNames names;
    Agreement::StaticIterator(names);
    // Names carry no parent prefix. Each key attribute is followed by the Session and Identifier
    // of its nested class, which is why that pair appears three times.
    const std::vector<std::string> expected = {
        "BaseKey",     "Session",          "Identifier", "CreationDate",      "UpdateSession",
        "FirmBaseKey", "Session",          "Identifier", "SourceFirmBaseKey", "Session",
        "Identifier",  "ManualAllocation", "ClassModel", "ExchangeRecord"};
    EXPECT_EQ(names.mNames, expected);
}

TEST(Agreement, AttributeNamesOutsideTheListAreNone)
{
    EXPECT_STREQ(Agreement::GetAttribut(0), "FirmBaseKey");
    // The five names have indexes 0 to 4, so 5 is the first index past the end. The next check
    // uses the largest 64-bit index, where a bound test that adds one would wrap to 0.
    EXPECT_EQ(Agreement::GetAttribut(5), nullptr);
    EXPECT_EQ(Agreement::GetAttribut(~0ull), nullptr);
}
