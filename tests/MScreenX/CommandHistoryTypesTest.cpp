/*
 * Checks the tables that tie command history values to their names. Names are looked up by index,
 * texts are read back into values, and the business item table is walked from end to end to show
 * that each name leads back to its own index.
 */
#include "CommandHistoryTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

TEST(CommandHistoryTypes, NamesByIndex)
{
    EXPECT_STREQ(TypeActionType::Name(ActionUnknown), "Unknown");
    EXPECT_STREQ(TypeActionType::Name(ActionReset), "Reset");
    EXPECT_STREQ(TypeActionStatusType::Name(ActionStatusSentRejected), "Sent Rejected");
    EXPECT_STREQ(TypeActionStatusType::Name(ActionStatusDone), "Done");
    EXPECT_STREQ(TypeActionStatusType::Name(ActionStatusFailed), "Failed");
    const char* clientItems[] = {"MBOOrder", "VLRTradeAllocation", "VLRAllocation", "VLRAgreement",
                                 "VLRAllocationKey"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_STREQ(TypeBusinessItemType::Name(i), clientItems[i]);

    // A value's text is its name; no code characters exist.
    std::size_t length = 0;
    bool terminated = false;
    const TypeActionStatusType status(ActionStatusSentRejected);
    const char* text = status.GetCharArray(length, terminated);
    // The text is built from pointer and length, so the check does not rely on a terminating zero.
    EXPECT_EQ(std::string(text, length), "Sent Rejected");
    EXPECT_EQ(TypeActionType::FromCode('1'), 0u);
}

TEST(CommandHistoryTypes, BusinessItemTableHasDistinctNamesUpTo348)
{
    EXPECT_EQ(TypeBusinessItemType::Count, 349u);
    EXPECT_GT(std::strlen(TypeBusinessItemType::Name(348)), 0u);
    // An index just past the table gives an empty name instead of reading beyond it.
    EXPECT_STREQ(TypeBusinessItemType::Name(349), "");
    std::set<std::string> names;
    for (std::size_t i = 0; i < TypeBusinessItemType::Count; ++i)
    {
        const char* name = TypeBusinessItemType::Name(i);
        // Names must be distinct, or the lookup by name on the next line could not return each
        // index.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(TypeBusinessItemType::GetEnumFromString(name, std::strlen(name)), i);
    }
}

TEST(CommandHistoryTypes, TextsReadBackToTheirValues)
{
    TypeActionStatusType status;
    status.SetCharArray("Failed", 6, false);
    EXPECT_EQ(status.Get(), ActionStatusFailed);
    status.SetCharArray("failed", 6, false); // names are case-sensitive
    // The value was Failed before, so an unknown text sets Waiting and does not leave the old
    // value standing.
    EXPECT_EQ(status.Get(), ActionStatusWaiting);
    TypeActionType action("Transfer");
    EXPECT_EQ(action.Get(), ActionTransfer);
}
