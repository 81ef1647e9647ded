/*
 * Drives Modify Column Values through the dialog of each edit kind and checks what the window's
 * hooks are given. A test opens a window over a view whose name column can pose as another kind,
 * focuses a cell, queues an answer for the next modal dialog and then calls ModifyColumns. The
 * dialog's result reaches an overridden hook, which writes it down as text instead of changing the
 * record, so the cell keeps its value from one run to the next. The answer has to be queued before
 * ModifyColumns, since the dialog runs inside that call.
 */
#include "ColumnAccessManager.h"
#include "Printers.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "TBaseGridForm.h"
#include "TCheckListSingleSelectionForm.h"
#include "TCheckListTriStateForm.h"
#include "TDateTimeInputForm.h"
#include "TEnumInputForm.h"
#include "TStringInputForm.h"
#include "TestFiles.h"
#include "ViewTestRecord.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{
// Modify Column Values by edit kind, beside the command tests: the text limits, the choice and
// date dialogs, set cells holding the none and all texts, three states, an unknown kind.

// A data source whose name column may pose as a set column (members A, B, C separated by ";")
// or as a column of an unknown edit kind.
class SetView : public RowView
{
public:
    SetView() : RowView("ViewRow") {}
    EditInterfaceType GetInterfaceType(uint64_t field) const override
    {
        // The base view decides for the other fields, and for the name too while mNameKind is
        // negative.
        if (field == FieldName && mNameKind >= 0)
            return static_cast<EditInterfaceType>(mNameKind);
        return RowView::GetInterfaceType(field);
    }
    StringVector GetValueList(uint64_t field) const override
    {
        // The members come unsorted as C, A, B, yet the set test finds A at index 0 of the
        // dialog's list: positions there follow the sorted texts, not this order.
        return field == FieldName ? StringVector{"C", "A", "B"} : RowView::GetValueList(field);
    }
    const char* GetAll_SetItem(uint64_t field) const override
    {
        // A cell holding this text opens with every member ticked, one holding the none text with
        // no member ticked.
        return field == FieldName ? "All" : RowView::GetAll_SetItem(field);
    }
    const char* GetNone_SetItem(uint64_t field) const override
    {
        return field == FieldName ? "None" : RowView::GetNone_SetItem(field);
    }
    char GetSeparator_SetItem(uint64_t field) const override
    {
        // Splits the cell's text "A;B" into members, and in the text handed back it follows each
        // ticked member, the last one too: "A;B;".
        return field == FieldName ? ';' : RowView::GetSeparator_SetItem(field);
    }
    // Edit kind reported for the name column, -1 for the view's own. The cast does not check the
    // number, which lets a test pass 9 as a kind that has no dialog.
    int mNameKind = -1;
};

// A window that passes a column-access list and records what its hooks receive.
class ModifyingWindow : public TBaseGridForm
{
public:
    // The access list may be null, and Modify Column Values then stays disabled.
    ModifyingWindow(InterfaceView* view, TitleManager* titles, BaseGridConfig* config,
                    ColumnAccessManager* access)
        : TBaseGridForm(nullptr, view, titles, config, access)
    {
    }
    // Receives the result of the text, choice and date dialogs and of the two-state set dialog,
    // recorded as field number and value, such as "5=Blue".
    void ApplyColumnChanges(int field, const std::string& value) override
    {
        mChanges.push_back(std::to_string(field) + "=" + value);
    }
    // Receives the result of the three-state dialog, for example "2 set X clear Z". A member left
    // grey is in neither list.
    void ApplyColumnChanges(int field, const StringVector& setItems, const StringVector& clearItems) override
    {
        std::string text = std::to_string(field) + " set";
        for (const auto& item : setItems)
            text += " " + item;
        text += " clear";
        for (const auto& item : clearItems)
            text += " " + item;
        mChanges.push_back(text);
    }
    // Asked with the column's title, not its number, before the text dialog opens. The title is
    // kept so that the test can check it.
    int GetColumnMaxLength(const std::string& field) override
    {
        mLimitAsked = field;
        return mLimit;
    }
    // A second condition beside the access list: Amount is listed there, but stays refused until
    // the test sets the flag.
    bool CanModifyColumns(int field) override { return field != FieldAmount || mAmountModifiable; }
    // Counts how often the filter was applied, which shows that ModifyColumns filters again even
    // when no hook was called.
    void FilterDataChanged() override { ++mFilterRuns; }

    using TBaseGridForm::mSetModificationItems;
    using TBaseGridForm::mSetModificationTriState;
    std::vector<std::string> mChanges;
    std::string mLimitAsked;
    int mLimit = -1;
    bool mAmountModifiable = false;
    int mFilterRuns = 0;
};

// Grid columns lie one to the right of the field numbers: the name is field 2, as in the recorded
// "2=A;B;", and is focused as column 3.
constexpr int kNameCol = FieldName + 1;
constexpr int kAmountCol = FieldAmount + 1;
constexpr int kTimeCol = FieldTime + 1;
constexpr int kColourCol = FieldColour + 1;

// Holds what a window needs for its whole life: titles, configuration, access list and rows. The
// window is declared last and so is destroyed first, while the objects it was given pointers to
// still exist.
class ColumnModificationKindsTest : public ::testing::Test
{
protected:
    ColumnModificationKindsTest()
    {
        config.ConfigFile = dir / "w.ini";
        config.Section = "W";
        config.WindowTitle = "ViewRow Data Window: 1";
        RowView probe;
        titles = std::make_unique<TitleManager>(probe.GetTitleFormat().get_Titles(), "ViewTitles");
        // Four columns are listed. The identifier is left out, so the first test can use it as a
        // column without access.
        access.SetAccess("Name");
        access.SetAccess("Amount");
        access.SetAccess("Time");
        access.SetAccess("Colour");
    }
    // Builds a new view and window, and may be called again within a test. The rows of an earlier
    // call stay in the store, and view then points to the new view only.
    void Open(bool withAccess, std::initializer_list<ViewRow> rows)
    {
        view = new SetView;
        // A deque does not move its elements when more are added at the end, so the references
        // passed to AddData stay valid. A vector could move them as it grows.
        for (const ViewRow& row : rows)
            view->AddData(store.emplace_back(row));
        window =
            std::make_unique<ModifyingWindow>(view, titles.get(), &config, withAccess ? &access : nullptr);
        window->resize(600, 300);
        window->show();
        // The rows were added directly to the view, so the filter is applied here to have them in
        // the grid before a test focuses a cell.
        window->ApplyFilter();
    }
    // Row 0 is the title row, so 1 is the first data row. A failed ASSERT leaves only this helper:
    // the failure is recorded, but the calling test goes on.
    void Select(int col, int row = 1) { ASSERT_TRUE(window->BusinessObjectGrid->FocusCell(col, row)); }
    bool ModifyEnabled()
    {
        // Enabled first, so that a false result can only come from Update and not from an earlier
        // check.
        window->ModifyColumnsAction->SetEnabled(true);
        window->ModifyColumnsAction->Update();
        return window->ModifyColumnsAction->Enabled();
    }
    // Answers the next dialog: checks its kind, shows it, lets the test work on it, then OK or
    // Cancel as the test returns.
    template <class Dialog> void Answer(std::function<int(Dialog&)> work)
    {
        // The work is captured by copy because it runs later, inside ModifyColumns, when Answer
        // has long returned.
        prompts.AnswerModal(
            [work](ModalDialog& modal)
            {
                // A dialog of another class fails the test and is cancelled, so the work never
                // runs on the wrong type.
                auto* dialog = dynamic_cast<Dialog*>(&modal);
                EXPECT_NE(dialog, nullptr) << modal.DialogName();
                if (dialog == nullptr)
                    return static_cast<int>(mrCancel);
                dialog->show();
                const int result = work(*dialog);
                dialog->hide();
                return result;
            });
    }

    ScriptedPromptResponder prompts;
    TempDir dir;
    BaseGridConfig config;
    std::unique_ptr<TitleManager> titles;
    ColumnAccessManager access;
    std::deque<ViewRow> store;
    SetView* view = nullptr;
    std::unique_ptr<ModifyingWindow> window;
};
} // namespace

TEST_F(ColumnModificationKindsTest, ModifyNeedsAnAccessListThatAllowsTheColumn)
{
    Open(false, {ViewRow(1, "a", 5)});
    Select(kNameCol);
    EXPECT_FALSE(ModifyEnabled());

    Open(true, {ViewRow(1, "a", 5)});
    Select(kNameCol);
    EXPECT_TRUE(ModifyEnabled());
    Select(kAmountCol);
    EXPECT_FALSE(ModifyEnabled()); // CanModifyColumns refuses the field
    // Only the hook's answer changes here, with the same cell focused, so the action must ask the
    // hook again on each update.
    window->mAmountModifiable = true;
    EXPECT_TRUE(ModifyEnabled());
    // The hook still allows Amount, but losing the listing is enough to disable the action: both
    // must agree.
    access.ResetAccess("Amount");
    EXPECT_FALSE(ModifyEnabled());
    Select(FieldIdentifier + 1);
    EXPECT_FALSE(ModifyEnabled());

    // No data row: the data is not valid.
    Open(true, {});
    EXPECT_FALSE(ModifyEnabled());
}

TEST_F(ColumnModificationKindsTest, TextColumnsGoThroughTheTextDialog)
{
    Open(true, {ViewRow(1, "abc", 5)});
    // Only a limit above zero reaches the edit box. With -1 and 0 it keeps 32767, the default of a
    // Qt line edit.
    for (int limit : {-1, 0, 4})
    {
        SCOPED_TRACE(limit);
        window->mLimit = limit;
        Select(kNameCol);
        Answer<TStringInputForm>(
            [limit](TStringInputForm& dialog)
            {
                EXPECT_EQ(dialog.StringInputLabel->Caption(), "Name");
                EXPECT_EQ(dialog.StringInputEdit->Text(), "abc");
                EXPECT_EQ(dialog.StringInputEdit->maxLength(), limit > 0 ? limit : 32767);
                // The blanks around x must survive: the hook gets " x " untrimmed.
                dialog.StringInputEdit->SetText(" x ");
                dialog.OkButton->click();
                return dialog.ModalResult();
            });
        window->ModifyColumns();
        EXPECT_EQ(window->mLimitAsked, "Name");
    }
    EXPECT_EQ(window->mChanges, (std::vector<std::string>{"2= x ", "2= x ", "2= x "}));

    Select(kAmountCol);
    // Cancelled without touching the dialog, so the number of recorded changes stays at the three
    // from the loop.
    Answer<TStringInputForm>([](TStringInputForm& dialog) { return static_cast<int>(mrCancel); });
    window->ModifyColumns();
    EXPECT_EQ(window->mChanges.size(), 3u);
}

TEST_F(ColumnModificationKindsTest, ChoiceAndDateColumns)
{
    ViewRow row(1, "a", 5);
    row.Time = "2024/03/05 10:11:12";
    Open(true, {row});
    Select(kColourCol);
    Answer<TEnumInputForm>(
        [](TEnumInputForm& dialog)
        {
            EXPECT_EQ(dialog.EnumInputComboBox->count(), 3);
            EXPECT_EQ(dialog.EnumInputComboBox->Text(), "Red"); // the record's colour
            // Index 0 is Blue, not the record's Red, so the hook must receive the new choice as
            // its text.
            dialog.EnumInputComboBox->SetItemIndex(0);
            dialog.OkButton->click();
            return dialog.ModalResult();
        });
    window->ModifyColumns();
    EXPECT_EQ(window->mChanges, std::vector<std::string>{"5=Blue"});

    // Cancel in the date dialog calls no hook but re-applies the filter all the same.
    Select(kTimeCol);
    Answer<TDateTimeInputForm>(
        [](TDateTimeInputForm& dialog)
        {
            EXPECT_EQ(dialog.ColumnTitleLabel->Caption(), "Time");
            EXPECT_EQ(dialog.DatePicker->date(), QDate(2024, 3, 5));
            EXPECT_EQ(dialog.TimePicker->time(), QTime(10, 11, 12));
            return static_cast<int>(mrCancel);
        });
    // The new row is added to the view only. Filtering again after the cancelled dialog brings the
    // grid to three rows: the title and two records.
    view->AddData(store.emplace_back(2, "b", 6));
    const int runs = window->mFilterRuns;
    window->ModifyColumns();
    EXPECT_EQ(window->mFilterRuns, runs + 1);
    EXPECT_EQ(window->BusinessObjectGrid->RowCount(), 3);
    EXPECT_EQ(window->mChanges.size(), 1u);

    Answer<TDateTimeInputForm>(
        [](TDateTimeInputForm& dialog)
        {
            // Only the date is changed. The time still comes from the cell, and the text handed
            // over gains milliseconds: "2024/03/06 10:11:12.000".
            dialog.DatePicker->setDate(QDate(2024, 3, 6));
            dialog.OKButton->click();
            return dialog.ModalResult();
        });
    window->ModifyColumns();
    EXPECT_EQ(window->mChanges.back(), "4=2024/03/06 10:11:12.000");
}

TEST_F(ColumnModificationKindsTest, SetColumnsTickTheCellsMembers)
{
    Open(true, {ViewRow(1, "A;B"), ViewRow(2, "None"), ViewRow(3, "All")});
    view->mNameKind = EditInterfaceSet;
    Select(kNameCol, 1);
    Answer<TCheckListSingleSelectionForm>(
        [](TCheckListSingleSelectionForm& dialog)
        {
            EXPECT_EQ(dialog.Caption(), "Name - Selection Form");
            TCheckListBox* list = dialog.SourceCheckListBox;
            EXPECT_EQ(list->Item(0), "A");
            EXPECT_TRUE(list->Checked(0));
            EXPECT_TRUE(list->Checked(1));
            EXPECT_FALSE(list->Checked(2));
            // Ticking A again must not list it twice or move it behind B: the result is still
            // "A;B;".
            list->item(0)->setCheckState(Qt::Unchecked); // untick and tick again
            list->item(0)->setCheckState(Qt::Checked);
            dialog.OKButton->click();
            return dialog.ModalResult();
        });
    window->ModifyColumns();
    Select(kNameCol, 2);
    Answer<TCheckListSingleSelectionForm>(
        [](TCheckListSingleSelectionForm& dialog)
        {
            for (int i = 0; i < 3; ++i)
                EXPECT_FALSE(dialog.SourceCheckListBox->Checked(i));
            // After Check All and Reset nothing is ticked, as when the dialog opened, so the hook
            // gets an empty text without a separator: "2=".
            dialog.CheckAllAction->Execute();
            dialog.ResetAction->Execute();
            dialog.OKButton->click();
            return dialog.ModalResult();
        });
    window->ModifyColumns();
    Select(kNameCol, 3);
    Answer<TCheckListSingleSelectionForm>(
        [](TCheckListSingleSelectionForm& dialog)
        {
            EXPECT_FALSE(dialog.CheckAllAction->Enabled()); // every member ticked
            // Index 2 is C, so "All" comes back as the remaining members "A;B;" and not as the all
            // text.
            dialog.SourceCheckListBox->item(2)->setCheckState(Qt::Unchecked);
            dialog.OKButton->click();
            return dialog.ModalResult();
        });
    window->ModifyColumns();
    EXPECT_EQ(window->mChanges, (std::vector<std::string>{"2=A;B;", "2=", "2=A;B;"}));

    // Three states: ticked members to set, unticked ones to clear, grey ones left alone; the
    // window's own member list replaces the value list.
    window->mSetModificationTriState = true;
    window->mSetModificationItems = {"X", "Y", "Z"};
    Answer<TCheckListTriStateForm>(
        [](TCheckListTriStateForm& dialog)
        {
            EXPECT_EQ(dialog.ColumnTitleLabel->Caption(), "Name");
            TCheckListBox* list = dialog.mFlagsCheckListBox;
            EXPECT_EQ(list->Item(0), "X");
            list->item(0)->setCheckState(Qt::Checked);
            // Y at index 1 is not touched and stays grey, which is why it is missing from "2 set X
            // clear Z".
            list->item(2)->setCheckState(Qt::Unchecked);
            dialog.OKButton->click();
            return dialog.ModalResult();
        });
    window->ModifyColumns();
    EXPECT_EQ(window->mChanges.back(), "2 set X clear Z");
}

TEST_F(ColumnModificationKindsTest, UnknownKindOpensNoDialog)
{
    Open(true, {ViewRow(1, "a")});
    view->mNameKind = 9;
    Select(kNameCol);
    // Read after Open, which has already applied the filter itself, so that just the run made by
    // ModifyColumns is counted.
    const int runs = window->mFilterRuns;
    window->ModifyColumns();
    EXPECT_TRUE(prompts.ModalDialogs().empty());
    EXPECT_EQ(window->mFilterRuns, runs + 1);
    EXPECT_TRUE(window->mChanges.empty());
}

TEST_F(ColumnModificationKindsTest, CopyColumnValuesPutsDistinctTextsOnTheClipboard)
{
    Open(true, {ViewRow(1, "b"), ViewRow(2, "a"), ViewRow(3, "b")});
    Select(kNameCol);
    window->CopyColumnValuesAction->Execute();
    // The texts are sorted as well as distinct: b, a, b becomes "a;b;", with a separator after the
    // last one too.
    EXPECT_EQ(ClipboardText(), "a;b;");

    // Only the title row: the empty text.
    window->BusinessObjectGrid->SetRowCount(1);
    window->CopyColumnValuesAction->Execute();
    EXPECT_EQ(ClipboardText(), "");
}
