// The trade-allocation commands without windows: the new allocation built from a row and a
// key, the window's accept / give-back / accept-all / delete operations over fake rows, the
// left-to-allocate arithmetic, the split of several rows over several trades, and the text
// message helpers.

#include "StoreTestSupport.h"

#include "AllocationCommands.h"
#include "AllocationKey.h"
#include "Firm.h"
#include "GridEntry.h"
#include "MultipleAllocationSend.h"
#include "ScriptedPromptResponder.h"
#include "TradeAllocationCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
Firm AllocFirm(int32_t id, const char* symbol)
{
    Firm firm{TypeFirmIdentification(symbol)};
    firm.BaseKey = BaseKey(1, id);
    return firm;
}

AllocationKey AllocKey(int32_t id, const char* quickId, BaseKey giveUp)
{
    AllocationKey key(TypeQuickId(quickId), BaseKey(1, 3), TypeClassModel());
    key.BaseKey = BaseKey(3, id);
    key.GiveUpFirmBaseKey = giveUp;
    key.CreationDate.SetValue(1700000000123000000);
    return key;
}

SBroadcastTradeAllocation AllocTrade(int32_t id, int32_t volume, const char* symbol = "SYM")
{
    BroadcastTradeAllocation row(BaseKey(5, id));
    row.AllocationVolume = volume;
    row.AllocationSymbol = symbol;
    row.TradeSymbol = symbol;
    row.AccountType.Set(1);
    row.PostingAction.Set(1);
    row.HedgeSpec.Set(1);
    row.ClassModel.Set(2);
    row.ClientAccountNumber = "ACC1";
    row.SubAccount = "AB";
    row.FirmIdentification = TypeFirmIdentification("0100");
    return SBroadcastTradeAllocation(row);
}

std::string AllocReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rows of a trade-allocation window as the operations see them.
class FakeAllocationRows : public TradeAllocationRows
{
public:
    std::vector<SBroadcastTradeAllocation> mRows;
    std::vector<bool> mSelected, mAllocatable, mDeletable;
    int32_t mCurrent = 0;
    bool mActiveSelection = false;
    int mResets = 0;
    std::optional<std::string> mChoice;
    std::vector<std::string> mOffered;
    std::string mChoiceCaption;

    void Add(const SBroadcastTradeAllocation& row, bool selected = false, bool allocatable = true,
             bool deletable = true)
    {
        mRows.push_back(row);
        mSelected.push_back(selected);
        mAllocatable.push_back(allocatable);
        mDeletable.push_back(deletable);
    }
    HWND WindowHandle() const override { return 77; }
    int32_t DisplayedRowCount() const override { return static_cast<int32_t>(mRows.size()); }
    const SBroadcastTradeAllocation& DisplayedRow(int32_t row) const override { return mRows.at(row); }
    bool IsRowSelected(int32_t row) const override { return mSelected.at(row); }
    bool CanAllocate(int32_t row) const override { return mAllocatable.at(row); }
    bool CanDeleteAllocation(int32_t row) const override { return mDeletable.at(row); }
    const SBroadcastTradeAllocation* CurrentTrade(const BaseKey& key) const override
    {
        const int32_t row = RowOf(key);
        return row < 0 ? nullptr : &mRows[static_cast<std::size_t>(row)];
    }
    bool StillAllows(const SBroadcastTradeAllocation& trade, Command command) const override
    {
        const int32_t row = RowOf(trade.BaseKey);
        return row >= 0 && (command == Command::Delete ? mDeletable.at(row) : mAllocatable.at(row));
    }
    int32_t RowOf(const BaseKey& key) const
    {
        for (std::size_t row = 0; row < mRows.size(); ++row)
            if (mRows[row].BaseKey == key)
                return static_cast<int32_t>(row);
        return -1;
    }
    int32_t CurrentRow() const override { return mCurrent; }
    bool IsActiveSelection() const override { return mActiveSelection; }
    void ResetActiveSelection() override
    {
        ++mResets;
        mActiveSelection = false;
    }
    int64_t GetTotalAllocatedVolume() const override { return 3000000000LL; }
    std::optional<std::string> ChooseQuickId(const std::vector<std::string>& quickIds,
                                             const std::string& caption) override
    {
        mOffered = quickIds;
        mChoiceCaption = caption;
        return mChoice;
    }
};

// A session without connection, logged in as firm "0042" stored as 1:3, with two more firms
// and two allocation keys.
class AllocationCommandsTest : public StoreFixture
{
protected:
    FakeView<SBroadcastTradeAllocation> trades;
    RecordingWindow tradeWindow{"Trades"};
    std::size_t mSeen = 0;
    std::vector<CommandHistory> mLines;

    void SetUp() override
    {
        StoreFixture::SetUp();
        for (const Firm& firm : {AllocFirm(3, "0042"), AllocFirm(4, "0100"), AllocFirm(5, "0200")})
            Deliver(*session, &VLXEventManager::ProcessFirmMessage, WireBody(firm), 18);
        AllocationKey wild = AllocKey(1, "WILD", BaseKey(1, 5));
        wild.ClientAccountNumber = "*";
        wild.SubAccount = "!";
        AllocationKey full = AllocKey(2, "FULL", BaseKey(1, 3));
        full.ClientAccountNumber = "KEYACC";
        full.SubAccount = "KS";
        full.OverrideAccountType = true;
        full.AccountType.Set(4);
        full.OverridePostingAction = true;
        full.PostingAction.Set(0);
        full.OverrideHedgeSpecCode = true;
        full.HedgeSpecCode.Set(3);
        for (const AllocationKey& key : {wild, full})
            Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(key), 6);
        session->RegisterClient(tradeWindow.Id());
        session->RegisterClientData(tradeWindow.Id(), &trades, ChildTradeAllocation);
        session->UpdateClientData();
    }
    AllocationKey KeyOf(const char* quickId)
    {
        AllocationKey key;
        session->GetAllocationKey(key, quickId);
        return key;
    }
    // The history lines written since the last Forget, as a history window opened now loads them.
    const std::vector<CommandHistory>& Lines()
    {
        FakeView<CommandHistory> view;
        RecordingWindow window("History");
        session->RegisterClient(window.Id());
        session->RegisterClientData(window.Id(), &view, ChildCommandHistory);
        session->UpdateClientData();
        session->RemoveClient(window.Id());
        mLines.assign(view.mRows.begin() + std::min(mSeen, view.mRows.size()), view.mRows.end());
        return mLines;
    }
    void Forget() { mSeen += Lines().size(); }
};
} // namespace

// The command fields of a new allocation from a row, with and without a key.
TEST_F(AllocationCommandsTest, NewAllocationFieldsFromRowAndKey)
{
    struct Case
    {
        const char* name;
        const char* quickId; // row's quick id
        const char* giveUp;  // row's give-up firm
        bool giveBack;
        const char* key; // chosen key's quick id, or "" for none
        const char *giveUpKey, *keyKey, *account, *sub, *quick;
        int accountType, posting, hedge;
    };
    const Case cases[] = {
        {"row's own fields", "", "0200", false, "", "1:5", "0:0", "ACC1", "AB", "", 1, 1, 1},
        {"row's quick id names its key", "FULL", "", false, "", "0:0", "3:2", "ACC1", "AB", "FULL", 1, 1, 1},
        {"unknown firm and quick id go as 0:0", "NOPE", "9999", false, "", "0:0", "0:0", "ACC1", "AB", "NOPE",
         1, 1, 1},
        {"give-up of the user's firm goes as 0:0", "", "0042", false, "", "0:0", "0:0", "ACC1", "AB", "", 1,
         1, 1},
        {"give-back takes the row's firm", "", "0200", true, "", "1:4", "0:0", "ACC1", "AB", "", 1, 1, 1},
        {"wildcard key keeps row's account and types", "", "0200", false, "WILD", "1:5", "3:1", "ACC1", "AB",
         "WILD", 1, 1, 1},
        {"overriding key; its give-up is the user's firm", "", "0200", false, "FULL", "0:0", "3:2", "KEYACC",
         "KS", "FULL", 4, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SBroadcastTradeAllocation row = AllocTrade(101, 150);
        row.QuickId = c.quickId;
        row.GiveUpFirm = TypeFirmIdentification(c.giveUp);
        row.CMTA = "12345";
        const AllocationKey key = *c.key ? KeyOf(c.key) : AllocationKey();
        const CommandNewAllocation command =
            AllocationCommands::MakeNewAllocation(*session, row, c.giveBack, key);
        EXPECT_EQ(command.FirmBaseKey.GetString(), "1:3");
        EXPECT_EQ(command.PreviousAllocationBaseKey.GetString(), "5:101");
        EXPECT_EQ(command.Volume.Get(), 150);
        EXPECT_EQ(command.ClassModel.Get(), 2);
        EXPECT_EQ(command.GiveUpFirmBaseKey.GetString(), c.giveUpKey);
        EXPECT_EQ(command.AllocationKeyBaseKey.GetString(), c.keyKey);
        EXPECT_STREQ(command.ClientAccountNumber.GetString(), c.account);
        EXPECT_EQ(command.SubAccount.GetString(), c.sub);
        EXPECT_STREQ(command.QuickId.GetString(), c.quick);
        EXPECT_EQ(command.AccountType.Get(), c.accountType);
        EXPECT_EQ(command.PostingAction.Get(), c.posting);
        EXPECT_EQ(command.HedgeSpec.Get(), c.hedge);
        // The CMTA is held for the row but never on the wire, and never taken from a key.
        EXPECT_EQ(command.CMTA.GetString(), *c.key ? "" : "12345");
    }
}

// Accept All: one command per counted allocatable row, in displayed order, consecutive
// numbers; the selection is removed even when nothing was sent.
TEST_F(AllocationCommandsTest, AcceptAllCountsSelectedAllocatableRows)
{
    ScriptedPromptResponder prompt;
    FakeAllocationRows rows;
    rows.Add(AllocTrade(1, 10), false);
    rows.Add(AllocTrade(2, 20), true, false); // selected, not allocatable
    rows.Add(AllocTrade(3, 30), false);
    rows.Add(AllocTrade(4, 40), true);
    rows.Add(AllocTrade(5, 50), false);
    rows.mActiveSelection = true;
    TradeAllocationCommands commands(rows, *session);
    commands.AcceptAllAllocation();
    // The question, then the box of the command not sent for want of a connection.
    ASSERT_EQ(prompt.MessageBoxes().size(), 2u);
    EXPECT_EQ(prompt.MessageBoxes()[1].caption, "Command Refused");
    EXPECT_EQ(prompt.MessageBoxes()[0].caption, "Multiple Allocation - Total Volume 3000000000");
    EXPECT_EQ(prompt.MessageBoxes()[0].text,
              "You are about to allocate all currently selected trades.\nPress OK button to proceed with the "
              "allocation.");
    EXPECT_EQ(prompt.MessageBoxes()[0].flags, unsigned(MB_OKCANCEL | MB_ICONQUESTION));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(mLines[0].SequenceNumber.Get(), 1);
    EXPECT_EQ(mLines[0].Description.GetString(), "SYM - 40");
    EXPECT_EQ(mLines[0].CommandAction.Get(), ActionAdd);
    EXPECT_EQ(mLines[0].BusinessItem.Get(), BusinessItemAllocation);
    EXPECT_EQ(rows.mResets, 1);
    EXPECT_EQ(trades.mSelectionsRemoved, 1);

    // Without a selection every allocatable displayed row, in order, consecutive numbers.
    Forget();
    commands.AcceptAllAllocation();
    EXPECT_EQ(prompt.MessageBoxes()[2].text.find("displayed trades"), 40u);
    ASSERT_EQ(Lines().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mLines[i].SequenceNumber.Get(), 2 + i);
    EXPECT_EQ(mLines[3].Description.GetString(), "SYM - 50");
    EXPECT_EQ(rows.mResets, 1);
    EXPECT_EQ(trades.mSelectionsRemoved, 2);

    // No allocatable row, OK pressed: nothing sent, the selection still removed.
    Forget();
    rows.mAllocatable.assign(5, false);
    commands.AcceptAllAllocation();
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(trades.mSelectionsRemoved, 3);
}

// Cancel in a confirmation or in the quick-id list sends nothing and keeps the selection.
TEST_F(AllocationCommandsTest, CancelSendsNothingAndKeepsTheSelection)
{
    ScriptedPromptResponder prompt;
    FakeAllocationRows rows;
    rows.Add(AllocTrade(1, 10), true);
    rows.mActiveSelection = true;
    TradeAllocationCommands commands(rows, *session);
    for (int i = 0; i < 5; ++i)
        prompt.AnswerMessageBox(IDCANCEL);
    commands.AcceptAllocation();
    commands.AcceptGiveBack();
    commands.AcceptAllAllocation();
    commands.DeleteAllocationActionExecute();
    commands.DeleteAllAllocation();
    commands.AcceptAllAllocationWithQuickId(); // the list closed without a choice
    ASSERT_EQ(prompt.MessageBoxes().size(), 5u);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(session->GetClientSequenceNumber(), 0);
    EXPECT_EQ(trades.mSelectionsRemoved, 0);
    EXPECT_EQ(rows.mResets, 0);
    EXPECT_TRUE(rows.mActiveSelection);
    EXPECT_EQ(rows.mChoiceCaption, "QuickId Selection - Multiple Allocation - Total Volume 3000000000");
    EXPECT_EQ(rows.mOffered, (std::vector<std::string>{"WILD", "FULL"}));
}

// The single-row confirmations, give-back, delete and delete all; Accept All with a quick id.
TEST_F(AllocationCommandsTest, SingleRowOperationsAndQuickIdChoice)
{
    ScriptedPromptResponder prompt;
    FakeAllocationRows rows;
    SBroadcastTradeAllocation giveUp = AllocTrade(1, 10, "GU");
    giveUp.GiveUpFirm = TypeFirmIdentification("0042");
    rows.Add(giveUp);
    rows.Add(AllocTrade(2, 20), false, true, false);
    rows.Add(AllocTrade(3, 30));
    TradeAllocationCommands commands(rows, *session);
    commands.AcceptAllocation();
    commands.AcceptGiveBack();
    rows.mCurrent = 2;
    commands.DeleteAllocationActionExecute();
    commands.DeleteAllAllocation();
    // Not connected: the first command's refusal is said once until the pump runs; the multiple
    // command sums its refusals up in a box of its own.
    std::vector<MessageBoxRequest> boxes;
    std::size_t refusals = 0;
    for (const MessageBoxRequest& box : prompt.MessageBoxes())
        if (box.caption == "Command Refused")
            ++refusals;
        else
            boxes.push_back(box);
    EXPECT_EQ(refusals, 2u);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].caption, "GU - 10");
    EXPECT_EQ(boxes[0].text, "You are about to allocate currently selected trade.\nPress OK button to "
                             "proceed with the allocation.");
    EXPECT_EQ(boxes[1].text,
              "You are about to give-back currently selected give-up.\nPress OK button to proceed with the "
              "allocation.");
    EXPECT_EQ(boxes[2].caption, "SYM - 30");
    EXPECT_EQ(boxes[2].text, "You are about to delete currently selected allocation.\nPress OK button to "
                             "proceed with the deleting.");
    EXPECT_EQ(boxes[3].caption, "Multiple Delete");
    EXPECT_EQ(
        boxes[3].text,
        "You are about to delete all currently displayed allocations.\nPress OK button to proceed with the "
        "deleting.");
    const auto& lines = Lines();
    // accept, give-back, delete, then delete all of rows 0 and 2 (row 1 cannot be deleted)
    ASSERT_EQ(lines.size(), 5u);
    const EnumActionType actions[] = {ActionAdd, ActionAdd, ActionDelete, ActionDelete, ActionDelete};
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(lines[i].CommandAction.Get(), actions[i]);
        EXPECT_EQ(lines[i].SequenceNumber.Get(), int32_t(i + 1));
        EXPECT_EQ(lines[i].BusinessItem.Get(), BusinessItemAllocation);
    }
    EXPECT_EQ(lines[4].Description.GetString(), "SYM - 30");
    EXPECT_EQ(trades.mSelectionsRemoved, 1);

    // With a chosen quick id every counted row takes that key; the choice is cut to 20.
    Forget();
    rows.mChoice = "WILD";
    commands.AcceptAllAllocationWithQuickId();
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_EQ(trades.mSelectionsRemoved, 2);
}

// The multiple commands take the rows confirmed, fixed by key when the question is asked: rows
// that re-sort or arrive while it is open get nothing, and each confirmed row is checked as it
// stands at its send: one allocated (or deleted) meanwhile is refused with its line. The
// refusals are shown once, after the last command.
TEST_F(AllocationCommandsTest, MultipleCommandsTakeTheConfirmedRowsAsTheyStandAtTheirSend)
{
    struct Case
    {
        const char* name;
        bool remove;
        const char* reason;
    };
    const Case cases[] = {
        {"Accept All", false,
         "The trade was allocated or changed after it was confirmed and can no longer be allocated: the "
         "command is not sent"},
        {"Delete All", true,
         "The allocation was deleted or changed after it was confirmed and can no longer be deleted: the "
         "command is not sent"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Forget();
        FakeAllocationRows rows;
        for (const char* symbol : {"S1", "S2", "S3", "S4"})
            rows.Add(AllocTrade(symbol[1] - '0', 10, symbol));
        TradeAllocationCommands commands(rows, *session);
        std::size_t commandsAtRefusal = 0;
        const std::size_t boxes = prompt.Boxes().size();
        prompt.onBox = [&]
        {
            const std::string caption = prompt.Boxes().back().caption;
            if (caption == "Command Refused")
                commandsAtRefusal = static_cast<std::size_t>(session->GetClientSequenceNumber());
            if (caption != "Multiple Allocation - Total Volume 3000000000" && caption != "Multiple Delete")
                return;
            // Under the question: the view re-sorts, a row arrives on top, and trade 2 is
            // allocated (or its allocation deleted) by another desk.
            std::reverse(rows.mRows.begin(), rows.mRows.end());
            rows.mRows.insert(rows.mRows.begin(), AllocTrade(9, 90, "S9"));
            for (std::vector<bool>* flags : {&rows.mSelected, &rows.mAllocatable, &rows.mDeletable})
                flags->insert(flags->begin(), !flags->empty() && flags->back());
            (c.remove ? rows.mDeletable
                      : rows.mAllocatable)[static_cast<std::size_t>(rows.RowOf(BaseKey(5, 2)))] = false;
        };
        const int32_t first = session->GetClientSequenceNumber() + 1;
        if (c.remove)
            commands.DeleteAllAllocation();
        else
            commands.AcceptAllAllocation();
        prompt.onBox = nullptr;
        // One line per confirmed row, in the confirmed order; nothing for S9.
        ASSERT_EQ(Lines().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(mLines[i].SequenceNumber.Get(), first + static_cast<int32_t>(i));
            EXPECT_EQ(mLines[i].Description.GetString(), "S" + std::to_string(i + 1) + " - 10");
            EXPECT_EQ(mLines[i].CommandAction.Get(), c.remove ? ActionDelete : ActionAdd);
            EXPECT_EQ(mLines[i].CommandStatus.Get(), ActionStatusFailed);
            // Not connected here: the others went the whole command path.
            EXPECT_EQ(mLines[i].ErrorMessage.GetString(), i == 1 ? c.reason : "Not connected");
        }
        ASSERT_EQ(prompt.Boxes().size(), boxes + 2);
        EXPECT_EQ(prompt.Boxes().back().caption, "Command Refused");
        EXPECT_EQ(prompt.Boxes().back().text,
                  std::string("4 of 4 commands were refused; the command history shows each refused command "
                              "as Failed with its reason:\n3 commands: Not connected to the server: the "
                              "command is not sent\n1 command: ") +
                      c.reason +
                      "\nThe Command History button stays greyed until the connection is back and the login "
                      "is complete; the command history keeps the commands not sent until then.");
        EXPECT_EQ(prompt.Boxes().back().owner, 77);
        EXPECT_EQ(commandsAtRefusal, static_cast<std::size_t>(first + 3));
    }
}

// A quick id whose key's give-up firm is not stored sends nothing, and its refusal has its
// history line and its box; the selection stays.
TEST_F(AllocationCommandsTest, ARefusedQuickIdWritesItsHistoryLine)
{
    AllocationKey bad = AllocKey(7, "BADGU", BaseKey(26251, 97));
    Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(bad), 6);
    FakeAllocationRows rows;
    rows.Add(AllocTrade(1, 10), true);
    rows.Add(AllocTrade(2, 20), true);
    rows.mActiveSelection = true;
    rows.mChoice = "BADGU";
    TradeAllocationCommands(rows, *session).AcceptAllAllocationWithQuickId();
    const std::string advice =
        "Allocation key BADGU: The give-up firm 26251:97 of the record is not among the "
        "firms received from the server: no command is sent";
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(mLines[0].CommandStatus.Get(), ActionStatusFailed);
    EXPECT_EQ(mLines[0].ErrorMessage.GetString(), advice);
    EXPECT_EQ(mLines[0].Description.GetString(), "QuickId BADGU - 3000000000");
    EXPECT_EQ(mLines[0].CommandAction.Get(), ActionAdd);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].caption, "Command Refused");
    EXPECT_EQ(prompt.Boxes()[0].text, advice);
    EXPECT_EQ(trades.mSelectionsRemoved, 0);
    EXPECT_TRUE(rows.mActiveSelection);
}

// A quick id whose key gives up to any firm (the wildcard) asks before anything is sent, as the
// allocation dialogs do at Accept: No sends nothing, writes no line and keeps the selection; Yes
// goes on with every trade (what is sent: KeyWaysTest, against the test server).
TEST_F(AllocationCommandsTest, AQuickIdGivingUpToAnyFirmAsksFirst)
{
    AllocationKey any = AllocKey(7, "ANYFIRM", BaseKey(999, 0));
    any.ClientAccountNumber = "KEYACC";
    Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(any), 6);
    const std::string question =
        "Allocation key ANYFIRM gives up to any firm (000*), which names no firm a trade can be given up to, "
        "so "
        "no give-up is sent with these allocations.\nAllocate the trades without a give-up?";
    for (const int answer : {IDNO, IDYES})
    {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        FakeAllocationRows rows;
        rows.Add(AllocTrade(1, 10), true);
        rows.Add(AllocTrade(2, 20), true);
        rows.mActiveSelection = true;
        rows.mChoice = "ANYFIRM";
        const std::size_t boxes = prompt.Boxes().size();
        prompt.answer = [answer](const MessageBoxRequest&) { return answer; };
        TradeAllocationCommands(rows, *session).AcceptAllAllocationWithQuickId();
        prompt.answer = nullptr;
        ASSERT_GT(prompt.Boxes().size(), boxes);
        const MessageBoxRequest& asked = prompt.Boxes()[boxes];
        EXPECT_EQ(asked.text, question);
        EXPECT_EQ(asked.caption, "QuickId Selection - Multiple Allocation - Total Volume 3000000000");
        EXPECT_EQ(asked.flags, unsigned(MB_YESNO | MB_ICONWARNING));
        EXPECT_EQ(asked.owner, 77);
        if (answer == IDNO)
        {
            EXPECT_EQ(prompt.Boxes().size(), boxes + 1);
            EXPECT_TRUE(Lines().empty());
            EXPECT_TRUE(rows.mActiveSelection);
            EXPECT_EQ(rows.mResets, 0);
            continue;
        }
        // Not connected here: each trade's command is refused with its line, as built.
        ASSERT_EQ(Lines().size(), 2u);
        EXPECT_EQ(mLines[0].Description.GetString(), "SYM - 10");
        EXPECT_EQ(mLines[1].Description.GetString(), "SYM - 20");
        EXPECT_FALSE(rows.mActiveSelection);
    }
}

// The activity log: a command is logged as sent only when it went out.
TEST_F(AllocationCommandsTest, UnsentCommandIsNotLoggedAsSent)
{
    session->StartLogging(programDir / "activity.log");
    SBroadcastTradeAllocation row = AllocTrade(1, 10);
    CommandNewAllocation command =
        AllocationCommands::MakeNewAllocation(*session, row, false, AllocationKey());
    AllocationCommands::Send(*session, 77, command, AllocationCommands::Description(row));
    session->StopLogging();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(mLines[0].CommandStatus.Get(), ActionStatusFailed);
    EXPECT_EQ(mLines[0].ErrorMessage.GetString(), "Not connected");
    EXPECT_EQ(AllocReadAll(programDir / "activity.log").find("CommandNewAllocation sent"), std::string::npos);
}

// Left to allocate in 64 bits: never below 0, existing rows do not count, and a total beyond
// the 32-bit range goes down row by row.
TEST(AllocationVolumesTest, LeftToAllocate)
{
    auto fresh = [](int32_t volume)
    {
        CommandNewAllocation command;
        command.Volume = volume;
        return GridEntry(command);
    };
    BroadcastTradeAllocation existing(BaseKey(5, 9));
    existing.AllocationVolume = 70;
    GridEntry deleted{existing};
    deleted.RowState = GridEntry::Deleted;
    std::vector<GridEntry> rows{fresh(30), GridEntry(existing), deleted};
    EXPECT_EQ(AllocationVolumes::LeftToAllocate(100, rows), 70);
    rows.push_back(fresh(100));
    EXPECT_EQ(AllocationVolumes::LeftToAllocate(100, rows), 0);
    rows.erase(rows.begin() + 3); // removing a new row gives its volume back
    EXPECT_EQ(AllocationVolumes::LeftToAllocate(100, rows), 70);

    std::vector<SBroadcastTradeAllocation> many(3, AllocTrade(1, 2147483647));
    const int64_t total = AllocationVolumes::TotalVolume(many);
    EXPECT_EQ(total, 3LL * 2147483647);
    std::vector<GridEntry> big{fresh(2147483647), fresh(2147483647)};
    EXPECT_EQ(AllocationVolumes::LeftToAllocate(total, big), 2147483647);
    big.push_back(fresh(1));
    EXPECT_EQ(AllocationVolumes::LeftToAllocate(total, big), 2147483646);
}

// Rows 120 and 30 over trades A (100) and B (50): 100 against A, 20 and 30 against B, each
// with its trade's key and class model; the diagnostic lines; a row beyond every trade stops
// the sending with an error entry.
TEST_F(AllocationCommandsTest, MultipleAllocationSplitsRowsOverTrades)
{
    session->StartLogging(programDir / "activity.log");
    std::vector<SBroadcastTradeAllocation> selected{AllocTrade(1, 100, "A"), AllocTrade(2, 50, "B")};
    selected[1].ClassModel.Set(3);
    auto fresh = [](int32_t volume)
    {
        CommandNewAllocation command;
        command.Volume = volume;
        command.ClientAccountNumber = "C1";
        return GridEntry(command);
    };
    std::vector<MultipleAllocationSend::Part> parts;
    EXPECT_TRUE(MultipleAllocationSend::SendRows(*session, 77, selected, {fresh(120), fresh(30)}, &parts));
    session->StopLogging();
    ASSERT_EQ(parts.size(), 3u);
    const std::size_t expected[3][3] = {{0, 0, 100}, {0, 1, 20}, {1, 1, 30}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(parts[i].row, expected[i][0]);
        EXPECT_EQ(parts[i].trade, expected[i][1]);
        EXPECT_EQ(parts[i].quantity, int32_t(expected[i][2]));
    }
    const auto& lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Description.GetString(), "A - 100");
    EXPECT_EQ(lines[1].Description.GetString(), "B - 20");
    EXPECT_EQ(lines[2].Description.GetString(), "B - 30");
    EXPECT_EQ(lines[2].SequenceNumber.Get(), 3);
    EXPECT_EQ(selected[0].AllocationVolume.Get(), 0);
    EXPECT_EQ(selected[1].AllocationVolume.Get(), 0);

    const std::string log = AllocReadAll(programDir / "activity.log");
    for (const char* text : {"Selected trades in MultipleAllocationsForm",
                             "Trade(5:1) -- Type(Allocation) -- Product(A) -- Allocation Volume(100)",
                             "MultipleAllocationsForm line(768) -- GridData index(0) -- SelectedTrades "
                             "index(-1) -- CmdVolume(120) -- "
                             "SelTrade AllocVolume(0)",
                             "MultipleAllocationsForm line(776) -- GridData index(0) -- SelectedTrades "
                             "index(0) -- CmdVolume(120) -- "
                             "SelTrade AllocVolume(100)",
                             "MultipleAllocationsForm line(788) -- GridData index(0) -- SelectedTrades "
                             "index(1) -- CmdVolume(20) -- "
                             "SelTrade AllocVolume(50)",
                             "MultipleAllocationsForm line(818) -- GridData index(0) -- SelectedTrades "
                             "index(1) -- CmdVolume(0) -- "
                             "SelTrade AllocVolume(30)",
                             "MultipleAllocationsForm line(818) -- GridData index(1) -- SelectedTrades "
                             "index(1) -- CmdVolume(0) -- "
                             "SelTrade AllocVolume(0)"})
        EXPECT_NE(log.find(text), std::string::npos) << text;

    // Nothing left in any trade: an error entry, nothing sent.
    Forget();
    session->StartLogging(programDir / "activity2.log");
    EXPECT_FALSE(MultipleAllocationSend::SendRows(*session, 77, selected, {fresh(5)}, &parts));
    session->StopLogging();
    EXPECT_EQ(parts.size(), 3u);
    EXPECT_TRUE(Lines().empty());
    EXPECT_NE(AllocReadAll(programDir / "activity2.log").find("no selected trade has volume left"),
              std::string::npos);
}

TEST(AllocationTextTest, TradeMessageText)
{
    BroadcastTradeAllocation trade(BaseKey(5, 1));
    trade.TradeSymbol = "XYZ";
    trade.TraderIdentification = "T1";
    trade.OppositeTraderIdentification = "T2";
    trade.TradeVolume = 7;
    trade.TradePrice = 125000;
    std::string text = "> ";
    AllocationCommands::GetTradeMsg(trade, text);
    EXPECT_EQ(text, "> External Code(XYZ) - Buyer(T1) - Seller(T2) - Price(12.5000) - Quantity(7)");
    trade.Verb.Set(1);
    trade.TradePrice = -2500;
    text.clear();
    AllocationCommands::GetTradeMsg(trade, text);
    EXPECT_EQ(text, "External Code(XYZ) - Buyer(T2) - Seller(T1) - Price(-0.2500) - Quantity(7)");
    EXPECT_EQ(AllocationCommands::FormatScaled(-15000000, 7), "-1.5000000");
    EXPECT_EQ(AllocationCommands::FormatScaled(0, 7), "0.0000000");
    EXPECT_EQ(AllocationCommands::FormatScaled(INT64_MIN, 4), "-922337203685477.5808");
}

// The description is the symbol, " - " and the volume, whole at the symbol's full width and at
// any 64-bit volume; a history line takes it up to a NUL.
TEST(AllocationTextTest, DescriptionAndItsHistoryLine)
{
    const std::string full(30, 'S');
    const std::pair<const char*, int64_t> cases[] = {
        {"OESX 3000 C", 12}, {"", 0}, {full.c_str(), -1}, {full.c_str(), INT64_MIN}, {"X", INT64_MAX},
    };
    for (const auto& [symbol, volume] : cases)
    {
        BroadcastTradeAllocation row;
        row.AllocationSymbol = symbol;
        const std::string expected = std::string(symbol) + " - " + std::to_string(volume);
        EXPECT_EQ(AllocationCommands::Description(row, volume), expected);
        EXPECT_EQ(AllocationCommands::DescriptionText(row, volume).View(), expected);
        EXPECT_EQ(AllocationCommands::HistoryLine(EditBOCreate, expected).Description.GetString(), expected);
    }
    {
        BroadcastTradeAllocation row;
        row.AllocationSymbol = "SYM";
        row.AllocationVolume = 40;
        EXPECT_EQ(AllocationCommands::DescriptionText(row).View(), "SYM - 40");
    }
    const CommandHistory cut =
        AllocationCommands::HistoryLine(EditBODelete, std::string_view("SYM - 4\0junk", 12));
    EXPECT_EQ(cut.Description.GetString(), "SYM - 4");
}
