// Every list whose click does something answers the keyboard as it answers a click: a change of
// the current item by arrows, Home, End, PageUp, PageDown or a typed letter does what a click
// does, once per change; a key that changes nothing does nothing; a mouse click is one click.

#include "QtTestApplication.h"
#include "RecordingWindow.h"
#include "ScriptedPromptResponder.h"
#include "StoreTestSupport.h"
#include "TAllocationsForm.h"
#include "TCheckListTriStateForm.h"
#include "TDynamicFilterForm.h"
#include "TFilterToolsForm.h"
#include "TListSingleSelectionForm.h"
#include "TSortSelectionForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// One dialog with its list: what the list's click did, and what it should have done for the
// current item.
struct KeyboardListHarness
{
    // Owns the dialog; list points to a control created by it and must not be used once the dialog
    // is gone.
    std::unique_ptr<QWidget> form;
    TListBox* list = nullptr;
    // Both functions describe the state as text, so one comparison in the test serves dialogs that
    // react in quite different ways, and a failure shows both states in words.
    std::function<std::string()> observed;
    std::function<std::string(const std::string& item)> expected;
    // Kept alive as long as the dialog.
    std::shared_ptr<void> keep;
};

// One row of the table. The test calls make after SetUp, so the session it receives is logged in
// and already holds the keys and the trade; most cases ignore it.
struct KeyboardListCase
{
    const char* name;
    std::function<KeyboardListHarness(VLXEventManager& session)> make;
};

// GoogleTest finds this by argument lookup and prints the name of the case. Otherwise it would
// print the raw bytes of the struct.
void PrintTo(const KeyboardListCase& c, std::ostream* out)
{
    *out << c.name;
}

// The key passed to the constructor is replaced on the next line by one built from id, so keys
// made with different ids stay distinct.
AllocationKey KeyboardKey(int32_t id, const char* quickId, const char* account)
{
    AllocationKey key(TypeQuickId(quickId), BaseKey(1, 3), TypeClassModel());
    key.BaseKey = BaseKey(3, id);
    key.ClientAccountNumber = account;
    return key;
}

// Called for the message in SetUp and again for the allocations dialog. Both calls give the same
// key, so the dialog opens on a trade the session knows.
BroadcastTradeAllocation KeyboardTrade()
{
    BroadcastTradeAllocation row(BaseKey(5, 1));
    row.TradeIdentifier = 10;
    row.AllocationVolume = 100;
    row.OriginalVolume = 100;
    row.AllocationSymbol = "SYM";
    row.ClearingType.Set(2);
    row.AllocationType.Set(4);
    row.FirmIdentification = TypeFirmIdentification("0042");
    return row;
}

// The test needs at least four rows, and each item starts with a different letter, so a typed
// letter can match only one of them. SetUp also derives the account numbers from these first
// letters.
const std::vector<std::string> kKeyboardItems{"ALPHA", "BRAVO", "CHARLIE", "DELTA"};

const KeyboardListCase kKeyboardLists[] = {
    {"QuickIdSelection",
     [](VLXEventManager&)
     {
         auto entries = std::make_shared<std::vector<std::string>>(kKeyboardItems);
         auto form = std::make_unique<TListSingleSelectionForm>(nullptr, *entries, "");
         form->show();
         // Taken before the form is moved into the harness: the initialisers in braces are
         // evaluated from left to right, so form is already empty when the list is read.
         TListSingleSelectionForm* f = form.get();
         return KeyboardListHarness{std::move(form), f->SourceListBox,
                                    [f]
                                    {
                                        // Update() makes the action work out its enabled state
                                        // now; the test does not wait for the application to do so
                                        // when idle.
                                        f->OKAction->Update();
                                        // Joins the button state and the selection, so both must
                                        // be right: for BRAVO the text has to be "OK BRAVO".
                                        return (f->OKAction->Enabled() ? "OK " : "no OK ") +
                                               f->GetSelection();
                                    },
                                    [](const std::string& item) { return "OK " + item; }, entries};
     }},
    {"CheckListTriState",
     [](VLXEventManager&)
     {
         auto members = std::make_shared<StringVector>(StringVector{"ALPHA", "BRAVO", "CHARLIE", "DELTA"});
         auto form = std::make_unique<TCheckListTriStateForm>(nullptr, "Flags", *members);
         form->show();
         TCheckListTriStateForm* f = form.get();
         return KeyboardListHarness{std::move(form), f->mFlagsCheckListBox,
                                    [f]
                                    {
                                        f->OKAction->Update();
                                        return std::string(f->OKAction->Enabled() ? "changed" : "unchanged");
                                    },
                                    [](const std::string&) { return std::string("changed"); }, members};
     }},
    {"FilterToolsColumns",
     [](VLXEventManager&)
     {
         // The column list, as the filter dialog shows it to compare with another column.
         struct Around
         {
             // The receiver stands in for the window that gets the form's messages, and the host
             // for the panel that shows its list. One struct lets a single shared pointer keep
             // both alive.
             RecordingWindow receiver;
             TPanel host{nullptr, "Host"};
         };
         auto around = std::make_shared<Around>();
         auto form = std::make_unique<TFilterToolsForm>(nullptr, around->receiver.Id());
         TFilterToolsForm* f = form.get();
         around->host.resize(300, 200);
         around->host.show();
         // The list is used inside the host panel, which is why the host is shown and the form is
         // not. The items are added only after this call has set up the panel.
         f->UpdateFilterValuesPanel(static_cast<OperatorId>(0), &around->host, true, false);
         for (const std::string& item : kKeyboardItems)
             f->ColumnListBox->AddItem(item);
         RecordingWindow* r = &around->receiver;
         return KeyboardListHarness{std::move(form), f->ColumnListBox,
                                    [r]
                                    {
                                        if (r->Received().empty())
                                            return std::string("nothing");
                                        // Only the latest message counts here; the number of
                                        // clicks is checked separately by the test.
                                        const RecordingWindow::Message& last = r->Received().back();
                                        return "message " + std::to_string(last.message) + " row " +
                                               std::to_string(last.wParam);
                                    },
                                    [f](const std::string&)
                                    {
                                        // Takes the row from the list itself, so the message must
                                        // carry the index that is current after the key: with four
                                        // items, End has to give row 3.
                                        return "message " + std::to_string(WM_FILTER_COLUMN_SELECTED) +
                                               " row " + std::to_string(f->ColumnListBox->ItemIndex());
                                    },
                                    around};
     }},
    {"SortSelectionColumns",
     [](VLXEventManager&)
     {
         auto criteria = std::make_shared<SortSelectionVector>();
         auto form = std::make_unique<TSortSelectionForm>(nullptr, kKeyboardItems, *criteria);
         form->show();
         TSortSelectionForm* f = form.get();
         // A click on this list shows up as its tool tip, which must become the text of the
         // current item.
         return KeyboardListHarness{std::move(form), f->SrcList,
                                    [f] { return "hint " + FromQ(f->SrcList->toolTip()); },
                                    [](const std::string& item) { return "hint " + item; }, criteria};
     }},
    {"DynamicFilterColumns",
     [](VLXEventManager&)
     {
         auto form = std::make_unique<TDynamicFilterForm>(nullptr, "", nullptr, nullptr);
         form->show();
         TDynamicFilterForm* f = form.get();
         // The dialog is given neither a view nor titles, so the list is filled by hand.
         for (const std::string& item : kKeyboardItems)
             f->OtherGridColumnListBox->AddItem(item);
         return KeyboardListHarness{std::move(form), f->OtherGridColumnListBox,
                                    [f]
                                    {
                                        // The action is refreshed before it is read, so the answer
                                        // reflects the current item of the list.
                                        f->AddEntryAction->Update();
                                        return std::string(f->AddEntryAction->Enabled() ? "can add"
                                                                                        : "cannot add");
                                    },
                                    [](const std::string&) { return std::string("can add"); }, nullptr};
     }},
    {"AllocationQuickIds",
     [](VLXEventManager& session)
     {
         auto trade = std::make_shared<BroadcastTradeAllocation>(KeyboardTrade());
         auto form = std::make_unique<TAllocationsForm>(nullptr, 77, session, *trade);
         form->show();
         TAllocationsForm* f = form.get();
         return KeyboardListHarness{std::move(form), f->QuickIdListBox,
                                    [f] { return "account " + f->ClientAccountNumberEdit->Text(); },
                                    [](const std::string& item)
                                    {
                                        const std::string account =
                                            item == "<none>" ? "" : "ACC-" + item.substr(0, 1);
                                        return "account " + account;
                                    },
                                    trade};
     }},
};

class ListKeyboardTest : public SessionFixture, public ::testing::WithParamInterface<KeyboardListCase>
{
protected:
    void SetUp() override
    {
        // Order matters: the session must exist before it is logged in, and the keys and the trade
        // are delivered to it before a test builds its dialog.
        SessionFixture::SetUp();
        MakeSession();
        LogIn(*session, "2");
        int32_t id = 1;
        for (const std::string& quickId : kKeyboardItems)
        {
            const std::string account = "ACC-" + quickId.substr(0, 1);
            Deliver(*session, &VLXEventManager::ProcessAllocationKey,
                    WireBody(KeyboardKey(id++, quickId.c_str(), account.c_str())), 6);
        }
        Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage, WireBody(KeyboardTrade()));
    }
    ScriptedPromptResponder responder;
};

TEST_P(ListKeyboardTest, KeyboardChangeDoesWhatAClickDoesOncePerChange)
{
    KeyboardListHarness h = GetParam().make(*session);
    ASSERT_NE(h.list, nullptr);
    ASSERT_GE(h.list->count(), 4);
    // Starts from no selection, whatever the dialog chose when it opened, so that the first Down
    // is a real change.
    h.list->SetItemIndex(-1);
    // Taking the focus chooses nothing: the first Down chooses the first item.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(h.list, &focus);
    EXPECT_EQ(h.list->ItemIndex(), -1);
    int clicks = 0;
    // The dialog's own handler is kept and called from the counting one. Replacing it outright
    // would count clicks but lose the effect that observed() reads.
    const std::function<void()> inner = h.list->OnClick;
    ASSERT_TRUE(inner) << "the list has no click";
    h.list->OnClick = [&clicks, inner]
    {
        ++clicks;
        inner();
    };
    const int last = h.list->count() - 1;
    // Differs from -1, which ItemIndex() returns when nothing is selected. How far PageDown goes
    // depends on the height of the list, so that step only asks for a later row.
    constexpr int kMoved = -2;
    // The first letter of the third item, typed: the list finds the item by it.
    const QString third = h.list->item(2)->text();
    // The letter keys follow one another as the letters do: for CHARLIE the offset is 2, which
    // gives Key_C. The text is read from the list because a dialog may put an entry of its own
    // before the items.
    const Qt::Key letter = static_cast<Qt::Key>(Qt::Key_A + (third.at(0).toUpper().unicode() - 'A'));
    ASSERT_TRUE(third.at(0).isLetter()) << FromQ(third);
    struct Step
    {
        const char* what;
        Qt::Key key;
        int row;     // the current row after the key, or kMoved: another row than before
        bool change; // whether the key changed it
    };
    // Each step starts where the one before ended, so the order cannot be changed freely. With
    // four rows the current row goes 0, 1, 3, 3, 2, 0, 0, some later row, 0, 2. Eight of the ten
    // keys change it, so eight clicks are expected.
    const Step steps[] = {
        {"Down from none", Qt::Key_Down, 0, true}, {"Down", Qt::Key_Down, 1, true},
        {"End", Qt::Key_End, last, true},          {"End again", Qt::Key_End, last, false},
        {"Up", Qt::Key_Up, last - 1, true},        {"Home", Qt::Key_Home, 0, true},
        {"Home again", Qt::Key_Home, 0, false},    {"PageDown", Qt::Key_PageDown, kMoved, true},
        {"PageUp", Qt::Key_PageUp, 0, true},       {"a typed letter", letter, 2, true},
    };
    int expectedClicks = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(std::string(GetParam().name) + ": " + step.what);
        const int before = h.list->ItemIndex();
        QTest::keyClick(h.list, step.key);
        expectedClicks += step.change ? 1 : 0;
        if (step.row == kMoved)
            EXPECT_GT(h.list->ItemIndex(), before);
        else
            EXPECT_EQ(h.list->ItemIndex(), step.row);
        EXPECT_EQ(clicks, expectedClicks);
        // Also checked after keys that changed nothing: the dialog must still match the current
        // item.
        EXPECT_EQ(h.observed(), h.expected(h.list->Item(h.list->ItemIndex())));
    }
    // A mouse click is one click, on another item or on the current one.
    for (int row : {1, 1})
    {
        SCOPED_TRACE(std::string(GetParam().name) + ": click on row " + std::to_string(row));
        // Item rectangles are given in the coordinates of the viewport, so the click goes there
        // and not to the list widget itself.
        QTest::mouseClick(h.list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          h.list->visualItemRect(h.list->item(row)).center());
        EXPECT_EQ(h.list->ItemIndex(), row);
        EXPECT_EQ(clicks, ++expectedClicks);
        EXPECT_EQ(h.observed(), h.expected(h.list->Item(row)));
    }
    // A change by the program is no click.
    h.list->SetItemIndex(3);
    // The row moves from 1 to 3, yet the count must stay where the last mouse click left it.
    EXPECT_EQ(clicks, expectedClicks);
}

INSTANTIATE_TEST_SUITE_P(SixLists, ListKeyboardTest, ::testing::ValuesIn(kKeyboardLists),
                         [](const ::testing::TestParamInfo<KeyboardListCase>& info)
                         { return info.param.name; });
} // namespace
