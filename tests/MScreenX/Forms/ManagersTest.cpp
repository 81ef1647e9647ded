/*
 * Drives a check-list manager and a filtered pick list through live Qt widgets. The first fixture
 * wires a list, a label and two buttons to the manager, and the test compares tick counts, button
 * states and the changed flag after ticks, clicks and direct calls. The second fixture opens the
 * pick list on four firms already filtered by "ab", and its tests press keys or double-click, then
 * read the choice from the set that was handed to the form.
 */
#include "../../Platform/Gui/QtTestApplication.h"
#include "CheckListBoxManager.h"
#include "TFilteredListRangeForm.h"

#include "ScriptedPromptResponder.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
// The manager is declared last, so it is destroyed first, while the widgets and the flag it was
// given pointers to still exist.
struct ManagedList
{
    ManagedList()
    {
        manager.Items = {"Agreement", "Allocation Key", "Trade"};
        manager.DisabledItems = {"Allocation Key"};
        manager.Init({"Trade"}, &list, &label, &selectAll, &resetAll, &changed, true);
    }
    TCheckListBox list{nullptr, "KindsCheckListBox"};
    TLabel label{nullptr, "KindsLabel", "&Kinds"};
    QPushButton selectAll{"Select All"};
    QPushButton resetAll{"Reset All"};
    bool changed = false;
    CheckListBoxEventManager manager;
};
} // namespace

TEST(CheckListBoxManagerTest, CountsFollowTheUsersTicksAndDriveTheButtons)
{
    ManagedList m;
    // Two of the three items are enabled and one of them is ticked, so there is something left
    // both to select and to reset.
    EXPECT_EQ(m.manager.EnabledCount(), 2);
    EXPECT_EQ(m.manager.TickedCount(), 1);
    EXPECT_FALSE(m.list.ItemEnabled(1));
    EXPECT_TRUE(m.selectAll.isEnabled());
    EXPECT_TRUE(m.resetAll.isEnabled());

    m.list.item(0)->setCheckState(Qt::Checked); // the user ticks the other enabled item
    EXPECT_EQ(m.manager.TickedCount(), 2);
    EXPECT_FALSE(m.selectAll.isEnabled());
    EXPECT_TRUE(m.resetAll.isEnabled());
    EXPECT_TRUE(m.changed);
    EXPECT_EQ(m.manager.GetCheckedItems(), (std::set<std::string>{"Agreement", "Trade"}));

    // Cleared by hand, so that finding it true again proves that the button click raised it and
    // not the earlier tick.
    m.changed = false;
    m.resetAll.click();
    EXPECT_EQ(m.manager.TickedCount(), 0);
    EXPECT_TRUE(m.selectAll.isEnabled());
    EXPECT_FALSE(m.resetAll.isEnabled());
    EXPECT_TRUE(m.changed);
    m.selectAll.click();
    EXPECT_EQ(m.manager.TickedCount(), 2);
    EXPECT_FALSE(m.list.Checked(1)); // the disabled item stays as it was

    m.manager.CheckItem("Missing"); // not in the list: nothing
    EXPECT_EQ(m.manager.TickedCount(), 2);
    m.manager.UnCheckItem("Trade");
    EXPECT_EQ(m.manager.TickedCount(), 1);
    m.manager.Update({"Agreement"});
    EXPECT_EQ(m.manager.TickedCount(), 1);
    EXPECT_TRUE(m.list.Checked(0));
    EXPECT_FALSE(m.list.Checked(2));
    m.manager.Clear();
    EXPECT_EQ(m.manager.TickedCount(), 0);
    EXPECT_TRUE(m.manager.GetCheckedItems().empty());

    m.manager.EnableGUI(false);
    EXPECT_FALSE(m.list.isEnabled());
    EXPECT_FALSE(m.selectAll.isEnabled());
    m.manager.EnableGUI(true);
    EXPECT_TRUE(m.list.isEnabled());
    EXPECT_FALSE(m.resetAll.isEnabled()); // buttons follow the counts again

    // Deleted through the base: the destructor is virtual.
    std::unique_ptr<CheckListBoxManager> owned = std::make_unique<CheckListBoxEventManager>();
    owned.reset();
}

namespace
{
struct PickList
{
    explicit PickList(bool multiple) : form(nullptr, result, multiple)
    {
        form.resize(200, 300);
        form.Init("Firms", {"ABC", "abd", "cab", "ABE"}, "ab");
        form.show();
    }
    // Must stay above the form: members are built in declaration order, and the form's constructor
    // takes this set by reference and writes the choice into it.
    std::set<std::string> result;
    TFilteredListRangeForm form;
};
} // namespace

TEST(TFilteredListRangeFormTest, TypeAheadFilterAndChoices)
{
    PickList pick(false);
    // The filter matches the start of an item and ignores case, so "cab" drops out although it
    // contains "ab". The order is case-sensitive, which puts "ABE" before "abd".
    EXPECT_EQ(pick.form.FilteredItems(), (std::vector<std::string>{"ABC", "ABE", "abd"}));
    EXPECT_EQ(pick.form.ItemsGrid->RowCount(), 3);
    pick.form.FilterEdit->SetText("");
    EXPECT_EQ(pick.form.FilteredItems().size(), 4u);
    pick.form.FilterEdit->SetText("ABD");
    EXPECT_EQ(pick.form.FilteredItems(), std::vector<std::string>{"abd"});
    QTest::keyClick(pick.form.FilterEdit, Qt::Key_Return);
    // The item's own spelling is returned, not the "ABD" that was typed.
    EXPECT_EQ(pick.result, std::set<std::string>{"abd"});
    EXPECT_EQ(pick.form.Result(), mrOk);
    EXPECT_FALSE(pick.form.isVisible());
}

TEST(TFilteredListRangeFormTest, EnterOnAnEmptyListAndEscape)
{
    PickList pick(false);
    pick.form.FilterEdit->SetText("zz");
    EXPECT_TRUE(pick.form.FilteredItems().empty());
    // RunModal does not return until the form closes, so the key press is queued beforehand and
    // fires inside the modal loop.
    QTimer::singleShot(0, [&pick]() { QTest::keyClick(pick.form.FilterEdit, Qt::Key_Return); });
    EXPECT_EQ(pick.form.RunModal(), mrOk);
    // Enter without a matching row still gives mrOk, so a caller has to look at the set to know
    // whether anything was chosen.
    EXPECT_TRUE(pick.result.empty());

    PickList other(false);
    QTimer::singleShot(0, [&other]() { QTest::keyClick(other.form.FilterEdit, Qt::Key_Escape); });
    EXPECT_EQ(other.form.RunModal(), mrCancel);
    EXPECT_TRUE(other.result.empty());
}

TEST(TFilteredListRangeFormTest, MultipleTakesTheSelectedRangeAndDoubleClickOneRow)
{
    PickList pick(true);
    TDrawGrid* grid = pick.form.ItemsGrid;
    // Shift+Down extends the selection from row 0 to row 1, which hold "ABC" and "ABE" in the
    // sorted list.
    grid->FocusCell(0, 0);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(pick.result, (std::set<std::string>{"ABC", "ABE"}));

    PickList single(false);
    single.form.ItemsGrid->FocusCell(0, 2);
    QTest::mouseDClick(single.form.ItemsGrid->viewport(), Qt::LeftButton, {},
                       single.form.ItemsGrid->CellRect(0, 2).center());
    EXPECT_EQ(single.result, std::set<std::string>{"abd"});
    EXPECT_EQ(single.form.Result(), mrOk);
}
