#include "../../Platform/Gui/QtTestApplication.h"
#include "../StoreTestSupport.h"

#include "Agreement.h"
#include "EntryValidation.h"
#include "Firm.h"
#include "GridPaintRecorder.h"
#include "ScriptedPromptResponder.h"
#include "TAllocationsForm.h"
#include "TMultipleAllocationsForm.h"

#include <QTest>

#include <functional>

namespace
{
BroadcastTradeAllocation DialogRow(int32_t id, int32_t volume, int32_t previous = 0)
{
    BroadcastTradeAllocation row(BaseKey(5, id));
    row.TradeIdentifier = 10;
    row.PreviousAllocationIdentifier = previous;
    row.AllocationVolume = volume;
    row.OriginalVolume = volume;
    row.AllocationSymbol = "SYM <b>x</b>";
    row.ClientAccountNumber = "ACC";
    row.ClearingType.Set(2);
    return row;
}

// A session without connection holding the trade 5:1 (100) with a give-up of 40, an
// allocation of 30 and a rejected allocation.
class AllocationFormsTest : public StoreFixture
{
protected:
    ScriptedPromptResponder prompt;
    BroadcastTradeAllocation trade = DialogRow(1, 100);
    std::size_t mSeen = 0;

    void SetUp() override
    {
        StoreFixture::SetUp();
        BroadcastTradeAllocation giveUp = DialogRow(2, 0, 1);
        giveUp.ClearingType.Set(1);
        giveUp.OriginalVolume = 40;
        giveUp.GiveUpFirm = TypeFirmIdentification("0100");
        BroadcastTradeAllocation allocation = DialogRow(3, 30, 1);
        allocation.ClearingType.Set(0);
        BroadcastTradeAllocation rejected = DialogRow(4, 20, 1);
        rejected.ClearingType.Set(0);
        rejected.ClearingStatus = TypeClearingStatus("Rejected");
        for (const BroadcastTradeAllocation& row : {trade, giveUp, allocation, rejected})
            Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage, WireBody(row));
    }
    std::vector<CommandHistory> NewLines()
    {
        FakeView<CommandHistory> view;
        RecordingWindow window("History");
        session->RegisterClient(window.Id());
        session->RegisterClientData(window.Id(), &view, ChildCommandHistory);
        session->UpdateClientData();
        session->RemoveClient(window.Id());
        std::vector<CommandHistory> lines(view.mRows.begin() + std::min(mSeen, view.mRows.size()),
                                          view.mRows.end());
        mSeen = view.mRows.size();
        return lines;
    }
    static std::string Left(const TAllocationDialog& form) { return FromQ(form.LeftValueLabel->text()); }
};
} // namespace

// Existing rows: a give-up shows its original volume and cannot be marked; marking and undo
// leave "Left to Allocate" unchanged; a new row takes its volume, removing it gives it back;
// saving sends the new row and the cancellation, nothing while the rows are unchanged.
TEST_F(AllocationFormsTest, OneTradeDialogRowsAndSave)
{
    TAllocationsForm form(nullptr, 77, *session, trade);
    form.show();
    EXPECT_EQ(form.Caption(), "Trade Allocations Form");
    EXPECT_EQ(FromQ(form.SymbolValueLabel->text()), "SYM <b>x</b>");
    EXPECT_EQ(form.SymbolValueLabel->textFormat(), Qt::PlainText);
    ASSERT_EQ(form.GridData.size(), 2u);
    EXPECT_EQ(form.AllocationGrid->RowCount(), 3);
    EXPECT_EQ(form.GetCellValue(1, 1), "40");
    EXPECT_EQ(form.GetCellValue(3, 1), "0100");
    EXPECT_EQ(form.GetCellValue(1, 2), "30");
    EXPECT_EQ(Left(form), "100");
    EXPECT_EQ(FromQ(form.QuantityEdit->text()), "100");
    form.AllocationGrid->SetRow(1);
    form.UpdateActions();
    EXPECT_FALSE(form.DeleteAllocationAction->Enabled());
    EXPECT_FALSE(form.SaveAndExitAction->Enabled());
    form.AllocationGrid->SetRow(2);
    form.UpdateActions();
    ASSERT_TRUE(form.DeleteAllocationAction->Execute());
    EXPECT_EQ(form.GetCellValue(0, 2), "Deleted");
    EXPECT_EQ(Left(form), "100");
    form.UndoCancelAction->Update();
    ASSERT_TRUE(form.UndoCancelAction->Execute());
    EXPECT_EQ(form.GetCellValue(0, 2), "");
    EXPECT_EQ(Left(form), "100");

    form.QuantityEdit->SetText("101");
    form.AcceptAllocationAction->Update();
    form.AcceptAllocationAction->Execute();
    ASSERT_EQ(prompt.MessageBoxes().size(), 1u);
    EXPECT_EQ(
        prompt.MessageBoxes()[0].text,
        "The allocated volume exceeds the volume that is left to allocate.\nYou have to adjust the allocated "
        "quantity.");
    EXPECT_EQ(prompt.MessageBoxes()[0].caption, "New Allocation - Data Validation");
    EXPECT_EQ(prompt.MessageBoxes()[0].flags, unsigned(MB_OK | MB_ICONERROR));
    form.QuantityEdit->SetText("60");
    form.AcceptAllocationAction->Execute();
    ASSERT_EQ(form.GridData.size(), 3u);
    EXPECT_EQ(form.GetCellValue(0, 3), "New");
    EXPECT_EQ(form.GetCellValue(1, 3), "60");
    EXPECT_EQ(Left(form), "40");
    EXPECT_EQ(FromQ(form.QuantityEdit->text()), "40");
    form.AllocationGrid->SetRow(3);
    form.UpdateActions();
    form.DeleteAllocationAction->Execute();
    EXPECT_EQ(form.GridData.size(), 2u);
    EXPECT_EQ(Left(form), "100");

    // A full accept closes the entry area; marking the allocation; saving.
    form.AcceptAllocationAction->Execute();
    EXPECT_EQ(Left(form), "0");
    EXPECT_FALSE(form.QuantityEdit->isEnabled());
    form.AllocationGrid->SetRow(2);
    form.UpdateActions();
    form.DeleteAllocationAction->Execute();
    form.UpdateActions();
    ASSERT_TRUE(form.SaveAndExitAction->Execute());
    const std::vector<CommandHistory> lines = NewLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].CommandAction.Get(), ActionDelete);
    EXPECT_EQ(lines[0].Description.GetString(), "SYM <b>x</b> - 30");
    EXPECT_EQ(lines[1].CommandAction.Get(), ActionAdd);
    EXPECT_EQ(lines[1].Description.GetString(), "SYM <b>x</b> - 100");
    EXPECT_EQ(lines[1].SequenceNumber.Get(), 2);
    EXPECT_TRUE(form.CanClose);
}

// The apply question of a pending edit: Yes with an invalid entry keeps the dialog open and
// sends nothing; No sends the old values.
TEST_F(AllocationFormsTest, PendingEditOnSave)
{
    TAllocationsForm form(nullptr, 77, *session, trade);
    form.show();
    form.QuantityEdit->SetText("50");
    form.AcceptAllocationAction->Execute();
    form.AllocationGrid->SetRow(3);
    form.UpdateActions();
    ASSERT_TRUE(form.EditAllocationAction->Execute());
    EXPECT_EQ(form.GetCellValue(0, 3), "New - Edited");
    form.QuantityEdit->SetText("0");
    prompt.AnswerMessageBox(IDYES);
    form.UpdateActions();
    ASSERT_TRUE(form.SaveAndExitAction->Execute());
    ASSERT_EQ(prompt.MessageBoxes().size(), 2u);
    EXPECT_EQ(prompt.MessageBoxes()[0].text,
              "You have started to edit an allocation.\nDo you want to apply the changes ?");
    EXPECT_EQ(prompt.MessageBoxes()[0].caption, "Allocation - Data Validation");
    EXPECT_EQ(prompt.MessageBoxes()[1].text, "You have to provide a valid allocated quantity.");
    EXPECT_FALSE(form.CanClose);
    EXPECT_TRUE(NewLines().empty());
    EXPECT_TRUE(form.Editing);
    form.CanClose = true;

    prompt.AnswerMessageBox(IDNO);
    form.QuantityEdit->SetText("70");
    ASSERT_TRUE(form.SaveAndExitAction->Execute());
    const std::vector<CommandHistory> lines = NewLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Description.GetString(), "SYM <b>x</b> - 50");
}

// Several trades: an empty list opens with everything disabled; the quantity left is the
// 64-bit total; rows split over the trades on save.
TEST_F(AllocationFormsTest, MultipleAllocationDialog)
{
    {
        TMultipleAllocationsForm empty(nullptr, 77, *session, {});
        empty.show();
        EXPECT_EQ(FromQ(empty.TradeVolumeValueLabel->text()), "0");
        EXPECT_EQ(FromQ(empty.TradePriceValueLabel->text()), "0.00");
        EXPECT_EQ(FromQ(empty.VerbValueLabel->text()), "Buy");
        EXPECT_FALSE(empty.QuantityEdit->isEnabled());
        EXPECT_FALSE(empty.AcceptButton->isEnabled());
        EXPECT_FALSE(empty.SaveAndExitAction->Enabled());
    }
    std::vector<SBroadcastTradeAllocation> trades{SBroadcastTradeAllocation(DialogRow(1, 2147483647)),
                                                  SBroadcastTradeAllocation(DialogRow(6, 2147483647))};
    trades[0].AllocationPrice = -12345678; // -1.2345678 shows cut to two decimals
    TMultipleAllocationsForm big(nullptr, 77, *session, trades);
    big.show();
    EXPECT_EQ(Left(big), "4294967294");
    EXPECT_EQ(FromQ(big.TradePriceValueLabel->text()), "-1.23");
    // What is left passes what one allocation takes: the quantity offered is one Accept takes,
    // and Accept, pressed without a change, takes it; the rest is offered next.
    EXPECT_EQ(big.QuantityEdit->Text(), "2147483647");
    const std::size_t boxes = prompt.MessageBoxes().size();
    big.AcceptAllocationAction->Execute();
    EXPECT_EQ(prompt.MessageBoxes().size(), boxes);
    EXPECT_EQ(Left(big), "2147483647");
    EXPECT_EQ(big.QuantityEdit->Text(), "2147483647");
    big.AcceptAllocationAction->Execute();
    EXPECT_EQ(prompt.MessageBoxes().size(), boxes);
    EXPECT_EQ(Left(big), "0");

    std::vector<SBroadcastTradeAllocation> two{SBroadcastTradeAllocation(DialogRow(1, 100)),
                                               SBroadcastTradeAllocation(DialogRow(6, 50))};
    two[1].AllocationSymbol = "B";
    TMultipleAllocationsForm form(nullptr, 77, *session, two);
    form.show();
    EXPECT_EQ(form.Caption(), "Selected Trades Allocation Form");
    EXPECT_EQ(Left(form), "150");
    form.QuantityEdit->SetText("151");
    form.AcceptAllocationAction->Execute();
    ASSERT_EQ(prompt.MessageBoxes().size(), 1u);
    EXPECT_EQ(
        prompt.MessageBoxes()[0].text,
        "The allocated volume exceeds the volume that is left to allocate.\nYou have to adjust the allocated "
        "quantity.");
    form.QuantityEdit->SetText("120");
    form.AcceptAllocationAction->Execute();
    EXPECT_EQ(Left(form), "30");
    form.AcceptAllocationAction->Execute(); // the default quantity is what is left
    EXPECT_EQ(Left(form), "0");
    EXPECT_FALSE(form.QuantityEdit->isEnabled());
    form.UpdateActions();
    ASSERT_TRUE(form.SaveAndExitAction->Execute());
    const std::vector<CommandHistory> lines = NewLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Description.GetString(), "SYM <b>x</b> - 100");
    EXPECT_EQ(lines[1].Description.GetString(), "B - 20");
    EXPECT_EQ(lines[2].Description.GetString(), "B - 30");
}

// Both dialogs refuse a missing quantity and a quantity of 0 with one and the same wording, and
// keep the entry as typed.
TEST_F(AllocationFormsTest, InvalidQuantitiesGetOneMessage)
{
    TAllocationsForm one(nullptr, 77, *session, trade);
    TMultipleAllocationsForm several(
        nullptr, 77, *session,
        {SBroadcastTradeAllocation(DialogRow(1, 100)), SBroadcastTradeAllocation(DialogRow(6, 50))});
    for (TAllocationDialog* form :
         {static_cast<TAllocationDialog*>(&one), static_cast<TAllocationDialog*>(&several)})
    {
        form->show();
        const std::size_t rows = form->GridData.size();
        for (const char* quantity : {"", "   ", "0"})
        {
            SCOPED_TRACE(form->Caption() + " / \"" + quantity + "\"");
            form->QuantityEdit->SetText(quantity);
            const std::size_t boxes = prompt.MessageBoxes().size();
            form->AcceptAllocationAction->Execute();
            ASSERT_EQ(prompt.MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(prompt.MessageBoxes().back().text, "You have to provide a valid allocated quantity.");
            EXPECT_EQ(form->GridData.size(), rows);
            EXPECT_EQ(form->QuantityEdit->Text(), quantity);
        }
        form->hide();
    }
}

namespace
{
// What the grid has on screen after the event loop settled, against what the dialog would save:
// every visible cell shows GetCellValue, no row past the row count is left on screen, and the
// current cell (only it) is marked, unless the grid has no rows but its empty placeholder row.
void ExpectGridShowsData(const TAllocationDialog& form, const GridPaintRecorder& recorder,
                         const std::string& step)
{
    SCOPED_TRACE(step);
    const TDrawGrid& grid = *form.AllocationGrid;
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col)
        {
            if (grid.CellRect(col, row).isEmpty())
                continue;
            const GridPaintRecorder::Cell* cell = recorder.At(col, row);
            ASSERT_NE(cell, nullptr) << col << "," << row << " never painted";
            EXPECT_EQ(cell->Text, form.GetCellValue(col, row)) << "cell " << col << "," << row;
            const bool current = !form.GridData.empty() && col == grid.Col() && row == grid.Row();
            EXPECT_EQ(cell->Brush == clHighlight, current) << "mark of cell " << col << "," << row;
        }
    for (const auto& [cell, painted] : recorder.Cells())
        EXPECT_LT(cell.second, grid.RowCount())
            << "row " << cell.second << " left on screen: " << painted.Text;
}

struct DialogStep
{
    const char* name;
    std::function<void()> run;
};

void RunSteps(TAllocationDialog& form, const std::vector<DialogStep>& steps)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    GridPaintRecorder recorder(*form.AllocationGrid);
    form.AllocationGrid->viewport()->update();
    GridPaintRecorder::Settle();
    ExpectGridShowsData(form, recorder, "opened");
    for (int col = 1; col < form.AllocationGrid->ColCount(); ++col)
        EXPECT_LE(form.AllocationGrid->Canvas().TextWidth(form.GetCellValue(col, 0)) + 3,
                  form.AllocationGrid->ColWidth(col))
            << "title cut: " << form.GetCellValue(col, 0);
    const QRect last = form.AllocationGrid->CellRect(form.AllocationGrid->ColCount() - 1, 0);
    EXPECT_TRUE(!last.isEmpty() && last.right() < form.AllocationGrid->viewport()->width())
        << "the last column is cut";
    for (const DialogStep& step : steps)
    {
        form.UpdateActions();
        step.run();
        GridPaintRecorder::Settle();
        ExpectGridShowsData(form, recorder, step.name);
    }
}
} // namespace

// Each step of both dialogs reaches the screen by itself: an accept, edit, delete, undo or reset
// that leaves the row count as it was still repaints the rows, so the grid shows what Save sends.
TEST_F(AllocationFormsTest, GridShowsEveryStepAsItWillBeSent)
{
    BroadcastTradeAllocation fresh = DialogRow(9, 50);
    Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage, WireBody(fresh));
    auto accept = [](TAllocationDialog& form, const char* quantity)
    {
        if (quantity)
            form.QuantityEdit->SetText(quantity);
        ASSERT_TRUE(form.AcceptAllocationAction->Execute());
    };
    {
        TAllocationsForm form(nullptr, 77, *session, fresh);
        RunSteps(form,
                 {
                     {"accept the proposed whole volume", [&] { accept(form, nullptr); }},
                     {"delete the only new line",
                      [&]
                      {
                          form.AllocationGrid->SetRow(1);
                          form.UpdateActions();
                          ASSERT_TRUE(form.DeleteAllocationAction->Execute());
                      }},
                     {"accept 20", [&] { accept(form, "20"); }},
                     {"accept a second line", [&] { accept(form, "10"); }},
                     {"edit the first line",
                      [&]
                      {
                          form.AllocationGrid->SetRow(1);
                          form.UpdateActions();
                          ASSERT_TRUE(form.EditAllocationAction->Execute());
                          ASSERT_EQ(form.GetCellValue(0, 1), "New - Edited");
                      }},
                     {"accept the edit as 12", [&] { accept(form, "12"); }},
                     {"edit again", [&] { ASSERT_TRUE(form.EditAllocationAction->Execute()); }},
                     {"reset during the edit", [&] { ASSERT_TRUE(form.ResetAction->Execute()); }},
                     {"current cell moves", [&] { form.AllocationGrid->FocusCell(2, 2); }},
                 });
        ASSERT_EQ(form.GridData.size(), 2u);
        EXPECT_EQ(form.GetCellValue(1, 1), "12");
    }
    {
        TAllocationsForm form(nullptr, 77, *session, trade);
        RunSteps(form,
                 {
                     {"mark the allocation deleted",
                      [&]
                      {
                          form.AllocationGrid->SetRow(2);
                          form.UpdateActions();
                          ASSERT_TRUE(form.DeleteAllocationAction->Execute());
                          ASSERT_EQ(form.GetCellValue(0, 2), "Deleted");
                      }},
                     {"undo the deletion",
                      [&]
                      {
                          form.UndoCancelAction->Update();
                          ASSERT_TRUE(form.UndoCancelAction->Execute());
                      }},
                 });
    }
    {
        std::vector<SBroadcastTradeAllocation> two{SBroadcastTradeAllocation(DialogRow(1, 100)),
                                                   SBroadcastTradeAllocation(DialogRow(6, 50))};
        TMultipleAllocationsForm form(nullptr, 77, *session, two);
        RunSteps(form,
                 {
                     {"accept 120", [&] { accept(form, "120"); }},
                     {"edit it",
                      [&]
                      {
                          form.AllocationGrid->SetRow(1);
                          form.UpdateActions();
                          ASSERT_TRUE(form.EditAllocationAction->Execute());
                      }},
                     {"accept the edit as 110", [&] { accept(form, "110"); }},
                     {"delete it",
                      [&]
                      {
                          form.UpdateActions();
                          ASSERT_TRUE(form.DeleteAllocationAction->Execute());
                      }},
                 });
        EXPECT_TRUE(form.GridData.empty());
    }
}

namespace
{
using AllocationStep = std::function<void(TAllocationsForm&)>;

AllocationStep AcceptStep(const char* quantity)
{
    return [quantity](TAllocationsForm& form)
    {
        form.QuantityEdit->SetText(quantity);
        ASSERT_TRUE(form.AcceptAllocationAction->Execute());
    };
}
AllocationStep SelectStep(int row)
{
    return [row](TAllocationsForm& form) { form.AllocationGrid->SetRow(row); };
}
// What the user can press: only an enabled action runs.
AllocationStep PressStep(TAction* TAllocationDialog::*action)
{
    return [action](TAllocationsForm& form) { ASSERT_TRUE((form.*action)->Execute()); };
}
AllocationStep UndoStep()
{
    return [](TAllocationsForm& form) { ASSERT_TRUE(form.UndoCancelAction->Execute()); };
}
} // namespace

// Whatever the user does between starting an edit and finishing it, the dialog never shows a
// line as "Edited" without the entry area that finishes the edit: while an edit is on, Accept
// applies it; Save & Exit applies it (Yes) and closes. Trade 100 with a give-up (line 1) and an
// allocation of 30 (line 2); new lines follow.
TEST_F(AllocationFormsTest, EveryStepLeavesTheDialogFinishable)
{
    const AllocationStep edit = PressStep(&TAllocationDialog::EditAllocationAction);
    const AllocationStep remove = PressStep(&TAllocationDialog::DeleteAllocationAction);
    const AllocationStep reset = PressStep(&TAllocationDialog::ResetAction);
    const AllocationStep fill = [](TAllocationsForm& form)
    {
        AcceptStep("60")(form);
        AcceptStep("40")(form); // nothing left: the entry area closes
    };
    struct Sequence
    {
        const char* name;
        std::vector<AllocationStep> steps;
    };
    const Sequence sequences[] = {
        {"edit a new line, mark another line deleted with nothing left",
         {fill, SelectStep(3), edit, SelectStep(2), remove}},
        {"the same, then undo the mark", {fill, SelectStep(3), edit, SelectStep(2), remove, UndoStep()}},
        {"edit with volume left, mark another line deleted",
         {AcceptStep("60"), SelectStep(3), edit, SelectStep(2), remove}},
        {"edit, delete the edited line", {fill, SelectStep(3), edit, remove}},
        {"edit, delete another new line", {fill, SelectStep(4), edit, SelectStep(3), remove}},
        {"edit, undo a mark meanwhile",
         {fill, SelectStep(2), remove, SelectStep(3), edit, SelectStep(2), UndoStep()}},
        {"edit one line, then another", {fill, SelectStep(3), edit, SelectStep(4), edit}},
        {"edit, reset", {fill, SelectStep(3), edit, reset}},
    };
    // The dialog after the first count steps of a sequence, opened afresh.
    auto replay = [this](const Sequence& sequence, std::size_t count)
    {
        auto form = std::make_unique<TAllocationsForm>(nullptr, 77, *session, trade);
        form->show();
        for (std::size_t i = 0; i < count; ++i)
        {
            form->UpdateActions();
            sequence.steps[i](*form);
        }
        form->UpdateActions();
        return form;
    };
    for (const Sequence& sequence : sequences)
        for (std::size_t count = 1; count <= sequence.steps.size(); ++count)
        {
            SCOPED_TRACE(std::string(sequence.name) + ", after step " + std::to_string(count));
            std::unique_ptr<TAllocationsForm> form = replay(sequence, count);
            if (HasFatalFailure())
                return;
            for (int row = 1; row <= static_cast<int>(form->GridData.size()); ++row)
                EXPECT_EQ(form->GetCellValue(0, row) == "New - Edited",
                          form->Editing && form->EditedIndex == row - 1)
                    << "line " << row;
            const std::size_t boxes = prompt.MessageBoxes().size();
            const bool editing = form->Editing;
            if (editing)
            {
                // The edit is in the open entry area and Accept applies it.
                EXPECT_TRUE(form->QuantityEdit->isEnabled());
                EXPECT_TRUE(form->AcceptAllocationAction->Execute());
                EXPECT_FALSE(form->Editing);
                EXPECT_EQ(prompt.MessageBoxes().size(), boxes) << "Accept complained";
                form = replay(sequence, count);
                prompt.AnswerMessageBox(IDYES);
            }
            // Save & Exit applies a pending edit and closes.
            form->CanClose = true;
            const bool saved = form->SaveAndExitAction->Execute();
            EXPECT_TRUE(saved || !editing) << "Save & Exit is off during an edit";
            EXPECT_TRUE(form->CanClose);
            // Besides the apply question, only the summary of the commands refused for want of
            // a connection (the session has none here).
            std::size_t asked = 0;
            for (std::size_t i = boxes; i < prompt.MessageBoxes().size(); ++i)
            {
                EXPECT_NE(prompt.MessageBoxes()[i].caption, "New Allocation - Data Validation")
                    << prompt.MessageBoxes()[i].text;
                asked += prompt.MessageBoxes()[i].caption == "Command Refused" ? 0 : 1;
            }
            EXPECT_EQ(asked, saved && editing ? 1u : 0u);
        }
}

// Going down the Quick Id list by keyboard: a key whose give-up firm is not stored leaves Give-Up
// To unchosen, without a box, and the focus stays in the list, so the next arrows go on down the
// list and never change the give-up firm behind it. The advice comes when the key is taken
// (Accept), with the focus in Give-Up To; the give-up is never dropped silently.
TEST_F(AllocationFormsTest, ArrowingThroughQuickIdsIsNotStoppedByAKeyWhoseGiveUpFirmIsNotStored)
{
    struct KeyCase
    {
        const char* quickId;
        BaseKey giveUp;
        const char* account;
    };
    const KeyCase keys[] = {{"AGOOD", BaseKey(), "ACC-A"},
                            {"BAD", BaseKey(26251, 97), "ACC-B"},
                            {"CGOOD", BaseKey(), "ACC-C"},
                            {"DBAD", BaseKey(26251, 98), "ACC-D"},
                            {"EGOOD", BaseKey(), "ACC-E"}};
    int32_t id = 9;
    for (const KeyCase& k : keys)
    {
        AllocationKey key(TypeQuickId(k.quickId), session->GetUserFirmBaseKey(), TypeClassModel());
        key.BaseKey = BaseKey(3, id++);
        key.GiveUpFirmBaseKey = k.giveUp;
        key.ClientAccountNumber = k.account;
        Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(key), 6);
    }
    const auto caseOf = [&keys](const std::string& quickId) -> const KeyCase*
    {
        for (const KeyCase& k : keys)
            if (quickId == k.quickId)
                return &k;
        return nullptr;
    };
    TAllocationsForm form(nullptr, 77, *session, trade);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const std::size_t rows = form.GridData.size();
    form.QuickIdListBox->setFocus();
    form.QuickIdListBox->SetItemIndex(0); // "<none>"
    // The keys go to whatever control has the focus, as the user's do.
    const auto press = [&form](Qt::Key key)
    {
        QWidget* focus = form.focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    };
    int visited = 0;
    for (int step = 1; step < form.QuickIdListBox->count(); ++step)
    {
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Down));
        SCOPED_TRACE("after Down number " + std::to_string(step));
        EXPECT_EQ(form.focusWidget(), form.QuickIdListBox);
        ASSERT_EQ(form.QuickIdListBox->ItemIndex(), step);
        const KeyCase* k = caseOf(form.QuickIdListBox->Item(step));
        ASSERT_NE(k, nullptr) << form.QuickIdListBox->Item(step);
        ++visited;
        EXPECT_EQ(form.ClientAccountNumberEdit->Text(), k->account);
        if (k->giveUp == BaseKey())
            EXPECT_EQ(form.GiveUpToComboBox->Text(), "<none>");
        else
            EXPECT_EQ(form.GiveUpToComboBox->currentIndex(), -1);
    }
    EXPECT_EQ(visited, 5);
    EXPECT_TRUE(prompt.MessageBoxes().empty()) << prompt.MessageBoxes().front().text;

    // Back up to BAD and take it: the advice, the focus in Give-Up To, no row without a give-up.
    while (form.QuickIdListBox->Item(form.QuickIdListBox->ItemIndex()) != "BAD")
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Up));
    EXPECT_TRUE(prompt.MessageBoxes().empty());
    EXPECT_EQ(form.GiveUpToComboBox->currentIndex(), -1);
    form.QuantityEdit->SetText("10");
    form.AcceptAllocationAction->Update();
    form.AcceptAllocationAction->Execute();
    const std::string advice = "Allocation key BAD: The give-up firm 26251:97 of the record is not among the "
                               "firms received from the server.\nChoose a give-up firm.";
    ASSERT_EQ(prompt.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompt.MessageBoxes()[0].text, advice);
    EXPECT_EQ(form.focusWidget(), form.GiveUpToComboBox);
    EXPECT_EQ(form.GridData.size(), rows);

    SelectComboBoxItem(form.GiveUpToComboBox, "<none>"); // the user's choice
    form.AcceptAllocationAction->Execute();
    EXPECT_EQ(prompt.MessageBoxes().size(), 1u);
    ASSERT_EQ(form.GridData.size(), rows + 1);
    EXPECT_EQ(form.GridData.back().NewAllocation.GiveUpFirmBaseKey, BaseKey());
}

// A quick id whose key gives up to a stored firm that Give-Up To does not list, or to any firm
// (the wildcard), shows "<none>", and Accept says that no give-up would be sent: No keeps the
// entry with the focus in Give-Up To, Yes takes the allocation without a give-up. A firm in the
// list is chosen and asks nothing, and so does a key giving up to the user's own firm or to none.
// Both dialogs alike.
TEST_F(AllocationFormsTest, AKeysGiveUpFirmOutsideTheListIsSaidAtAccept)
{
    struct FirmRow
    {
        int32_t id;
        const char* symbol;
    };
    for (const FirmRow& f : {FirmRow{3, "0042"}, FirmRow{4, "0100"}, FirmRow{7, "0777"}})
    {
        Firm firm{TypeFirmIdentification(f.symbol)};
        firm.BaseKey = BaseKey(1, f.id);
        Deliver(*session, &VLXEventManager::ProcessFirmMessage, WireBody(firm), 18);
    }
    Agreement agreement(BaseKey(1, 4), BaseKey(1, 3), TypeClassModel());
    agreement.BaseKey = BaseKey(2, 1);
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(agreement), 6);
    struct KeyCase
    {
        const char* quickId;
        BaseKey giveUp;
        const char* shown;    // Give-Up To after the click
        const char* question; // at Accept; null for none
    };
    const KeyCase cases[] = {
        {"INLIST", BaseKey(1, 4), "0100", nullptr},
        {"OUTSIDE", BaseKey(1, 7), "<none>",
         "Allocation key OUTSIDE gives up to the firm 1:7 (0777), which is not in the Give-Up To list, so no "
         "give-up is sent with this allocation.\nAccept the allocation without a give-up?"},
        {"ANYFIRM", BaseKey(999, 0), "<none>",
         "Allocation key ANYFIRM gives up to any firm (000*), which names no firm a trade can be given up "
         "to, "
         "so no give-up is sent with this allocation.\nAccept the allocation without a give-up?"},
        {"OWN", BaseKey(1, 3), "<none>", nullptr},
        {"NOGIVEUP", BaseKey(), "<none>", nullptr},
    };
    int32_t id = 20;
    for (const KeyCase& k : cases)
    {
        AllocationKey key(TypeQuickId(k.quickId), BaseKey(1, 3), TypeClassModel());
        key.BaseKey = BaseKey(3, id++);
        key.GiveUpFirmBaseKey = k.giveUp;
        Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(key), 6);
    }

    TAllocationsForm one(nullptr, 77, *session, trade);
    TMultipleAllocationsForm several(
        nullptr, 77, *session,
        {SBroadcastTradeAllocation(DialogRow(1, 100)), SBroadcastTradeAllocation(DialogRow(6, 50))});
    for (TAllocationDialog* form :
         {static_cast<TAllocationDialog*>(&one), static_cast<TAllocationDialog*>(&several)})
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        for (const KeyCase& k : cases)
        {
            SCOPED_TRACE(form->Caption() + " / " + k.quickId);
            const QList<QListWidgetItem*> items =
                form->QuickIdListBox->findItems(k.quickId, Qt::MatchExactly | Qt::MatchCaseSensitive);
            ASSERT_EQ(items.size(), 1);
            QTest::mouseClick(form->QuickIdListBox->viewport(), Qt::LeftButton, {},
                              form->QuickIdListBox->visualItemRect(items[0]).center());
            ASSERT_EQ(form->QuickIdListBox->Item(form->QuickIdListBox->ItemIndex()), k.quickId);
            EXPECT_EQ(form->GiveUpToComboBox->Text(), k.shown);
            form->QuantityEdit->SetText("1");
            const std::size_t rows = form->GridData.size();
            const std::size_t boxes = prompt.MessageBoxes().size();
            const bool asked = k.question != nullptr;
            if (asked)
            {
                // No: nothing taken, the entry kept, the focus where the user can choose a firm.
                prompt.AnswerMessageBox(IDNO);
                form->UpdateActions();
                QTest::mouseClick(form->AcceptButton, Qt::LeftButton);
                ASSERT_EQ(prompt.MessageBoxes().size(), boxes + 1);
                const MessageBoxRequest& box = prompt.MessageBoxes().back();
                EXPECT_EQ(box.text, k.question);
                EXPECT_EQ(box.caption, "New Allocation - Data Validation");
                EXPECT_EQ(box.flags, unsigned(MB_YESNO | MB_ICONWARNING));
                EXPECT_EQ(form->GridData.size(), rows);
                EXPECT_EQ(form->focusWidget(), form->GiveUpToComboBox);
                EXPECT_EQ(form->QuickIdListBox->Item(form->QuickIdListBox->ItemIndex()), k.quickId);
                prompt.AnswerMessageBox(IDYES);
            }
            form->UpdateActions();
            QTest::mouseClick(form->AcceptButton, Qt::LeftButton);
            EXPECT_EQ(prompt.MessageBoxes().size(), boxes + (asked ? 2u : 0u));
            if (asked)
            {
                EXPECT_EQ(prompt.MessageBoxes().back().text, k.question);
            }
            ASSERT_EQ(form->GridData.size(), rows + 1);
            const CommandNewAllocation& taken = form->GridData.back().NewAllocation;
            EXPECT_EQ(taken.GiveUpFirmBaseKey, k.shown == std::string("0100") ? BaseKey(1, 4) : BaseKey());
            EXPECT_EQ(taken.QuickId.GetString(), std::string(k.quickId));
        }
        form->hide();
    }
}
