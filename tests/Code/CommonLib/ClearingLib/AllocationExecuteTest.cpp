/*
 * Runs the allocation and cancel commands against an in-memory store and checks the rows, the
 * stored and published entries and the error records that result. The fixture seeds mCommitted
 * with two firms, a leg with its trade and instrument, and buyer row 7:50 of volume 25, from which
 * the tests allocate. It also pins the static key counters, so the first row a command creates is
 * 7:101. Execute handles its own transaction, and a failure must leave mCommitted as it was.
 */
#include "CommandCancelAllocation.h"
#include "CommandNewAllocation.h"
#include "CommandValAllocation.h"
#include "RecordCapture.h"
#include "TestDataMgr.h"

#include <gtest/gtest.h>

namespace
{
using Entries = std::vector<std::pair<uint64_t, std::string>>;

const ::BaseKey kFirm(1, 10);
const ::BaseKey kTarget(1, 11);

struct AllocationExecute : testing::Test
{
    AllocationExecute()
    {
        // The key counters are static and shared by the whole process, so the old values are kept
        // here and put back by the destructor.
        mSession = BaseKey::msCurrentSession;
        mLast = BaseKey::msLastIdentifier;
        BaseKey::msCurrentSession = 7;
        // The next identifiers handed out are 101 and 102, which is why the tests can name new
        // rows in advance.
        BaseKey::msLastIdentifier = 100;
        session.mFirmBaseKey = kFirm;
        session.mFirmSymbol = "F1";
        session.mUserId = "USER1";
        auto& s = store.mCommitted;
        Firm own;
        own.BaseKey = kFirm;
        own.Symbol = TypeFirmIdentification("F1");
        s.mFirms[kFirm] = own;
        Firm target;
        target.BaseKey = kTarget;
        target.Symbol = TypeFirmIdentification("F2");
        s.mFirms[kTarget] = target;
        TransactionLeg leg;
        // The keys form the chain the helpers follow: leg 7:1 leads to trade 7:2 and instrument
        // 7:3, the trade to system 7:5 and the instrument to class 7:4.
        leg.BaseKey = ::BaseKey(7, 1);
        leg.TradeBaseKey = ::BaseKey(7, 2);
        leg.TradingInstrumentBaseKey = ::BaseKey(7, 3);
        leg.ExecutingSeller = ::BaseKey(7, 60);
        leg.ExecutingBuyer = ::BaseKey(7, 50);
        s.mLegs[leg.BaseKey] = leg;
        Trade trade;
        trade.BaseKey = leg.TradeBaseKey;
        trade.InstrumentSystemBaseKey = ::BaseKey(7, 5);
        s.mTrades[trade.BaseKey] = trade;
        TradingInstrument instrument;
        instrument.BaseKey = leg.TradingInstrumentBaseKey;
        instrument.InstrumentClassBaseKey = ::BaseKey(7, 4);
        s.mInstruments[instrument.BaseKey] = instrument;
        InstrumentClass instrumentClass;
        instrumentClass.BaseKey = ::BaseKey(7, 4);
        instrumentClass.ClassModel = TypeClassModel(static_cast<unsigned char>(2));
        s.mClasses[instrumentClass.BaseKey] = instrumentClass;
        InstrumentSystem system;
        system.BaseKey = ::BaseKey(7, 5);
        s.mSystems[system.BaseKey] = system;
        AccountInformation row(::BaseKey(7, 50));
        row.Volume = 25;
        row.OriginalVolume = 25;
        row.ClearingType = TypeClearingType(static_cast<unsigned char>(1));
        row.ClearingStatus = TypeClearingStatus(static_cast<unsigned char>(2));
        row.FirmIdentification = TypeFirmIdentification("F1");
        row.TradeLegBaseKey = leg.BaseKey;
        s.mRows[row.BaseKey] = row;
        AccountInformation opposite(::BaseKey(7, 60));
        opposite.Verb = TypeVerb(static_cast<unsigned char>(1));
        s.mRows[opposite.BaseKey] = opposite;
    }
    ~AllocationExecute() override
    {
        BaseKey::msCurrentSession = mSession;
        BaseKey::msLastIdentifier = mLast;
    }
    // Builds a plain allocation from row 7:50; tests that want a give-up set the give-up firm
    // afterwards. The command is handed the address of the fixture's session, which has to outlive
    // it.
    CommandNewAllocation Allocate(int32_t volume)
    {
        CommandNewAllocation command;
        command.UserId = "USER1";
        command.SetSession(&session);
        command.FirmBaseKey = kFirm;
        command.PreviousAllocationBaseKey = ::BaseKey(3, 50); // session replaced by the current one
        command.Volume = volume;
        return command;
    }
    // Writes the agreement straight into mCommitted, so mStored stays empty. The key is fixed, and
    // a second call in one test would replace the first agreement.
    void AddAgreement(size_t model, bool manual)
    {
        Agreement agreement(kTarget, kFirm, TypeClassModel(static_cast<unsigned char>(model)));
        agreement.BaseKey = ::BaseKey(7, 90);
        agreement.ManualAllocation = manual;
        store.mCommitted.mAgreements[agreement.BaseKey] = agreement;
    }
    ClearingSession session;
    TestDataMgr store;
    int32_t mSession;
    int32_t mLast;
};
} // namespace

// Allocating 10 of 25 leaves 15 on row 7:50 and creates row 7:101 with 10, which points back
// through PreviousAccount.
TEST_F(AllocationExecute, AllocatingPartOfAGiveUpRow)
{
    CommandNewAllocation command = Allocate(10);
    ASSERT_TRUE(command.Execute(&store));
    const auto& s = store.mCommitted;
    EXPECT_EQ(s.mRows.at(::BaseKey(7, 50)).Volume.Get(), 15);
    const AccountInformation& created = s.mRows.at(::BaseKey(7, 101));
    EXPECT_EQ(created.Volume.Get(), 10);
    EXPECT_EQ(created.ClearingType.Get(), 0);
    EXPECT_EQ(::BaseKey(created.PreviousAccount), ::BaseKey(7, 50));
    // The reduced row comes first in both lists: 127 and 134 are its store and publication codes,
    // 4 and 10 those of the new allocation.
    EXPECT_EQ(s.mStored, (Entries{{127, "7:50"}, {4, "7:101"}}));
    EXPECT_EQ(s.mPublished, (Entries{{134, "7:50"}, {10, "7:101"}}));
}

// 30 is above the 25 available and 0 allocates nothing; both end in the same refusal. The second
// pass can reuse the store because the first leaves it unchanged.
TEST_F(AllocationExecute, TooMuchOrNothingStoresNothing)
{
    for (int32_t volume : {30, 0})
    {
        RecordCapture records;
        CommandNewAllocation command = Allocate(volume);
        EXPECT_FALSE(command.Execute(&store));
        EXPECT_TRUE(records.Contains("Not enough quantity to allocate [7:50]"));
        EXPECT_TRUE(store.mCommitted.mStored.empty());
        EXPECT_TRUE(store.mCommitted.mPublished.empty());
    }
}

// Refuses one operation at a time on the give-up path. Whatever the command did before the refused
// step must not reach mCommitted: the volume stays 25 instead of dropping to 15.
TEST_F(AllocationExecute, EachFailingStoreOrPublicationLeavesTheStoreUnchanged)
{
    // Without an agreement the command would be refused for that reason, whatever the fail code.
    AddAgreement(0, true);
    for (uint64_t code : {127ull, 134ull, 4ull, 11ull})
    {
        store.mFailCodes = {code};
        CommandNewAllocation command = Allocate(10);
        command.GiveUpFirmBaseKey = kTarget;
        RecordCapture records;
        EXPECT_FALSE(command.Execute(&store)) << code;
        EXPECT_TRUE(store.mCommitted.mStored.empty()) << code;
        EXPECT_TRUE(store.mCommitted.mPublished.empty()) << code;
        EXPECT_EQ(store.mCommitted.mRows.at(::BaseKey(7, 50)).Volume.Get(), 25);
    }
}

// An agreement with model 0 covers the command's class model 2. The new row has ClearingType 1,
// where a plain allocation has 0, and is published under 11 instead of 10.
TEST_F(AllocationExecute, GiveUpUnderAnAgreementForAllClassModels)
{
    AddAgreement(0, true);
    CommandNewAllocation command = Allocate(10);
    command.GiveUpFirmBaseKey = kTarget;
    command.ClassModel = TypeClassModel(static_cast<unsigned char>(2));
    ASSERT_TRUE(command.Execute(&store));
    const AccountInformation& giveUp = store.mCommitted.mRows.at(::BaseKey(7, 101));
    EXPECT_EQ(giveUp.ClearingType.Get(), 1);
    EXPECT_EQ(giveUp.Volume.Get(), 10);
    EXPECT_EQ(store.mCommitted.mPublished, (Entries{{134, "7:50"}, {11, "7:101"}}));
}

// With a matching allocation key the target firm gets its own row at once. Give-up row 7:101 ends
// at volume 0 because its 10 pass on to 7:102, which belongs to F2.
TEST_F(AllocationExecute, GiveUpThroughAnAllocationKey)
{
    AddAgreement(2, false);
    AllocationKey key;
    key.BaseKey = ::BaseKey(7, 95);
    key.QuickId = "QK";
    key.FirmBaseKey = kTarget;
    key.ClassModelCode = TypeClassModel(static_cast<unsigned char>(2));
    store.mCommitted.mKeys[key.BaseKey] = key;
    CommandNewAllocation command = Allocate(10);
    command.GiveUpFirmBaseKey = kTarget;
    command.ClassModel = TypeClassModel(static_cast<unsigned char>(2));
    // An @ followed by the QuickId refers to the allocation key.
    command.ClientAccountNumber = "@QK";
    ASSERT_TRUE(command.Execute(&store));
    const auto& rows = store.mCommitted.mRows;
    EXPECT_EQ(rows.at(::BaseKey(7, 101)).Volume.Get(), 0);
    EXPECT_EQ(rows.at(::BaseKey(7, 102)).Volume.Get(), 10);
    EXPECT_STREQ(rows.at(::BaseKey(7, 102)).FirmIdentification.c_str(), TypeFirmIdentification("F2").c_str());
    EXPECT_EQ(store.mCommitted.mPublished, (Entries{{134, "7:50"}, {11, "7:101"}, {10, "7:102"}}));
}

TEST_F(AllocationExecute, GiveBackNeedsNoAgreementButOthersDo)
{
    RecordCapture records;
    CommandNewAllocation noAgreement = Allocate(10);
    noAgreement.GiveUpFirmBaseKey = kTarget;
    EXPECT_FALSE(noAgreement.Execute(&store));
    EXPECT_TRUE(records.Contains("No agreement found"));

    // Now the row, the session and the give-up firm are all F2, and the command succeeds although
    // the store still has no agreement.
    AccountInformation& row = store.mCommitted.mRows.at(::BaseKey(7, 50));
    row.FirmIdentification = TypeFirmIdentification("F2");
    session.mFirmSymbol = "F2";
    CommandNewAllocation giveBack = Allocate(25);
    giveBack.GiveUpFirmBaseKey = kTarget;
    EXPECT_TRUE(giveBack.Execute(&store));
}

TEST_F(AllocationExecute, OnlyTheSessionsFirmsRows)
{
    RecordCapture records;
    session.mFirmSymbol = "F9";
    CommandNewAllocation command = Allocate(10);
    EXPECT_FALSE(command.Execute(&store));
    EXPECT_TRUE(records.Contains("can not be modified by other firm"));
    CommandNewAllocation otherFirm = Allocate(10);
    otherFirm.FirmBaseKey = kTarget;
    EXPECT_FALSE(otherFirm.Execute(&store));
    EXPECT_TRUE(store.mCommitted.mStored.empty());
}

// The first cancel sets row 7:101 to ClearingStatus 7; running the same command again is refused,
// so an allocation is cancelled once.
TEST_F(AllocationExecute, CancelAnAllocation)
{
    CommandNewAllocation first = Allocate(10);
    ASSERT_TRUE(first.Execute(&store));
    CommandCancelAllocation cancel;
    cancel.UserId = "USER1";
    cancel.SetSession(&session);
    cancel.FirmBaseKey = kFirm;
    cancel.CancelBaseKey = ::BaseKey(7, 101);
    ASSERT_TRUE(cancel.Execute(&store));
    EXPECT_EQ(store.mCommitted.mRows.at(::BaseKey(7, 101)).ClearingStatus.Get(), 7);
    RecordCapture records;
    EXPECT_FALSE(cancel.Execute(&store));
    EXPECT_TRUE(records.Contains("can not be cancelled"));
}

// Covers the plain path, where the new row is published under 10. Code 61 is in neither list of a
// successful run, yet refusing it fails the command as well.
TEST_F(AllocationExecute, FailuresOnTheAllocationPathLeaveTheStoreUnchanged)
{
    for (uint64_t code : {61ull, 127ull, 134ull, 4ull, 10ull})
    {
        store.mFailCodes = {code};
        CommandNewAllocation command = Allocate(10);
        RecordCapture records;
        EXPECT_FALSE(command.Execute(&store)) << code;
        EXPECT_TRUE(store.mCommitted.mStored.empty()) << code;
        EXPECT_TRUE(store.mCommitted.mPublished.empty()) << code;
        // A failed command must also close its transaction, or it would carry over into the next
        // pass.
        EXPECT_FALSE(store.IsTransactionOpen());
    }
}

// Calls the helpers directly, so the test opens the transaction itself and reads the entries from
// mWork while it is open.
TEST_F(AllocationExecute, SharedOperationsStoreBeforeTheyPublish)
{
    store.StartTrans();
    AccountInformation row = store.mCommitted.mRows.at(::BaseKey(7, 50));
    TransactionLeg leg = store.mCommitted.mLegs.at(::BaseKey(7, 1));
    ASSERT_TRUE(CommandValAllocation::Clearing(&store, row, leg, nullptr));
    ASSERT_TRUE(CommandValAllocation::Kill(&store, row, MDateTime(), nullptr));
    // Clearing and Kill store the row under the same code and differ only in the publication, 135
    // and 136.
    EXPECT_EQ(store.mWork.mStored, (Entries{{127, "7:50"}, {127, "7:50"}}));
    EXPECT_EQ(store.mWork.mPublished, (Entries{{135, "7:50"}, {136, "7:50"}}));
    store.mFailCodes = {127};
    RecordCapture records;
    EXPECT_FALSE(CommandValAllocation::Update(&store, row, nullptr));
    EXPECT_EQ(store.mWork.mPublished.size(), 2u); // nothing published for a refused store
    EXPECT_TRUE(records.Contains("Allocation [00F1 - 7:50] update fail"));
    store.CancelTrans();

    TradingInstrument instrument;
    // Only the key is filled in; the helper follows instrument 7:3 to class 7:4, whose model is 2.
    instrument.BaseKey = ::BaseKey(7, 3);
    InstrumentClass instrumentClass;
    ASSERT_TRUE(CommandValAllocation::GetInstrumentAndClass(&store, instrument, instrumentClass));
    EXPECT_EQ(instrumentClass.ClassModel.Get(), 2);
    TransactionLeg fetched;
    fetched.BaseKey = ::BaseKey(7, 1);
    Trade trade;
    ASSERT_TRUE(CommandValAllocation::GetLegAndTrade(&store, fetched, trade));
    EXPECT_EQ(trade.InstrumentSystemBaseKey, ::BaseKey(7, 5));
}

TEST_F(AllocationExecute, ValidationTexts)
{
    AccountInformation row = store.mCommitted.mRows.at(::BaseKey(7, 50));
    RecordCapture records;
    // With ClearingType 2 the record speaks of a Trade, and its own firm can't cancel it either.
    // The changes are made to a local copy, not to the stored row.
    row.ClearingType = TypeClearingType(static_cast<unsigned char>(2));
    EXPECT_FALSE(CommandValAllocation::ValidateToCancel(&store, row, TypeFirmIdentification("F1")));
    EXPECT_TRUE(records.Contains("Trade [00F1 - 7:50] can not be cancelled"));
    EXPECT_FALSE(CommandValAllocation::ValidateToCancel(&store, row, TypeFirmIdentification("F2")));
    EXPECT_TRUE(records.Contains("Allocation [00F1 - 7:50] can not be modified by other firm [00F2]"));
    row.ClearingStatus = TypeClearingStatus(static_cast<unsigned char>(0));
    // The limit is inclusive: all 25 may be allocated, 26 may not.
    EXPECT_TRUE(
        CommandValAllocation::ValidateToAllocate(&store, row, TypeFirmIdentification("F1"), TypeNumber(25)));
    EXPECT_FALSE(
        CommandValAllocation::ValidateToAllocate(&store, row, TypeFirmIdentification("F1"), TypeNumber(26)));
    EXPECT_TRUE(records.Contains("Not enough quantity to allocate [00F1 - 7:50]"));
}
