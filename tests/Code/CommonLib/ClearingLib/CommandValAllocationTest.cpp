/*
 * Runs the static lookup, hold and flush functions of the allocation command against an in-memory
 * store that logs lookup codes and publications. The lookup cases fix how a search widens until a
 * more general record matches. The last case fixes the order in which held records go out and what
 * stays queued after a failure.
 */
#include "CommandValAllocation.h"
#include "RecordCapture.h"
#include "TestDataMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using Entries = std::vector<std::pair<uint64_t, std::string>>;

struct CommandValAllocationTest : testing::Test
{
    // The flag and both queues are static and outlive a test. Left set by a failed assertion, they
    // would hold back or mix in records of the next test.
    ~CommandValAllocationTest() override
    {
        CommandValAllocation::sgHold = false;
        CommandValAllocation::sgBTAVector().clear();
        CommandValAllocation::sgBSAVector().clear();
    }
    TestDataMgr store;
};
} // namespace

TEST_F(CommandValAllocationTest, AgreementFallsBackToClassModelAll)
{
    Agreement stored(::BaseKey(1, 10), ::BaseKey(1, 20), TypeClassModel(static_cast<unsigned char>(0)));
    stored.BaseKey = ::BaseKey(1, 1);
    store.mCommitted.mAgreements[stored.BaseKey] = stored;
    Agreement probe(::BaseKey(1, 10), ::BaseKey(1, 20), TypeClassModel(static_cast<unsigned char>(2)));
    // The probe is both search key and result. Class model 2 misses, the second lookup with model
    // 0 hits, and the stored record then replaces the probe's key and model.
    ASSERT_TRUE(CommandValAllocation::GetAgreement(&store, probe));
    EXPECT_EQ(probe.BaseKey, ::BaseKey(1, 1));
    EXPECT_EQ(probe.ClassModel.Get(), 0);
    EXPECT_EQ(store.mCodes, (std::vector<uint64_t>{64, 64}));
}

TEST_F(CommandValAllocationTest, AllocationKeyFoundOnTheSixthLookup)
{
    AllocationKey stored;
    stored.BaseKey = ::BaseKey(1, 5);
    stored.QuickId = "0FRM"; // the firm code as stored
    stored.FirmBaseKey = ::BaseKey(1, 10);
    stored.ClassModelCode = TypeClassModel(static_cast<unsigned char>(0));
    store.mCommitted.mKeys[stored.BaseKey] = stored;

    AllocationKey probe;
    probe.QuickId = "NOSUCH";
    probe.FirmBaseKey = ::BaseKey(1, 10);
    probe.ClassModelCode = TypeClassModel(static_cast<unsigned char>(2));
    // Neither NOSUCH nor class model 2 is stored. The match needs the id built from firm code FRM,
    // "0FRM", together with model 0, and comes after five misses.
    ASSERT_TRUE(CommandValAllocation::GetAllocationKey(&store, probe, TypeTraderIdentification(),
                                                       TypeFirmIdentification("FRM")));
    EXPECT_EQ(probe.BaseKey, ::BaseKey(1, 5));
    EXPECT_EQ(store.mCodes.size(), 6u);
}

TEST_F(CommandValAllocationTest, HeldRecordsAreFlushedInOrderAndNeverTwice)
{
    BroadcastTradeAllocation first(::BaseKey(1, 1));
    BroadcastTradeAllocation second(::BaseKey(1, 2));
    BroadcastSubAllocation sub;
    sub.BaseKey = ::BaseKey(1, 3);
    store.StartTrans();
    CommandValAllocation::Hold(&store, true);
    ASSERT_TRUE(CommandValAllocation::Publish(&store, first));
    ASSERT_TRUE(CommandValAllocation::Publish(&store, sub));
    ASSERT_TRUE(CommandValAllocation::Publish(&store, second));
    EXPECT_TRUE(store.mWork.mPublished.empty());

    // Sub-allocations fail: the trade allocations are published and leave their queue.
    store.mFailCodes = {10};
    RecordCapture records;
    // A failed flush still ends the hold, but keeps the unpublished sub-allocation queued so that
    // a later flush can send it.
    EXPECT_FALSE(CommandValAllocation::Flush(&store));
    EXPECT_FALSE(CommandValAllocation::sgHold);
    EXPECT_TRUE(records.Contains("Broadcast Sub Allocation ["));
    EXPECT_TRUE(CommandValAllocation::sgBTAVector().empty());
    EXPECT_EQ(CommandValAllocation::sgBSAVector().size(), 1u);
    store.mFailCodes.clear();
    ASSERT_TRUE(CommandValAllocation::Flush(&store));
    store.SaveTrans();
    // Trade allocations go out before sub-allocations, although the sub-allocation was handed over
    // between the two. Three entries show that the second flush repeated nothing.
    EXPECT_EQ(store.mCommitted.mPublished, (Entries{{11, "1:1"}, {11, "1:2"}, {10, "1:3"}}));
}
