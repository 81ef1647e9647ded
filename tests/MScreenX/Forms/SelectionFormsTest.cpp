/*
 * Drives four small dialogs without a modal loop: it sets list rows or ticks, runs actions, clicks
 * buttons, and then reads ModalResult. The single-selection form returns its choice through a
 * getter, while the check-list form writes into the caller's vector, and only on OK. Much of the
 * checking concerns when OK, Check All and Reset are enabled, as that is how the forms show
 * whether there is something to confirm, tick or clear. The last test covers a read-only summary
 * and how it splits text into lines.
 */
#include "QtTestApplication.h"
#include "TCheckListSingleSelectionForm.h"
#include "TCheckListTriStateForm.h"
#include "TGenericBOForm.h"
#include "TListSingleSelectionForm.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace
{
// A tick or untick as the user gives it: through the item, so the list reports it.
void UserCheck(TCheckListBox* list, int index, Qt::CheckState state)
{
    list->item(index)->setCheckState(state);
}
} // namespace

TEST(ListSingleSelectionFormTest, InitialEntryNeedsAClick)
{
    // Given out of order on purpose: the list shows them sorted, so "Q1" is at index 0 and the
    // initial "Q3" at index 2.
    std::vector<std::string> entries{"Q2", "Q1", "Q3"};
    TListSingleSelectionForm form(nullptr, entries, "Q3");
    form.show();
    EXPECT_EQ(form.Caption(), "List Single Selection Form");
    EXPECT_EQ(form.SourceListBox->Item(0), "Q1");
    EXPECT_EQ(form.SourceListBox->ItemIndex(), 2);
    EXPECT_FALSE(form.OKAction->Enabled());
    // The preselected row is only a highlight. Until the user clicks a row and confirms, the form
    // reports no selection.
    EXPECT_EQ(form.GetSelection(), "");

    // Setting the index only moves the current row, so the click signal is emitted by hand to
    // complete what a mouse click would do.
    form.SourceListBox->SetItemIndex(1);
    emit form.SourceListBox->itemClicked(form.SourceListBox->item(1));
    EXPECT_TRUE(form.OKAction->Enabled());
    form.OKButton->click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(form.GetSelection(), "Q2");

    TListSingleSelectionForm cancelled(nullptr, entries, "");
    cancelled.show();
    // An initial text that matches no entry leaves the list without a current row.
    EXPECT_EQ(cancelled.SourceListBox->ItemIndex(), -1);
    cancelled.SourceListBox->SetItemIndex(0);
    emit cancelled.SourceListBox->itemClicked(cancelled.SourceListBox->item(0));
    cancelled.CancelButton->click();
    EXPECT_EQ(cancelled.ModalResult(), mrCancel);
    // A row was clicked here too, but Cancel discards it and the result stays empty.
    EXPECT_EQ(cancelled.GetSelection(), "");
}

TEST(CheckListSingleSelectionFormTest, TicksTheSelectionAndRewritesItOnOk)
{
    StringVector entries{"C", "A", "B"};
    // The list is shown sorted as A, B, C, so these texts tick indexes 0 and 1, and "nowhere"
    // finds no entry.
    std::vector<std::string> selection{"B", "A", "nowhere"};
    TCheckListSingleSelectionForm form(nullptr, entries, selection, "Flags", false);
    form.show();
    EXPECT_EQ(form.Caption(), "Flags - Selection Form");
    EXPECT_EQ(form.SourceListLabel->Caption(), "Flags");
    ASSERT_EQ(form.SourceCheckListBox->count(), 3);
    EXPECT_TRUE(form.SourceCheckListBox->Checked(0));
    EXPECT_TRUE(form.SourceCheckListBox->Checked(1));
    EXPECT_FALSE(form.SourceCheckListBox->Checked(2));
    EXPECT_FALSE(form.OKAction->Enabled());
    // Two ticks out of three entries leave one to check. Had the unmatched text been counted, the
    // total would be three and this action would be off.
    EXPECT_TRUE(form.CheckAllAction->Enabled()); // the unmatched text did not count
    EXPECT_TRUE(form.ResetAction->Enabled());

    form.CheckAllAction->Execute();
    EXPECT_FALSE(form.CheckAllAction->Enabled());
    UserCheck(form.SourceCheckListBox, 0, Qt::Unchecked);
    EXPECT_TRUE(form.CheckAllAction->Enabled());
    EXPECT_TRUE(form.ResetAction->Enabled());
    EXPECT_TRUE(form.OKAction->Enabled());
    EXPECT_EQ(selection, (std::vector<std::string>{"B", "A", "nowhere"})); // only OK writes
    form.OKButton->click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    // OK rebuilds the vector from the ticks in list order. All three were ticked and A was then
    // unticked, which leaves B and C, and "nowhere" is lost because it was never an entry.
    EXPECT_EQ(selection, (std::vector<std::string>{"B", "C"}));

    // Reset clears the ticks, after which it has nothing left to do and disables itself.
    form.ResetAction->Execute();
    EXPECT_FALSE(form.ResetAction->Enabled());
}

TEST(CheckListSingleSelectionFormTest, EmptySelectionAndViewOnly)
{
    StringVector entries{"A", "B"};
    // Needs to be a named vector even when empty, because the form keeps access to it for writing
    // the ticks back on OK.
    std::vector<std::string> none;
    TCheckListSingleSelectionForm empty(nullptr, entries, none, "Flags", false);
    empty.show();
    EXPECT_FALSE(empty.SourceCheckListBox->Checked(0));
    EXPECT_FALSE(empty.SourceCheckListBox->Checked(1));
    EXPECT_TRUE(empty.CheckAllAction->Enabled());
    EXPECT_FALSE(empty.ResetAction->Enabled());

    std::vector<std::string> selection{"B"};
    // With the last argument true the items and both bulk actions are locked, yet OK is enabled
    // from the start, whereas the editable form first waits for a change.
    TCheckListSingleSelectionForm view(nullptr, entries, selection, "Flags", true);
    view.show();
    EXPECT_EQ(view.Caption(), "Flags - View Form");
    EXPECT_TRUE(view.OKAction->Enabled());
    EXPECT_FALSE(view.CheckAllAction->Enabled());
    EXPECT_FALSE(view.ResetAction->Enabled());
    EXPECT_FALSE(view.SourceCheckListBox->ItemEnabled(0));
    EXPECT_FALSE(view.SourceCheckListBox->ItemEnabled(1));
    view.OKButton->click();
    EXPECT_EQ(selection, std::vector<std::string>{"B"});
}

TEST(CheckListTriStateFormTest, MembersStartGreyAndDefaultsUndoTheChange)
{
    StringVector members{"Z", "A", "M"};
    TCheckListTriStateForm form(nullptr, "Flags", members);
    form.show();
    EXPECT_EQ(form.Caption(), "Modify EnumSet");
    EXPECT_EQ(form.ColumnTitleLabel->Caption(), "Flags");
    ASSERT_EQ(form.mFlagsCheckListBox->count(), 3);
    EXPECT_EQ(form.mFlagsCheckListBox->Item(0), "Z"); // in the given order
    for (int i = 0; i < 3; ++i)
    {
        // Grey stands for a member left untouched, so OK stays off as long as all three boxes are
        // grey.
        EXPECT_EQ(form.mFlagsCheckListBox->State(i), cbGrayed);
        EXPECT_TRUE(form.mFlagsCheckListBox->ItemEnabled(i));
    }
    EXPECT_FALSE(form.OKAction->Enabled());

    form.mAllButton->click();
    EXPECT_EQ(form.mFlagsCheckListBox->State(1), cbChecked);
    EXPECT_TRUE(form.OKAction->Enabled());
    form.mDefaultsButton->click();
    EXPECT_EQ(form.mFlagsCheckListBox->State(1), cbGrayed);
    EXPECT_FALSE(form.OKAction->Enabled());
    // Unticked is a change just as ticked is: only a return to grey through Defaults turns OK off
    // again.
    form.mClearButton->click();
    EXPECT_EQ(form.mFlagsCheckListBox->State(2), cbUnchecked);
    EXPECT_TRUE(form.OKAction->Enabled());

    // Back to all grey first, so that the single tick below is the only reason for OK to come on.
    form.mDefaultsButton->click();
    UserCheck(form.mFlagsCheckListBox, 0, Qt::Checked);
    EXPECT_TRUE(form.OKAction->Enabled());
    form.OKButton->click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    // Starts out false so that the true checked afterwards can only come from the form's answer.
    bool canClose = false;
    form.FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
}

TEST(GenericBOFormTest, SummaryLines)
{
    // A final line break adds no empty line, so "B\nA\n" gives two lines, and an empty text gives
    // none. A blank line in the middle is kept, as "x\n\ny" gives three.
    const struct
    {
        const char* text;
        bool sort;
        std::vector<std::string> lines;
    } cases[] = {
        {"B\nA\n", true, {"A", "B"}},      {"B\nA", false, {"B", "A"}},
        {"one line", true, {"one line"}},  {"", true, {}},
        {"x\n\ny", false, {"x", "", "y"}},
    };
    for (const auto& c : cases)
    {
        TGenericBOForm form(nullptr, c.text, c.sort);
        EXPECT_EQ(form.Lines(), c.lines) << c.text;
    }

    // The sort flag that reorders a text above has no effect on lines passed as a vector.
    TGenericBOForm form(nullptr, std::vector<std::string>{"b", "a"}, true);
    form.show();
    EXPECT_EQ(form.Caption(), "Generic Business Object Summary");
    EXPECT_EQ(form.SummaryMemo->Lines(), (std::vector<std::string>{"b", "a"})); // kept as given
    EXPECT_TRUE(form.SummaryMemo->isReadOnly());
    // Names padded with blanks line up their values only in a font of fixed pitch.
    const QFontMetrics metrics(form.SummaryMemo->font());
    EXPECT_EQ(metrics.horizontalAdvance("iiiiiiiiii"), metrics.horizontalAdvance("WWWWWWWWWW"));
    form.ExitButton->click();
    EXPECT_EQ(form.ModalResult(), mrOk);
}
