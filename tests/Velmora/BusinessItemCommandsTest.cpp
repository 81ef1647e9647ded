// Agreement and allocation-key commands without windows: the rights table, the texts, the
// records the windows make, the bytes on the wire, and the volume summary's totals.

#include "BusinessItemCommands.h"
#include "AllocationCommands.h"
#include "ColumnFilter.h"
#include "StoreTestSupport.h"
#include "VolumeSummary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace BusinessItemCommandsTests
{
using namespace BusinessItemCommands;
// The constructor takes the count first and the character second. This string must be defined
// above kAgreementTail, which is built from it: globals of one source file are initialized in the
// order of their definitions.
const std::string kSep(1, '\xFE');

// The row the wire tests send: key 3:4, firm 0010 with key 1:10, source firm 0011 with key 1:11.
// Keys and symbols are set separately and must be changed together, along with kAgreementTail. The
// creation date goes out as two fields: 1797379200250000000 divided by 10^9 is 1797379200, and the
// rest gives 250.
SAgreement RowAgreement()
{
    SAgreement row(Agreement(BaseKey(1, 10), BaseKey(1, 11), TypeClassModel()));
    row.BaseKey = BaseKey(3, 4);
    row.CreationDate.SetValue(1797379200250000000);
    row.ManualAllocation = true;
    row.ClassModel.Set(2);
    row.FirmSymbol = TypeFirmIdentification("0010");
    row.SourceFirmSymbol = TypeFirmIdentification("0011");
    return row;
}

// The envelope of a command of user alice under number n, up to the record.
std::string Envelope(char type, int n)
{
    std::string zeros;
    for (int i = 0; i < 6; ++i)
        zeros += "0" + kSep;
    // Pads the number to 18 digits: nine fixed zeros, then zeros up to nine more digits. For n =
    // 12 that is 9 zeros, 7 zeros and "12". A number of more than nine digits would make the
    // unsigned subtraction wrap around, and the string constructor would throw.
    return std::string(1, type) + "alice" + kSep + zeros + "000000000" +
           std::string(9 - std::to_string(n).size(), '0') + std::to_string(n);
}
// The record of RowAgreement after its key.
const std::string kAgreementTail = "1797379200" + kSep + "250" + kSep + "0" + kSep + "1" + kSep + "10" +
                                   kSep + "1" + kSep + "11" + kSep + "120";

TEST(BusinessItemRights, OneTableOverModeDataFirmAndExchangeRecord)
{
    // The first five members are the arguments of GetRights in their order, the last two the
    // rights expected from it.
    struct Case
    {
        BusinessItem item;
        char access;
        bool live, own, exchange;
        bool modify, remove;
    };
    // The rows follow one rule for both items. Data that is not live gives no rights. Mode '2'
    // needs the own firm and may modify an exchange record but not delete it. Mode '3' may do
    // both, whatever the firm and the exchange flag.
    const Case cases[] = {
        {BusinessItem::Agreement, '2', true, true, false, true, true},
        {BusinessItem::Agreement, '2', true, true, true, true, false},
        {BusinessItem::Agreement, '2', true, false, false, false, false},
        {BusinessItem::Agreement, '3', true, false, true, true, true},
        {BusinessItem::Agreement, '3', false, true, false, false, false},
        {BusinessItem::Agreement, '2', false, true, false, false, false},
        {BusinessItem::AllocationKey, '2', true, false, false, false, false},
        {BusinessItem::AllocationKey, '2', true, true, false, true, true},
        {BusinessItem::AllocationKey, '2', true, true, true, true, false},
        {BusinessItem::AllocationKey, '3', true, false, true, true, true},
        {BusinessItem::AllocationKey, '3', false, true, false, false, false},
    };
    for (const Case& c : cases)
    {
        const ItemRights rights = GetRights(c.item, c.access, c.live, c.own, c.exchange);
        // The streamed inputs identify the failing row: "2110" is mode '2', live, own firm, no
        // exchange record. The item is not part of that text.
        EXPECT_EQ(rights.Modify, c.modify) << c.access << c.live << c.own << c.exchange;
        EXPECT_EQ(rights.Delete, c.remove) << c.access << c.live << c.own << c.exchange;
    }
    for (const BusinessItem item : {BusinessItem::Agreement, BusinessItem::AllocationKey})
        for (const char access : {'1', '4', '5', '0', 'x'})
        {
            // Live data, own firm and no exchange record are the most favourable inputs, so a
            // refusal here can come only from the access mode.
            const ItemRights rights = GetRights(item, access, true, true, false);
            EXPECT_FALSE(rights.Modify || rights.Delete) << access;
        }
}

TEST(BusinessItemTexts, DescriptionsAndHistoryLines)
{
    // The source firm is named first and the row's own firm second.
    EXPECT_EQ(Description(RowAgreement()), "Agreement between: 0011 and 0010");
    SAllocationKey key;
    key.FirmSymbol = TypeFirmIdentification("0042");
    key.QuickId = "QK1";
    key.ClassModelCode.Set(7);
    EXPECT_EQ(Description(key),
              "Allocation key on: Firm(0042) - QuickId(QK1) - Class Model(SponsoredOption)");
    // 8 still has a name and 9 has none: an unknown code gives empty brackets, and the rest of the
    // text stays as it was.
    key.ClassModelCode.Set(9);
    EXPECT_EQ(Description(key), "Allocation key on: Firm(0042) - QuickId(QK1) - Class Model()");
    EXPECT_EQ(ClassModelText(0), "All");
    EXPECT_EQ(ClassModelText(8), "Index");

    // A copy is entered as an addition, like a new record, because it makes a record of its own
    // and leaves the copied one alone.
    const struct
    {
        EditBOMode mode;
        EnumActionType action;
    } modes[] = {{EditBOCreate, ActionAdd},
                 {EditBOCopy, ActionAdd},
                 {EditBOModify, ActionUpdate},
                 {EditBODelete, ActionDelete}};
    for (const auto& m : modes)
    {
        const CommandHistory line = HistoryLine(m.mode, BusinessItemAllocationKey, "d");
        EXPECT_EQ(line.CommandAction.Get(), m.action);
        // Each line starts as Sent, whatever the mode.
        EXPECT_EQ(line.CommandStatus.Get(), ActionStatusSent);
        EXPECT_EQ(line.Description.GetString(), "d");
    }
    // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare the pointers.
    EXPECT_STREQ(TypeBusinessItemType::ppStr[BusinessItemAgreement], "VLRAgreement");
    EXPECT_STREQ(TypeBusinessItemType::ppStr[BusinessItemAllocationKey], "VLRAllocationKey");
}

TEST(BusinessItemRecords, GiveUpItemsSubAccountAndCopies)
{

    EXPECT_EQ(StoredSubAccount("A"), "A  ");
    EXPECT_EQ(StoredSubAccount(""), "   ");
    // Blanks at both ends are removed first and the rest is then filled up to three characters, so
    // the four characters of " AB " become "AB ".
    EXPECT_EQ(StoredSubAccount(" AB "), "AB ");
}

// Adds nothing to StoreFixture but a suite name. The tests count on its session belonging to a
// read-write user of firm 0042.
class BusinessItemStore : public StoreFixture
{
};

TEST_F(BusinessItemStore, GiveUpItemsAndPresetFirm)
{
    Firm firm{TypeFirmIdentification("0007")};
    firm.BaseKey = BaseKey(1, 77);
    // The firm goes straight to the message handler, so these tests need no server.
    Deliver(*session, &VLXEventManager::ProcessFirmMessage, WireBody(firm), 5);
    SAllocationKey key;
    // The item "7" finds the firm stored as "0007", and both its symbol and its key 1:77 are taken
    // over.
    SetGiveUpFromItem(*session, "7", key);
    EXPECT_EQ(key.GiveUpFirmSymbol.GetString(), std::string("0007"));
    EXPECT_EQ(key.GiveUpFirmBaseKey, BaseKey(1, 77));
    // The same key record is used for all three items, so each call must overwrite both the symbol
    // and the key left by the one before. The wildcard has the key 999:0, which is no stored
    // firm's.
    SetGiveUpFromItem(*session, kWildcardGiveUpItem, key);
    EXPECT_EQ(key.GiveUpFirmSymbol.GetString(), std::string("000*"));
    EXPECT_EQ(key.GiveUpFirmBaseKey, BaseKey(999, 0));
    // Choosing no give-up firm sets the symbol to eight zeros, not to blank, and the key to 0:0.
    SetGiveUpFromItem(*session, kNoGiveUpItem, key);
    EXPECT_EQ(key.GiveUpFirmSymbol.GetString(), std::string("00000000"));
    EXPECT_EQ(key.GiveUpFirmBaseKey, BaseKey(0, 0));

    // A read-write user's new records start with the user's firm.
    EXPECT_EQ(NewAgreement(*session).FirmSymbol.GetString(), std::string("0042"));
    EXPECT_EQ(NewAllocationKey(*session).FirmSymbol.GetString(), std::string("0042"));
}

// A copy is a new record (key 0:0, everything else as in the row): a read-write user's takes the
// own firm and is no exchange record; a row whose firm is not stored keeps it, for the dialog to
// say so; a SuperUser's copy keeps the row's firm and flag.
TEST_F(BusinessItemStore, CopiesOfAReadWriteUserAreTheOwnFirmsAndNoExchangeRecords)
{
    // Both firms must be stored: 0042 is the one the copies take over, and 0010 makes the copied
    // rows belong to a known firm.
    for (const auto& [id, symbol] : {std::pair<int32_t, const char*>{42, "0042"}, {10, "0010"}})
    {
        Firm firm{TypeFirmIdentification(symbol)};
        firm.BaseKey = BaseKey(1, id);
        Deliver(*session, &VLXEventManager::ProcessFirmMessage, WireBody(firm), 5);
    }
    SAgreement row = RowAgreement(); // of firm 0010, stored
    row.ExchangeRecord = true;
    SAllocationKey key;
    key.BaseKey = BaseKey(3, 9);
    key.FirmBaseKey = BaseKey(1, 10);
    key.FirmSymbol = TypeFirmIdentification("0010");
    key.ExchangeRecord = true;
    // Copied from the key above before its firm fields change, so the two rows differ only in the
    // firm: 26253:99 was never delivered, and its symbol is blank.
    SAllocationKey unstored = key;
    unstored.FirmBaseKey = BaseKey(26253, 99);
    unstored.FirmSymbol = TypeFirmIdentification();

    const SAgreement copy = CopyOf(*session, row);
    EXPECT_EQ(copy.BaseKey, BaseKey(0, 0));
    EXPECT_EQ(copy.CreationDate.GetValue(), row.CreationDate.GetValue());
    EXPECT_EQ(copy.FirmBaseKey, BaseKey(1, 42));
    EXPECT_EQ(copy.FirmSymbol.GetString(), std::string("0042"));
    // Only the row's own firm is replaced; the source firm stays.
    EXPECT_EQ(copy.SourceFirmBaseKey, row.SourceFirmBaseKey);
    EXPECT_FALSE(copy.ExchangeRecord);
    const SAllocationKey keyCopy = CopyOf(*session, key);
    EXPECT_EQ(keyCopy.FirmBaseKey, BaseKey(1, 42));
    EXPECT_FALSE(keyCopy.ExchangeRecord);
    EXPECT_EQ(CopyOf(*session, unstored).FirmBaseKey, BaseKey(26253, 99));

    // The same session changes to access mode "3", so the read-write expectations have to stand
    // above this line.
    LogIn(*session, "3");
    const SAgreement superCopy = CopyOf(*session, row);
    EXPECT_EQ(superCopy.FirmBaseKey, BaseKey(1, 10));
    EXPECT_TRUE(superCopy.ExchangeRecord);
    EXPECT_EQ(CopyOf(*session, key).FirmBaseKey, BaseKey(1, 10));
}

// Adds a scripted server to the session. Each test writes its own script and starts the server
// before it calls LogInAs.
class BusinessItemWire : public SessionFixture
{
protected:
    VlxTestServer server;

    // Returns once the login has been sent, without waiting for the answer; the tests wait for
    // IsReady themselves. The access mode in force is the one in the scripted login reply.
    void LogInAs(const std::string& access)
    {
        WriteIni(std::to_string(server.Port()), std::to_string(server.Port()));
        MakeSession();
        session->Connect(true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
        MDate date(MDate::NoInit);
        date = "20240305";
        session->Login("alice", "secret", date, true);
        (void)access;
    }
};

// Each command goes out as "SS" with the client sequence number in the header and in the
// envelope; a copy carries the key 0:0 and the row's creation date, a deletion the row as is.
TEST_F(BusinessItemWire, FramesCarryTheNumberInHeaderAndEnvelope)
{
    Firm firm{TypeFirmIdentification("0010")};
    firm.BaseKey = BaseKey(1, 10);
    Firm source{TypeFirmIdentification("0011")};
    source.BaseKey = BaseKey(1, 11);
    // The first argument of LoginAccepted matches the number of Business messages that follow it,
    // here two, and these are numbered from 1. Keep them in step when a firm is added.
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(2, "0010", "2"))
        .Send(VlxTestServer::Business(1, 18, WireBody(firm)))
        .Send(VlxTestServer::Business(2, 18, WireBody(source)))
        .Expect("SS")
        .Expect("SS")
        .Expect("SS")
        .Expect("SS");
    server.Start();
    LogInAs("2");
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    RecordingWindow window("Agreements");
    session->RegisterClient(window.Id());

    // The copy takes the user's own firm, which is 0010 here and so the same as the row's. That is
    // why kAgreementTail fits the copy as well as the row.
    EXPECT_EQ(Send(*session, window.Id(), CopyOf(*session, RowAgreement()), EditBOCopy, 7), 7);
    // Without a given number the session counts for itself and starts at 1: the 7 given above did
    // not move its counter.
    EXPECT_EQ(Send(*session, window.Id(), RowAgreement(), EditBOModify), 1);
    EXPECT_EQ(Send(*session, window.Id(), RowAgreement(), EditBODelete), 2);
    SAllocationKey key;
    key.BaseKey = BaseKey(3, 9);
    key.QuickId = "Q";
    key.FirmBaseKey = BaseKey(1, 10);
    EXPECT_EQ(Send(*session, window.Id(), key, EditBODelete, 12), 12);
    // The session is closed only after the server has seen all four commands; closing earlier
    // could cut off frames still on their way.
    ASSERT_TRUE(PumpUntil([&] { return server.ScriptDone(); }));
    session.reset();
    ASSERT_TRUE(server.Finish()) << server.Error();
    const std::vector<std::string> received = server.Received();
    ASSERT_EQ(received.size(), 5u);
    // A copy and a modification share the command byte \x86. What tells them apart is the key: 0:0
    // for the new record, 3:4 for the stored one.
    EXPECT_EQ(received[1], "SS000000007" + Envelope('\x86', 7) + "0" + kSep + "0" + kSep + kAgreementTail);
    EXPECT_EQ(received[2], "SS000000001" + Envelope('\x86', 1) + "3" + kSep + "4" + kSep + kAgreementTail);
    EXPECT_EQ(received[3], "SS000000002" + Envelope('\x87', 2) + "3" + kSep + "4" + kSep + kAgreementTail);
    EXPECT_EQ(received[4].substr(0, 11), "SS000000012");
    // Compares the envelope and the four bytes of the key 3:9, two digits each with a separator.
    // The rest of the record is left out of the comparison.
    EXPECT_EQ(received[4].substr(11, Envelope('\x88', 12).size() + 4),
              Envelope('\x88', 12) + "3" + kSep + "9" + kSep);
}

// A user logged in with a firm that is not among the stored firms (blank, or one the server
// never sent): the firm 0042 (key 1:42) is stored, the user's firm key is 0:0.
struct FirmCase
{
    // Empty for a login reply that names no firm, or "0077", which is not among the three firms
    // the test's server sends.
    const char* loginFirm;
    const char* access;
    const char* reason; // the refusal of a command naming the user's firm
};
// GoogleTest finds this function through the namespace of FirmCase, so it must stay beside that
// type. Without it a failure would show the bytes of the struct.
void PrintTo(const FirmCase& c, std::ostream* out)
{
    *out << "access " << c.access << ", login firm \"" << c.loginFirm << "\"";
}

// The base fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class BusinessItemFirm : public BusinessItemWire, public ::testing::WithParamInterface<FirmCase>
{
protected:
    // The conversion to std::string makes this a comparison of text, not of pointers.
    bool SuperUser() const { return std::string(GetParam().access) == "3"; }
};

// A user whose firm is not stored: every command of a read-write user, deletes included, is
// refused for want of the own firm; a SuperUser's agreement and key commands name the firm
// chosen in the dialog (or the stored row's) and go out, unless that firm is 0:0; a SuperUser
// allocates no trade. A SuperUser's delete goes out with the row as the server gave it, also a
// row without a firm. One box per action, an error record per refused command, nothing of a
// refused command on the wire.
TEST_P(BusinessItemFirm, OnlyACommandNamingFirmZeroIsRefused)
{
    const FirmCase& c = GetParam();
    server.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(3, c.loginFirm, c.access));
    uint32_t number = 0;
    for (const auto& [id, symbol] : {std::pair<int32_t, const char*>{42, "0042"}, {10, "0010"}, {11, "0011"}})
    {
        Firm firm{TypeFirmIdentification(symbol)};
        firm.BaseKey = BaseKey(1, id);
        server.Send(VlxTestServer::Business(++number, 18, WireBody(firm)));
    }
    // Of the twelve commands below a SuperUser has numbers 8, 9 and 10 refused, which leaves nine
    // frames to expect. A read-write user sends none.
    for (int i = 0; i < (SuperUser() ? 9 : 0); ++i)
        server.Expect("SS");
    server.Start();
    LogInAs(c.access);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    // The premise of the whole test: the session is ready, but the user's firm was not found and
    // its key is 0:0.
    ASSERT_EQ(session->GetUserFirmBaseKey(), BaseKey(0, 0));
    RecordingWindow window("Agreements");
    session->RegisterClient(window.Id());

    // One action: create, copy, modify and delete an agreement; create, modify and delete a key,
    // each as its dialog leaves it (a SuperUser chose firm 0042 when creating).
    SAgreement created = NewAgreement(*session);
    SAllocationKey key = NewAllocationKey(*session);
    // A read-write user's records keep the firm they were created with, 0:0, since that user has
    // no firm to choose.
    if (SuperUser())
    {
        created.FirmBaseKey = BaseKey(1, 42);
        created.FirmSymbol = TypeFirmIdentification("0042");
        created.SourceFirmBaseKey = BaseKey(1, 11);
        created.SourceFirmSymbol = TypeFirmIdentification("0011");
        key.FirmBaseKey = BaseKey(1, 42);
        key.FirmSymbol = TypeFirmIdentification("0042");
    }
    key.QuickId = "Q";
    // Taken after the quick id is set, so the stored key differs from the new one only in its
    // record key 3:9.
    SAllocationKey stored = key;
    stored.BaseKey = BaseKey(3, 9);
    // No number is given, so these seven commands take 1 to 7 in the order written. The checks
    // below rely on that order.
    Send(*session, window.Id(), created, EditBOCreate);
    Send(*session, window.Id(), CopyOf(*session, RowAgreement()), EditBOCopy);
    Send(*session, window.Id(), RowAgreement(), EditBOModify);
    Send(*session, window.Id(), RowAgreement(), EditBODelete);
    Send(*session, window.Id(), key, EditBOCreate);
    Send(*session, window.Id(), stored, EditBOModify);
    Send(*session, window.Id(), stored, EditBODelete);
    // Process ends the action: refusals before it share one message box, and the next refusal
    // after it opens a new one. Without these calls the boxes would not match the expected list.
    session->Process();

    // One action: an allocation and its cancellation.
    BroadcastTradeAllocation trade;
    CommandNewAllocation allocation =
        AllocationCommands::MakeNewAllocation(*session, trade, false, AllocationKey());
    CommandCancelAllocation cancel = AllocationCommands::MakeCancelAllocation(*session, trade);
    // A refused command uses up its number too: this one gets 8 even when the seven before it were
    // all refused.
    EXPECT_EQ(AllocationCommands::Send(*session, window.Id(), allocation, "T - 1"), 8);
    EXPECT_EQ(AllocationCommands::Send(*session, window.Id(), cancel, "T - 1"), 9);
    session->Process();

    // One action: an agreement whose firm is still 0:0 (a SuperUser's, no firm chosen).
    EXPECT_EQ(Send(*session, window.Id(), NewAgreement(*session), EditBOCreate), 10);
    session->Process();

    // One action: the deletes of an agreement and a key that name no firm.
    SAgreement noFirm = RowAgreement();
    // Key and symbol are both cleared, so that nothing in the record still names a firm.
    noFirm.FirmBaseKey = BaseKey(0, 0);
    noFirm.FirmSymbol = TypeFirmIdentification();
    SAllocationKey noFirmKey = stored;
    noFirmKey.FirmBaseKey = BaseKey(0, 0);
    noFirmKey.FirmSymbol = TypeFirmIdentification();
    EXPECT_EQ(Send(*session, window.Id(), noFirm, EditBODelete), 11);
    // No Process call follows, because the box of this last action is already there when the boxes
    // are read.
    EXPECT_EQ(Send(*session, window.Id(), noFirmKey, EditBODelete), 12);

    const std::string recordNamesNoFirm = "The record names no firm: the command is not sent";
    const std::string tradesOfReadWrite =
        "Trades are allocated by a ReadWrite user only: the command is not sent";
    std::vector<std::string> boxes;
    for (const MessageBoxRequest& box : prompt.Boxes())
    {
        boxes.push_back(box.text);
        EXPECT_EQ(box.caption, "Command Refused");
        EXPECT_EQ(box.owner, window.Id());
    }
    // The read-write user gets one box for each of the four actions. The SuperUser gets two: one
    // for the allocation and its cancellation together, one for the agreement without a firm. The
    // other two actions go through whole.
    const std::vector<std::string> expected =
        SuperUser() ? std::vector<std::string>{tradesOfReadWrite, recordNamesNoFirm}
                    : std::vector<std::string>{c.reason, c.reason, c.reason, c.reason};
    EXPECT_EQ(boxes, expected);
    for (int n = 1; n <= 12; ++n)
    {
        char number[10];
        // Nine digits and the closing zero fill the ten bytes exactly.
        std::snprintf(number, sizeof number, "%09d", n);
        // The deletes are 4 and 7 in the first action and 11 and 12 in the last. The cancellation,
        // number 9, is not one of them.
        const bool deleted = n == 4 || n == 7 || n >= 11;
        const bool refused = !SuperUser() || (!deleted && n >= 8 && n <= 10);
        // For a SuperUser 10 is the agreement without a firm, and 8 and 9 are the trade commands.
        // For the numbers that were sent, the text chosen here must not occur in the records.
        const std::string why = !SuperUser() ? c.reason : n == 10 ? recordNamesNoFirm : tradesOfReadWrite;
        EXPECT_EQ(records.Contains(std::string("Command ") + number + " not sent: " + why), refused) << n;
    }

    ASSERT_TRUE(PumpUntil([&] { return server.ScriptDone(); }));
    // Waits on after the script is done, so that a frame nobody expected would still arrive and be
    // counted.
    PumpUntil([] { return false; }, 200);
    session.reset();
    ASSERT_TRUE(server.Finish()) << server.Error();
    std::vector<std::string> sent;
    // Twelve characters are the "SS", the nine-digit number and the command byte.
    for (const std::string& frame : server.Received())
        sent.push_back(frame.substr(0, 12));
    // Agreements use \x86 to create, copy and modify and \x87 to delete; keys use \x89 and \x88.
    // The step from 7 to 11 is the three refused commands.
    const std::vector<std::string> wanted =
        SuperUser() ? std::vector<std::string>{"SS000000001\x86", "SS000000002\x86", "SS000000003\x86",
                                               "SS000000004\x87", "SS000000005\x89", "SS000000006\x89",
                                               "SS000000007\x88", "SS000000011\x87", "SS000000012\x88"}
                    : std::vector<std::string>{};
    // Must stop the test on an empty list, because front() and begin() + 1 below need at least the
    // login frame.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().substr(0, 2), "RS");
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 1, sent.end()), wanted);
    const std::vector<std::string> received = server.Received();
    if (!SuperUser())
        return;
    // The created agreement and key name the chosen firm.
    EXPECT_NE(received[1].find(kSep + "1" + kSep + "42" + kSep), std::string::npos);
    // Index 0 is the login, so index 5 is the fifth command, the creation of the key.
    EXPECT_NE(received[5].find(kSep + "1" + kSep + "42" + kSep), std::string::npos);
    // The agreement without a firm goes out as the row is.
    std::string tail = kAgreementTail;
    // The four characters replaced are "1", the separator and "10", the row's firm key. The source
    // firm 1:11 does not match the search text and stays.
    tail.replace(tail.find("1" + kSep + "10"), 4, "0" + kSep + "0");
    // The last but one frame is number 11, the delete of the agreement; the delete of the key
    // comes after it.
    EXPECT_EQ(received[received.size() - 2],
              "SS000000011" + Envelope('\x87', 11) + "3" + kSep + "4" + kSep + tail);
}

INSTANTIATE_TEST_SUITE_P(
    UnknownUserFirm, BusinessItemFirm,
    ::testing::Values(
        FirmCase{"", "3", "The login reply named no firm for the user: the command is not sent"},
        FirmCase{
            "0077", "3",
            "The user's firm 0077 is not among the firms received from the server: the command is not sent"},
        FirmCase{"", "2", "The login reply named no firm for the user: the command is not sent"},
        FirmCase{
            "0077", "2",
            "The user's firm 0077 is not among the firms received from the server: the command is not sent"}),
    [](const ::testing::TestParamInfo<FirmCase>& info)
    {
        // GoogleTest needs a distinct name of letters, digits and underscores for each case. Mode
        // and firm together give four, such as SuperUserBlankFirm. The second test looks at the
        // first character, which is zero for an empty text.
        return std::string(std::string(info.param.access) == "3" ? "SuperUser" : "ReadWrite") +
               (*info.param.loginFirm ? "UnknownFirm" : "BlankFirm");
    });

// ---- Volume summary -------------------------------------------------------------------------
SBroadcastTradeAllocation SummaryRow(int32_t id, unsigned type, unsigned verb, int32_t original,
                                     int32_t allocation)
{
    SBroadcastTradeAllocation row;
    // The id serves as the key and as the trade identifier, the column the filter below works on.
    row.BaseKey = BaseKey(5, id);
    row.TradeIdentifier = id;
    // The type picks the entry of GetTotals, from 0 to 2. Verb 0 counts as buy and 1 as sell.
    row.ClearingType.Set(static_cast<unsigned char>(type));
    row.Verb.Set(static_cast<unsigned char>(verb));
    row.OriginalVolume = original;
    row.AllocationVolume = allocation;
    return row;
}

TEST(VolumeSummaryTotals, ScreenOverDisplayedRowsAllOverEveryRowIn64Bits)
{
    TInterfaceView<SBroadcastTradeAllocation> view("SBroadcastTradeAllocation");
    VolumeSummary summary;
    // An empty view is computed first: all volume cells must then read "0" and not be blank.
    summary.Compute(view);
    for (int row = 1; row < 4; ++row)
        for (int col = 1; col < 9; ++col)
            EXPECT_EQ(summary.CellText(2, col, row), "0");

    // Two volumes of 2000000000 add up to 4000000000, more than the 2147483647 a signed 32-bit
    // integer can hold.
    view.AddDataCopy(SummaryRow(1, 0, 0, 2000000000, 10));
    view.AddDataCopy(SummaryRow(2, 0, 0, 2000000000, 20));
    view.AddDataCopy(SummaryRow(3, 1, 1, 5, 6));
    view.AddDataCopy(SummaryRow(4, 2, 0, 7, 8));
    SBroadcastTradeAllocation rejected = SummaryRow(5, 2, 0, 100, 100);
    rejected.ClearingStatus.Set(3); // Rejected
    view.AddDataCopy(rejected);
    ColumnFilter filter;
    filter.ColumnDefaultTitle = "TradeIdentifier";
    filter.Operator = OperatorGreater;
    filter.Value = "1";
    view.GetFilter().Filters.push_back(filter);
    // The filter was only added to the list; this call applies it to the rows already in the view
    // and hides row 1.
    view.ApplyFilterOnAllData();
    // Four rows are displayed, so the number given here is one above their count.
    ASSERT_EQ(view.get_NbRow(), 5u); // rows 2 to 5 displayed

    summary.Compute(view);
    const VolumeSummary::Volumes& allocation = summary.GetTotals()[0];
    EXPECT_EQ(allocation.OriginalVolumeBuy, 4000000000);
    EXPECT_EQ(allocation.AllocationVolumeBuy, 30);
    // Only row 2 counts on the screen side, as row 1 is hidden; the total over all rows still has
    // both.
    EXPECT_EQ(allocation.ScreenOriginalVolumeBuy, 2000000000);
    // The arguments are table, column and row. Table 1 shows the totals over all rows, table 0
    // those over the displayed ones.
    EXPECT_EQ(summary.CellText(1, 1, 1), "4000000000");
    EXPECT_EQ(summary.CellText(0, 1, 1), "2000000000");
    // Row 3 is the only one of type 1, and its verb puts 5 and 6 on the sell side.
    EXPECT_EQ(summary.GetTotals()[1].OriginalVolumeSell, 5);
    EXPECT_EQ(summary.GetTotals()[1].ScreenAllocationVolumeSell, 6);
    EXPECT_EQ(summary.GetTotals()[2].OriginalVolumeBuy, 7); // the rejected row counts nowhere
    EXPECT_EQ(summary.GetTotals()[2].ScreenOriginalVolumeBuy, 7);

    // One column for the type and four volumes make 5; table 2 has both sets of four and so 9. The
    // four rows are the titles and the three types.
    EXPECT_EQ(VolumeSummary::ColumnCount(0), 5);
    EXPECT_EQ(VolumeSummary::ColumnCount(1), 5);
    EXPECT_EQ(VolumeSummary::ColumnCount(2), 9);
    EXPECT_EQ(VolumeSummary::RowCount(), 4);
    const std::vector<std::string> titles1 = {"Type", "Original Volume - Buy", "Allocation Volume - Buy",
                                              "Original Volume - Sell", "Allocation Volume - Sell"};
    const std::vector<std::string> titles0 = {
        "Type", "Screen Original Volume - Buy", "Screen Allocation Volume - Buy",
        "Screen Original Volume - Sell", "Screen Allocation Volume - Sell"};
    for (int col = 0; col < 5; ++col)
    {
        EXPECT_EQ(summary.CellText(1, col, 0), titles1[col]);
        EXPECT_EQ(summary.CellText(0, col, 0), titles0[col]);
        EXPECT_EQ(summary.CellText(2, col, 0), titles0[col]);
        // Table 2 has the screen volumes in columns 1 to 4 and the full ones in 5 to 8. The index
        // maps 1 to 5 and 4 to 8, while 0 stays 0, the single type column.
        EXPECT_EQ(summary.CellText(2, col + 4 * (col > 0), 0), col ? titles1[col] : "Type");
    }
    EXPECT_EQ(summary.CellText(2, 0, 1), "Allocation");
    EXPECT_EQ(summary.CellText(2, 0, 2), "Give-Up");
    EXPECT_EQ(summary.CellText(2, 0, 3), "Trade");
}
} // namespace BusinessItemCommandsTests
