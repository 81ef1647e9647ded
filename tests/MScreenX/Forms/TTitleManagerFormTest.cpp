/*
 * Tests the dialog that edits column titles and colours, driving its grid, edit box and actions
 * directly and answering its modal prompts from a script. Edits collect in the form's working
 * copy, and the TitleManager takes them over only after an accepted OK. Columns are addressed by
 * grid index, which follows the sorted column names. An OK with a bad title raises one message,
 * selects the column at fault and blocks the next close request.
 */
#include "TTitleManagerForm.h"
#include "Dialogs.h"
#include "GridPaintRecorder.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"

#include <QTest>

#include <gtest/gtest.h>

namespace
{
// The manager gets its names unsorted, but the grid shows them sorted: column 1 is Amount, 2 is
// ClassModel and 3 is ManualAllocation. Column 0 holds no title.
class TitleManagerFormTest : public ::testing::Test
{
protected:
    void Select(int col)
    {
        form.TitleGrid->SetCol(col);
        EXPECT_EQ(form.TitleGrid->Col(), col);
    }
    // The edit box and its action work on the current column, so the column has to be selected
    // before the text is set.
    void Retitle(int col, const std::string& title)
    {
        Select(col);
        form.UserTitleEdit->SetText(title);
        form.SetUserTitleAction->Execute();
    }
    // Asking has a side effect: it uses up a pending refusal, so a second call after a bad OK
    // answers true.
    bool CloseAllowed()
    {
        bool canClose = true;
        form.FormCloseQuery(canClose);
        return canClose;
    }

    // Members are built in this order and destroyed in reverse, so the responder and the manager
    // exist before the form and outlive it.
    ScriptedPromptResponder prompts;
    TitleManager manager{{"ManualAllocation", "Amount", "ClassModel"}, "AgreementTitles"};
    TTitleManagerForm form{nullptr, &manager};
};
} // namespace

TEST_F(TitleManagerFormTest, EditsTitlesInMapOrderAndHandsThemBackOnOk)
{
    form.show();
    EXPECT_EQ(form.Caption(), "Titles Edit Form");
    EXPECT_EQ(form.TitleGrid->ColCount(), 4);
    Select(2);
    EXPECT_EQ(form.CurrentColumnLabel->Caption(), "Current Column: ClassModel");
    EXPECT_EQ(form.UserTitleEdit->Text(), "ClassModel");
    form.ActionList->UpdateActions();
    EXPECT_FALSE(form.SetUserTitleAction->Enabled());
    EXPECT_FALSE(form.OKAction->Enabled());

    form.UserTitleEdit->SetText("Model");
    form.ActionList->UpdateActions();
    EXPECT_TRUE(form.SetUserTitleAction->Enabled());
    form.SetUserTitleAction->Execute();
    EXPECT_EQ(form.GetWorkingCopy().at("ClassModel").Title, "Model");
    EXPECT_EQ(manager.GetTitle("ClassModel"), "ClassModel");
    // Row 0 goes on showing the column's name, so the width must still fit ClassModel although the
    // user title is now the shorter Model.
    EXPECT_GE(form.TitleGrid->ColWidth(2), form.TitleGrid->Canvas().TextWidth("ClassModel") + 10);

    Retitle(1, ""); // an empty box gives the default title back
    EXPECT_EQ(form.GetWorkingCopy().at("Amount").Title, "Amount");

    // The answer is queued before the action runs, because the dialog opens inside Execute. The
    // cast holds only for an action that opens a TColorDialog.
    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            static_cast<TColorDialog&>(dialog).Color = 0x00FFFF;
            return static_cast<int>(mrOk);
        });
    Select(3);
    form.BackgroundColorAction->Execute();
    EXPECT_EQ(form.GetWorkingCopy().at("ManualAllocation").Background, 0x00FFFF);
    form.ActionList->UpdateActions();
    ASSERT_TRUE(form.OKAction->Enabled());
    form.OKButton->click();
    EXPECT_TRUE(CloseAllowed());
    EXPECT_EQ(manager.GetTitle("ClassModel"), "Model");
    EXPECT_EQ(manager.GetBkgColor("ManualAllocation", 1), 0x00FFFF);
    EXPECT_TRUE(prompts.MessageBoxes().empty());
}

// The grid shows which column the dialog works on by marking that column's title; the cells below
// keep the column's own colours, also in the current column.
TEST_F(TitleManagerFormTest, TheCurrentColumnsTitleIsMarked)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    GridPaintRecorder recorder(*form.TitleGrid);
    // Walks the working copy in key order alongside the grid columns, starting at 1. A failed
    // ASSERT in here leaves only the lambda, and the test goes on with its next step.
    auto expectMarked = [&](int current, const std::string& step)
    {
        SCOPED_TRACE(step);
        // update() merely schedules a repaint, so the recorded cells are read after Settle().
        form.TitleGrid->viewport()->update();
        GridPaintRecorder::Settle();
        int col = 1;
        for (const auto& [title, property] : form.GetWorkingCopy())
        {
            const GridPaintRecorder::Cell* head = recorder.At(col, 0);
            const GridPaintRecorder::Cell* cell = recorder.At(col, 1);
            ASSERT_TRUE(head && cell) << title;
            EXPECT_EQ(head->Text, title);
            EXPECT_EQ(head->Brush, col == current ? clHighlight : form.TitleGrid->FixedColor) << title;
            EXPECT_EQ(head->FontColor, col == current ? clHighlightText : clWindowText) << title;
            EXPECT_EQ(cell->Brush, property.Background) << title;
            EXPECT_EQ(cell->FontColor, property.Foreground) << title;
            ++col;
        }
    };
    expectMarked(form.TitleGrid->Col(), "shown");
    Select(2);
    expectMarked(2, "second column");
    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            static_cast<TColorDialog&>(dialog).Color = 0x00FFFF;
            return static_cast<int>(mrOk);
        });
    form.BackgroundColorAction->Execute();
    expectMarked(2, "its background coloured");
    QTest::keyClick(form.TitleGrid, Qt::Key_Right);
    expectMarked(3, "moved right by key");
}

TEST_F(TitleManagerFormTest, DuplicateAndUnstorableTitlesKeepTheDialogOpen)
{
    form.show();
    Retitle(1, "Same"); // Amount
    Retitle(3, "Same"); // ManualAllocation
    // Columns 1 and 3 now clash. The check reports the first of them in grid order, so Amount is
    // in the caption and ManualAllocation in the text.
    form.OKButton->click();
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text,
              "The title you have provided is already defined for: ManualAllocation");
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Amount - User Title Validation");
    EXPECT_EQ(prompts.MessageBoxes()[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(form.TitleGrid->Col(), 1);
    EXPECT_FALSE(CloseAllowed());
    EXPECT_TRUE(CloseAllowed()); // once
    EXPECT_EQ(manager.GetTitle("Amount"), "Amount");

    // This ends the clash, as only Amount is still called Same, so the second refusal is about the
    // text of this title itself.
    Retitle(3, "Manual (old)");
    form.OKButton->click();
    ASSERT_EQ(prompts.MessageBoxes().size(), 2u);
    EXPECT_EQ(prompts.MessageBoxes()[1].caption, "ManualAllocation - User Title Validation");
    EXPECT_FALSE(CloseAllowed());

    // Default titles and colours for everything, then a valid OK.
    form.ResetUserTitlesAction->Execute();
    form.ResetUserColorsAction->Execute();
    EXPECT_EQ(form.UserTitleEdit->Text(), "ManualAllocation");
    form.OKButton->click();
    EXPECT_TRUE(CloseAllowed());
    EXPECT_EQ(manager.GetProperties(), form.GetWorkingCopy());

    // A title of spaces is refused as an empty one.
    Retitle(2, "   "); // ClassModel
    // Moving away first lets the later check on column 2 prove that the refusal selected the
    // faulty column.
    Select(1);
    form.OKButton->click();
    ASSERT_EQ(prompts.MessageBoxes().size(), 3u);
    EXPECT_EQ(prompts.MessageBoxes()[2].text, "The title you have provided cannot be empty.");
    EXPECT_EQ(prompts.MessageBoxes()[2].caption, "ClassModel - User Title Validation");
    EXPECT_EQ(form.TitleGrid->Col(), 2);
    EXPECT_FALSE(CloseAllowed());
    EXPECT_EQ(manager.GetTitle("ClassModel"), "ClassModel");
}
