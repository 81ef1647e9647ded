/*
 * Exercises a command history line on its own: its default values, its copying and its walks over
 * its fields. The same set of eight fields is walked twice, once without an object to collect the
 * titles and once over a filled line to print name and value. The tests share no state, and each
 * builds its own lines.
 */
#include "CommandHistory.h"
#include "MDescFormat.h"
#include "MGlobalTime.h"
#include "MInterfaceFormat.h"
#include "MTitleFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CommandHistory, DefaultsStartNow)
{
    const int64_t before = MRealDateTimeClock::Now();
    const CommandHistory line;
    const int64_t after = MRealDateTimeClock::Now();
    EXPECT_EQ(line.SequenceNumber.Get(), 0);
    // The default time is taken while the line is constructed, so it is compared with clock
    // readings from both sides, widened by 1000000000 clock units each way.
    EXPECT_GE(line.ExecutionTime.GetValue(), before - 1000000000);
    EXPECT_LE(line.ExecutionTime.GetValue(), after + 1000000000);
    EXPECT_TRUE(line.ExecutionTime.IsValid());
    EXPECT_EQ(line.CommandAction.Get(), ActionUnknown);
    EXPECT_EQ(line.BusinessItem.Get(), 0u);
    EXPECT_EQ(line.CommandStatus.Get(), ActionStatusWaiting);
    for (const CommandHistory::TypeText* text : {&line.ErrorCode, &line.ErrorMessage, &line.Description})
    {
        EXPECT_EQ(text->GetSize(), 0u);
        EXPECT_EQ(text->GetCapacity(), 10u);
    }
}

TEST(CommandHistory, CopiesTextsByValue)
{
    CommandHistory line;
    // The lowest int32_t, written as a subtraction because 2147483648 does not fit an int literal.
    line.SequenceNumber = -2147483647 - 1;
    line.Description = "Agreement between: 0001 and 0002";
    line.ErrorMessage = "short";
    const uint64_t grown = line.Description.GetCapacity();
    // The text has 32 characters, so the capacity grows from the default 10 to exactly that
    // length; "short" fits and leaves its 10 unchanged.
    EXPECT_EQ(grown, 32u);

    CommandHistory copy = line;
    EXPECT_EQ(copy.Description.GetString(), line.Description.GetString());
    EXPECT_NE(copy.Description.GetBuffer(), line.Description.GetBuffer());
    EXPECT_EQ(copy.ErrorMessage.GetCapacity(), 10u);
    line.Description = "changed";
    EXPECT_EQ(copy.Description.GetString(), "Agreement between: 0001 and 0002");

    CommandHistory assigned;
    assigned = copy;
    EXPECT_EQ(assigned.SequenceNumber.Get(), -2147483647 - 1);
    EXPECT_EQ(assigned.Description.GetString(), copy.Description.GetString());
    EXPECT_EQ(assigned.ExecutionTime.GetValue(), copy.ExecutionTime.GetValue());
}

TEST(CommandHistory, WalksNameTheEightFields)
{
    MTitleFormat titles;
    CommandHistory::StaticIterator(titles);
    EXPECT_EQ(titles.get_Titles(),
              (std::vector<std::string>{"SequenceNumber", "ExecutionTime", "CommandAction", "BusinessItem",
                                        "CommandStatus", "ErrorCode", "ErrorMessage", "Description"}));
    for (uint64_t i = 0; i < 8; ++i)
        EXPECT_EQ(CommandHistory::GetTag(i), nullptr);

    CommandHistory line;
    line.SequenceNumber = 42;
    line.CommandAction.Set(ActionDelete);
    line.BusinessItem.Set(BusinessItemAgreement);
    line.CommandStatus.Set(ActionStatusFailed);
    line.ErrorMessage = "Agreement not found";
    line.Description = "Agreement between: 0001 and 0002";
    std::string text;
    MDescFormat format(",", 0, false);
    format.set_Stream(text);
    format.Initialise("", true);
    line.ObjectIterator(format);
    // rfind with position 0 can match only at the start. The time's value differs on each run, so
    // the expected text stops before it and resumes at its closing bracket.
    EXPECT_EQ(text.rfind("SequenceNumber [42],ExecutionTime [", 0), 0u);
    EXPECT_NE(
        text.find("],CommandAction [Delete],BusinessItem [VLRAgreement],CommandStatus [Failed],ErrorCode [],"
                  "ErrorMessage [Agreement not found],Description [Agreement between: 0001 and 0002]"),
        std::string::npos);

    MInterfaceFormat grid;
    line.ObjectIterator(grid);
    grid.AdjustOffSet(&line);
    EXPECT_EQ(grid.get_Size(), 8u);
}
