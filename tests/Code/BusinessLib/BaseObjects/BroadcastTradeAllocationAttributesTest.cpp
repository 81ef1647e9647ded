/*
 * Checks the static name and tag tables of a wide record with 72 attributes, first as a whole and
 * then by single entries. Whole-table loops compare stored lengths with the real strings and use
 * sets to find duplicates. Further tests ask for indexes beyond the end and read the same tables
 * through the class descriptors.
 */
#include "BroadcastTradeAllocationAttributes.h"
#include "MObjectClassFunction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
using Attributes = BroadcastTradeAllocationAttributes;
} // namespace

TEST(BroadcastTradeAllocationAttributes, CountNamesAndLengths)
{
    ASSERT_EQ(Attributes::msCount, 72u);
    std::set<std::string> names;
    for (uint64_t i = 0; i < Attributes::msCount; ++i)
    {
        const char* name = Attributes::GetAttribut(i);
        // This has to stop the test, as strlen and the set below cannot take a null name.
        ASSERT_NE(name, nullptr) << i;
        EXPECT_EQ(Attributes::GetAttributeLength(i), std::strlen(name)) << name;
        names.insert(name);
    }
    // A set drops duplicates, so 72 entries mean that no name occurs twice.
    EXPECT_EQ(names.size(), 72u);
}

TEST(BroadcastTradeAllocationAttributes, TagsAreUniqueAndSixAreMissing)
{
    std::set<std::string> tags;
    int missing = 0;
    for (uint64_t i = 0; i < Attributes::msCount; ++i)
    {
        const char* tag = Attributes::GetTag(i);
        if (!tag)
        {
            // An attribute without a tag is a null pointer with length 0, and it stays out of the
            // uniqueness check.
            ++missing;
            EXPECT_EQ(Attributes::GetTagLength(i), 0u);
            continue;
        }
        EXPECT_EQ(Attributes::GetTagLength(i), std::strlen(tag));
        EXPECT_TRUE(tags.insert(tag).second) << "tag " << tag << " twice";
    }
    EXPECT_EQ(missing, 6);
    // 72 attributes less the 6 without a tag leave 66 different tags.
    EXPECT_EQ(tags.size(), 66u);
}

TEST(BroadcastTradeAllocationAttributes, SpotEntries)
{
    // A null tag marks an attribute that has none. The rows include all six of them: 8, 10, 41,
    // 49, 50 and 55.
    struct Row
    {
        uint64_t index;
        const char* name;
        const char* tag;
    };
    const Row rows[] = {
        {0, "StrikePrice", "202"},
        {8, "ExecutionDateTime", nullptr},
        {10, "CancellationDateTime", nullptr},
        {15, "AllocationPrice", "503"},
        {25, "ClientAccountNumber", "1"},
        {41, "CancelSequence", nullptr},
        {48, "Sico", "6084"},
        {49, "NBBOBidPrice", nullptr},
        {50, "NBBOAskPrice", nullptr},
        {55, "CMTA", nullptr},
        {58, "StrategyTradeNumber", "5002"},
        {62, "UniqueTradeId", "5000"},
        {63, "Exposed", "1589"},
        {68, "AllocationGroupName", "2979"},
        {69, "AllocationGroupPricingAlgo", "2977"},
        {71, "TransactionFlags", "9333"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(Attributes::GetAttribut(row.index), row.name);
        EXPECT_EQ(Attributes::GetAttributeLength(row.index), std::strlen(row.name));
        if (row.tag)
            EXPECT_STREQ(Attributes::GetTag(row.index), row.tag);
        else
            EXPECT_EQ(Attributes::GetTag(row.index), nullptr);
    }
    EXPECT_EQ(Attributes::GetAttributeLength(15), 15u);
}

TEST(BroadcastTradeAllocationAttributes, IndexPastTheTableAnswersNothing)
{
    // Valid indexes run from 0 to 71, so 72 is the first one outside. The largest 64-bit value
    // shows that the bound holds for huge indexes too.
    EXPECT_EQ(Attributes::GetAttribut(72), nullptr);
    EXPECT_EQ(Attributes::GetAttributeLength(72), 0u);
    EXPECT_EQ(Attributes::GetTag(1000), nullptr);
    EXPECT_EQ(Attributes::GetTagLength(~0ull), 0u);
}

// The record's descriptors read the tables as the record's own.
TEST(BroadcastTradeAllocationAttributes, ClassDescriptors)
{
    // An empty derived type is enough, because the descriptor templates find the static tables
    // through inheritance.
    struct Record : BroadcastTradeAllocationAttributes
    {
    } record;
    MTObjectClassFunctionWithLength<Record> object(&record);
    // Calls through the base reference must still reach the tables of Record.
    MObjectClassFunction& base = object;
    EXPECT_STREQ(base.GetAttribut(15), "AllocationPrice");
    EXPECT_EQ(base.GetAttributeLength(15), 15u);
    EXPECT_STREQ(base.GetTag(15), "503");
    EXPECT_EQ(base.GetTagLength(3), 4u);
    EXPECT_EQ(base.GetTag(8), nullptr);
    // Record supplies nothing for these queries, so the answers here are those the descriptor
    // gives by itself.
    EXPECT_EQ(base.GetTagIndex(0), "");
    EXPECT_FALSE(base.IsZeroOffsetTag());
    EXPECT_FALSE(base.UseParentContext());
    EXPECT_FALSE(base.HasFixmlData());
    EXPECT_EQ(base.GetFixmlRootElementType(), nullptr);
    EXPECT_EQ(base.GetFixmlName(0), nullptr);
    EXPECT_EQ(base.GetFixmlNameLength(0), 0u);

    // This variant needs no object, just the type.
    MTStaticClassFunction<Record> statics;
    EXPECT_STREQ(statics.GetAttribut(71), "TransactionFlags");
    EXPECT_STREQ(statics.GetTag(71), "9333");
}
