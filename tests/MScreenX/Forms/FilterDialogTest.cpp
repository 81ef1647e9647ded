/*
 * Runs the filter dialog and its companion tools form together against a small view, without a
 * user. The tools form owns the value panels, and the dialog borrows the panel that suits the
 * selected column and operator. Edits in a panel reach the dialog as window messages and change a
 * working copy of the filter set. That copy replaces the view's set after OK has passed
 * validation, so the tests compare the two at each stage. Message boxes and file choices are
 * answered and recorded by a scripted responder.
 */
#include "../../Platform/Gui/TypeText.h"
#include "DesignScale.h"
#include "InterfaceContainer.h"
#include "MSwapFile.h"
#include "QtTestApplication.h"
#include "RecordingWindow.h"
#include "ScriptedPromptResponder.h"
#include "TFilterForm.h"
#include "TFilterToolsForm.h"
#include "TestFiles.h"
#include "ViewTestRecord.h"

#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Each test gets a fresh view with rows (1, "a", 7), (2, "b", 8) and (3, "c", 9), but no dialog
// until it calls Open(), so it can put filters into the view beforehand.
class FilterDialogTest : public ::testing::Test
{
protected:
    // The Amount column gets the user title "Total". Lists in the dialog show that title, while
    // filters keep the default title "Amount", so a mix-up of the two makes a test fail.
    FilterDialogTest() : titles(RowView().GetTitleFormat().get_Titles(), "ViewTitles")
    {
        titles.GetProperties()["Amount"].Title = "Total";
        for (const auto& [id, name, amount] : {std::tuple{1, "a", 7}, {2, "b", 8}, {3, "c", 9}})
            view.AddDataCopy(ViewRow(id, name, amount));
    }
    // Without this call the members would go in reverse order of declaration, tools before form,
    // and the form must go first.
    ~FilterDialogTest() override { Close(); }
    // Also serves to reopen: the old pair is torn down first and a new one reads the view's filter
    // set afresh. The final UpdateActions() brings the enabled states up to date, because no idle
    // loop does it here.
    void Open(bool alerts = false)
    {
        Close();
        form = std::make_unique<TFilterForm>(nullptr, &view, &titles, alerts);
        tools = std::make_unique<TFilterToolsForm>(nullptr, form->Handle());
        form->SetFilterTools(tools.get());
        form->show();
        form->ActionList->UpdateActions();
    }
    void Close()
    {
        form.reset(); // hands the panels back first
        tools.reset();
    }
    // Rows are found by the title shown, so "Total" and not "Amount". The title must exist, since
    // front() on an empty result is undefined.
    int Row(const std::string& title) const
    {
        return form->ColumnCheckListBox->row(
            form->ColumnCheckListBox->findItems(ToQ(title), Qt::MatchExactly).front());
    }
    void Select(const std::string& title) { form->ColumnCheckListBox->SetItemIndex(Row(title)); }
    void Check(const std::string& title, bool checked = true)
    {
        // Changing the item's check state goes through the list's own change signal, so the dialog
        // reacts as it does to a tick by the user.
        form->ColumnCheckListBox->item(Row(title))->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    void ClickOperator(OperatorId op)
    {
        // The operator's value serves as the index of its button, so the buttons have to be
        // created in the order of OperatorId.
        form->BoolOperatorsRadioGroup->findChildren<QRadioButton*>()[op]->click();
    }
    // Follows the path of a real OK: refresh the action, execute it if enabled, then ask the close
    // query, where a validation failure shows up as a refusal. A false result therefore means
    // either a disabled action or rejected data; tests that care which also look at the message
    // boxes.
    bool OK()
    {
        form->ActionList->UpdateActions();
        if (!form->OKAction->Enabled())
            return false;
        form->OKAction->Execute();
        bool canClose = false;
        form->FormCloseQuery(canClose);
        return canClose;
    }

    ScriptedPromptResponder prompts;
    RowView view;
    TitleManager titles;
    std::unique_ptr<TFilterForm> form;
    std::unique_ptr<TFilterToolsForm> tools;
};
} // namespace

TEST_F(FilterDialogTest, AnEmptyFilterOpensWithEverythingOff)
{
    Open();
    EXPECT_EQ(form->Caption(), "Filter Definition Form");
    // The list holds one row per column of the view. The renamed column stands last here, although
    // in the data window Amount comes before Colour, so a row number in this list is not a column
    // number.
    ASSERT_EQ(form->ColumnCheckListBox->count(), 6);
    EXPECT_EQ(form->ColumnCheckListBox->Item(5), "Total");
    EXPECT_EQ(form->ColumnCheckListBox->ItemIndex(), -1);
    EXPECT_FALSE(form->BoolOperatorsRadioGroup->isEnabled());
    EXPECT_FALSE(form->OKAction->Enabled());
    EXPECT_FALSE(form->ClearAllFiltersAction->Enabled());
    EXPECT_FALSE(form->FilterNegationAction->Enabled());

    // A checked column gets an "=" filter showing the column's values; OK without a value drops
    // the filter again.
    Check("Name");
    form->ActionList->UpdateActions();
    EXPECT_TRUE(form->OKAction->Enabled());
    EXPECT_EQ(form->BoolOperatorsRadioGroup->ItemIndex(), OperatorEqual);
    EXPECT_EQ(tools->ValueCheckListBox->parentWidget(), form->FilterValuesPanel);
    ASSERT_EQ(tools->ValueCheckListBox->count(), 3);
    EXPECT_FALSE(tools->ValueCheckListBox->Checked(0));
    // OK succeeds although the new filter has no value ticked. The incomplete "=" filter is
    // removed instead of being reported as a fault.
    ASSERT_TRUE(OK());
    EXPECT_TRUE(view.GetFilter().empty());
}

TEST_F(FilterDialogTest, PanelsReportEditsSynchronously)
{
    // The filter is put in the view before Open(), as the dialog takes its working copy from
    // there.
    view.GetFilter().Filters.push_back(Filter("Amount", OperatorLess, "5"));
    Open();
    Select("Total");
    EXPECT_TRUE(form->BoolOperatorsRadioGroup->isEnabled());
    EXPECT_EQ(tools->ValuePanel->parentWidget(), form->FilterValuesPanel);
    EXPECT_EQ(tools->ValueEdit->Text(), "5");
    EXPECT_FALSE(form->IsModified()); // showing changes nothing
    tools->ValueEdit->SetText("6");
    // No event loop runs between the edit and this check, so the panel's message must have been
    // handled before SetText() returned.
    EXPECT_EQ(form->GetWorkingCopy().Filters[0].Value, "6");
    EXPECT_TRUE(form->IsModified());
    ClickOperator(OperatorBetween);
    EXPECT_EQ(tools->RangePanel->parentWidget(), form->FilterValuesPanel);
    // Changing the operator swaps panels: the range panel moves into the dialog and the single
    // value panel goes back to its parent, the tools form.
    EXPECT_EQ(tools->ValuePanel->parentWidget(), tools.get());
    tools->MinValueEdit->SetText("1");
    tools->MaxValueEdit->SetText("8");
    tools->MaxValueIncludedCheckBox->click();
    // A reference into the working copy, so it shows the three edits made above. The bounds are
    // kept as text, just as they were typed.
    const ColumnFilter& range = form->GetWorkingCopy().Filters[0];
    EXPECT_EQ(range.Operator, OperatorBetween);
    EXPECT_EQ(range.Minimum, "1");
    EXPECT_EQ(range.Maximum, "8");
    EXPECT_TRUE(range.MaximumIncluded);
    EXPECT_EQ(view.GetFilter().Filters[0].Operator, OperatorLess); // the window's set waits for OK
    ASSERT_TRUE(OK());
    EXPECT_EQ(view.GetFilter().Filters[0].Operator, OperatorBetween);
    EXPECT_EQ(view.GetFilter().Filters[0].ColumnIndex, FieldAmount);
}

TEST_F(FilterDialogTest, ToolsFormSendsOnlyWhileNotifying)
{
    // The receiver stands in for the dialog and records the messages the tools form sends to the
    // handle it was given.
    RecordingWindow receiver;
    TFilterToolsForm panels(nullptr, receiver.Id());
    // While notification is stopped, edits and clicks still change the controls but send nothing.
    // The dialog needs this to fill the panels without taking its own writes for user edits.
    panels.StopNotification();
    panels.ValueEdit->SetText("x");
    panels.MinValueEdit->SetText("x");
    panels.AcceptNullValueCheckBox->click();
    panels.mpSearchOperatorRadioGroup->findChildren<QRadioButton*>()[1]->click();
    EXPECT_TRUE(receiver.Received().empty());
    panels.ResumeNotification();
    panels.IsLikeValueEdit->SetText("y");
    // This button was already selected during the silent phase, yet the click is reported: the
    // message follows the click, not a change of selection.
    panels.mpSearchOperatorRadioGroup->findChildren<QRadioButton*>()[1]->click();
    ASSERT_EQ(receiver.Received().size(), 2u);
    EXPECT_EQ(receiver.Received()[0], (RecordingWindow::Message{WM_APP + 7, 0, 0}));
    // The message carries 1, which is the position of the button clicked.
    EXPECT_EQ(receiver.Received()[1], (RecordingWindow::Message{WM_APP + 10, 1, 0}));

    // The host is declared after the panels, so it is destroyed before them, and a Qt parent
    // deletes its children. A borrowed panel must therefore be handed back before the end of the
    // test.
    TPanel host(nullptr, "Host");
    // An operator of -1 stands for no selection: the call returns false and puts nothing into the
    // host.
    EXPECT_FALSE(panels.UpdateFilterValuesPanel(static_cast<OperatorId>(-1), &host, false, false));
    EXPECT_TRUE(host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    ASSERT_TRUE(panels.UpdateFilterValuesPanel(OperatorHaving, &host, false, false));
    EXPECT_EQ(panels.ValueLabel->Caption(), "&Value(s)");
    EXPECT_FALSE(panels.NoteStaticText1->isHidden());
    EXPECT_FALSE(panels.mpSearchOperatorRadioGroup->isHidden());
    ASSERT_TRUE(panels.UpdateFilterValuesPanel(OperatorGreater, &host, false, false));
    EXPECT_EQ(panels.ValueLabel->Caption(), "&Value");
    EXPECT_TRUE(panels.NoteStaticText1->isHidden());
    EXPECT_TRUE(panels.mpSearchOperatorRadioGroup->isHidden());
    // With the last flag set, Equal takes the panel for a single value instead of the check list,
    // as it does for a delta time filter.
    ASSERT_TRUE(panels.UpdateFilterValuesPanel(OperatorEqual, &host, false, true));
    EXPECT_EQ(panels.ValuePanel->parentWidget(), &host);
    // The first flag asks for a comparison with another column and outweighs the operator: Between
    // gives the column list here, not the range panel.
    ASSERT_TRUE(panels.UpdateFilterValuesPanel(OperatorBetween, &host, true, false));
    EXPECT_EQ(panels.ColumnListBox->parentWidget(), &host);
    panels.ResetFilterValuesPanel();
    EXPECT_EQ(panels.ColumnListBox->parentWidget(), &panels);
}

TEST_F(FilterDialogTest, ValidationNamesTheFaultAndKeepsTheDialogOpen)
{
    // One faulty filter with the message and the focused control it must lead to. The control is
    // given as a function because the widgets do not exist until Open() creates them, and each
    // case creates new ones.
    struct Case
    {
        ColumnFilter filter;
        const char* text;
        std::function<QWidget*()> focus;
    };
    // Comparison is on but no column is named, which is the fault reported for this case.
    ColumnFilter compare = Filter("Amount", OperatorLess);
    compare.CompareWithColumn = true;
    ColumnFilter compareRange = compare;
    // This copy does name a column, so the missing title cannot be the fault and the check of the
    // operator is reached.
    compareRange.Operator = OperatorBetween;
    compareRange.ComparedColumnDefaultTitle = "Amount";
    const Case cases[] = {
        {Filter("Amount", OperatorBetween, ""),
         "You have to provide valid filer data for a minimum and maximum value in the range.",
         [this] { return tools->MinValueEdit; }},
        {Filter("Name", OperatorIsLike, "\\q"), "'\\q' is not a valid mask specifier.",
         [this] { return tools->IsLikeValueEdit; }},
        {Filter("Amount", OperatorGreater, ""), "You have to provide valid filer value.",
         [this] { return tools->ValueEdit; }},
        {Filter("Amount", OperatorGreater, "x"), "Invalid numeric value!",
         [this] { return tools->ValueEdit; }},
        {compare, "You have to select the column title to compare.", [this] { return tools->ColumnListBox; }},
        {compareRange, "You cannot select 'between' operator to define filter using columns comparison.",
         [this] { return form->BoolOperatorsRadioGroup; }},
    };
    for (const Case& c : cases)
    {
        view.GetFilter().Filters = {c.filter};
        Open();
        form->FilterNegationCheckBox->click(); // something to change, so that OK is enabled
        // Boxes add up over all cases, so each case counts from the number before it.
        const size_t before = prompts.MessageBoxes().size();
        EXPECT_FALSE(OK()) << c.text;
        ASSERT_EQ(prompts.MessageBoxes().size(), before + 1);
        EXPECT_EQ(prompts.MessageBoxes().back().text, c.text);
        EXPECT_EQ(prompts.MessageBoxes().back().caption, "Invalid Filter Data");
        EXPECT_EQ(prompts.MessageBoxes().back().flags, MB_OK | MB_ICONERROR);
        // focusWidget() of the form names the child that holds the focus within that window, even
        // when the window itself is not the active one.
        EXPECT_EQ(form->focusWidget(), c.focus()) << c.text;
        // The offending filter is shown.
        EXPECT_EQ(form->ColumnCheckListBox->Item(form->ColumnCheckListBox->ItemIndex()),
                  titles.GetTitle(c.filter.ColumnDefaultTitle));
        bool canClose = false;
        form->FormCloseQuery(canClose); // the next close is allowed again
        EXPECT_TRUE(canClose);
        EXPECT_EQ(view.GetFilter().Filters[0], c.filter); // a failure never touches the window's set
    }
}

// The checks run in a fixed order: popup text, sound file, then the filter. Each step below
// repairs one fault so that the next OK runs into the following one.
TEST_F(FilterDialogTest, AlertsNeedTheirTextsAndAFilter)
{
    Open(true);
    EXPECT_FALSE(form->AlertsGroupBox->isHidden());
    form->EnablePopupAlertCheckbox->click();
    EXPECT_FALSE(OK());
    EXPECT_EQ(prompts.MessageBoxes().back().text, "You have to provide valid alert's warning message");
    EXPECT_EQ(form->focusWidget(), form->PopupAlertMessageEdit);
    form->PopupAlertMessageEdit->SetText("Look");
    form->EnableSoundAlertCheckBox->click();
    EXPECT_FALSE(OK());
    EXPECT_EQ(prompts.MessageBoxes().back().text, "You have to provide alert's sound file");
    prompts.AnswerFile(std::string("/tmp/ring.wav"));
    form->ChooseSoundAlertFilenameButton->click();
    EXPECT_EQ(prompts.FileRequests().back().title, "Alert Sound File");
    EXPECT_EQ(form->SoundAlertFilenameEdit->Text(), "/tmp/ring.wav");
    EXPECT_FALSE(OK());
    EXPECT_EQ(prompts.MessageBoxes().back().text,
              "You have to provide valid filter definition to set an alert");
    EXPECT_EQ(prompts.MessageBoxes().back().caption, "Invalid Filter Data");

    // Without alerts the group and the delta row are gone and the form is 98 designed pixels
    // shorter.
    const int tall = form->ClientHeight();
    // Height and button position have to be read now, as the next Open() destroys this form.
    const int okTop = form->OKButton->y();
    Open(false);
    EXPECT_TRUE(form->AlertsGroupBox->isHidden());
    EXPECT_TRUE(form->DeltaNowMinusTimeValueCheckBox->isHidden());
    // Both heights are rounded to whole pixels after scaling, hence the tolerance of one.
    EXPECT_NEAR(tall - form->ClientHeight(), DesignScale::Scaled(form.get(), 98), 1);
    EXPECT_NEAR(okTop - form->OKButton->y(), DesignScale::Scaled(form.get(), 98), 1);
}

// A filter's value is 8-bit text: a character beyond it typed there is refused with a message
// naming it; the Latin-1 letters typed with it stay.
TEST_F(FilterDialogTest, AValueRefusesWhatEightBitTextCannotCarry)
{
    view.GetFilter().Filters.push_back(Filter("Name", OperatorLess, "a"));
    Open();
    Select("Name");
    // Two characters are typed after the "a": U+00E9 fits in one byte of Latin-1 and stays as E9,
    // while the euro sign has no place there and is refused.
    TypeText(tools->ValueEdit, QString::fromUtf8("\u00E9\u20AC"));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->GetWorkingCopy().Filters[0].Value, "a\xE9");
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    // The message itself is UTF-8, so the refused sign appears in it as the three bytes E2 82 AC
    // between quotes.
    EXPECT_NE(prompts.MessageBoxes()[0].text.find("\"\xE2\x82\xAC\""), std::string::npos)
        << prompts.MessageBoxes()[0].text;
}

// The sound file is a path: it takes any letter, in the file system's encoding.
TEST_F(FilterDialogTest, TheSoundFileTakesAnyLetter)
{
    Open(true);
    form->EnableSoundAlertCheckBox->click();
    prompts.AnswerFile(std::string("/tmp/sons \xC3\xA9/alerte.wav"));
    form->ChooseSoundAlertFilenameButton->click();
    // text() gives the Unicode string, in which the two bytes C3 A9 from the file dialog have
    // become one letter.
    EXPECT_EQ(form->SoundAlertFilenameEdit->text().toStdString(), "/tmp/sons \u00E9/alerte.wav");
    TypeText(form->SoundAlertFilenameEdit, QString::fromUtf8("\u20AC"));
    // Text() gives the bytes of the path. The euro sign, refused in a filter value, is accepted
    // here and takes three bytes.
    EXPECT_EQ(form->SoundAlertFilenameEdit->Text(), "/tmp/sons \xC3\xA9/alerte.wav\xE2\x82\xAC");
}

TEST_F(FilterDialogTest, ValuesGoneFromTheDataArePrunedAndDeltaIsForTimesOnly)
{
    ColumnFilter names = Filter("Name", OperatorEqual);
    // "b" and "c" are in the data but not ticked, "a" is both, and "gone" is in the filter alone.
    // Showing the filter keeps just "a".
    names.ValueList = {"a", "gone"};
    view.GetFilter().Filters = {names, Filter("Time", OperatorEqual), Filter("Amount", OperatorEqual)};
    view.GetFilter().Filters[2].ValueList = {"7"};
    Open(true);
    Select("Name");
    EXPECT_EQ(form->GetWorkingCopy().Filters[0].ValueList, StringVector{"a"});
    EXPECT_TRUE(tools->ValueCheckListBox->Checked(0));
    EXPECT_FALSE(form->DeltaNowMinusTimeValueCheckBox->isEnabled());
    Select("Total");
    EXPECT_FALSE(form->DeltaNowMinusTimeValueCheckBox->isEnabled());
    Select("Time");
    ASSERT_TRUE(form->DeltaNowMinusTimeValueCheckBox->isEnabled());
    form->DeltaNowMinusTimeValueCheckBox->click();
    // The click fills in one minute both as the single value and as the lower bound, so switching
    // to a range operator has a usable start.
    const ColumnFilter& delta = form->GetWorkingCopy().Filters[1];
    EXPECT_TRUE(delta.DeltaTime);
    EXPECT_EQ(delta.Value, "00:01:00");
    EXPECT_EQ(delta.Minimum, "00:01:00");
    EXPECT_EQ(tools->ValuePanel->parentWidget(), form->FilterValuesPanel);
    const QList<QRadioButton*> operators = form->BoolOperatorsRadioGroup->findChildren<QRadioButton*>();
    // Value lists and masks make no sense for a time difference, nor does comparison with a
    // column. Clearing the box enables them again.
    EXPECT_FALSE(operators[OperatorHaving]->isEnabled());
    EXPECT_FALSE(operators[OperatorIsLike]->isEnabled());
    EXPECT_FALSE(form->CompareWithColumnValueCheckBox->isEnabled());
    form->DeltaNowMinusTimeValueCheckBox->click();
    EXPECT_TRUE(operators[OperatorHaving]->isEnabled());
    EXPECT_TRUE(form->CompareWithColumnValueCheckBox->isEnabled());
}

// The value list of a number column shows its numbers in the column's order, not as texts, and
// checks the filter's values where they stand.
TEST_F(FilterDialogTest, ANumberColumnsValuesAreListedInTheColumnsOrder)
{
    // Counting on from 10 gives the new rows keys 11 to 15, clear of the fixture's 1 to 3.
    int32_t id = 10;
    for (int32_t amount : {10, 100, 10000, 1009, 1})
        view.AddDataCopy(ViewRow(++id, "n", amount));
    ColumnFilter amounts = Filter("Amount", OperatorEqual);
    amounts.ValueList = {"1009"};
    view.GetFilter().Filters = {amounts};
    Open();
    Select("Total");
    std::vector<std::string> values;
    std::vector<std::string> checked;
    for (int i = 0; i < tools->ValueCheckListBox->count(); ++i)
    {
        values.push_back(tools->ValueCheckListBox->Item(i));
        if (tools->ValueCheckListBox->Checked(i))
            checked.push_back(values.back());
    }
    // Sorted as texts the list would read 1, 10, 100, 10000, 1009, 7, 8, 9, with 1009 in another
    // place, so a tick set by text order would land on the wrong row.
    EXPECT_EQ(values, (std::vector<std::string>{"1", "7", "8", "9", "10", "100", "1009", "10000"}));
    EXPECT_EQ(checked, std::vector<std::string>{"1009"});
}

TEST_F(FilterDialogTest, CompareAloneLeavesOkOffAndReopeningSelectsTheLastRow)
{
    view.GetFilter().Filters = {Filter("Amount", OperatorGreater, "1")};
    Open();
    Select("Total");
    form->CompareWithColumnValueCheckBox->click();
    form->ActionList->UpdateActions();
    // A comparison without a chosen column is not yet a usable change, so OK stays off.
    EXPECT_FALSE(form->OKAction->Enabled());
    EXPECT_EQ(tools->ColumnListBox->parentWidget(), form->FilterValuesPanel);
    EXPECT_EQ(tools->ColumnListBox->count(), 3); // the number columns, its own among them
    bool canClose = false;
    form->FormCloseQuery(canClose); // the close box: the position is remembered, nothing else
    EXPECT_TRUE(view.GetFilter().Filters[0].ListPosition == Row("Total"));
    EXPECT_FALSE(view.GetFilter().Filters[0].CompareWithColumn);
    Open();
    // The remembered list position restores the selection on reopening, and with it the operator
    // and the value "1" the filter had before.
    EXPECT_EQ(form->ColumnCheckListBox->Item(form->ColumnCheckListBox->ItemIndex()), "Total");
    EXPECT_TRUE(form->BoolOperatorsRadioGroup->isEnabled());
    EXPECT_EQ(tools->ValueEdit->Text(), "1");
}

TEST_F(FilterDialogTest, AnAttachedContainerGivesTheValueLists)
{
    // The directory and the two swap files are declared before the container that uses them, so
    // they outlive it.
    TempDir dir;
    MSwapFile<> indexFile;
    MSwapFile<> dataFile;
    TLGInterfaceContainer container(indexFile, dataFile, dir / "lines");
    container.mColumnNames = {"A", "B", "Name"};
    // Index 2 is the place of "Name" in mColumnNames, which marks that column as text.
    container.mStringColumns.set(2);
    for (const std::string line : {"Name=zz;", "Name=yy;", "Name=zz;"})
        ASSERT_TRUE(container.AddLine(line.data(), static_cast<uint32_t>(line.size())));
    Open();
    // The container must be attached before the column is checked, as checking is what builds the
    // value list.
    form->SetInterfaceContainer(&container);
    Check("Name");
    std::vector<std::string> values;
    for (int i = 0; i < tools->ValueCheckListBox->count(); ++i)
        values.push_back(tools->ValueCheckListBox->Item(i));
    // The list is sorted, "zz" appears once though two lines hold it, and the view's own a, b and
    // c are absent.
    EXPECT_EQ(values, (std::vector<std::string>{"yy", "zz"}));
    EXPECT_TRUE(view.GetValueListCache().empty()); // the data source collected nothing
}

// A column of 200,000 different values is listed through the list's model: every value in the
// column's order, a click ticks one into the filter, and it shows ticked when the dialog opens
// again on the values already known.
TEST_F(FilterDialogTest, AColumnOfManyValuesIsListedThroughAModel)
{
    constexpr int kValues = 200000;
    // The keys run from 4 to 200,003. With the three names of the fixture that makes 200,003
    // different values, the kValues + 3 expected below.
    for (int id = 4; id < kValues + 4; ++id)
        view.AddDataCopy(ViewRow(id, "v" + std::to_string(id), 1));
    Open();
    Check("Name");
    Select("Name");
    TListView* list = tools->ValueCheckListBox;
    ASSERT_EQ(list->count(), kValues + 3);
    const std::vector<std::string>& items = list->Items();
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
    const int at = static_cast<int>(std::find(items.begin(), items.end(), "v123456") - items.begin());
    ASSERT_LT(at, list->count());
    // The tick is written through the model under the check state role. It also makes the row
    // current and puts the value into the working copy.
    list->model()->setData(list->model()->index(at, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(list->ItemIndex(), at);
    EXPECT_EQ(form->GetWorkingCopy().Filters.at(0).ValueList, StringVector{"v123456"});
    ASSERT_TRUE(OK());
    view.GetFilter() = form->GetWorkingCopy();

    Open();
    Select("Name");
    list = tools->ValueCheckListBox;
    ASSERT_EQ(list->count(), kValues + 3);
    std::vector<int> ticked;
    for (int i = 0; i < list->count(); ++i)
        if (list->Checked(i))
            ticked.push_back(i);
    // The same index as before the reopening shows that the order of the list is stable and that
    // no other row was ticked.
    EXPECT_EQ(ticked, std::vector<int>{at});
}
