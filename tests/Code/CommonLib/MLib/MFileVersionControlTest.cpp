/*
 * Checks a file header that keeps its values as text properties, and the control that stamps such
 * a header before writing and judges it when loading. The control works on the fixture's own
 * header, so a test changes the header directly and then calls PrepareHeader or ValidateHeader to
 * see the effect. Refusals are read back from a record catcher installed as the process-wide error
 * publisher. The clock is held at one moment, which gives the written time stamp and the "not
 * after today" check fixed results.
 */
#include "MFileVersionControl.h"
#include "RecordCatcher.h"
#include "TimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class MFileVersionControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The publisher pointer is static and outlives the test, so TearDown must reset it before
        // mRecords is destroyed.
        MError::pPublishError = &mRecords;
        HoldClockAt(At("2026/06/15 10:00:00").GetValue());
        mControl.mFileName = "positions.dat";
    }
    void TearDown() override
    {
        MGlobalTime::msSet = false;
        MError::pPublishError = nullptr;
    }
    // Declared before mControl, which is constructed from it; members are initialised in
    // declaration order.
    MFileHeaderBase mHeader;
    MFileVersionControl mControl{mHeader};
    RecordCatcher mRecords;
};

TEST_F(MFileVersionControlTest, VersionTextsReadAsThirtyTwoBitNumbers)
{
    const struct
    {
        const char* text;
        // The number is reduced to 32 bits: "-1" wraps to 4294967295 and "4294967296" to 0. In
        // "12a" the letter still takes a decimal place and adds nothing, giving 120, while a
        // leading letter gives 0.
        uint64_t version;
    } cases[] = {{"7", 7},   {"+7", 7},         {"-1", 4294967295u}, {"12a", 120},
                 {"a12", 0}, {"4294967296", 0}, {"-0", 0},           {"000000000000000000012", 0}};
    for (const auto& c : cases)
    {
        mHeader.SetProperty(MFileHeaderBase::VersionPropertyName, c.text);
        EXPECT_EQ(mHeader.GetVersion(), c.version) << c.text;
        EXPECT_EQ(mHeader.GetVersionString(), c.text);
    }
    mHeader.SetProperty(MFileHeaderBase::VersionPropertyName, "");
    EXPECT_EQ(mHeader.GetVersion(), 0u);
    EXPECT_EQ(mHeader.GetVersionString(), "");
    // All 64 bits are written as text; the reduction to 32 bits seen above belongs to reading.
    mHeader.SetVersion(18446744073709551615u);
    EXPECT_EQ(mHeader.GetVersionString(), "18446744073709551615");
    mHeader.ClearProperty(MFileHeaderBase::VersionPropertyName);
    EXPECT_TRUE(mHeader.GetProperties().empty());
}

TEST_F(MFileVersionControlTest, TimestampAndFileNameProperties)
{
    mHeader.SetFileCrTimestamp(At("2026/03/04 05:06:07.890"));
    // The property has whole seconds only, so the .890 is lost and the value read back is
    // 05:06:07.
    EXPECT_EQ(mHeader.GetProperty(MFileHeaderBase::FileCrTimeStampPropertyName), "20260304050607");
    EXPECT_EQ(mHeader.GetFileCrTimestamp().GetValue(), At("2026/03/04 05:06:07").GetValue());
    // Longer texts are cut, shorter ones padded with '0'.
    mHeader.SetProperty(MFileHeaderBase::FileCrTimeStampPropertyName, "20260304050607999");
    EXPECT_EQ(mHeader.GetFileCrTimestamp().GetValue(), At("2026/03/04 05:06:07").GetValue());
    // Ten digits are filled up to 20260304050000, hence 05:00:00.
    mHeader.SetProperty(MFileHeaderBase::FileCrTimeStampPropertyName, "2026030405");
    EXPECT_EQ(mHeader.GetFileCrTimestamp().GetValue(), At("2026/03/04 05:00:00").GetValue());
    // A null time is stored as empty text, and empty text reads back as 0.
    mHeader.SetFileCrTimestamp(MDateTime::msNull);
    EXPECT_EQ(mHeader.GetProperty(MFileHeaderBase::FileCrTimeStampPropertyName), "");
    EXPECT_EQ(mHeader.GetFileCrTimestamp().GetValue(), 0);

    mHeader.SetProperty(MFileHeaderBase::FilePropertyName, "data/positions.dat");
    EXPECT_STREQ(mHeader.GetFileName().GetPath(), "data/positions.dat");
    // 260 characters is the longest name accepted, and it leaves no error record.
    mHeader.SetProperty(MFileHeaderBase::FilePropertyName, std::string(260, 'p'));
    EXPECT_EQ(mHeader.GetFileName().GetSize(), 260u);
    EXPECT_TRUE(mRecords.mMessages.empty());
    // A longer name is not cut: it reads as empty, with an error record.
    mHeader.SetProperty(MFileHeaderBase::FilePropertyName, std::string(261, 'p'));
    EXPECT_STREQ(mHeader.GetFileName().GetPath(), "");
    ASSERT_EQ(mRecords.mLevels.size(), 1u);
    EXPECT_EQ(mRecords.mLevels[0], ERROR_LEVEL_ERROR);
}

TEST_F(MFileVersionControlTest, PrepareHeaderStampsVersionAndTimeOnlyForAVersion)
{
    mHeader.SetVersion(3);
    mHeader.SetFileCrTimestamp(At("2026/01/01 00:00:00"));
    // No write version is set yet, so both properties are removed, including the ones just filled
    // in.
    mControl.PrepareHeader();
    EXPECT_TRUE(mHeader.GetProperties().empty());

    mControl.SetWriteProps(5);
    mControl.PrepareHeader();
    EXPECT_EQ(mHeader.GetVersionString(), "5");
    EXPECT_EQ(mHeader.GetProperty(MFileHeaderBase::FileCrTimeStampPropertyName), "20260615100000");
}

TEST_F(MFileVersionControlTest, ValidateHeaderChecksVersionsAndDates)
{
    // A fresh control checks nothing.
    mHeader.SetVersion(99);
    mHeader.SetFileCrTimestamp(At("2030/01/01 00:00:00"));
    EXPECT_TRUE(mControl.ValidateHeader());
    EXPECT_EQ(MFileVersionControl::VersionLoaded, 0u);

    MDate oldest(MDate::NoInit);
    oldest = "2026/06/01";
    // Without a minimum version, the loaded version must be exactly 3.
    mControl.SetLoadProps(3, oldest);
    mHeader.SetVersion(2);
    mHeader.SetFileCrTimestamp(At("2026/06/10 08:00:00"));
    EXPECT_FALSE(mControl.ValidateHeader());
    // The version found is noted even though the header was refused.
    EXPECT_EQ(MFileVersionControl::VersionLoaded, 2u);
    EXPECT_EQ(mRecords.mMessages.back(),
              "Can't extract Info From File[positions.dat], Version 3 expected, 2 found");

    // The accepted range is now 1 to 3, so the same header with version 2 passes and version 4
    // does not.
    mControl.SetMinVersionSupported(1);
    EXPECT_TRUE(mControl.ValidateHeader());
    mHeader.SetVersion(4);
    EXPECT_FALSE(mControl.ValidateHeader());
    EXPECT_EQ(mRecords.mMessages.back(),
              "Can't extract Info From File[positions.dat], Min Version 1, Max Version 3 expected, 4 found");

    mHeader.SetVersion(3);
    // One second before the oldest date begins.
    mHeader.SetFileCrTimestamp(At("2026/05/31 23:59:59"));
    EXPECT_FALSE(mControl.ValidateHeader());
    EXPECT_EQ(mRecords.mMessages.back(),
              "Can't extract Info From File[positions.dat], MinDate 2026/06/01 expected, "
              "2026/05/31 23:59:59.000 found");

    mHeader.SetFileCrTimestamp(At("2026/06/16 00:00:00"));
    EXPECT_FALSE(mControl.ValidateHeader());
    EXPECT_EQ(mRecords.mMessages.back(), "Can't extract Info From File[positions.dat], Date found 2026/06/16 "
                                         "00:00:00.000 greater than today=2026/06/15");
    for (ERROR_LEVEL level : mRecords.mLevels)
        EXPECT_EQ(level, ERROR_LEVEL_ERROR);

    const size_t records = mRecords.mMessages.size();
    // The upper limit is the date, not the moment: 23:00 passes although the clock is held at
    // 10:00 that day.
    mHeader.SetFileCrTimestamp(At("2026/06/15 23:00:00"));
    EXPECT_TRUE(mControl.ValidateHeader());
    // The oldest date itself is accepted from its midnight on.
    mHeader.SetFileCrTimestamp(At("2026/06/01 00:00:00"));
    EXPECT_TRUE(mControl.ValidateHeader());
    // Without a time stamp the dates pass.
    mHeader.ClearProperty(MFileHeaderBase::FileCrTimeStampPropertyName);
    EXPECT_TRUE(mControl.ValidateHeader());
    EXPECT_EQ(mRecords.mMessages.size(), records);
}
} // namespace
