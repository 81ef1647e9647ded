/*
 * Runs Modify Column Values and Copy Column Values on windows made without titles or
 * configuration, once over the common test record and once over a record with a real set column.
 * The fixture opens a window on a view, fills the view and lets the window handle a message, after
 * which a test focuses a cell and runs the action. Dialog answers are queued beforehand, and the
 * window's hook keeps the field number and text it receives.
 */
#include "ColumnAccessManager.h"
#include "MEnumSet.h"
#include "Printers.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "TBaseGridForm.h"
#include "TCheckListSingleSelectionForm.h"
#include "TStringInputForm.h"
#include "ViewTestRecord.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{
using ColourSet = MEnumSet<ViewRow::ColourType, 3, EnumSetAllBehavior(1)>;

// A record with a set column, for the set path of Modify Column Values.
class SetRow
{
public:
    using Text = MZString<20, MValAccept>;
// Both record macros below take this one list, so they agree on the fields and their order. The
// key takes up two columns, which makes Name field 2 and Colours field 3, focused as grid column
// 4.
#define SETROW_FIELDS(X)                                                                                     \
    X((::BaseKey), BaseKey)                                                                                  \
    X((Text), Name)                                                                                          \
    X((ColourSet), Colours)
    M_RECORD_FIELDS(SETROW_FIELDS)
    M_RECORD_WALKS(SetRow, SETROW_FIELDS)
#undef SETROW_FIELDS
    static const char* GetTag(uint64_t)
    {
        return nullptr;
    }
};

// A window that lets its derived-window hooks be seen.
class ModifyingWindow : public TBaseGridForm
{
public:
    ModifyingWindow(InterfaceView* view, ColumnAccessManager* access)
        : TBaseGridForm(nullptr, view, nullptr, nullptr, access)
    {
    }
    // Set cells arrive here as well, as one joined text, because the dialog with two states is
    // used.
    void ApplyColumnChanges(int field, const std::string& value) override
    {
        mChanges.emplace_back(field, value);
    }
    int GetColumnMaxLength(const std::string&) override { return mLimit; }
    std::vector<std::pair<int, std::string>> mChanges;
    int mLimit = -1;
};

class ColumnModificationTest : public ::testing::Test
{
protected:
    // Row must be the record type the view was made for: the static_cast below does not check it.
    template <class Row> void Open(InterfaceView* view, const std::vector<Row>& rows)
    {
        window = std::make_unique<ModifyingWindow>(view, &access);
        for (const Row& row : rows)
            static_cast<TInterfaceView<Row>*>(view)->AddDataCopy(row);
        // SendMessage returns only when the window has handled the message, so the tests can focus
        // cells without waiting for an event loop.
        SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    }
    bool ModifyEnabled()
    {
        window->ModifyColumnsAction->Update();
        return window->ModifyColumnsAction->Enabled();
    }

    ScriptedPromptResponder prompts;
    ColumnAccessManager access;
    // Declared after the access list, so the window is destroyed before the list it points to.
    std::unique_ptr<ModifyingWindow> window;
};
} // namespace

TEST_F(ColumnModificationTest, OnlyListedColumnsAreModifiedThroughTheirDialog)
{
    // Amount is not listed, so focusing it leaves the action disabled.
    access.SetAccess("Name");
    Open(new RowView("ViewRow"),
         std::vector<ViewRow>{ViewRow(1, "b", 1), ViewRow(2, "a", 2), ViewRow(3, "b", 3)});
    window->BusinessObjectGrid->FocusCell(4, 1); // Amount
    EXPECT_FALSE(ModifyEnabled());
    window->BusinessObjectGrid->FocusCell(3, 1); // Name
    ASSERT_TRUE(ModifyEnabled());

    window->mLimit = 5;
    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            // The cast is unchecked and relies on Name being a plain text column, which opens the
            // text dialog.
            auto& form = static_cast<TStringInputForm&>(dialog);
            EXPECT_EQ(form.StringInputEdit->maxLength(), 5);
            form.show();
            form.StringInputEdit->SetText("zz");
            form.OkButton->click();
            return static_cast<int>(mrOk);
        });
    window->ModifyColumnsAction->Execute();
    ASSERT_EQ(window->mChanges.size(), 1u);
    EXPECT_EQ(window->mChanges[0], std::make_pair(static_cast<int>(FieldName), std::string("zz")));
    // No answer is queued for this second run, so the dialog ends as cancelled, though its name is
    // still recorded.
    window->ModifyColumns(); // cancelled: no hook
    EXPECT_EQ(window->mChanges.size(), 1u);
    EXPECT_EQ(prompts.ModalDialogs().back(), "TStringInputForm");

    // Copy Column Values: the distinct texts of the displayed rows, each followed by ";".
    window->CopyColumnValuesAction->Execute();
    EXPECT_EQ(ClipboardText(), "a;b;");
}

TEST_F(ColumnModificationTest, SetCellsReopenTickedAndComeBackJoined)
{
    access.SetAccess("Colours");
    SetRow row;
    row.BaseKey = BaseKey(1, 1);
    row.Name = "x";
    // Bits 0 and 2 are set. The colour between them must come up unticked, or the list collected
    // in the dialog would hold three names.
    row.Colours = ColourSet(0b101); // Red and Blue
    Open(new TInterfaceView<SetRow>("SetRow"), std::vector<SetRow>{row});
    window->BusinessObjectGrid->FocusCell(4, 1);
    ASSERT_TRUE(ModifyEnabled());
    // Taken from the data source, so the expected text follows whatever separator the view uses
    // for this field.
    const char separator = window->GetDataSource()->GetSeparator_SetItem(3);
    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            auto& form = static_cast<TCheckListSingleSelectionForm&>(dialog);
            form.show();
            std::vector<std::string> ticked;
            // Collected in list order, which is by name: Blue comes before Red although the bits
            // are the other way round.
            for (int i = 0; i < form.SourceCheckListBox->count(); ++i)
                if (form.SourceCheckListBox->Checked(i))
                    ticked.push_back(form.SourceCheckListBox->Item(i));
            EXPECT_EQ(ticked, (std::vector<std::string>{"Blue", "Red"}));
            form.OKAction->Execute();
            return static_cast<int>(mrOk);
        });
    window->ModifyColumns();
    ASSERT_EQ(window->mChanges.size(), 1u);
    // Every ticked member followed by the separator, the last one included; their order is the
    // dialog's.
    const std::string joined = window->mChanges[0].second;
    EXPECT_TRUE(joined == std::string("Blue") + separator + "Red" + separator ||
                joined == std::string("Red") + separator + "Blue" + separator)
        << joined;
}
