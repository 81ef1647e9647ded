/*
 * Checks a publisher that turns each record into one line of date, time, bracketed severity word
 * and message, and keeps the lines until GetErrors moves them on or Clear drops them. It can be
 * called directly or be reached by MError through the static publisher pointer. Whole lines are
 * compared only where the clock is held; elsewhere the time part is skipped.
 */
#include "MGUIPublishError.h"

#include "MError.h"
#include "MTTimePoint.h"
#include "TimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(MGUIPublishError, LinesCarryDateTimeAndSeverity)
{
    HoldClockAt(UtcSeconds(2024, 1, 15, 9, 5, 7) * kNanoPerSecond + 8 * kNanoPerMilli);
    MGUIPublishError publisher;
    publisher.Publish(ERROR_LEVEL_WARNING, "M");
    publisher.Publish(ERROR_LEVEL_DEBUG, "debug");
    publisher.Publish(ERROR_LEVEL_NOTICE, "notice");
    publisher.Publish(ERROR_LEVEL_CRITICAL, "c");
    std::vector<GUIErrorDetails> errors;
    publisher.GetErrors(errors);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_STREQ(errors[0].GetError(), "2024/01/15 09:05:07.008 - [WARNING]M");
    EXPECT_EQ(errors[0].GetLevel(), ERROR_LEVEL_WARNING);
    EXPECT_STREQ(errors[1].GetError(), "2024/01/15 09:05:07.008 - []debug");
    EXPECT_STREQ(errors[2].GetError(), "2024/01/15 09:05:07.008 - []notice");
    EXPECT_STREQ(errors[3].GetError(), "2024/01/15 09:05:07.008 - [CRITICAL]c");
    MGlobalTime::msSet = false;
}

TEST(MGUIPublishError, SeverityWords)
{
    // The index is the numeric level; levels without a word give empty text, as does 42, which
    // lies past the table.
    const char* expected[] = {"", "", "CRITICAL", "ERROR", "WARNING", "", "INFO", ""};
    for (int level = 0; level < 8; ++level)
        EXPECT_STREQ(MGUIPublishError::GetSeverity(static_cast<ERROR_LEVEL>(level)), expected[level])
            << level;
    EXPECT_STREQ(MGUIPublishError::GetSeverity(static_cast<ERROR_LEVEL>(42)), "");
}

TEST(MGUIPublishError, GetErrorsDrainsOnce)
{
    MGUIPublishError publisher;
    std::vector<GUIErrorDetails> errors;
    // An entry already in the caller's vector must survive, as GetErrors appends.
    errors.emplace_back(ERROR_LEVEL_INFO, "kept");
    publisher.GetErrors(errors);
    ASSERT_EQ(errors.size(), 1u);

    publisher.Publish(ERROR_LEVEL_ERROR, "first");
    publisher.Publish(ERROR_LEVEL_INFO, "second");
    publisher.GetErrors(errors);
    // The second call finds nothing left, so the size is 1 + 2 = 3.
    publisher.GetErrors(errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(std::string(errors[1].GetError()).find("[ERROR]first"), std::string::npos);
    EXPECT_NE(std::string(errors[2].GetError()).find("[INFO]second"), std::string::npos);

    publisher.Publish(ERROR_LEVEL_INFO, "dropped");
    publisher.Clear();
    std::vector<GUIErrorDetails> none;
    publisher.GetErrors(none);
    EXPECT_TRUE(none.empty());
}

TEST(MGUIPublishError, ReceivesRecordsWhenInstalled)
{
    MGUIPublishError publisher;
    MError::pPublishError = &publisher;
    MError("Code/CommonLib/MLib/MGUIPublishErrorTest", 7, ERROR_LEVEL_WARNING, "value %d\tbad", 5);
    // Reset before the local publisher goes out of scope.
    MError::pPublishError = nullptr;
    std::vector<GUIErrorDetails> errors;
    publisher.GetErrors(errors);
    ASSERT_EQ(errors.size(), 1u);
    const std::string line = errors[0].GetError();
    // The tab in the message arrives as a dot.
    EXPECT_EQ(line.substr(line.find(" - ")), " - [WARNING]value 5.bad");
}
