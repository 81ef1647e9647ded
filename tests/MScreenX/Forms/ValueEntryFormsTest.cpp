/*
 * Tests the dialogs that ask for a date and time, an enum name or a string. Each form is bound to
 * a caller's string, shows it at the start and writes it back only when OK is accepted; Cancel and
 * a refused OK leave it alone. Most cases concern the date and time pickers: which typed digits
 * make a value, what OK does with a half typed one, and which dates are refused. Tests that type
 * into the pickers set the default QLocale to C first and restore it at the end, since their
 * scripts name English text.
 */
#include "MGlobalTime.h"
#include "PickerTyping.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "TDateTimeInputForm.h"
#include "TEnumInputForm.h"
#include "TStringInputForm.h"
#include "WindowDateTools.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
// Stands in for the close request of a modal loop. A form without a close handler may always
// close, so the answer starts as true.
bool CloseAllowed(TForm& form)
{
    bool canClose = true;
    if (form.OnCloseQuery)
        form.OnCloseQuery(canClose);
    return canClose;
}

// Clicks OK and answers whether the dialog would close with OK.
bool ClickOk(TForm& form, QPushButton* ok)
{
    ok->click();
    // The && skips the close query when the click did not leave mrOk. False therefore means either
    // that OK gave no answer or that the query refused it.
    return form.ModalResult() == mrOk && CloseAllowed(form);
}
} // namespace

TEST(DateTimeInputFormTest, OkWaitsForAPickerChange)
{
    ScriptedPromptResponder prompts;
    std::string value;
    TDateTimeInputForm form(nullptr, value, EditInterfaceDateTime, "Trade Time", MDateTime::msMaxDate);
    form.show();
    EXPECT_EQ(form.Caption(), "Date and/or Time Selection");
    EXPECT_EQ(form.ColumnTitleLabel->Caption(), "Trade Time");
    // An empty cell shows the process clock's date.
    EXPECT_EQ(FromQDate(form.DatePicker->date()).Val(), GetVCLDate(GetCurrentDate()).Val());
    EXPECT_TRUE(form.DatePicker->isEnabled());
    EXPECT_TRUE(form.TimePicker->isEnabled());
    EXPECT_FALSE(form.OKAction->Enabled());
    // Execute on a disabled action answers false and leaves the bound string untouched, which the
    // next check confirms.
    EXPECT_FALSE(form.OKAction->Execute()); // Enter at once does nothing
    EXPECT_EQ(value, "");

    // Setting a picker from code counts as a change too, and that enables OK. The pickers hold
    // whole seconds, so the answer ends in .000.
    form.DatePicker->setDate(QDate(2024, 3, 5));
    form.TimePicker->setTime(QTime(13, 4, 59));
    EXPECT_TRUE(form.OKAction->Enabled());
    EXPECT_TRUE(ClickOk(form, form.OKButton));
    EXPECT_EQ(value, "2024/03/05 13:04:59.000");
    EXPECT_TRUE(prompts.MessageBoxes().empty());
}

TEST(DateTimeInputFormTest, KindsAnswerTheirPartOnly)
{
    ScriptedPromptResponder prompts;
    // All kinds start from the same full date and time and get the same new values. Only the part
    // that belongs to the kind may reach the answer, so EditInterfaceTime gives 08:30:00.000
    // without a date.
    const struct
    {
        EditInterfaceType kind;
        const char* expected;
    } cases[] = {
        {EditInterfaceDate, "2023/12/31"},
        {EditInterfaceTime, "08:30:00.000"},
        {EditInterfaceDateTime, "2023/12/31 08:30:00.000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        std::string value = "2020/01/02 03:04:05";
        TDateTimeInputForm form(nullptr, value, c.kind, "T", MDateTime::msMaxDate);
        form.show();
        EXPECT_EQ(form.DatePicker->isEnabled(), c.kind != EditInterfaceTime);
        EXPECT_EQ(form.TimePicker->isEnabled(), c.kind != EditInterfaceDate);
        if (c.kind != EditInterfaceTime)
        {
            EXPECT_EQ(form.DatePicker->date(), QDate(2020, 1, 2));
        }
        if (c.kind != EditInterfaceDate)
        {
            EXPECT_EQ(form.TimePicker->time(), QTime(3, 4, 5));
        }
        EXPECT_FALSE(form.OKAction->Enabled());
        // Both pickers are set, also the disabled one, to show that its value stays out of the
        // answer.
        form.DatePicker->setDate(QDate(2023, 12, 31));
        form.TimePicker->setTime(QTime(8, 30));
        EXPECT_TRUE(ClickOk(form, form.OKButton));
        EXPECT_EQ(value, c.expected);
    }
    EXPECT_TRUE(prompts.MessageBoxes().empty());
}

// Digits typed into the date (the long date, with the weekday's name before the day) and into
// the time give the value typed, also after a correction.
TEST(DateTimeInputFormTest, TypedDigitsGiveTheValueTyped)
{
    ScriptedPromptResponder prompts;
    // A default constructed QLocale is a copy of the current default, kept here to be restored at
    // the end.
    const QLocale before;
    QLocale::setDefault(QLocale::c()); // as the application sets it
    // Digits replace the section at the caret and run on into the next ones: 29022028 typed at the
    // day gives day 29, month 02 and year 2028. A single digit can be a whole value, so 9 at the
    // month gives September and 7 at the minutes gives 07. After a Backspace the rest of the
    // section counts: 17 becomes 1, and typing 6 makes it 16.
    const struct
    {
        const char* picker; // "date" or "time"
        // A bar marks the caret and square brackets mark a selection within the shown text. What
        // follows the space is typed, with key names in angle brackets.
        const char* script; // as PlayIntoPicker plays it, from "Thursday, 17 December 2026" or "02:25:22"
        const char* expected;
    } cases[] = {
        {"date", "|17 16", "2026/12/16 02:25:22.000"},
        {"date", "|17 20", "2026/12/20 02:25:22.000"},
        {"date", "|17 30", "2026/12/30 02:25:22.000"},
        {"date", "|December 9", "2026/09/17 02:25:22.000"},
        {"date", "|2026 2024", "2024/12/17 02:25:22.000"},
        {"date", "|17 29022028", "2028/02/29 02:25:22.000"},
        {"time", "|02 195023", "2026/12/17 19:50:23.000"},
        {"time", "|25 7", "2026/12/17 02:07:22.000"},
        // Corrections: Backspace, Delete, a selection, typing over it.
        {"date", "17| <BS> 6", "2026/12/16 02:25:22.000"},
        {"date", "[17] <Del> 28", "2026/12/28 02:25:22.000"},
        {"date", "December| <BS> 3", "2026/03/17 02:25:22.000"},
        {"date", "<C-a> <Del> 05062025", "2025/06/05 02:25:22.000"},
        {"time", "<Home> <Del> 20", "2026/12/17 20:25:22.000"},
        {"time", "02| <BS> <BS> 19", "2026/12/17 19:25:22.000"},
        {"time", "[25] <BS> 40", "2026/12/17 02:40:22.000"},
    };
    for (const auto& c : cases)
    {
        std::string value = "2026/12/17 02:25:22";
        TDateTimeInputForm form(nullptr, value, EditInterfaceDateTime, "T", MDateTime::msMaxDate);
        form.show();
        form.activateWindow();
        // Keyboard focus takes effect only in an active window, so the typing has to wait for
        // activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        TDateTimePicker* picker = std::string(c.picker) == "date" ? form.DatePicker : form.TimePicker;
        picker->setFocus();
        PlayIntoPicker(picker, c.script);
        // Tab leaves the picker, so the typed section is finished before OK is clicked. OK during
        // typing has its own test below.
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_TRUE(ClickOk(form, form.OKButton)) << c.script;
        EXPECT_EQ(value, c.expected) << c.script;
    }
    EXPECT_TRUE(prompts.MessageBoxes().empty());
    QLocale::setDefault(before);
}

// One day before the earliest date in use here: 1969/12/31 is refused, while the next test has
// 1970/01/01 accepted.
TEST(DateTimeInputFormTest, DateBefore1970StaysOpen)
{
    ScriptedPromptResponder prompts;
    std::string value = "2020/01/02";
    TDateTimeInputForm form(nullptr, value, EditInterfaceDate, "T", MDateTime::msMaxDate);
    form.show();
    form.DatePicker->setDate(QDate(1969, 12, 31));
    EXPECT_FALSE(ClickOk(form, form.OKButton));
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text, "Date - Invalid date!");
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Date and Time Input  - Data Validation");
    EXPECT_EQ(prompts.MessageBoxes()[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(value, "2020/01/02");
    EXPECT_EQ(form.DatePicker->date(), QDate(1969, 12, 31)); // the entry is kept
    // After the refusal the form's date value reads as the current date, although the picker still
    // shows the refused entry. Callers should not take GetDateValue for the entry in this state.
    EXPECT_EQ(form.GetDateValue().GetText('/', ':'), GetCurrentDate().GetText('/', ':'));
    // The refusal holds for one close request only: Cancel closes.
    form.CancelButton->click();
    EXPECT_EQ(form.ModalResult(), mrCancel);
    EXPECT_TRUE(CloseAllowed(form));
    EXPECT_EQ(value, "2020/01/02");
}

TEST(DateTimeInputFormTest, EmptyDateSwitchAnswersTheNullDateAsEmpty)
{
    ScriptedPromptResponder prompts;
    // The switch is static and so shared by the whole process. It has to be off again before other
    // tests run.
    MGlobalTime::msMFEmptyDateTime = true;
    std::string value = "2020/01/02";
    TDateTimeInputForm form(nullptr, value, EditInterfaceDate, "T", MDateTime::msMaxDate);
    form.show();
    form.DatePicker->setDate(QDate(1970, 1, 1)); // value 0 at UTC
    // The result is kept in a local so that the switch can be turned off before anything is
    // checked.
    const bool closed = ClickOk(form, form.OKButton);
    MGlobalTime::msMFEmptyDateTime = false;
    EXPECT_TRUE(closed);
    EXPECT_EQ(form.GetDateValue().GetValue(), 0);
    EXPECT_EQ(value, "");
}

TEST(DateTimeInputFormTest, LatestDateBoundsThePicker)
{
    std::string value = "2020/01/02";
    // The limit gets its date from the assignment below, which has to come before the form is
    // built, as the constructor takes the limit.
    MDateTime latest(MDateTime::NoInit);
    latest = "2021/06/30";
    TDateTimeInputForm form(nullptr, value, EditInterfaceDate, "T", latest);
    form.show();
    EXPECT_EQ(form.DatePicker->maximumDate(), QDate(2021, 6, 30));
}

// OK while a date or time is half typed (Enter, Alt+K or a click) does not answer: the dialog stays
// and shows the value OK would answer, which the next OK answers. Digits that make a value are
// answered as typed.
TEST(DateTimeInputFormTest, OkWithAHalfTypedValueShowsTheValueFirst)
{
    ScriptedPromptResponder prompts;
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    // A year of 20 or 202 and an emptied section are no values yet, so OK waits and the picker
    // returns to what it held before. A lone 5 at the day or 4 at the minutes is a value, so OK
    // answers at once with 2026/12/05 or 08:04.
    const struct
    {
        const char* picker;
        const char* script; // from "Thursday, 17 December 2026" and "02:25:22"
        const char* confirm;
        // True when the first OK must only restore the text, so that a second OK is needed for the
        // answer.
        bool waits;
        const char* answered;
    } cases[] = {
        {"date", "|2026 20", "click", true, "2026/12/17 08:30:00.000"},
        {"date", "|2026 202", "enter", true, "2026/12/17 08:30:00.000"},
        {"date", "|17 <Del>", "alt+k", true, "2026/12/17 08:30:00.000"},
        {"time", "|30 <Del>", "click", true, "2026/12/17 08:30:00.000"},
        {"time", "08| <BS> <BS>", "enter", true, "2026/12/17 08:30:00.000"},
        {"date", "|17 5", "click", false, "2026/12/05 08:30:00.000"},
        {"time", "|30 4", "alt+k", false, "2026/12/17 08:04:00.000"},
    };
    for (const auto& c : cases)
    {
        const std::string name = std::string(c.script) + " / " + c.confirm;
        std::string value = "2026/12/17 02:25:22";
        TDateTimeInputForm form(nullptr, value, EditInterfaceDateTime, "T", MDateTime::msMaxDate);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // This also changes the text that the time scripts work on to 08:30:00, which is why they
        // look for 08 and 30, and why the answers carry 08:30 instead of the 02:25:22 of the bound
        // string.
        form.TimePicker->setTime(QTime(8, 30)); // a change: OK is enabled
        TDateTimePicker* picker = std::string(c.picker) == "date" ? form.DatePicker : form.TimePicker;
        picker->setFocus();
        PlayIntoPicker(picker, c.script);
        const std::string how = c.confirm;
        if (how == "click")
            QTest::mouseClick(form.OKButton, Qt::LeftButton);
        else if (how == "enter")
            QTest::keyClick(picker, Qt::Key_Return);
        else
            QTest::keyClick(picker, Qt::Key_K, Qt::AltModifier);
        ASSERT_TRUE(WaitForButtonsUp(&form)) << name; // a mnemonic clicks a moment later
        // The close query is asked only if the form holds mrOk. For a waiting case, either a
        // missing mrOk or a refused close is enough.
        EXPECT_EQ(form.ModalResult() == mrOk && CloseAllowed(form), !c.waits) << name;
        if (c.waits)
        {
            EXPECT_EQ(value, "2026/12/17 02:25:22") << name;
            // The text of the inner line edit is compared because date() would not tell whether
            // half typed digits are still on screen.
            EXPECT_EQ(form.DatePicker->findChild<QLineEdit*>()->text(), "Thursday, 17 December 2026") << name;
            EXPECT_EQ(form.TimePicker->findChild<QLineEdit*>()->text(), "08:30:00") << name;
            EXPECT_TRUE(ClickOk(form, form.OKButton)) << name;
        }
        EXPECT_EQ(value, c.answered) << name;
    }
    EXPECT_TRUE(prompts.MessageBoxes().empty());
    QLocale::setDefault(before);
}

// A date past the latest is refused where it is typed, with the dialog's message; the date
// before stays.
TEST(DateTimeInputFormTest, ADatePastTheLatestIsRefusedWhereItIsTyped)
{
    ScriptedPromptResponder prompts;
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    std::string value = "2020/01/02";
    MDateTime latest(MDateTime::NoInit);
    latest = "2021/06/30";
    TDateTimeInputForm form(nullptr, value, EditInterfaceDate, "T", latest);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.DatePicker->setFocus();
    // The typed year makes 2022/01/02, past the limit of 2021/06/30, so the picker goes back to
    // 2020/01/02 and one message appears without any click on OK.
    PlayIntoPicker(form.DatePicker, "|2020 2022");
    // Runs whatever the typing has left in the event queue before the picker and the messages are
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(form.DatePicker->date(), QDate(2020, 1, 2));
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text, "Date - Invalid date!");
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Date and Time Input  - Data Validation");
    // 2021/01/02 lies within the limit, so it is taken and the message count stays at one. The
    // earlier refusal must not hold back the OK that follows.
    PlayIntoPicker(form.DatePicker, "|2020 2021");
    QApplication::processEvents();
    EXPECT_EQ(form.DatePicker->date(), QDate(2021, 1, 2));
    EXPECT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_TRUE(ClickOk(form, form.OKButton));
    EXPECT_EQ(value, "2021/01/02");
    QLocale::setDefault(before);
}

TEST(EnumInputFormTest, SelectsTheExactNameAndAnswersTheChoice)
{
    std::string value = "Green";
    TEnumInputForm form(nullptr, value, "Colour", {"Red", "Green", "Blue"});
    form.show();
    EXPECT_EQ(form.Caption(), "Value Selection Form");
    EXPECT_EQ(form.EnumInputLabel->Caption(), "Colour");
    ASSERT_EQ(form.EnumInputComboBox->count(), 3);
    EXPECT_EQ(form.EnumInputComboBox->Item(0), "Blue"); // shown sorted
    EXPECT_EQ(form.EnumInputComboBox->Text(), "Green");
    EXPECT_FALSE(form.EnumInputComboBox->isEditable());
    // OK is enabled at once, without a change, because the current value already selects an entry.
    EXPECT_TRUE(form.OkAction->Enabled());
    // The index counts in the sorted list Blue, Green, Red, so 2 is Red. In the order passed to
    // the constructor it would be Blue.
    form.EnumInputComboBox->SetItemIndex(2);
    EXPECT_TRUE(ClickOk(form, form.OkButton));
    EXPECT_EQ(value, "Red");

    // A name that differs in letter case selects nothing, and OK waits for a choice.
    std::string other = "green";
    TEnumInputForm second(nullptr, other, "Colour", {"Red", "Green", "Blue"});
    second.show();
    EXPECT_EQ(second.EnumInputComboBox->ItemIndex(), -1);
    EXPECT_FALSE(second.OkAction->Enabled());
    second.CancelButton->click();
    EXPECT_EQ(second.ModalResult(), mrCancel);
    EXPECT_EQ(other, "green");
}

TEST(StringInputFormTest, HandsOnTheTextAsTyped)
{
    std::string value = "abc";
    TStringInputForm form(nullptr, value, "Comment");
    // The limit of 5 is full after a space, a, b and two spaces, so x, y and z are dropped. The
    // outer spaces must survive into the answer.
    form.StringInputEdit->setMaxLength(5);
    form.show();
    EXPECT_EQ(form.Caption(), "Default Edit Form");
    EXPECT_EQ(form.StringInputLabel->Caption(), "Comment");
    EXPECT_EQ(form.StringInputEdit->Text(), "abc");
    // The whole text is selected when the form shows, so that typing would replace it.
    EXPECT_EQ(form.StringInputEdit->selectedText(), "abc");
    form.StringInputEdit->clear();
    QTest::keyClicks(form.StringInputEdit, " ab  xyz");
    EXPECT_EQ(form.StringInputEdit->Text(), " ab  "); // the limit refuses more
    form.OkButton->click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(value, " ab  ");

    // The edit is changed before Cancel, so an unchanged string proves that the form does not
    // write to it while the user types.
    std::string kept = "kept";
    TStringInputForm cancelled(nullptr, kept, "Comment");
    cancelled.show();
    cancelled.StringInputEdit->SetText("other");
    cancelled.CancelButton->click();
    EXPECT_EQ(cancelled.ModalResult(), mrCancel);
    EXPECT_EQ(kept, "kept");
}
