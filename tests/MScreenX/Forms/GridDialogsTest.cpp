/*
 * Drives three grid dialogs without a user: the choice of sort columns, the choice of columns to
 * hide and the grid options. Each test builds a form on a caller's object, fires its actions or
 * sets its controls, then reads that object back. Edits stay inside the form until the OK action
 * executes, so what matters is both what the form shows and when the caller's object changes.
 * Whether an action is enabled is read through a helper that refreshes the action list first.
 * Modal answers have to be queued before the click that opens the dialog.
 */
#include "GridPaintRecorder.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "TBaseGridOptionForm.h"
#include "TColumnsToHideForm.h"
#include "TSortSelectionForm.h"

#include <QLabel>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace
{
// Copies the texts of a list box in display order, so that content and order are compared in one
// expectation.
std::vector<std::string> Items(const TListBox* list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i)
        items.push_back(list->Item(i));
    return items;
}

// The enabled flags are brought up to date by UpdateActions, so reading the flag alone could give
// the state from before the last change to the form.
bool Enabled(TActionList* list, TAction* action)
{
    list->UpdateActions();
    return action->Enabled();
}
} // namespace

TEST(SortSelectionForm, MovesColumnsBetweenTheListsAndHandsBackTheOrder)
{
    // Deliberately out of order: the source list shows the titles sorted, whatever order the
    // caller passes.
    const std::vector<std::string> columns{"D", "A", "C", "B"};
    SortSelectionVector criteria;
    TSortSelectionForm form(nullptr, columns, criteria);
    form.show();
    EXPECT_EQ(form.Caption(), "Sort Selection Form");
    EXPECT_EQ(Items(form.SrcList), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(form.DstCheckList->count(), 0);
    EXPECT_FALSE(Enabled(form.ActionList, form.OKAction));
    EXPECT_FALSE(Enabled(form.ActionList, form.IncludeBtnAction));
    // Selects A, B and C and leaves D, so one Execute has to move several rows at once.
    for (int i = 0; i < 3; ++i)
        form.SrcList->SetSelected(i, true);
    form.IncludeBtnAction->Execute();
    // The selected rows arrive last first: A, B, C at indexes 0 to 2 become C, B, A.
    EXPECT_EQ(Items(form.DstCheckList), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_FALSE(form.DstCheckList->Checked(0)); // included columns start descending
    EXPECT_EQ(Items(form.SrcList), std::vector<std::string>{"D"});
    // After the move the remaining row is selected, so a further include needs no new click.
    EXPECT_TRUE(form.SrcList->Selected(0));
    EXPECT_TRUE(Enabled(form.ActionList, form.OKAction));

    // Up and down: off at the ends, on without a selection (moving nothing).
    EXPECT_TRUE(Enabled(form.ActionList, form.UpButtonAction));
    form.UpButtonAction->Execute();
    EXPECT_EQ(Items(form.DstCheckList), (std::vector<std::string>{"C", "B", "A"}));
    // Index 0 is the top row C: it cannot go up, but it can go down.
    form.DstCheckList->SetItemIndex(0);
    EXPECT_FALSE(Enabled(form.ActionList, form.UpButtonAction));
    EXPECT_TRUE(Enabled(form.ActionList, form.DownButtonAction));
    // Marks C as ascending before the move. The mark has to travel with the row, which is why it
    // is expected at index 1 afterwards.
    form.DstCheckList->SetChecked(0, true);
    form.DownButtonAction->Execute();
    EXPECT_EQ(Items(form.DstCheckList), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_TRUE(form.DstCheckList->Checked(1));
    form.DstCheckList->SetItemIndex(2);
    EXPECT_FALSE(Enabled(form.ActionList, form.DownButtonAction));
    // Takes out A at index 2. It goes back to its sorted place before D, not to the end of the
    // list.
    form.ExcludeBtnAction->Execute();
    EXPECT_EQ(Items(form.SrcList), (std::vector<std::string>{"A", "D"}));
    form.OKAction->Execute();
    // OK writes the rows in list order: B, still descending, then C with the ascending mark set
    // above.
    ASSERT_EQ(criteria.size(), 2u);
    EXPECT_EQ(criteria[0].ColumnDefaultTitle, "B");
    EXPECT_FALSE(criteria[0].Ascending);
    EXPECT_TRUE(criteria[1].Ascending);

    // "<<" then ">>" loses the ascending marks; an empty list gives no criteria.
    form.ExAllBtnAction->Execute();
    form.IncAllBtnAction->Execute();
    EXPECT_EQ(form.DstCheckList->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(form.DstCheckList->Checked(i));
    form.ExAllBtnAction->Execute();
    form.OKAction->Execute();
    EXPECT_TRUE(criteria.empty());
}

TEST(SortSelectionForm, ShowsTheCurrentCriteriaWithTheirDirections)
{
    const std::vector<std::string> columns{"A", "B", "C"};
    // The order of the criteria is C before A, and the destination list has to keep it instead of
    // sorting as the source list does.
    SortSelectionVector criteria{{"C", true}, {"A", false}};
    TSortSelectionForm form(nullptr, columns, criteria);
    form.show();
    EXPECT_EQ(Items(form.SrcList), std::vector<std::string>{"B"});
    EXPECT_EQ(Items(form.DstCheckList), (std::vector<std::string>{"C", "A"}));
    EXPECT_TRUE(form.DstCheckList->Checked(0));
    EXPECT_FALSE(form.DstCheckList->Checked(1));
    // Filling the lists from existing criteria must not count as a change by the user.
    EXPECT_FALSE(form.IsModified());
}

TEST(ColumnsToHideForm, OneColumnMustStayVisible)
{
    // In the map true means visible, while a checked box means hidden. The rows are in title
    // order, so B, the hidden one, is at index 1.
    TitleVisibilityMap map{{"B", false}, {"A", true}, {"C", true}};
    TColumnsToHideForm form(nullptr, map);
    form.show();
    EXPECT_EQ(form.Caption(), "Column Hiding Selection");
    EXPECT_TRUE(form.ColumnsCheckListBox->Checked(1));
    // B is already hidden, but nothing has been changed yet, so there is nothing to confirm.
    EXPECT_FALSE(Enabled(form.ActionList, form.OKAction));
    form.HideAllAction->Execute();
    // Now there is a change, yet no column would be left visible, so OK stays off.
    EXPECT_FALSE(Enabled(form.ActionList, form.OKAction));
    EXPECT_FALSE(Enabled(form.ActionList, form.HideAllAction));
    form.ResetAllAction->Execute();
    EXPECT_FALSE(Enabled(form.ActionList, form.ResetAllAction));
    // With all marks cleared, checking index 2 hides C alone. That differs from the start and
    // leaves A and B visible, so OK turns on.
    form.ColumnsCheckListBox->item(2)->setCheckState(Qt::Checked);
    ASSERT_TRUE(Enabled(form.ActionList, form.OKAction));
    form.OKAction->Execute();
    EXPECT_EQ(map, (TitleVisibilityMap{{"A", true}, {"B", true}, {"C", false}}));
    // The dialog only grows taller.
    EXPECT_EQ(form.minimumWidth(), form.maximumWidth());
    EXPECT_EQ(form.minimumHeight(), form.height());
    // Cancel empties the caller's map, even though OK has filled it just before. A caller
    // therefore has to treat an empty map as no choice made.
    form.CancelButton->click();
    EXPECT_TRUE(map.empty());

    // Uses the map just emptied, so this form has no column to list and none of its three actions
    // may be enabled.
    TColumnsToHideForm empty(nullptr, map);
    empty.show();
    for (TAction* action : {empty.OKAction, empty.HideAllAction, empty.ResetAllAction})
        EXPECT_FALSE(Enabled(empty.ActionList, action));
}

TEST(BaseGridOptionForm, NumbersAreClampedAndTextLeavesTheWorkingValue)
{
    ScriptedPromptResponder prompts;
    BaseGridOption options;
    options.SetRowHeight(30);
    TBaseGridOptionForm form(nullptr, &options);
    form.show();
    EXPECT_EQ(form.Caption(), "Application Grid Options");
    EXPECT_EQ(form.PageControl->ActivePageIndex(), 0);
    EXPECT_EQ(form.GridSelectionRadioGroup->ItemIndex(), static_cast<int>(options.GetGridSelection()));
    EXPECT_FALSE(Enabled(form.ActionList, form.OKAction));
    form.PageControl->SetActivePageIndex(2);
    form.PageControl->SetActivePageIndex(0); // showing a page again changes nothing
    EXPECT_FALSE(form.IsChanged());

    // Each case types a text and names the getter that shows its effect on the working copy. The
    // cases share one form and run in order, so the row height ends at 2, which the checks after
    // the loop rely on.
    const struct
    {
        TEdit* edit;
        const char* text;
        int32_t (BaseGridOption::*get)() const;
        int32_t expected;
    } cases[] = {
        {form.RowHeightEdit, "150", &BaseGridOption::GetRowHeight, 100},
        {form.RowHeightEdit, "0", &BaseGridOption::GetRowHeight, 2},
        {form.CellLeftOffsetEdit, "-5", &BaseGridOption::GetCellLeftOffset, 0},
        {form.CellTopOffsetEdit, "7", &BaseGridOption::GetCellTopOffset, 7},
    };
    for (const auto& c : cases)
    {
        c.edit->SetText(c.text);
        EXPECT_EQ((form.GetWorkingCopy().*c.get)(), c.expected) << c.text;
    }
    // Typing 0 clamps only the working value. Leaving the edit writes that value back, so the text
    // turns from 0 into 2 and the sample grid follows.
    form.NumberEditExit(form.RowHeightEdit);
    EXPECT_EQ(form.RowHeightEdit->Text(), "2");
    EXPECT_EQ(form.SampleGrid->DefaultRowHeight(), 2);
    form.RowHeightEdit->SetText("12x"); // not a whole number: nothing changes, nothing thrown
    EXPECT_EQ(form.GetWorkingCopy().GetRowHeight(), 2);
    form.NumberEditExit(form.RowHeightEdit);
    EXPECT_EQ(form.RowHeightEdit->Text(), "2");
    EXPECT_EQ(options.GetRowHeight(), 30); // the window's options wait for OK
}

// The sample grid shows the look of a data window's cells; it has no cell to act on, so none is
// drawn as current.
TEST(BaseGridOptionForm, TheSampleGridShowsNoCurrentCell)
{
    ScriptedPromptResponder prompts;
    BaseGridOption options;
    TBaseGridOptionForm form(nullptr, &options);
    form.show();
    form.PageControl->SetActivePageIndex(2);
    // Painting needs an exposed window; without this wait the recorder could find no cells.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    GridPaintRecorder recorder(*form.SampleGrid);
    form.SampleGrid->viewport()->update();
    GridPaintRecorder::Settle();
    ASSERT_NE(recorder.At(1, 1), nullptr);
    // Cells are addressed by column first, then row: (2, 3) holds the text of row 3, column 2.
    EXPECT_EQ(recorder.At(2, 3)->Text, "Row3Col2");
    for (const auto& [cell, painted] : recorder.Cells())
    {
        // Column 0 and row 0 are the fixed cells, which have a look of their own, so only data
        // cells are compared.
        if (cell.first == 0 || cell.second == 0)
            continue;
        EXPECT_EQ(painted.Brush, form.SampleGrid->Color) << painted.Text;
        EXPECT_EQ(painted.FontColor, clWindowText) << painted.Text;
        EXPECT_EQ(painted.State & (gdFocused | gdSelected), 0u) << painted.Text;
    }
}

TEST(BaseGridOptionForm, DefaultFontSetsChangedAndOkHandsItBack)
{
    ScriptedPromptResponder prompts;
    BaseGridOption options;
    TBaseGridOptionForm form(nullptr, &options);
    form.show();
    form.DefaultFontButton->click();
    EXPECT_TRUE(form.IsChanged());
    EXPECT_EQ(form.FontNameValueLabel->Caption(), "MS Sans Serif");
    EXPECT_EQ(form.FontStyleValueLabel->Caption(), "[Regular]");
    // Queued before the click, because the click opens the font dialog and returns only after it
    // has been answered.
    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            auto& fonts = static_cast<TFontDialog&>(dialog);
            fonts.Font = QFont("Courier");
            fonts.Font.setPixelSize(16);
            fonts.Font.setBold(true);
            return static_cast<int>(mrOk);
        });
    form.ChangeFontButton->click();
    EXPECT_EQ(form.FontStyleValueLabel->Caption(), "[Bold]");
    form.OKAction->Execute();
    EXPECT_EQ(options.GetFont().Name, "Courier");
    // A negative height gives the character size in pixels, so 16 pixels become -16.
    EXPECT_EQ(options.GetFont().Height, -16);
    EXPECT_TRUE(options.GetFont().Bold);
}

TEST(GridDialogs, EveryAcceleratorOfALabelFocusesItsControl)
{
    // Declared before the forms, so that these objects outlive the forms that refer to them.
    BaseGridOption options;
    TitleVisibilityMap titles{{"A", true}};
    SortSelectionVector criteria;
    std::unique_ptr<QWidget> forms[] = {
        std::make_unique<TBaseGridOptionForm>(nullptr, &options),
        std::make_unique<TColumnsToHideForm>(nullptr, titles),
        std::make_unique<TSortSelectionForm>(nullptr, std::vector<std::string>{"A", "B"}, criteria),
    };
    for (const auto& form : forms)
        for (const QLabel* label : form->findChildren<QLabel*>())
            if (label->text().contains(QLatin1Char('&')))
            {
                // Qt moves the focus to a label's buddy when its accelerator is pressed; with no
                // buddy the underlined letter would do nothing.
                EXPECT_NE(label->buddy(), nullptr)
                    << form->objectName().toStdString() << ": \"" << label->text().toStdString() << '"';
            }
}
