/*
 * Exercises helpers that act on ready-made widgets: moving the selected entry of a list, locking
 * or hiding a tree of controls, and loading a date and its limits into a picker. Each test builds
 * its own widgets, calls the helper and reads the outcome back from the widgets, so no state
 * passes between tests. Widgets created with new belong to their parent and are deleted with it.
 */
#include "WindowControls.h"
#include "../../Platform/Gui/QtTestApplication.h"
#include "DatePickers.h"
#include "DrawGrid.h"
#include "Form.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace WindowTools;

TEST(WindowControlsTest, MoveListItemSwapsWithItsNeighbour)
{
    TListBox list(nullptr, "SortListBox");
    list.SetItems({"only"});
    list.SetItemIndex(0);
    EXPECT_FALSE(MoveListItem(&list, MoveDown)); // one item
    // Refilling also has to drop the index set above, or the next call would find a selection.
    list.SetItems({"a", "b", "c"});
    EXPECT_FALSE(MoveListItem(&list, MoveDown)); // no selection
    list.SetItemIndex(0);
    // Item 0 has no neighbour above, yet the result is true: true doesn't prove that the order
    // changed.
    EXPECT_TRUE(MoveListItem(&list, MoveUp)); // with itself
    EXPECT_EQ(list.Item(0), "a");
    EXPECT_TRUE(MoveListItem(&list, MoveDown));
    EXPECT_EQ(list.Item(0), "b");
    EXPECT_EQ(list.Item(1), "a");
    // The selection follows the moved item, so a repeated call carries on with the same one.
    EXPECT_EQ(list.ItemIndex(), 1);

    TCheckListBox checks(nullptr, "SortCheckListBox");
    checks.SetItems({"Firm", "Account"});
    checks.SetChecked(0, true);
    checks.SetItemIndex(0);
    EXPECT_TRUE(MoveListItem(&checks, MoveDown));
    EXPECT_EQ(checks.Item(1), "Firm");
    // The check mark travels with its text: "Firm" takes it from 0 to 1, and "Account" arrives at
    // 0 unchecked.
    EXPECT_TRUE(checks.Checked(1));
    EXPECT_FALSE(checks.Checked(0));
}

TEST(WindowControlsTest, ReadOnlyAndVisibilityOfAllControls)
{
    TForm form(nullptr, "TEditForm");
    auto* box = new TGroupBox(&form, "DetailsGroupBox", "Details");
    auto* inner = new TEdit(box, "FirmEdit");
    auto* bevel = new TBevel(&form, "Bevel");
    auto* ok = new TButton(&form, "OKButton", "OK");
    ok->ModalResult = mrOk;
    auto* cancel = new TButton(&form, "CancelButton", "Cancel");
    cancel->ModalResult = mrCancel;
    auto* grid = new TStringGrid(&form, "ValuesStringGrid");
    auto* editable = new TStringGrid(&form, "EditStringGrid");
    // goEditing is the only option that sets this grid apart from the one above, and it decides
    // which of them gets disabled.
    editable->SetOptions(editable->Options() | goEditing);
    SetAllControlAsReadOnly(&form);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_FALSE(editable->isEnabled());
    // Disabling a Qt parent disables its children too, so with the box enabled, the edit must have
    // been disabled itself.
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(inner->isEnabled());
    EXPECT_TRUE(bevel->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());

    // isVisible() is true only when all ancestors are shown, so the form has to be shown first.
    form.show();
    SetVisibilityForAllControls(box, false);
    EXPECT_FALSE(box->isVisible());
    // Unlike isVisible(), isHidden() stays false for a child that merely sits in a hidden parent,
    // so this proves that the edit was hidden itself.
    EXPECT_TRUE(inner->isHidden());
    SetVisibilityForAllControls(box, true);
    EXPECT_TRUE(inner->isVisible());
}

TEST(DatePickersTest, PickersStartInsideTheGuiLimits)
{
    TDateTimePicker picker(nullptr, "FromDatePicker");
    MDate old = FromJDate(MJDate(19750610));
    // Value and lower limit, both 1975-06-10, are raised to 1980-01-01; the upper limit stays.
    InitDateItem(old, &picker, old, FromJDate(MJDate(20300101)));
    EXPECT_EQ(picker.Date(), TDateTime::EncodeDate(1980, 1, 1));
    EXPECT_EQ(picker.MinDate(), TDateTime::EncodeDate(1980, 1, 1));
    EXPECT_EQ(picker.MaxDate(), TDateTime::EncodeDate(2030, 1, 1));

    TDateTimePicker jpicker(nullptr, "ToDatePicker");
    InitDateItem(MJDate(0), &jpicker, MJDate(0), MJDate(99991231));
    EXPECT_EQ(jpicker.Date(), TDateTime::EncodeDate(1980, 1, 1));
    EXPECT_EQ(jpicker.MaxDate(), TDateTime::EncodeDate(9999, 12, 31));

    TDateTimePicker time(nullptr, "TimePicker", TDateTimePicker::dtkTime);
    const MDateTime moment =
        GetMDateTime(TDateTime::EncodeDate(2024, 3, 15) + TDateTime::EncodeTime(9, 30, 0, 0));
    // One moment feeds both pickers: the time kind keeps 9:30, the default kind 2024-03-15.
    InitDateItem(moment, &time, FromJDate(MJDate(20240101)), FromJDate(MJDate(20241231)));
    EXPECT_EQ(time.Time(), TDateTime::EncodeTime(9, 30, 0, 0));
    TDateTimePicker date(nullptr, "DatePicker");
    InitDateItem(moment, &date, FromJDate(MJDate(20240101)), FromJDate(MJDate(20241231)));
    EXPECT_EQ(date.Date(), TDateTime::EncodeDate(2024, 3, 15));
    EXPECT_EQ(date.MinDate(), TDateTime::EncodeDate(2024, 1, 1));

    TForm form(nullptr, "TDateForm");
    auto* empty = new TDateTimePicker(&form, "LastActiveDatePicker");
    empty->setGeometry(10, 20, 100, 24);
    form.show();
    InitDateItemEvenEmpty(MDate(0, true), empty, MDate(0, true), MDate(0, true));
    EXPECT_FALSE(empty->isVisible());
    auto* box = form.findChild<TEdit*>("EmptyDateEdit");
    // An assertion that ends the test, since the lines below dereference the pointer.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Text(), "Empty Date");
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->isVisible());
    // In the picker's place, as the form's scaling left it.
    EXPECT_EQ(box->geometry(), empty->geometry());
}
