// The command-history store and the number index under it, on their own.

#include "CommandHistoryStore.h"
#include "SequenceIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
CommandHistory StoreLine(int32_t sequence, const char* description)
{
    CommandHistory line;
    line.SequenceNumber = sequence;
    line.Description = description;
    return line;
}

std::vector<int32_t> StoredNumbers(const CommandHistoryStore& store)
{
    std::vector<int32_t> numbers;
    store.ForEach([&](const CommandHistory& line) { numbers.push_back(line.SequenceNumber.Get()); });
    return numbers;
}
} // namespace

// Numbers usually come increasing, but a number drawn before a dialog opened is stored after
// later ones, and a number may be stored again: every line is found by its number, the walk is in
// ascending number, the last row of a number wins.
TEST(CommandHistoryStore, LinesInAnyOrderAreFoundAndWalkedByNumber)
{
    const int32_t kMin = std::numeric_limits<int32_t>::min();
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    const std::vector<std::vector<int32_t>> orders = {
        {1, 2, 3, 4}, {4, 1, 2, 3}, {2, 7, 3, 7, 2, 10, 9}, {5, 6, 8, 7, 1, 6}, {0, -3, kMax, kMin, 12, -3},
    };
    for (const std::vector<int32_t>& order : orders)
    {
        SCOPED_TRACE(::testing::PrintToString(order));
        CommandHistoryStore store;
        std::map<int32_t, std::string> expected;
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            const std::string description = "line " + std::to_string(i);
            store.Set(StoreLine(order[i], description.c_str()));
            expected[order[i]] = description;
        }
        std::vector<int32_t> numbers;
        for (const auto& [number, description] : expected)
        {
            numbers.push_back(number);
            const CommandHistory* line = store.Find(number);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->SequenceNumber.Get(), number);
            EXPECT_EQ(line->Description.GetString(), description);
        }
        EXPECT_EQ(StoredNumbers(store), numbers);
        EXPECT_EQ(store.size(), expected.size());
        // Numbers around and between the stored ones find nothing.
        for (const int32_t number : numbers)
            for (const int64_t near : {int64_t(number) - 1, int64_t(number) + 1})
            {
                if (near >= kMin && near <= kMax && expected.count(int32_t(near)) == 0)
                {
                    EXPECT_EQ(store.Find(int32_t(near)), nullptr) << near;
                }
            }
    }
}

// The history window's data source keeps pointers to the lines: storing more lines, in or out of
// order, never moves one, and a line stored again is changed where it is.
TEST(CommandHistoryStore, LinesNeverMove)
{
    CommandHistoryStore store;
    store.Set(StoreLine(500, "first"));
    const CommandHistory* first = store.Find(500);
    for (int32_t sequence = 501; sequence < 20000; ++sequence)
        store.Set(StoreLine(sequence, "more"));
    store.Set(StoreLine(3, "drawn early"));
    const CommandHistory* early = store.Find(3);
    for (int32_t sequence = 20000; sequence < 30000; ++sequence)
        store.Set(StoreLine(sequence, "more"));
    store.Set(StoreLine(500, "again"));
    EXPECT_EQ(store.Find(500), first);
    EXPECT_EQ(first->Description.GetString(), "again");
    EXPECT_EQ(store.Find(3), early);
    EXPECT_EQ(early->Description.GetString(), "drawn early");
    EXPECT_EQ(store.size(), 30000u - 500u + 1u);

    store.clear();
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.Find(500), nullptr);
    store.Set(StoreLine(7, "after clearing"));
    EXPECT_EQ(StoredNumbers(store), std::vector<int32_t>{7});
}

TEST(SequenceIndex, FirstValueOfANumberStaysUntilChanged)
{
    SequenceIndex<uint32_t> index;
    for (const int32_t number : {10, 11, 13, 12, 2, 11})
    {
        auto [value, inserted] = index.TryEmplace(number, uint32_t(number) * 100);
        EXPECT_EQ(inserted, *value == uint32_t(number) * 100);
        *value += 1;
    }
    std::vector<int32_t> numbers;
    std::vector<uint32_t> values;
    for (const auto& entry : index)
    {
        numbers.push_back(entry.mSequence);
        values.push_back(entry.mValue);
    }
    EXPECT_EQ(numbers, (std::vector<int32_t>{2, 10, 11, 12, 13}));
    EXPECT_EQ(values, (std::vector<uint32_t>{201, 1001, 1102, 1201, 1301}));
    EXPECT_EQ(index.Find(14), nullptr);
    EXPECT_EQ(index.Find(1), nullptr);
    EXPECT_EQ(index.Find(std::numeric_limits<int32_t>::max()), nullptr);
    EXPECT_EQ(index.Find(std::numeric_limits<int32_t>::min()), nullptr);
}
