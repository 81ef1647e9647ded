/*
 * Verifies two filters that thin out repeated errors: one logs up to a limit and sums up the rest
 * on request, the other stays silent until a reset and then logs its first occurrence with the
 * total. A catcher installed as the global publisher records what gets through, with the source
 * and line taken from the error buffers. Filters of the second kind register in a shared list when
 * constructed, and the static Reset goes through that list. The last test lets static filters be
 * destroyed during process exit.
 */
#include "MError2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct Record
{
    ERROR_LEVEL mLevel;
    std::string mSource;
    uint64_t mLine;
    std::string mMessage;
};

// Keeps each record with the source and line that its buffer carries.
class SourceCatcher : public MPublishErrorBase
{
public:
    void Publish(ERROR_LEVEL level, const char* message) override
    {
        // More serious levels have lower numbers, so critical up to error forms one range and
        // shares a buffer; warnings and the remaining levels have their own. The source is copied
        // at once, as the buffers are shared and hold only the last message.
        const MErrorBuffer& buffer = level <= ERROR_LEVEL_ERROR && level >= ERROR_LEVEL_CRITICAL
                                         ? MError::mLastError
                                     : level == ERROR_LEVEL_WARNING ? MError::mLastWarning
                                                                    : MError::mLastInfo;
        mRecords.push_back({level, std::string(buffer.mSource, buffer.mSourceLength), buffer.mLine, message});
    }
    std::vector<Record> mRecords;
};

class MError2Test : public ::testing::Test
{
protected:
    void SetUp() override { MError::pPublishError = &mCatcher; }
    // The global pointer refers to a member of the fixture, so it is cleared before that member is
    // destroyed.
    void TearDown() override { MError::pPublishError = nullptr; }
    SourceCatcher mCatcher;
};

TEST_F(MError2Test, LimitedCountLogsUpToTheLimitWithNumbersThenSummarises)
{
    MErrorFilterLimitedCount filter("Bad size", 3, ERROR_LEVEL_WARNING);
    for (int i = 1; i <= 5; ++i)
        MError2(filter, "Code/Gateway/Link", 40 + i, ERROR_LEVEL_ERROR, "Invalid size %d", i);
    // Five calls pass the filter but the limit is 3, so occurrences 4 and 5 are counted without
    // being logged; they show up in the total of the summary.
    ASSERT_EQ(mCatcher.mRecords.size(), 3u);
    const char* expected[] = {"Invalid size 1 (1 occurrences of this error.)",
                              "Invalid size 2 (2 occurrences of this error.)",
                              "Invalid size 3 (3 occurrences of this error.)"};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(mCatcher.mRecords[i].mMessage, expected[i]);
        EXPECT_EQ(mCatcher.mRecords[i].mSource, "Code/Gateway/Link");
        EXPECT_EQ(mCatcher.mRecords[i].mLine, 41u + i);
    }
    // The first occurrence at the first level, the others at the caller's.
    EXPECT_EQ(mCatcher.mRecords[0].mLevel, ERROR_LEVEL_WARNING);
    EXPECT_EQ(mCatcher.mRecords[1].mLevel, ERROR_LEVEL_ERROR);

    filter.ReportSummary();
    ASSERT_EQ(mCatcher.mRecords.size(), 4u);
    EXPECT_EQ(mCatcher.mRecords[3].mMessage, "Bad size Total 5 occurrences");
    EXPECT_EQ(mCatcher.mRecords[3].mLevel, ERROR_LEVEL_ERROR);
    EXPECT_EQ(mCatcher.mRecords[3].mSource, "Code/CommonLib/MLib/MError2");
    // The summary carries a source and line of its own, not those of a caller, so this number has
    // to follow if the line reported there changes.
    EXPECT_EQ(mCatcher.mRecords[3].mLine, 135u);
    EXPECT_EQ(filter.mCount, 0);
    EXPECT_TRUE(filter.mSource.empty());

    // After the summary the count starts again; an empty summary logs nothing.
    filter.ReportSummary();
    EXPECT_EQ(mCatcher.mRecords.size(), 4u);
    MError2(filter, "x", 1, ERROR_LEVEL_ERROR, "again");
    EXPECT_EQ(mCatcher.mRecords.back().mMessage, "again (1 occurrences of this error.)");
}

TEST_F(MError2Test, OccurrencesOnResetLogsTheFirstOccurrenceWithTheCountAtReset)
{
    MErrorFilterOccurrencesOnReset filter;
    MError2::Reset();
    EXPECT_TRUE(mCatcher.mRecords.empty()); // count 0: nothing at reset

    MError2(filter, "Code/Gateway/First", 10, ERROR_LEVEL_WARNING, "Invalid message size %d", 7);
    // These 999 calls differ in source, line, level and text, so the record after the reset shows
    // that only the count is updated once a first occurrence is stored.
    for (int i = 1; i < 1000; ++i)
        MError2(filter, "Code/Gateway/Other", 99, ERROR_LEVEL_ERROR, "Invalid message size %d", i);
    EXPECT_TRUE(mCatcher.mRecords.empty());

    MError2::Reset();
    ASSERT_EQ(mCatcher.mRecords.size(), 1u);
    const Record& record = mCatcher.mRecords[0];
    EXPECT_EQ(record.mMessage,
              "Invalid message size 7 (Found 1000 occurrences of this error. Showing only first.)");
    EXPECT_EQ(record.mSource, "Code/Gateway/First");
    EXPECT_EQ(record.mLine, 10u);
    EXPECT_EQ(record.mLevel, ERROR_LEVEL_WARNING);
    EXPECT_EQ(filter.mCount, 0);
    EXPECT_EQ(filter.mLevel, ERROR_LEVEL_INFO);

    // The first reset brought the count back to 0, so a second one has nothing to log.
    MError2::Reset();
    EXPECT_EQ(mCatcher.mRecords.size(), 1u);
}

TEST_F(MError2Test, RemovedFilterLeavesAnEmptySlotThatResetSkips)
{
    auto* first = new MErrorFilterOccurrencesOnReset;
    MErrorFilterOccurrencesOnReset second;
    const int32_t firstIndex = first->mIndex;
    ASSERT_GE(firstIndex, 0);
    EXPECT_EQ(second.mIndex, firstIndex + 1);
    EXPECT_EQ(MError2::Errors()[static_cast<size_t>(firstIndex)], first);

    // Deleting a filter empties its slot but does not close the gap. Moving later entries down
    // would make the index stored in the second filter point to the wrong slot.
    delete first;
    EXPECT_EQ(MError2::Errors()[static_cast<size_t>(firstIndex)], nullptr);
    EXPECT_EQ(second.mIndex, firstIndex + 1);

    MError2(second, "s", 1, ERROR_LEVEL_ERROR, "kept");
    MError2::Reset();
    ASSERT_EQ(mCatcher.mRecords.size(), 1u);
    EXPECT_EQ(mCatcher.mRecords[0].mMessage, "kept (Found 1 occurrences of this error. Showing only first.)");

    // Removing twice is harmless.
    MError2::RemoveAlgo(second);
    // A removed filter has index -1, which makes a further removal do nothing; the destructor at
    // the end of the test relies on this as well.
    MError2::RemoveAlgo(second);
    EXPECT_EQ(second.mIndex, -1);
}

TEST_F(MError2Test, CountStopsAtItsLargestValueAndLongReasonsAreCut)
{
    // The limit is the largest unsigned 32-bit number; taken as signed it would be -1 and nothing
    // would be logged.
    MErrorFilterLimitedCount filter("n", 4294967295u, ERROR_LEVEL_ERROR);
    // The first call brings the count to its maximum and the second leaves it there, as one more
    // step would overflow a signed number.
    filter.mCount = INT32_MAX - 1;
    MError2(filter, "s", 1, ERROR_LEVEL_ERROR, "r");
    MError2(filter, "s", 1, ERROR_LEVEL_ERROR, "r");
    EXPECT_EQ(filter.mCount, INT32_MAX);
    EXPECT_EQ(mCatcher.mRecords.back().mMessage, "r (2147483647 occurrences of this error.)");

    // A reason that fills the buffer keeps no room for the extra text.
    const std::string longReason(9000, 'x');
    MError2(filter, "s", 1, ERROR_LEVEL_ERROR, "%s", longReason.c_str());
    // The 9000 characters are cut to two fewer than the buffer size, and the occurrence text is
    // left out altogether.
    EXPECT_EQ(std::string(MError2::mReason), std::string(MError2::kReasonSize - 2, 'x'));
}

TEST(MError2DeathTest, StaticFiltersUnregisterAtExit)
{
    // In this style the child process starts the test program afresh and runs only this test, so
    // filters from other tests are not in its list.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static MErrorFilterOccurrencesOnReset early;
            static MErrorFilterLimitedCount late("late", 1, ERROR_LEVEL_ERROR);
            MError2(late, "s", 1, ERROR_LEVEL_ERROR, "once");
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}
} // namespace
