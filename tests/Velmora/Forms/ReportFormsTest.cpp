/*
 * Drives two report dialogs as a user would and compares what they show, ask and store. The
 * settings dialog runs over a plain ScheduleData record: edits stay in its widgets until OK writes
 * them to the record, and message boxes go to a scripted responder that must have its answer
 * before the action that asks. The generate-report dialog runs over a session logged in to a local
 * test server, with the clock fixed; a recording session passes each request on, so both the
 * arguments and the written files can be checked. Times of day appear in the lists as six digits,
 * hours, minutes and seconds, such as "093000".
 */
#include "../../Platform/Gui/PickerTyping.h"
#include "../../Platform/Gui/TestDialogs.h"
#include "Dialogs.h"
#include "MGlobalTime.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "StoreTestSupport.h"
#include "TGenerateReportForm.h"
#include "TReportSettingsForm.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace
{
// Second line of each refused-frequency message; the leading line break joins it to the sentence
// that names the reason.
constexpr const char* kPleaseEnter =
    "\nPlease enter a valid frequency or select one from the predefined list of values.";

// Builds a settings dialog for each test over a record with two scheduled times. The tests compare
// the dialog's widgets with the record to tell a pending edit from a saved one.
class ReportSettingsFormTest : public ::testing::Test
{
protected:
    ReportSettingsFormTest()
    {
        // The record is filled before the dialog is built on it. Layout 1 and class model 2 are
        // not zero, so a dialog that ignored the record and showed the first choices would fail
        // the first test.
        settings.Schedule = {"080000", "120000"};
        settings.ReportPath = dir.Path();
        settings.ReportType = 1;
        settings.ClassModel = 2;
        form = std::make_unique<TReportSettingsForm>(nullptr, settings);
        form->FormShow();
    }
    // Reads the list as displayed, in its order. The record is not consulted, because it keeps the
    // old schedule until OK.
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < form->ScheduleListBox->count(); ++i)
            items.push_back(form->ScheduleListBox->Item(i));
        return items;
    }
    // Updates the actions before asking, so the answer reflects the form as it is now and not as
    // it was at some earlier update.
    bool Enabled(TAction* action)
    {
        form->ActionList->UpdateActions();
        return action->Enabled();
    }
    // The milliseconds are zero here; the test that needs them calls EncodeTime itself.
    static TDateTime At(int h, int m, int s = 0) { return TDateTime::EncodeTime(h, m, s, 0); }
    // A series from start to end every frequency of the unit.
    void Series(TDateTime start, TDateTime end, const std::string& frequency, const std::string& unit)
    {
        form->StartTimePicker->SetTime(start);
        form->EndTimePicker->SetTime(end);
        // The unit is set before the frequency because changing the unit exchanges the list of
        // offered frequencies. The frequency is set as edit text, so values outside that list can
        // be tried too.
        form->FrequencyUnitComboBox->setCurrentText(QString::fromLatin1(unit.c_str()));
        form->FrequencyComboBox->setEditText(QString::fromLatin1(frequency.c_str()));
        // Runs the action without touching a button, so the focus and a half typed time play no
        // part in tests that use this helper.
        form->AddSchedulesAction->Execute();
    }

    // Members are destroyed in reverse order, so the form goes first, while the record, the
    // directory and the responder it may use still exist.
    ScriptedPromptResponder prompts;
    SessionTempDir dir;
    ScheduleData settings;
    std::unique_ptr<TReportSettingsForm> form;
};
} // namespace

TEST_F(ReportSettingsFormTest, ShowsTheSettingsAndEnablesOkOnTheFirstEdit)
{
    EXPECT_EQ(form->Caption(), "Report Settings Form");
    EXPECT_EQ(form->ClassModelRadioGroup->ItemIndex(), 2);
    EXPECT_EQ(form->FormatRadioGroup->ItemIndex(), 1);
    // The fixture leaves ReportGeneration alone, so this is the record's own default.
    EXPECT_EQ(form->GenerationRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(form->GetDirectory(), dir.Path());
    EXPECT_EQ(Items(), (std::vector<std::string>{"080000", "120000"}));
    EXPECT_EQ(form->FrequencyUnitComboBox->Text(), "hour(s)");
    EXPECT_EQ(form->FrequencyComboBox->count(), 8);
    // The frequency starts empty, which is why adding a series is still disabled two checks
    // further on, although start and end times are present.
    EXPECT_EQ(form->FrequencyComboBox->Text(), "");
    EXPECT_FALSE(Enabled(form->OKAction));
    EXPECT_FALSE(Enabled(form->AddSchedulesAction));

    // 08:00:00 is listed as "080000", the first entry of the fixture, so adding it must leave both
    // the list and the edited state alone.
    form->ScheduleTimePicker->SetTime(At(8, 0));
    form->AddScheduleAction->Execute(); // already listed: no edit
    EXPECT_FALSE(Enabled(form->OKAction));
    // Clicks the second button, index 1, which is the generation OK is expected to store below.
    form->GenerationRadioGroup->findChildren<QRadioButton*>()[1]->click();
    EXPECT_TRUE(Enabled(form->OKAction));

    // Minutes offer their own list; another directory is an edit too.
    form->FrequencyUnitComboBox->setCurrentText("minute(s)");
    // Index 10 is the eleventh entry. The hour list has only 8, so a match shows that the list was
    // exchanged with the unit.
    EXPECT_EQ(form->FrequencyComboBox->Item(10), "55");
    std::filesystem::create_directory(dir / "sub");
    form->ChangeDirectory(dir / "sub");
    // Searches the row for the name, not for equality, because the row text can have blanks around
    // the name; the other folder tests trim it.
    EXPECT_EQ(form->ReportDirectoryListBox->Item(form->ReportDirectoryListBox->ItemIndex()).find("sub") !=
                  std::string::npos,
              true);

    // OK writes every field in one step.
    form->OKAction->Execute();
    // Starts as false, so only the close query itself can turn it to true.
    bool canClose = false;
    form->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(settings.ReportGeneration, 1);
    // Layout, class model and schedule were not edited and have to come back from the widgets
    // unchanged.
    EXPECT_EQ(settings.ReportType, 1);
    EXPECT_EQ(settings.ClassModel, 2);
    EXPECT_EQ(settings.ReportPath, dir / "sub");
    EXPECT_EQ(settings.Schedule, (std::vector<std::string>{"080000", "120000"}));
}

// Folders are named in the file system's encoding: the report path and its list show their
// letters as they are named, and the folder opened is the one stored.
TEST_F(ReportSettingsFormTest, FoldersShowAsTheyAreNamed)
{
    // The bytes are the UTF-8 form of an accented e, and those in the subfolder's name the euro
    // sign. QString::toStdString returns UTF-8, so the comparisons below are byte for byte: a name
    // decoded wrongly, or encoded twice, would differ.
    const std::string reports = dir / "rapports \xC3\xA9";
    std::filesystem::create_directories(reports + "/jour \xE2\x82\xAC");
    form->ChangeDirectory(reports);
    EXPECT_EQ(form->ReportDirectoryLabel->text().toStdString(), reports);
    // The current row is the opened folder itself and the last row its only subfolder. The
    // assertion guards the access that follows.
    const QListWidgetItem* current = form->ReportDirectoryListBox->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text().trimmed().toStdString(), "rapports \u00E9");
    const QListWidgetItem* last =
        form->ReportDirectoryListBox->item(form->ReportDirectoryListBox->count() - 1);
    EXPECT_EQ(last->text().trimmed().toStdString(), "jour \u20AC");
    form->OKAction->Execute();
    EXPECT_EQ(settings.ReportPath, reports);
}

// Return and keypad Enter in the folder list open the current folder, as a double-click does,
// and nothing more: the dialog stays open and the settings as they were until OK.
TEST_F(ReportSettingsFormTest, ReturnInTheFolderListOpensTheFolderOnly)
{
    // One way of opening the current folder. Only the double-click uses the item, to find its
    // position; the keys act on the list's current row.
    struct Way
    {
        const char* name;
        std::function<void(TListBox*, QListWidgetItem*)> open;
    };
    const Way ways[] = {
        {"Return", [](TListBox* list, QListWidgetItem*) { QTest::keyClick(list, Qt::Key_Return); }},
        {"keypad Enter",
         [](TListBox* list, QListWidgetItem*) { QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"double-click",
         [](TListBox* list, QListWidgetItem* item)
         {
             // visualItemRect gives viewport coordinates and item views take mouse events on the
             // viewport, so both events go there. A plain click comes first, as it does with a
             // real double-click.
             const QPoint at = list->visualItemRect(item).center();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
         }},
    };
    // Two levels, so that the folder opened first has a subfolder of its own for the second
    // Return.
    std::filesystem::create_directories(dir / "day/late");
    for (const Way& way : ways)
    {
        // A new dialog for each way, built from a record that points at the top directory again,
        // so no way starts in the folder the last one opened.
        form = std::make_unique<TReportSettingsForm>(nullptr, settings);
        form->show();
        form->activateWindow();
        TListBox* list = form->ReportDirectoryListBox;
        list->setFocus();
        // The folder "day", listed last below the report folder.
        QListWidgetItem* day = list->item(list->count() - 1);
        ASSERT_EQ(day->text().trimmed().toStdString(), "day") << way.name;
        list->setCurrentItem(day);
        way.open(list, day);
        // The dialog has moved to "day" while the record still names the top directory: opening a
        // folder is a pending edit like the others.
        EXPECT_EQ(form->GetDirectory(), dir / "day") << way.name;
        EXPECT_TRUE(form->IsChanged()) << way.name;
        // Return in a dialog can also trigger its default button. A result other than mrNone would
        // mean that the key had confirmed the dialog as well as opened the folder.
        EXPECT_EQ(form->ModalResult(), mrNone) << way.name;
        EXPECT_TRUE(form->isVisible()) << way.name;
        EXPECT_EQ(settings.ReportPath, dir.Path()) << way.name;
        // Again in the folder opened: its subfolder opens, and the dialog still stays.
        list->setCurrentRow(list->count() - 1);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(form->GetDirectory(), dir / "day/late") << way.name;
        EXPECT_EQ(form->ModalResult(), mrNone) << way.name;
        EXPECT_EQ(settings.ReportPath, dir.Path()) << way.name;
        // OK confirms the folder shown.
        form->OKAction->Execute();
        EXPECT_EQ(settings.ReportPath, dir / "day/late") << way.name;
        // OK has just stored "day/late"; the next dialog reads its start folder from this record,
        // so the path is put back.
        settings.ReportPath = dir.Path();
    }
}

TEST_F(ReportSettingsFormTest, AddsTheAtTimeAsShownToTheSecond)
{
    // The pickers start at the current time, milliseconds included, which the display hides.
    struct Case
    {
        int h, m, s, ms;
        const char* shown;
    };
    const Case cases[] = {
        {19, 50, 23, 600, "195023"}, {23, 59, 59, 500, "235959"}, {23, 59, 59, 999, "235959"},
        {0, 0, 0, 0, "000000"},      {7, 5, 9, 499, "070509"},
    };
    for (const Case& c : cases)
    {
        // Empties the list so that it holds just the time of this case; for the first case this
        // also removes the two entries of the fixture.
        form->RemoveAllAction->Execute();
        form->ScheduleTimePicker->SetTime(TDateTime::EncodeTime(c.h, c.m, c.s, c.ms));
        form->AddScheduleAction->Execute();
        EXPECT_EQ(Items(), (std::vector<std::string>{c.shown})) << c.shown;
    }
}

// Digits typed after a click go into the section under the caret and move on to the next one;
// a section corrected with Backspace, Delete or a selection gives the time typed.
TEST_F(ReportSettingsFormTest, TimesAreTypedSectionBySection)
{
    form->show();
    form->activateWindow();
    // Typing and Tab need real keyboard focus, which a window has only once it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* edit = form->ScheduleTimePicker->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    struct Case
    {
        const char* script; // as PlayIntoPicker plays it, from "02:25:22"
        const char* listed;
    };
    // In the scripts the bar marks the caret, square brackets a selection and angle brackets a
    // key. "|25 4" puts the caret before the minutes of 02:25:22 and types 4, so the minutes
    // become 04 and "020422" is listed. "22| <BS> 5" shortens the seconds to 2 and adds 5, giving
    // "022525". "02| <S-Left> 1" selects the 2 of the hours and types 1 over it, giving "012522".
    const Case cases[] = {
        {"|02 195023", "195023"}, // into hours, on through minutes and seconds
        {"0| 07", "072522"},      // inside the hours: the whole section
        {"|25 4", "020422"},      // minutes only: one digit, finished by the next key
        {"|22 9", "022509"},
        // Corrections: Backspace, Delete, a selection, typing over it.
        {"<Home> <Del> 20", "202522"},
        {"02| <BS> <BS> 20", "202522"},
        {"02| <BS> 3", "032522"},
        {"[25] <Del> 40", "024022"},
        {"[25] <BS> 40", "024022"},
        {"[02] 20", "202522"},
        {"22| <BS> 5", "022525"},
        {"<C-a> <Del> 195023", "195023"},
        {"<End> <BS> <BS> 59", "022559"},
        {"02| <S-Left> 1", "012522"},
    };
    for (const Case& c : cases)
    {
        form->RemoveAllAction->Execute();
        // Sets the time again for each case, as the scripts are written against the sections of
        // 02:25:22.
        form->ScheduleTimePicker->SetTime(At(2, 25, 22));
        form->ScheduleTimePicker->setFocus();
        PlayIntoPicker(form->ScheduleTimePicker, c.script);
        // Tab leaves the picker, which ends a section that got only one digit before Add reads the
        // time.
        QTest::keyClick(form->ScheduleTimePicker, Qt::Key_Tab);
        form->AddScheduleAction->Execute();
        EXPECT_EQ(Items(), (std::vector<std::string>{c.listed})) << c.script;
        // The display must agree with the list. text() returns a copy, so removing the colons does
        // not alter the editor.
        EXPECT_EQ(edit->text().remove(u':').toStdString(), c.listed) << c.script;
    }
}

// Add while a time is half typed (a section emptied) adds nothing: the picker shows the time Add
// would take, which the next Add takes. Digits that make a value are taken as typed.
TEST_F(ReportSettingsFormTest, AddWithAHalfTypedTimeShowsTheTimeFirst)
{
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* addButton = form->findChild<QPushButton*>("AddScheduleButton");
    auto* addSeriesButton = form->findChild<QPushButton*>("AddSchedulesButton");
    ASSERT_TRUE(addButton && addSeriesButton);
    // One half typed time and the way Add is triggered. An empty "first" means that the first Add
    // must add nothing and only restore the display; otherwise it lists what the first Add takes
    // at once. In the last case the end hour becomes 03, so an hourly series from 02:25:22 gives
    // "022522" and "032522".
    const struct
    {
        TDateTimePicker* picker;
        const char* script; // from 02:25:22
        const char* confirm;
        std::vector<std::string> first; // what the first Add adds
    } cases[] = {
        {form->ScheduleTimePicker, "|25 <Del>", "click", {}},
        {form->ScheduleTimePicker, "02| <BS> <BS>", "mnemonic", {}},
        {form->ScheduleTimePicker, "|25 4", "click", {"020422"}},
        {form->StartTimePicker, "|02 <Del>", "click", {}},
        {form->EndTimePicker, "|22 <Del>", "mnemonic", {}},
        {form->EndTimePicker, "|02 3", "click", {"022522", "032522"}},
    };
    for (const auto& c : cases)
    {
        const std::string name = c.picker->objectName().toStdString() + " / " + c.script + " / " + c.confirm;
        form->RemoveAllAction->Execute();
        // All three pickers start equal, so a series whose emptied section is restored runs from
        // 02:25:22 to 02:25:22 and yields exactly one time.
        for (TDateTimePicker* picker : {form->ScheduleTimePicker, form->StartTimePicker, form->EndTimePicker})
            picker->SetTime(At(2, 25, 22));
        // Set for each case, because a series that succeeds clears the frequency.
        form->FrequencyComboBox->setEditText("1.0");
        // The start and end pickers belong to the series, the third one to the single time. This
        // decides which button or mnemonic is used.
        const bool series = c.picker != form->ScheduleTimePicker;
        c.picker->setFocus();
        PlayIntoPicker(c.picker, c.script);
        // The click goes to the button, while the mnemonic is sent to the picker that is still
        // being edited: Alt+D for the series, Alt+A for the single time. Both must settle the
        // typed time in the same way.
        if (std::string(c.confirm) == "click")
            QTest::mouseClick(series ? addSeriesButton : addButton, Qt::LeftButton);
        else
            QTest::keyClick(c.picker, series ? Qt::Key_D : Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(WaitForButtonsUp(form.get())) << name; // a mnemonic clicks a moment later
        EXPECT_EQ(Items(), c.first) << name;
        if (c.first.empty())
        {
            // The emptied section is filled in again with its former value, so the user sees what
            // the next Add will take.
            EXPECT_EQ(c.picker->findChild<QLineEdit*>()->text(), "02:25:22") << name;
        }
        // Where the first Add already added its times, there is no second step to check.
        if (!c.first.empty())
            continue;
        form->FrequencyComboBox->setEditText("1.0");
        QTest::mouseClick(series ? addSeriesButton : addButton, Qt::LeftButton);
        // Nothing was typed in between: the second Add takes the restored time, and the list has
        // that one entry for the single time and for the series alike.
        EXPECT_EQ(Items(), std::vector<std::string>{"022522"}) << name;
    }
}

// A series includes its start, and its end if a step lands on it. 09:00 to 12:00 every 90 minutes
// gives 09:00, 10:30 and 12:00; 22:00 to 23:59:59 every 45 minutes stops at 23:30, as the next
// step falls past the end. Equal start and end give one time.
TEST_F(ReportSettingsFormTest, SeriesAndRefusedFrequencies)
{
    form->RemoveAllAction->Execute();
    struct Case
    {
        TDateTime start, end;
        const char* frequency;
        const char* unit;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {At(9, 0), At(17, 0), "2.0", "hour(s)", {"090000", "110000", "130000", "150000", "170000"}},
        {At(22, 0), At(23, 59, 59), "45", "minute(s)", {"220000", "224500", "233000"}},
        {At(9, 0), At(12, 0), "90", "minute(s)", {"090000", "103000", "120000"}},
        {At(9, 30), At(9, 30), "1.0", "hour(s)", {"093000"}},
    };
    for (const Case& c : cases)
    {
        form->RemoveAllAction->Execute();
        Series(c.start, c.end, c.frequency, c.unit);
        EXPECT_EQ(Items(), c.added) << c.frequency;
        // An accepted frequency is cleared, while a refused one stays, as the second half of the
        // test shows.
        EXPECT_EQ(form->FrequencyComboBox->Text(), "") << c.frequency;
    }
    EXPECT_TRUE(prompts.MessageBoxes().empty());

    struct Refusal
    {
        const char* frequency;
        const char* unit;
        std::string text;
    };
    // 24 hours and 1440 minutes are themselves refused, so a step has to be shorter than a day.
    // Zero and negative values share one message. Text that is no number is quoted back, and so is
    // "2,5": the decimal sign is a point.
    const Refusal refusals[] = {
        {"24", "hour(s)", std::string("Frequency value cannot be greater than 24 hours !") + kPleaseEnter},
        {"1440", "minute(s)",
         std::string("Frequency value cannot be greater than 1440 minutes (24 hours) !") + kPleaseEnter},
        {"0", "hour(s)", std::string("Frequency value has to be greater than 0!") + kPleaseEnter},
        {"-3", "minute(s)", std::string("Frequency value has to be greater than 0!") + kPleaseEnter},
        {"abc", "hour(s)", std::string("'abc' is not a valid frequency !") + kPleaseEnter},
        {"2,5", "hour(s)", std::string("'2,5' is not a valid frequency !") + kPleaseEnter},
    };
    form->RemoveAllAction->Execute();
    for (const Refusal& r : refusals)
    {
        // The responder keeps the boxes of the whole test, so each case counts from here. The
        // assertion on the count also makes sure that back() has an element to return.
        const size_t before = prompts.MessageBoxes().size();
        // The range from 01:00 to 02:00 is valid, which leaves the frequency as the only reason to
        // refuse.
        Series(At(1, 0), At(2, 0), r.frequency, r.unit);
        ASSERT_EQ(prompts.MessageBoxes().size(), before + 1) << r.frequency;
        EXPECT_EQ(prompts.MessageBoxes().back().text, r.text);
        EXPECT_EQ(prompts.MessageBoxes().back().caption, "Frequency conversion error");
        EXPECT_EQ(prompts.MessageBoxes().back().flags, MB_OK | MB_ICONERROR);
        EXPECT_TRUE(Items().empty()) << r.frequency;
        EXPECT_EQ(form->FrequencyComboBox->Text(), r.frequency); // kept for correcting
    }
}

// A frequency of a second or less gives every second of the range once, whatever its size: the
// whole day is added, shown again and saved as 86,400 times; a series more than a second apart
// keeps its own times and adds to those listed.
TEST_F(ReportSettingsFormTest, SeriesUnderASecondGiveEverySecondOnce)
{
    // The expected list is made here without the form: seconds 0 to 86399, so "000000" to
    // "235959". Second 3661, for example, gives 1 hour, 1 minute and 1 second, "010101".
    std::vector<std::string> day;
    for (int s = 0; s < 86400; ++s)
    {
        // Room for six digits and the terminating null.
        char text[8];
        std::snprintf(text, sizeof text, "%02d%02d%02d", s / 3600, s / 60 % 60, s % 60);
        day.emplace_back(text);
    }
    // In seconds the steps are 0.6, 0.0006, 0.000000000006 and 0.72. Walking the day at the third
    // step would take more than 10^16 rounds, so the work must not depend on the size of the step.
    const std::pair<const char*, const char*> frequencies[] = {{"0.01", "minute(s)"},
                                                               {"0.00001", "minute(s)"},
                                                               {"0.0000000000001", "minute(s)"},
                                                               {"0.0002", "hour(s)"}};
    for (const auto& [frequency, unit] : frequencies)
    {
        form->RemoveAllAction->Execute();
        Series(At(0, 0), At(23, 59, 59), frequency, unit);
        ASSERT_EQ(Items(), day) << frequency;
    }
    EXPECT_TRUE(prompts.MessageBoxes().empty());
    // Adding the day again changes nothing; a part of it neither.
    Series(At(10, 0), At(10, 5), "0.001", "minute(s)");
    // The step is 0.06 seconds and all its times are listed already, so the list neither grows nor
    // changes its order.
    EXPECT_EQ(Items(), day);

    form->OKAction->Execute();
    EXPECT_EQ(settings.Schedule, day);
    // A new dialog on the saved record shows that the full day survives storing and loading.
    form = std::make_unique<TReportSettingsForm>(nullptr, settings);
    form->FormShow();
    EXPECT_EQ(Items(), day);

    // More than a second apart: rounded to the second, each time once, merged with the list.
    form->RemoveAllAction->Execute();
    form->ScheduleTimePicker->SetTime(At(0, 0, 2));
    form->AddScheduleAction->Execute();
    // The step is 1.5 seconds: 0, 1.5, 3 and 4.5 are listed as "000000", "000001", "000003" and
    // "000004", and 6 lies past the end. "000002" comes from the single Add before and is merged
    // in at its place.
    Series(At(0, 0), At(0, 0, 5), "0.025", "minute(s)");
    EXPECT_EQ(Items(), (std::vector<std::string>{"000000", "000001", "000002", "000003", "000004"}));
    Series(At(0, 0, 1), At(0, 0, 3), "0.001", "minute(s)");
    EXPECT_EQ(Items(), (std::vector<std::string>{"000000", "000001", "000002", "000003", "000004"}));
    // Index 2 is "000002". A series that starts and ends at that second then has to put it back
    // between its neighbours, not at the end.
    form->ScheduleListBox->SetItemIndex(2);
    form->RemoveAction->Execute();
    Series(At(0, 0, 2), At(0, 0, 2), "0.001", "minute(s)");
    EXPECT_EQ(Items(), (std::vector<std::string>{"000000", "000001", "000002", "000003", "000004"}));
}

// A series that would end before it starts adds nothing and says why; the frequency stays for
// the next try, and the end time has the focus.
TEST_F(ReportSettingsFormTest, EndBeforeStartSaysWhyAndKeepsTheFrequency)
{
    form->show();
    form->activateWindow();
    // The focus check further down has a meaning only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->RemoveAllAction->Execute();
    // The end time has seconds so that the message must show them.
    Series(At(12, 0), At(9, 0, 30), "1.5", "hour(s)");
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text,
              "The end time 09:00:30 is earlier than the start time 12:00:00.\nNo times were added.\n"
              "Please set an end time that is not earlier than the start time.");
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Schedule Data Validation");
    EXPECT_EQ(prompts.MessageBoxes()[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(form->FrequencyComboBox->Text(), "1.5");
    EXPECT_EQ(QApplication::focusWidget(), form->EndTimePicker);

    // Corrected, the same frequency gives the series.
    form->EndTimePicker->SetTime(At(15, 0));
    // The frequency is not entered again: it has to be the "1.5" kept from the refused attempt.
    // From 12:00 the steps are 13:30 and 15:00, the end included.
    form->AddSchedulesAction->Execute();
    EXPECT_EQ(Items(), (std::vector<std::string>{"120000", "133000", "150000"}));
    EXPECT_EQ(prompts.MessageBoxes().size(), 1u);
}

TEST_F(ReportSettingsFormTest, AnEmptyScheduleIsSavedOnlyWhenConfirmedAndCancelWritesNothing)
{
    // Removing a single time needs a selected row, so one is selected before the action is
    // expected to be enabled.
    form->ScheduleListBox->SetItemIndex(0);
    ASSERT_TRUE(Enabled(form->RemoveAction));
    form->RemoveAction->Execute();
    EXPECT_EQ(Items(), (std::vector<std::string>{"120000"}));
    form->RemoveAllAction->Execute();
    EXPECT_FALSE(Enabled(form->RemoveAllAction));

    // The answer is queued first, because the question is asked and answered inside Execute.
    prompts.AnswerMessageBox(IDNO);
    form->OKAction->Execute();
    // Starts as true, so the refusal to close has to come from the form.
    bool canClose = true;
    form->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    // After No the record still holds both times, although the list is empty.
    EXPECT_EQ(settings.Schedule.size(), 2u);
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text,
              "You have removed all items in schedule!\nDo you want to save it?");
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Schedule Data Validation");
    EXPECT_EQ(prompts.MessageBoxes()[0].flags, MB_YESNO | MB_ICONQUESTION);

    // Cancel closes and leaves the settings as they were.
    form->CancelButton->click();
    form->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(settings.Schedule.size(), 2u);

    // The list is still empty, so OK asks again; this time Yes writes the empty schedule.
    prompts.AnswerMessageBox(IDYES);
    form->OKAction->Execute();
    EXPECT_TRUE(settings.Schedule.empty());
}

// ---- The generate-report dialog over a logged-in session -----------------------------------

namespace
{
// 2026-12-16 00:00:00 UTC.
constexpr int64_t kToday = 1797379200;

// The session, with the reports it is asked for recorded.
class SpySession : public VLXEventManager
{
public:
    using VLXEventManager::VLXEventManager;
    // The arguments of one request, in the order they were passed. A reportType of -1 means that
    // the caller chose no layout and the stored one applies.
    struct Call
    {
        int32_t generation;
        bool scheduled;
        bool forced;
        int32_t reportType;
        // Lets EXPECT_EQ compare whole vectors of requests, order included.
        bool operator==(const Call&) const = default;
    };
    // Records first and then runs the real method, so a request is noted whatever its outcome and
    // the report files are still written.
    bool GenerateReport(int32_t generation, bool scheduled, bool forced, int32_t reportType = -1) override
    {
        calls.push_back({generation, scheduled, forced, reportType});
        return VLXEventManager::GenerateReport(generation, scheduled, forced, reportType);
    }
    std::vector<Call> calls;
};

// Adds the test server, a report directory and a fixed clock to the session fixture. LoginWith has
// to come first in a test, because it creates the session.
class GenerateReportFormTest : public SessionFixture
{
protected:
    VlxTestServer server;
    SessionTempDir reports;

    void TearDown() override
    {
        // The clock setting is static and would otherwise carry over into later tests of the same
        // process.
        MGlobalTime::msSet = false;
        SessionFixture::TearDown();
        server.Finish();
    }
    // Logs in user U1 with the given lines in that user's report section; live selects current
    // data, otherwise the data of a past day.
    void LoginWith(const std::string& keys, bool live = true)
    {
        // Both port entries and both host entries lead to the one local server.
        WriteIni(std::to_string(server.Port()), std::to_string(server.Port()), "127.0.0.1", "127.0.0.1",
                 "[ReportConfig_U1]\nReportPath=" + reports.Path() + "\n" + keys);
        // The server's side of the conversation is scripted before it starts and before the
        // session connects.
        server.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "ABC123", "2"));
        server.Start();
        session = std::make_unique<SpySession>(mainWindow.Id());
        session->Connect(live);
        // Connection and login complete through events, so the test pumps them until the state is
        // reached.
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(live); }));
        // Stays empty for live data; only a historical login names a day.
        MDate date;
        if (!live)
            date = "20261201";
        session->Login("U1", "secret", date, live);
        ASSERT_TRUE(PumpUntil([&] { return session->IsLoggedIn(); }));
        // Fixes the time at 10:00 UTC on the test day, in nanoseconds. The value is about 1.8 *
        // 10^18 and fits into a signed 64-bit integer.
        MGlobalTime::SetTimeNow((kToday + 10 * 3600) * 1000000000LL);
        MGlobalTime::msSet = true;
        if (live)
            session->AdjustLastReportDate();
    }
    // The cast is unchecked and holds only because LoginWith creates the session as a SpySession.
    SpySession& Spy() { return static_cast<SpySession&>(*session); }
    std::vector<std::string> Generations(TGenerateReportForm& form)
    {
        std::vector<std::string> items;
        for (int i = 0; i < form.mGenerationComboBox->count(); ++i)
            items.push_back(form.mGenerationComboBox->Item(i));
        return items;
    }
    // Returns the bytes of a report file, or "(missing)", since an empty string is a valid result:
    // an empty Trex report has no content.
    std::string File(const std::string& name) const
    {
        std::ifstream in(reports / name, std::ios::binary);
        std::ostringstream text;
        // Inserting an empty buffer sets the fail bit on the output stream, not on the input, so
        // an empty file is not mistaken for a missing one.
        text << in.rdbuf();
        return in ? text.str() : "(missing)";
    }
};
} // namespace

TEST_F(GenerateReportFormTest, AChosenLayoutWritesOneReportAndTheSettingsStayAsStored)
{
    LoginWith("ReportType=0\nReportGeneration=0\n");
    TGenerateReportForm form(nullptr, *session);
    form.FormShow();
    EXPECT_EQ(form.Caption(), "Report Settings Form");
    EXPECT_EQ(Generations(form), (std::vector<std::string>{"Delta", "Global", "Global forced"}));
    EXPECT_EQ(form.mGenerationComboBox->Text(), "Delta");
    EXPECT_EQ(form.mFormatComboBox->Text(), "Bsi");

    // Untouched: the stored layout and the preselected generation.
    form.OKAction->Execute();
    EXPECT_EQ(File("D123s000").size(), 46u); // an empty BSI report
    form.mFormatComboBox->SetItemIndex(1);
    form.OKAction->Execute();
    EXPECT_EQ(File("D123s001"), ""); // an empty Trex report
    // The layout chosen in the dialog applies to its reports only: neither the session's schedule
    // nor the stored ini value changes.
    EXPECT_EQ(session->GetSchedule().ReportType, 0);
    EXPECT_EQ(
        session->GetIniLookup()->ReturnIni("Reporting")->GetKeyValue("ReportConfig_U1", "ReportType", ""),
        "0");
    form.mGenerationComboBox->SetItemIndex(2);
    form.OKAction->Execute();
    form.mGenerationComboBox->SetItemIndex(1);
    form.OKAction->Execute();
    // The first request has layout -1 because the format box was untouched; after the choice each
    // request carries 1. "Global forced" and "Global" are both generation 1 and differ in the
    // forced flag alone.
    EXPECT_EQ(Spy().calls,
              (std::vector<SpySession::Call>{
                  {0, false, false, -1}, {0, false, false, 1}, {1, false, true, 1}, {1, false, false, 1}}));
}

// The stored generation 0 stands for Delta, which is not offered here, so Global is preselected.
// It sits at index 0 but has to be requested as generation 1: the position in the box is not the
// generation.
TEST_F(GenerateReportFormTest, HistoricalDataOfferGlobalReportsOnly)
{
    LoginWith("ReportType=1\nReportGeneration=0\n", false);
    TGenerateReportForm form(nullptr, *session);
    form.FormShow();
    EXPECT_EQ(Generations(form), (std::vector<std::string>{"Global", "Global forced"}));
    EXPECT_EQ(form.mGenerationComboBox->Text(), "Global");
    EXPECT_EQ(form.mFormatComboBox->Text(), "Trex");
    form.OKAction->Execute();
    EXPECT_EQ(Spy().calls, (std::vector<SpySession::Call>{{1, false, false, -1}}));
    // An empty string means that the file exists, as a missing one would read "(missing)".
    EXPECT_EQ(File("D123s999"), "");
}

// The message that a report has been created names its file as the file is named.
TEST_F(GenerateReportFormTest, TheCreatedReportIsNamedAsItIsNamed)
{
    LoginWith("ReportType=0\nReportGeneration=1\n");
    const std::string folder = reports / "rapports \xC3\xA9";
    std::filesystem::create_directory(folder);
    // Changes the path in the session's schedule after login, so the accented name does not pass
    // through the ini file.
    session->GetSchedule().ReportPath = folder;
    TGenerateReportForm form(nullptr, *session);
    form.FormShow();
    QtPromptResponder shown;
    QString text;
    // Prepared before OK, because the message box is modal and Execute returns only after it is
    // closed. The text is copied before the click that ends the box.
    OnNextModal<QMessageBox>(
        [&text](QMessageBox* box)
        {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
    form.OKAction->Execute();
    EXPECT_EQ(text.toStdString(), "Report: " + folder + "/D123s000 has been created");
}
