/*
 * Executes the create, change and delete commands for agreements and allocation keys against an
 * in-memory store and checks what ends up committed. A command needs a session and that session's
 * user before it runs. An unset record key asks for a creation, a set one for a change. Refusals
 * are checked by their log records and by the stored list staying as it was.
 */
#include "RecordCapture.h"
#include "RecordCommands.h"
#include "TestDataMgr.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
const ::BaseKey kExecFirm(1, 10);
const ::BaseKey kSource(1, 20);
const ::BaseKey kOtherFirm(1, 30);

struct RecordCommandsExecute : testing::Test
{
    RecordCommandsExecute()
    {
        // Session and key counter are static, so the values found here are put back by the
        // destructor for other tests in the same program.
        mSavedSession = BaseKey::msCurrentSession;
        mSavedLast = BaseKey::msLastIdentifier;
        BaseKey::msCurrentSession = 7;
        // Keys take the current session and the next identifier, so the first creation gets 7:101.
        BaseKey::msLastIdentifier = 100;
        session.mFirmBaseKey = kExecFirm;
        session.mFirmSymbol = "FRM";
        session.mUserId = "USER1";
    }
    ~RecordCommandsExecute() override
    {
        BaseKey::msCurrentSession = mSavedSession;
        BaseKey::msLastIdentifier = mSavedLast;
    }
    template <class C> void Sign(C& command)
    {
        // Has to equal the user in the session, otherwise Execute refuses the command.
        command.UserId = "USER1";
        command.SetSession(&session);
    }
    CommandUpdateAgreement NewAgreement(const ::BaseKey& firm, const ::BaseKey& source, size_t model)
    {
        CommandUpdateAgreement command;
        Sign(command);
        // The record key is left unset, so executing the result creates an agreement. Callers
        // wanting a change set the key afterwards.
        command.Record.FirmBaseKey = firm;
        command.Record.SourceFirmBaseKey = source;
        command.Record.ClassModel = TypeClassModel(static_cast<unsigned char>(model));
        return command;
    }
    // Stores an agreement through its command; its key.
    ::BaseKey Create(const ::BaseKey& firm, const ::BaseKey& source, size_t model)
    {
        CommandUpdateAgreement command = NewAgreement(firm, source, model);
        // A fatal assertion is not possible in a function that returns a value. Execute writes the
        // new key into the command's record, which is where the return value comes from.
        EXPECT_TRUE(command.Execute(&store));
        return command.Record.BaseKey;
    }

    ClearingSession session;
    TestDataMgr store;
    int32_t mSavedSession;
    int32_t mSavedLast;
};
} // namespace

TEST_F(RecordCommandsExecute, CreationsGetConsecutiveKeys)
{
    EXPECT_EQ(Create(kExecFirm, kSource, 1), ::BaseKey(7, 101));
    // Only the class model differs from the first agreement. That is enough to make the triple of
    // firm, source firm and model a new one.
    EXPECT_EQ(Create(kExecFirm, kSource, 2), ::BaseKey(7, 102));
    ASSERT_EQ(store.mCommitted.mAgreements.size(), 2u);
    EXPECT_EQ(store.mCommitted.mAgreements.at(::BaseKey(7, 101)).UpdateSession.mValue, 7);
    // No transaction was open, so each command opened and saved its own.
    EXPECT_EQ(store.mSaves, 2);
}

TEST_F(RecordCommandsExecute, ChangeKeepingItsTripleIsStored)
{
    const ::BaseKey key = Create(kExecFirm, kSource, 1);
    // The triple is the one already stored. The duplicate check must not count the record being
    // changed as a clash with itself.
    CommandUpdateAgreement change = NewAgreement(kExecFirm, kSource, 1);
    change.Record.BaseKey = key;
    change.Record.ManualAllocation = true;
    ASSERT_TRUE(change.Execute(&store));
    EXPECT_TRUE(static_cast<bool>(store.mCommitted.mAgreements.at(key).ManualAllocation));
    EXPECT_EQ(store.mCommitted.mStored.back(), (std::pair<uint64_t, std::string>{128, "7:101"}));
}

TEST_F(RecordCommandsExecute, ChangeRefusalsStoreNothing)
{
    const ::BaseKey first = Create(kExecFirm, kSource, 1);
    const ::BaseKey second = Create(kExecFirm, kSource, 2);
    const auto before = store.mCommitted.mStored;
    struct Case
    {
        ::BaseKey key;
        size_t model;
        const char* text;
    };
    // The second row names a triple that is also taken, by the first agreement, and must still
    // report the missing key.
    const Case cases[] = {
        {second, 1, "Agreement llready defined"},              // would take the first one's triple
        {::BaseKey(7, 999), 1, "Agreement (7:999) not found"}, // not stored
    };
    for (const Case& c : cases)
    {
        // Created afresh in each round, so a record raised by an earlier case cannot satisfy a
        // later one.
        RecordCapture records;
        CommandUpdateAgreement change = NewAgreement(kExecFirm, kSource, c.model);
        change.Record.BaseKey = c.key;
        EXPECT_FALSE(change.Execute(&store));
        EXPECT_EQ(records.LevelOf(c.text), ERROR_LEVEL_WARNING) << c.text;
        EXPECT_EQ(store.mCommitted.mStored, before);
    }
    (void)first;
}

TEST_F(RecordCommandsExecute, OnlyTheSessionsUserAndFirmAreServed)
{
    // An agreement stored for another firm.
    session.mFirmBaseKey = kOtherFirm;
    // Creation is served only for the session's own firm, so the session is switched to the other
    // firm for this one step.
    const ::BaseKey foreign = Create(kOtherFirm, kSource, 1);
    session.mFirmBaseKey = kExecFirm;
    const auto before = store.mCommitted.mStored;

    RecordCapture records;
    CommandUpdateAgreement otherFirm = NewAgreement(kOtherFirm, kSource, 3);
    EXPECT_FALSE(otherFirm.Execute(&store));
    CommandUpdateAgreement otherUser = NewAgreement(kExecFirm, kSource, 3);
    otherUser.UserId = "INTRUDER";
    EXPECT_FALSE(otherUser.Execute(&store));
    CommandUpdateAgreement noSession = NewAgreement(kExecFirm, kSource, 3);
    noSession.SetSession(nullptr);
    EXPECT_FALSE(noSession.Execute(&store));
    // Naming the other firm's stored agreement under one's own firm key.
    CommandUpdateAgreement hijack = NewAgreement(kExecFirm, kSource, 1);
    // The record names the session's own firm and so gets past the firm check. The command has to
    // look at the firm of the stored agreement too, and it answers as if the key did not exist.
    hijack.Record.BaseKey = foreign;
    EXPECT_FALSE(hijack.Execute(&store));
    CommandDeleteAgreement remove;
    Sign(remove);
    remove.Record.FirmBaseKey = kExecFirm;
    remove.Record.BaseKey = foreign;
    EXPECT_FALSE(remove.Execute(&store));
    EXPECT_EQ(store.mCommitted.mStored, before);
    // The refusals are the wrong firm, the wrong user and the absent session. The change and the
    // deletion of the other firm's agreement make up the two "not found" records.
    EXPECT_EQ(records.Count("command refused"), 3);
    EXPECT_EQ(records.Count("not found"), 2);
}

TEST_F(RecordCommandsExecute, ExhaustedKeyCounterCreatesNothing)
{
    // The next identifier would overflow 32 bits. The command must stop before storing and leave
    // the counter where it is, not wrap round.
    BaseKey::msLastIdentifier = INT32_MAX;
    RecordCapture records;
    CommandUpdateAgreement command = NewAgreement(kExecFirm, kSource, 1);
    EXPECT_FALSE(command.Execute(&store));
    EXPECT_TRUE(records.Contains("No key left"));
    EXPECT_TRUE(store.mCommitted.mAgreements.empty());
    EXPECT_EQ(BaseKey::msLastIdentifier, INT32_MAX);
}

TEST_F(RecordCommandsExecute, StoreFailureCancelsTheTransaction)
{
    // An enclosing transaction of the caller is cancelled too: nothing half done is kept.
    store.StartTrans();
    CommandUpdateAgreement first = NewAgreement(kExecFirm, kSource, 1);
    ASSERT_TRUE(first.Execute(&store));
    EXPECT_TRUE(store.IsTransactionOpen()); // not saved: the caller opened it
    // Makes the store fail on the code used for creating an agreement, so the second command
    // breaks off inside the caller's transaction.
    store.mFailCodes = {5};
    RecordCapture records;
    CommandUpdateAgreement second = NewAgreement(kExecFirm, kSource, 2);
    EXPECT_FALSE(second.Execute(&store));
    EXPECT_EQ(records.LevelOf("Unable to create agreement between firm (1:10) and (1:20)"),
              ERROR_LEVEL_ERROR);
    EXPECT_FALSE(store.IsTransactionOpen());
    // The first command had returned true, yet its agreement is gone as well. A caller grouping
    // commands in one transaction loses the earlier ones when a later one fails.
    EXPECT_TRUE(store.mCommitted.mStored.empty());
}

TEST_F(RecordCommandsExecute, AllocationKeys)
{
    CommandUpdateAllocationKey create;
    Sign(create);
    create.Record.QuickId = "Q1";
    create.Record.FirmBaseKey = kExecFirm;
    create.Record.ClassModelCode = TypeClassModel(static_cast<unsigned char>(2));
    ASSERT_TRUE(create.Execute(&store));
    const ::BaseKey key = create.Record.BaseKey;
    EXPECT_EQ(key, ::BaseKey(7, 101));

    // Copied after execution, so it carries the new key along with user and session, and therefore
    // runs as a change.
    CommandUpdateAllocationKey change = create;
    change.Record.ManualAllocation = true;
    ASSERT_TRUE(change.Execute(&store));
    EXPECT_EQ(store.mCommitted.mKeys.size(), 1u);
    EXPECT_EQ(store.mCommitted.mStored.back().first, 129u);

    BaseKey::msCurrentSession = 8;
    CommandDeleteAllocationKey remove;
    Sign(remove);
    remove.Record = store.mCommitted.mKeys.at(key);
    // Neither this 0 nor the 7 stored at creation may reach the store: the deletion has to stamp
    // the current session, 8.
    remove.Record.UpdateSession = 0;
    ASSERT_TRUE(remove.Execute(&store));
    EXPECT_EQ(store.mLastKeySession, 8);
    EXPECT_TRUE(store.mCommitted.mKeys.empty());

    store.mFailCodes = {6};
    RecordCapture records;
    CommandUpdateAllocationKey failing = create;
    // The copy still holds key 7:101, which was just deleted. Clearing it turns the command back
    // into a creation, so that the failing code 6 is reached.
    failing.Record.BaseKey = ::BaseKey();
    EXPECT_FALSE(failing.Execute(&store));
    EXPECT_TRUE(
        records.Contains("Unable to create allocation key with QuickId (Q1), Firm (1:10) and ClassModel (" +
                         std::string(TypeClassModel::Name(2)) + ")"));
}
