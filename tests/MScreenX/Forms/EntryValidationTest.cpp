/*
 * Checks the helpers that dialogs use to validate what was entered: caption and message texts,
 * character checks, focus, key filters, list selection, and the conversion of edit boxes and date
 * pickers into typed values. Most tests build loose controls without a parent, and only the focus
 * test needs a whole form with pages and a panel. The validators share one pattern: they take the
 * control, its label and an error text, write the value on success and otherwise compose a message
 * from the label's caption. Several tests reuse one error text across calls, so their order
 * matters.
 */
#include "EntryValidation.h"
#include "../../Platform/Gui/QtTestApplication.h"
#include "Form.h"

#include "MIntX.h"
#include "MRPString.h"
#include "MVal.h"
#include "MZString.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{
using Quantity = MIntX<int32_t, 2147483647, 0, 0>;
using SubAccount = MRPString<3, ' ', MValAccept>;
using QuickId = MZString<20, MValAccept>;

// A dialog with an edit box on the second page of a page control, and a panel to disable.
struct Dialog
{
    // The sheets are made without a parent and handed to the page control, the other controls hang
    // below the form. The first sheet is the active one, so the edit box starts on a hidden page.
    // The form must be shown, as Qt counts no child of a hidden window as visible.
    Dialog() : form(nullptr, "TAllocationForm")
    {
        auto* layout = new QVBoxLayout(&form);
        pages = new TPageControl(&form, "PageControl");
        first = new TTabSheet(nullptr, "FirstTabSheet", "First");
        second = new TTabSheet(nullptr, "SecondTabSheet", "Second");
        auto* secondLayout = new QVBoxLayout(second);
        edit = new TEdit(second, "QuantityEdit");
        secondLayout->addWidget(edit);
        pages->AddSheet(first);
        pages->AddSheet(second);
        panel = new TPanel(&form, "Panel");
        auto* panelLayout = new QVBoxLayout(panel);
        panelEdit = new TEdit(panel, "SubAccountEdit");
        panelLayout->addWidget(panelEdit);
        label = new TLabel(&form, "QuantityLabel", "&Quantity:");
        layout->addWidget(pages);
        layout->addWidget(panel);
        layout->addWidget(label);
        form.show();
        QApplication::setActiveWindow(&form);
    }
    TForm form;
    TPageControl* pages;
    TTabSheet* first;
    TTabSheet* second;
    TEdit* edit;
    TPanel* panel;
    TEdit* panelEdit;
    TLabel* label;
};
} // namespace

TEST(EntryValidationTest, CaptionsWithoutTheirMarkers)
{
    // WithoutAmpersand takes off one character: the leading ampersand of "&Firm:", else the last
    // one, as in "Firm:" and "Firm&". LabelCaption drops only the leading ampersand and keeps a
    // colon or ampersand at the end.
    const struct
    {
        const char* caption;
        const char* withoutAmpersand;
        const char* labelCaption;
    } cases[] = {
        {"&Firm:", "Firm:", "Firm:"}, {"Firm:", "Firm", "Firm:"}, {"Firm&", "Firm", "Firm&"}, {"", "", ""}};
    for (const auto& c : cases)
    {
        std::string text = c.caption;
        WithoutAmpersand(text);
        EXPECT_EQ(text, c.withoutAmpersand);
        TLabel label(nullptr, "Label", c.caption);
        EXPECT_EQ(LabelCaption(&label), c.labelCaption);
    }
    EXPECT_EQ(BuildEditErrorMsg("&Firm:"), "No value specified for field Firm:");
}

TEST(EntryValidationTest, TextChecks)
{
    TEdit edit(nullptr, "NameEdit");
    TLabel label(nullptr, "NameLabel", "&Name");
    std::string error = "before; ";
    // True means that a bad character was found. Only the first one, '#', is named, and the
    // message is appended to what the text already held.
    EXPECT_TRUE(CheckForIllegalCharacter("a#b{", &edit, &label, error));
    EXPECT_EQ(error, "before; Name - Illegal Character ('#')");
    // A text without bad characters leaves the earlier message in place, so a caller can collect
    // the messages of several fields.
    EXPECT_FALSE(CheckForIllegalCharacter("abc", &edit, &label, error));
    EXPECT_EQ(error, "before; Name - Illegal Character ('#')");

    std::string special;
    // Here true means the opposite: nothing special was found, which holds for the empty text too.
    EXPECT_TRUE(CheckForSpecialCharacters("", &special));
    EXPECT_FALSE(CheckForSpecialCharacters("ab=c;", &special));
    EXPECT_EQ(special, "=");
    // A byte outside ASCII counts as special, and the caller may pass null if the character itself
    // is not wanted.
    EXPECT_FALSE(CheckForSpecialCharacters("caf\xE9", nullptr));

    EXPECT_TRUE(IsAlphaNumString("", error));
    EXPECT_FALSE(IsAlphaNumString("AB-1", error));
    EXPECT_EQ(error, "You have to provide only alphanumerical characters:\nletters 'A to Z' or 'a to z' or "
                     "digits '0 to 9'");

    std::string value;
    edit.SetText("   ");
    // The result has three values: 0 for a text, 1 for a blank field that may be blank, 2 for a
    // blank field that is required. Only the last one writes the message.
    EXPECT_EQ(CommonValidation(value, &edit, &label, error, false), 1);
    EXPECT_EQ(CommonValidation(value, &edit, &label, error, true), 2);
    EXPECT_EQ(error, "No value specified for field Name");
    edit.SetText("  x y ");
    EXPECT_EQ(CommonValidation(value, &edit, &label, error, true), 0);
    // Blanks are cut at both ends, the one inside stays. The message of the failed call before is
    // cleared as well.
    EXPECT_EQ(value, "x y");
    EXPECT_TRUE(error.empty());
    error.clear();
    // An empty message means there is no error, and the function then returns false.
    EXPECT_FALSE(ErrorExists(&edit, &label, error, ""));
    EXPECT_TRUE(ErrorExists(&edit, &label, error, "Too long"));
    EXPECT_EQ(error, "Name - Too long");
}

TEST(EntryValidationTest, FocusBringsHiddenPagesForwardButNotIntoDisabledPanels)
{
    Dialog dialog;
    ASSERT_EQ(dialog.pages->ActivePageIndex(), 0);
    SetControlFocus(dialog.edit);
    // Focusing a control on a hidden page first turns to that page, as a hidden control could not
    // show the focus.
    EXPECT_EQ(dialog.pages->ActivePageIndex(), 1);
    EXPECT_EQ(dialog.form.focusWidget(), dialog.edit);

    // Disabling the panel disables the edit box in it as well. IsControlVisible then says no
    // although the box is still on the screen, and the focus stays where it was.
    dialog.panel->setEnabled(false);
    EXPECT_FALSE(IsControlVisible(dialog.panelEdit));
    SetControlFocus(dialog.panelEdit);
    EXPECT_EQ(dialog.form.focusWidget(), dialog.edit);
    bool flag = true;
    // The flag must come back unchanged when the focus was not moved.
    SetControlFocus(dialog.panelEdit, &flag); // disabled: nothing
    EXPECT_TRUE(flag);
    EXPECT_FALSE(IsControlVisible(nullptr));
}

TEST(EntryValidationTest, KeyFilters)
{
    struct Case
    {
        KeyFilter filter;
        const char* kept;
        const char* dropped;
    };
    // A filter drops a key by setting it to 0. Backspace has to pass each of them, or the user
    // could not correct an entry. The digit filter also lets the byte E9 through, and the float
    // filter drops 'e', so no exponent can be typed.
    const Case cases[] = {
        {OnlyDigitKey, "09\b\xE9", "a.-+ "},  {OnlySignedDigitKey, "09+-\b", "a. "},
        {OnlyFloatDigitKey, "09+-.\b", "e,"}, {OnlyAlphaKey, "a;.\b", "05"},
        {WithoutSpaceKey, "a;\b", " "},       {WithoutSemicolonKey, "a \b", ";"},
    };
    for (const Case& c : cases)
    {
        for (const char* k = c.kept; *k; ++k)
        {
            char key = *k;
            c.filter(nullptr, key);
            EXPECT_EQ(key, *k) << "kept " << static_cast<int>(*k);
        }
        for (const char* k = c.dropped; *k; ++k)
        {
            char key = *k;
            c.filter(nullptr, key);
            EXPECT_EQ(key, 0) << "dropped " << *k;
        }
    }
    // The flag admits the blank and the dash only: tab and underscore are dropped even when it is
    // set.
    for (const auto& [key, blankAndDash, kept] :
         {std::tuple{'a', false, true}, std::tuple{'\b', false, true}, std::tuple{' ', false, false},
          std::tuple{' ', true, true}, std::tuple{'-', true, true}, std::tuple{'\t', true, false},
          std::tuple{'_', true, false}})
    {
        char k = key;
        OnlyAlphaNumericalKey(nullptr, k, blankAndDash);
        EXPECT_EQ(k != 0, kept) << static_cast<int>(key);
    }
    TEdit edit(nullptr, "QuantityEdit");
    InstallKeyFilter(&edit, OnlyDigitKey);
    // Sent as real key events, so this also checks that the installed filter is called: 'a' and
    // '.' never reach the text.
    QTest::keyClicks(&edit, "1a2.3");
    EXPECT_EQ(edit.Text(), "123");
}

TEST(EntryValidationTest, ListsByText)
{
    TListBox list(nullptr, "List");
    list.SetItems({"<none>", "A", "B"});
    EXPECT_TRUE(IsEmptyValueSpecified(&list)); // nothing selected counts as empty
    EXPECT_EQ(SelectListBoxItem(&list, "B"), 2);
    EXPECT_FALSE(IsEmptyValueSpecified(&list));
    // Texts are compared with case. A miss returns -1 and leaves the earlier selection, index 2,
    // as it was.
    EXPECT_EQ(SelectListBoxItem(&list, "b"), -1);
    EXPECT_EQ(list.ItemIndex(), 2);
    SelectListBoxItem(&list, "<none>");
    EXPECT_TRUE(IsEmptyValueSpecified(&list));

    TComboBox combo(nullptr, "Combo");
    combo.SetItems({"X", "<n/a>"});
    combo.SetItemIndex(-1);
    EXPECT_TRUE(IsEmptyValueSpecified(&combo));
    EXPECT_EQ(SelectComboBoxItem(&combo, "X"), 0);
    EXPECT_FALSE(IsEmptyValueSpecified(&combo));
    EXPECT_EQ(SelectComboBoxItem(&combo, "<n/a>"), 1);
    EXPECT_TRUE(IsEmptyValueSpecified(&combo));

    TCheckListBox checks(nullptr, "Checks");
    checks.SetItems({"Firm", "Account"});
    CheckListBoxItem(&checks, "Account", true);
    // A text that is not in the list is passed over, without a new entry or a tick on another one.
    CheckListBoxItem(&checks, "Missing", true);
    EXPECT_TRUE(IsItemChecked(&checks, "Account"));
    EXPECT_FALSE(IsItemChecked(&checks, "account"));
    EXPECT_FALSE(IsItemChecked(&checks, "Firm"));
    // Unique means that the list does not hold the text yet, so "a" fails and "A" passes.
    EXPECT_FALSE(IsItemUniqueInStrings({"a", "b"}, "a"));
    EXPECT_TRUE(IsItemUniqueInStrings({"a", "b"}, "A"));
}

TEST(EntryValidationTest, EditEntriesByValueType)
{
    TEdit edit(nullptr, "QuantityEdit");
    TLabel label(nullptr, "QuantityLabel", "&Quantity");
    std::string error;
    struct Case
    {
        const char* text;
        bool required;
        bool ok;
        int32_t value;
        const char* error;
    };
    // Control characters around the number are cut like blanks. The range is 0 to 2147483647: both
    // -5 and 12345678901 are reported as out of range, and only "4x" as not numeric. A blank field
    // that may be blank gives 0.
    const Case cases[] = {
        {"  42 ", true, true, 42, ""},
        {"\t42\x01\r\n", true, true, 42, ""},
        {"   ", false, true, 0, ""},
        {"   ", true, false, 7, "You have to provide valid allocated quantity."},
        {"4x", true, false, 7, "Quantity - Invalid numeric value!"},
        {"-5", true, false, 7, "Quantity - Value outside of the range!"},
        {"12345678901", true, false, 7, "Quantity - Value outside of the range!"},
    };
    for (const Case& c : cases)
    {
        // Starts at 7 in each case, so a 7 afterwards proves that a refused entry did not touch
        // the value.
        Quantity quantity(7);
        edit.SetText(c.text);
        EXPECT_EQ(ValidateEditEntry(quantity, &edit, &label, "You have to provide valid allocated quantity.",
                                    error, c.required),
                  c.ok)
            << c.text;
        EXPECT_EQ(quantity.Get(), c.value) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }

    TLabel subLabel(nullptr, "SubAccountLabel", "&Sub Account");
    SubAccount sub;
    edit.SetText("ABCDE");
    ASSERT_TRUE(
        ValidateEditEntry(sub, &edit, &subLabel, "You have to provide valid sub account.", error, true));
    // The length is given because the three characters are padded with blanks rather than ended by
    // a zero. "ABCDE" is cut to "ABC" without an error.
    EXPECT_EQ(std::string(sub.GetBuffer(), 3), "ABC");
    edit.SetText("  ");
    ASSERT_TRUE(
        ValidateEditEntry(sub, &edit, &subLabel, "You have to provide valid sub account.", error, false));
    // A blank optional field overwrites the earlier "ABC" with blanks.
    EXPECT_EQ(std::string(sub.GetBuffer(), 3), "   ");

    QuickId quickId;
    edit.SetText(std::string(25, 'Q'));
    ASSERT_TRUE(
        ValidateEditEntry(quickId, &edit, &label, "You have to provide valid quick id.", error, true));
    // 25 characters are cut to the 20 the type holds, and the entry still counts as valid.
    EXPECT_EQ(std::string(quickId.GetBuffer()), std::string(20, 'Q'));

    TMemo memo(nullptr, "MemoEdit");
    memo.SetLines({" AB", "CD "});
    ASSERT_TRUE(ValidateEditEntry(quickId, &memo, &label, "empty", error, true));
    // The memo's lines are joined without a break, and the outer blanks are cut: " AB" and "CD "
    // give "ABCD".
    EXPECT_EQ(std::string(quickId.GetBuffer()), "ABCD");

    // Another class of control reads as empty, so a required field behind it fails.
    TComboBox combo(nullptr, "Combo");
    combo.SetItems({"X"});
    EXPECT_FALSE(ValidateEditEntry(quickId, &combo, &label, "empty", error, true));
    EXPECT_EQ(error, "empty");
}

TEST(EntryValidationTest, DatesAndTimesFromPickers)
{
    TDateTimePicker date(nullptr, "DatePicker");
    TDateTimePicker time(nullptr, "TimePicker", TDateTimePicker::dtkTime);
    TLabel label(nullptr, "DateLabel", "&Date:");
    date.SetDate(TDateTime::EncodeDate(2024, 3, 15));
    time.SetTime(TDateTime::EncodeTime(9, 30, 12, 0));
    // Date and time are joined by a blank. A null picker leaves out its part and the blank with
    // it.
    EXPECT_EQ(DateTimePickerText(&date, &time), "20240315 093012");
    EXPECT_EQ(DateTimePickerText(nullptr, &time), "093012");
    // Built without a value, so the text checked below can only come from the validation.
    MDate day(MDate::NoInit);
    std::string error;
    ASSERT_TRUE(ValidateDateTimePickerEntry(day, &date, nullptr, &label, "No date", error, true));
    EXPECT_EQ(day.GetText('/', 0), "2024/03/15");
    MTime clock(MTime::NoInit);
    ASSERT_TRUE(ValidateDateTimePickerEntry(clock, nullptr, &time, &label, "No time", error, true));
    EXPECT_EQ(clock.GetString(':', false), "09:30:12");

    // The text to check is the last argument and not read from the picker, so it can be refused
    // although the picker holds a valid time. The label's colon is kept in the message.
    EXPECT_FALSE(ValidateDateTime(clock, nullptr, &time, &label, "No time", error, true, "-1"));
    EXPECT_EQ(error, "Date: - Invalid time!");
    EXPECT_FALSE(ValidateDateTime(day, &date, nullptr, &label, "No date", error, true, "19000101"));
    EXPECT_EQ(error, "Date: - Invalid date!");
    // Blank text in a required field gives the caller's own message instead of "Invalid date!".
    EXPECT_FALSE(ValidateDateTime(day, &date, nullptr, &label, "No date", error, true, ""));
    EXPECT_EQ(error, "No date");
    EXPECT_TRUE(ValidateDateTime(day, &date, nullptr, &label, "No date", error, false, ""));
    // A blank optional date succeeds and resets the value to 0, so the earlier day is not kept.
    EXPECT_EQ(day.GetValue(), 0);
}

// A picked date that the date type would hold as another day (any before 1970) is refused, and the
// date field keeps what it had.
TEST(EntryValidationTest, APickedDateTheDateTypeCannotHoldIsRefused)
{
    TDateTimePicker date(nullptr, "DatePicker");
    TLabel label(nullptr, "DateLabel", "&Date");
    MDate day(MDate::NoInit);
    // A known day to start from: it must still be there after each refused date.
    day = "2024/03/15";
    std::string error;
    for (const TDateTime refused : {TDateTime::EncodeDate(1969, 12, 31), TDateTime::EncodeDate(1900, 1, 1),
                                    TDateTime::EncodeDate(100, 12, 17)})
    {
        // The picker itself accepts these dates, so the refusal below comes from the validation.
        ASSERT_TRUE(date.SetDate(refused));
        EXPECT_FALSE(ValidateDateTimePickerEntry(day, &date, nullptr, &label, "No date", error, true));
        EXPECT_EQ(error, "Date - Invalid date!");
        EXPECT_EQ(day.GetText('/', 0), "2024/03/15");
    }
    // The first day that is accepted, one day after the refused 1969/12/31.
    ASSERT_TRUE(date.SetDate(TDateTime::EncodeDate(1970, 1, 1)));
    EXPECT_TRUE(ValidateDateTimePickerEntry(day, &date, nullptr, &label, "No date", error, true));
    EXPECT_EQ(day.GetText('/', 0), "1970/01/01");
}
