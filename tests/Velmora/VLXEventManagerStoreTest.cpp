/*
 * Feeds encoded firm, agreement and allocation-key messages straight to the session's handlers and
 * checks what the session then stores, queues and answers. The Make helpers build a record,
 * WireBody encodes it, and Deliver hands it to the named handler with a message number. Firms go
 * in first where a test needs symbols, because agreement and key rows take their firm symbols on
 * arrival. The last two tests add windows over those rows and check that row references taken from
 * them keep their texts while the store changes underneath.
 */
#include "StoreTestSupport.h"

#include "AllocationKey.h"
#include "Firm.h"
#include "SAgreement.h"
#include "SAllocationKey.h"
#include "VLXInterfaceViews.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A creation date the wire form carries exactly (milliseconds).
constexpr int64_t kCreatedVLXEventManagerStore = 1700000000123000000;

// Firms get 1 as the first part of their key, agreements 2 and allocation keys 3, so an expected
// text such as "1:2" means the firm made with id 2.
Firm MakeFirmVLXEventManagerStore(int32_t id, const char* symbol)
{
    Firm firm{TypeFirmIdentification(symbol)};
    firm.BaseKey = BaseKey(1, id);
    return firm;
}

// The firm comes before the source firm; both are BaseKeys, so the compiler would not notice a
// swap. The fixed creation date lets a record that went over the wire be compared whole with the
// one built here.
Agreement MakeAgreementVLXEventManagerStore(int32_t id, BaseKey firm, BaseKey source, unsigned char model = 0)
{
    TypeClassModel classModel;
    classModel.Set(model);
    Agreement agreement(firm, source, classModel);
    agreement.BaseKey = BaseKey(2, id);
    agreement.CreationDate.SetValue(kCreatedVLXEventManagerStore);
    return agreement;
}

// The give-up firm is not a constructor argument and is set afterwards, as are the key and the
// creation date. The class model stays at its default, which the uniqueness check relies on when
// it changes only that field.
AllocationKey MakeKey(int32_t id, const char* quickId, BaseKey firm, BaseKey giveUp)
{
    AllocationKey key(TypeQuickId(quickId), firm, TypeClassModel());
    key.BaseKey = BaseKey(3, id);
    key.GiveUpFirmBaseKey = giveUp;
    key.CreationDate.SetValue(kCreatedVLXEventManagerStore);
    return key;
}

// Turns the symbols into std::string so that a whole list, order and duplicates included, can be
// compared in one expectation.
std::vector<std::string> Symbols(const std::vector<TypeFirmIdentification>& list)
{
    std::vector<std::string> texts;
    for (const auto& symbol : list)
        texts.emplace_back(symbol.GetString());
    return texts;
}

class SessionStore : public StoreFixture
{
protected:
    // The message number decides what happens to the firm: 18 and 142 both store or replace it,
    // and 50 deletes it by its key.
    void AddFirm(int32_t id, const char* symbol, int32_t number = 18)
    {
        Deliver(*session, &VLXEventManager::ProcessFirmMessage,
                WireBody(MakeFirmVLXEventManagerStore(id, symbol)), number);
    }
};
} // namespace

TEST_F(SessionStore, FirmsAreStoredReplacedAndDeletedByMessageNumber)
{
    AddFirm(1, "0042");
    AddFirm(2, "0100", 142);
    AddFirm(3, "0042");     // same symbol under a later key
    AddFirm(2, "0200");     // replaces
    AddFirm(9, "0999", 50); // deleting an unknown firm changes nothing
    // The placeholder entry would still be in the result if GetFirmList appended instead of
    // emptying the list.
    std::vector<TypeFirmIdentification> list{TypeFirmIdentification("XXXX")};
    session->GetFirmList(list);
    EXPECT_EQ(Symbols(list), (std::vector<std::string>{"0042", "0200", "0042"}));
    session->GetFirmList(list); // emptied first
    EXPECT_EQ(list.size(), 3u);

    // An unknown key gives an empty symbol, and an unknown symbol gives the null key 0:0. "42"
    // becomes "0042", which both 1:1 and 1:3 carry, and the answer is 1:1.
    EXPECT_STREQ(session->GetFirmSymbol(BaseKey(1, 2)).GetString(), "0200");
    EXPECT_STREQ(session->GetFirmSymbol(BaseKey(7, 7)).GetString(), "");
    EXPECT_EQ(session->GetFirmBaseKey("42").GetString(), "1:1"); // made into a firm code first
    EXPECT_EQ(session->GetFirmBaseKey("0777").GetString(), "0:0");
    EXPECT_EQ(session->GetUserFirmBaseKey().GetString(), "1:1"); // user firm "0042"

    // With 1:1 deleted, the other holder of "0042" answers for the user firm, so the lookup
    // follows the firms stored now and not an earlier result.
    AddFirm(1, "0042", 50);
    EXPECT_EQ(session->GetUserFirmBaseKey().GetString(), "1:3");
    EXPECT_TRUE(session->GetAgreementsToUpdate().empty()); // firms are never queued
}

TEST_F(SessionStore, AgreementsTakeTheFirmSymbolsStoredWhenTheyArrive)
{
    AddFirm(1, "0042");
    // Source firm 1:2 is not stored yet when this agreement arrives, so its source symbol stays
    // empty while its firm symbol is found.
    const Agreement early = MakeAgreementVLXEventManagerStore(1, BaseKey(1, 1), BaseKey(1, 2));
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(early), 5);
    AddFirm(2, "0100"); // arrives after: the stored row keeps its empty symbol
    // Number 128 stores an agreement just as 5 does. This one has the firms the other way round
    // and class model 1, so it does not clash with the first.
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage,
            WireBody(MakeAgreementVLXEventManagerStore(2, BaseKey(1, 2), BaseKey(1, 1), 1)), 128);

    ASSERT_EQ(session->GetAgreementsToUpdate().size(), 2u);
    const SAgreement& first = session->GetAgreementsToUpdate()[0];
    EXPECT_EQ(first.GetRecord(), early);
    EXPECT_STREQ(first.FirmSymbol.GetString(), "0042");
    EXPECT_STREQ(first.SourceFirmSymbol.GetString(), "");
    // Only the agreements' own firms are listed, not their source firms: "0042" from 2:1 and
    // "0100" from 2:2.
    std::vector<TypeFirmIdentification> firms;
    session->GetAgreementFirmList(firms);
    EXPECT_EQ(Symbols(firms), (std::vector<std::string>{"0042", "0100"}));

    // Unique unless another key has the same firm, source firm and class model.
    SAgreement probe(MakeAgreementVLXEventManagerStore(9, BaseKey(1, 1), BaseKey(1, 2)));
    EXPECT_FALSE(session->IsAgreementUnique(probe));
    // Under the stored agreement's own key the probe matches only itself, which does not count as
    // a duplicate; under 2:9 the same three values did.
    probe.BaseKey = BaseKey(2, 1);
    EXPECT_TRUE(session->IsAgreementUnique(probe));

    // Deleting: the agreement as the message gives it is queued, with empty firm codes; an
    // unknown one changes nothing.
    const Agreement deletion = MakeAgreementVLXEventManagerStore(1, BaseKey(1, 1), BaseKey(1, 2), 1);
    // The message carries class model 1 where the stored row has 0. The row is therefore found by
    // key alone, and the queued record can equal the message only if it was taken from there.
    Deliver(*session, &VLXEventManager::ProcessDeleteAgreement, WireBody(deletion), 42);
    Deliver(*session, &VLXEventManager::ProcessDeleteAgreement,
            WireBody(MakeAgreementVLXEventManagerStore(7, {}, {})), 42);
    ASSERT_EQ(session->GetAgreementsToDelete().size(), 1u);
    const SAgreement& deleted = session->GetAgreementsToDelete()[0];
    EXPECT_EQ(deleted.GetRecord(), deletion);
    EXPECT_TRUE(deleted.FirmSymbol.IsEmpty());
    EXPECT_TRUE(deleted.SourceFirmSymbol.IsEmpty());
    // The list still holds two entries from the earlier call, so a single "0100" also shows that
    // it is emptied first.
    session->GetAgreementFirmList(firms);
    EXPECT_EQ(Symbols(firms), (std::vector<std::string>{"0100"}));
}

TEST_F(SessionStore, AllocationKeysAndTheirLookups)
{
    AddFirm(1, "0042");
    AddFirm(2, "0100");
    const std::string longId = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"; // kept as its first 20 characters
    // Delivered in the order 5, 1, 3, so that arrival order and key order can be told apart in the
    // checks below.
    const AllocationKey keys[] = {
        MakeKey(5, "Q2", BaseKey(1, 1), BaseKey(1, 2)),
        MakeKey(1, "Q1", BaseKey(1, 1), BaseKey(999, 7)), // any give-up firm
        MakeKey(3, longId.c_str(), BaseKey(1, 9), BaseKey(1, 9)),
    };
    for (const AllocationKey& key : keys)
        Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(key), 6);

    // The queue keeps arrival order. Give-up firm 1:2 resolves to "0100", 999:7 gives "000*"
    // without any such firm being stored, and the unknown firm 1:9 gives an empty symbol.
    const auto& queued = session->GetAllocationKeysToUpdate();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_STREQ(queued[0].GiveUpFirmSymbol.GetString(), "0100");
    EXPECT_STREQ(queued[1].FirmSymbol.GetString(), "0042");
    EXPECT_STREQ(queued[1].GiveUpFirmSymbol.GetString(), "000*");
    EXPECT_STREQ(queued[2].FirmSymbol.GetString(), "");

    EXPECT_TRUE(session->HasAllocationKeys());
    EXPECT_EQ(session->GetQuickId(BaseKey(3, 5)), "Q2");
    EXPECT_EQ(session->GetQuickId(BaseKey(3, 4)), "");
    // The full 26 characters still find the key stored under the first 20, so the lookup cuts its
    // argument the same way.
    EXPECT_EQ(session->GetAllocationKeyBaseKey(longId).GetString(), "3:3");
    EXPECT_EQ(session->GetAllocationKeyBaseKey("Q9").GetString(), "0:0");
    AllocationKey found;
    ASSERT_TRUE(session->GetAllocationKey(found, "Q2"));
    EXPECT_EQ(found, keys[0]);
    EXPECT_FALSE(session->GetAllocationKey(found, "Q9"));
    // The ids come in key order 1, 3, 5, not in arrival order. "x" stays in front and the three
    // ids appear twice, because each call appends.
    std::vector<std::string> ids{"x"};
    session->GetQuickIdList(ids);
    session->GetQuickIdList(ids); // not emptied first
    EXPECT_EQ(ids, (std::vector<std::string>{"x", "Q1", longId.substr(0, 20), "Q2", "Q1",
                                             longId.substr(0, 20), "Q2"}));

    // The copy clashes under another key while quick id, firm and class model are the same;
    // changing only the class model to 1 makes it unique again.
    AllocationKey probe = keys[0];
    EXPECT_TRUE(session->IsAllocationKeyUnique(probe)); // itself
    probe.BaseKey = BaseKey(3, 8);
    EXPECT_FALSE(session->IsAllocationKeyUnique(probe));
    probe.ClassModelCode.Set(1);
    EXPECT_TRUE(session->IsAllocationKeyUnique(probe));

    // The second delivery finds no row and must not queue another deletion, hence the size of 1
    // below.
    Deliver(*session, &VLXEventManager::ProcessDeleteAllocationKey, WireBody(keys[1]), 43);
    Deliver(*session, &VLXEventManager::ProcessDeleteAllocationKey, WireBody(keys[1]), 43); // gone now
    ASSERT_EQ(session->GetAllocationKeysToDelete().size(), 1u);
    const SAllocationKey& deleted = session->GetAllocationKeysToDelete()[0];
    EXPECT_EQ(deleted.GetRecord(), keys[1]);
    EXPECT_TRUE(deleted.FirmSymbol.IsEmpty());       // "0042" in the store
    EXPECT_TRUE(deleted.GiveUpFirmSymbol.IsEmpty()); // "000*" in the store
    EXPECT_EQ(session->GetAllocationKeyBaseKey("Q1").GetString(), "0:0");
}

// The agreement and allocation-key windows' data sources reference the stored rows: rows taken by
// reference (an export's) read as they were when taken while a new version of a row replaces it in
// place; the data sources show the new versions.
TEST_F(SessionStore, RowReferencesKeepAgreementsAndKeysAsTakenWhenReplacedInPlace)
{
    AddFirm(1, "0042");
    AddFirm(2, "0100");
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage,
            WireBody(MakeAgreementVLXEventManagerStore(1, BaseKey(1, 1), BaseKey(1, 2))), 5);
    Deliver(*session, &VLXEventManager::ProcessAllocationKey,
            WireBody(MakeKey(1, "Q1", BaseKey(1, 1), BaseKey(1, 2))), 6);
    // The data source is given the stored row itself, not a copy made by the test, so a
    // replacement in the store reaches it without another AddData.
    TInterfaceView<SAgreement> agreements("SAgreement");
    agreements.AddData(session->GetAgreementsToUpdate()[0]);
    TInterfaceView<SAllocationKey> keys("SAllocationKey");
    keys.AddData(session->GetAllocationKeysToUpdate()[0]);
    // Copies each field of row 0 into a string of its own, using the length returned with it, so
    // the texts compared later do not depend on the row.
    const auto texts = [](InterfaceView& view, InterfaceViewSnapshot& rows)
    {
        std::vector<std::string> all;
        for (uint64_t field = 0; field < view.GetTitleFormat().get_Titles().size(); ++field)
        {
            uint64_t length = 0;
            const char* text = rows.get_Value(field, 0, length);
            all.emplace_back(text, length);
        }
        return all;
    };
    const std::unique_ptr<InterfaceViewSnapshot> agreementRows = agreements.TakeRowReferences();
    const std::unique_ptr<InterfaceViewSnapshot> keyRows = keys.TakeRowReferences();
    const auto agreementTaken = texts(agreements, *agreementRows);
    const auto keyTaken = texts(keys, *keyRows);

    // Same keys as before but with other contents, so each message replaces its row instead of
    // adding one.
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage,
            WireBody(MakeAgreementVLXEventManagerStore(1, BaseKey(1, 2), BaseKey(1, 1), 1)), 5);
    Deliver(*session, &VLXEventManager::ProcessAllocationKey,
            WireBody(MakeKey(1, "Q7", BaseKey(1, 2), BaseKey(1, 1))), 6);
    EXPECT_EQ(texts(agreements, *agreementRows), agreementTaken);
    EXPECT_EQ(texts(keys, *keyRows), keyTaken);
    // New references from the same data sources must differ. Otherwise the two checks above would
    // also pass if the replacement had never happened.
    EXPECT_NE(texts(agreements, *agreements.TakeRowReferences()), agreementTaken);
    EXPECT_NE(texts(keys, *keys.TakeRowReferences()), keyTaken);
}

// Rows taken by reference from the session's windows (an export's) read on as taken when the window
// is gone, a row is deleted and the session clears its rows (a logout): its own copy of an edited
// row and the store's rows are handed over to the reader rather than freed, and a deleted row is
// copied as it goes.
TEST_F(SessionStore, RowReferencesReadOnWhenTheWindowAndTheSessionsRowsAreGone)
{
    AddFirm(1, "0042");
    AddFirm(2, "0100");
    for (int32_t id = 1; id <= 3; ++id)
    {
        Deliver(*session, &VLXEventManager::ProcessAgreementMessage,
                WireBody(MakeAgreementVLXEventManagerStore(id, BaseKey(1, 1), BaseKey(1, 2))), 5);
        Deliver(*session, &VLXEventManager::ProcessAllocationKey,
                WireBody(MakeKey(id, ("Q" + std::to_string(id)).c_str(), BaseKey(1, 1), BaseKey(1, 2))), 6);
    }
    std::unique_ptr<InterfaceView> agreements = NewInterfaceView(ChildAgreement);
    std::unique_ptr<InterfaceView> keys = NewInterfaceView(ChildAllocationKey);
    PullPendingRows(*session, *agreements, ChildAgreement);
    PullPendingRows(*session, *keys, ChildAllocationKey);
    agreements->SetRecordEditState(RecordModified, 1, false); // the window's own copy of row 1
    // Takes the field count as a number, because the second reading happens after the window that
    // could give it has been destroyed.
    const auto texts = [](InterfaceViewSnapshot& rows, uint64_t fields)
    {
        std::vector<std::string> all;
        for (uint64_t row = 0; row < rows.Rows(); ++row)
            for (uint64_t field = 0; field < fields; ++field)
            {
                uint64_t length = 0;
                const char* text = rows.get_Value(field, row, length);
                all.emplace_back(text, length);
            }
        return all;
    };
    const uint64_t agreementFields = agreements->GetTitleFormat().get_Titles().size();
    const uint64_t keyFields = keys->GetTitleFormat().get_Titles().size();
    const std::unique_ptr<InterfaceViewSnapshot> agreementRows = agreements->TakeRowReferences();
    const std::unique_ptr<InterfaceViewSnapshot> keyRows = keys->TakeRowReferences();
    // Without these checks, two empty snapshots would compare equal at the end and the test would
    // prove nothing.
    ASSERT_EQ(agreementRows->Rows(), 3u);
    ASSERT_EQ(keyRows->Rows(), 3u);
    const auto agreementsTaken = texts(*agreementRows, agreementFields);
    const auto keysTaken = texts(*keyRows, keyFields);

    // The windows go first, so from here on only the snapshots still refer to the rows. Row 3 of
    // each kind is then deleted on its own and the remaining rows go with ClearAllData, which
    // covers both ways a row can leave the store.
    agreements.reset();
    keys.reset();
    Deliver(*session, &VLXEventManager::ProcessDeleteAgreement,
            WireBody(MakeAgreementVLXEventManagerStore(3, BaseKey(1, 1), BaseKey(1, 2))), 5);
    Deliver(*session, &VLXEventManager::ProcessDeleteAllocationKey,
            WireBody(MakeKey(3, "Q3", BaseKey(1, 1), BaseKey(1, 2))), 43);
    session->ClearAllData();
    EXPECT_EQ(texts(*agreementRows, agreementFields), agreementsTaken);
    EXPECT_EQ(texts(*keyRows, keyFields), keysTaken);
}
