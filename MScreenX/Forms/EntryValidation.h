#pragma once

#include "StdCtrls.h"

#include "MTTimePoint.h"

#include <set>
#include <string>
#include <vector>

// Checks of what a user typed or picked in a dialog. None shows a message: each writes or
// appends the error text to a string of the caller, which the dialog shows itself; the offending
// control is brought into view (its tab page made active) and given the focus.

// Removes the first "&" or ":" of the text ("&Firm:" -> "Firm:", "Firm:" -> "Firm").
void WithoutAmpersand(std::string& text);
// The label's caption without its first "&" unless that is its last character; a ":" stays.
std::string LabelCaption(const TLabel* label);

// Walks from the control through its parents: true at the first one that can take the focus,
// false at a disabled one; a hidden tab page on the way becomes the active page.
bool IsControlVisible(QWidget* control);
// Makes a tab page the active page of its page control.
void ShowControl(QWidget* control);
// Focuses the control when IsControlVisible says it can be.
void SetControlFocus(QWidget* control);
// An enabled control: the flag false while the focus moves to it, then true.
void SetControlFocus(QWidget* control, bool* settingFocus);

// true (after focusing the control and appending "<label> - Illegal Character ('c')") when the
// value holds one of ; : \ > < | $ % # { }.
bool CheckForIllegalCharacter(const std::string& value, QWidget* control, const TLabel* label,
                              std::string& error);
// false when the text holds ";", "=", the character 127 or one of 128 to 255; the first such
// character goes to out when given.
bool CheckForSpecialCharacters(const char* text, std::string* out);
// The edit box's text without surrounding blanks: 0 not empty, 1 empty and not required, 2 empty
// and required (focus and "No value specified for field <label>").
int CommonValidation(std::string& value, TEdit* edit, const TLabel* label, std::string& error, bool required);
std::string BuildEditErrorMsg(const std::string& caption);
// With a message: focus, append "<label> - <message>", true.
bool ErrorExists(QWidget* control, const TLabel* label, std::string& error, const std::string& message);
bool IsAlphaNumString(const std::string& text, std::string& error);

// Selects the first entry equal to the text; its index, or -1 (nothing changed).
int SelectListBoxItem(TListBox* list, const std::string& text);
int SelectComboBoxItem(TComboBox* combo, const std::string& text);
void CheckListBoxItem(TCheckListBox* list, const std::string& text, bool state);
bool IsItemChecked(TCheckListBox* list, const std::string& text);
bool IsItemUniqueInStrings(const std::vector<std::string>& strings, const std::string& text);
// The selected entry is "<none>", "" or "<n/a>"; no selected entry counts as empty.
bool IsEmptyValueSpecified(TComboBox* combo);
bool IsEmptyValueSpecified(TListBox* list);

// Key filters: a dropped key becomes 0. Printable means 32 to 126; other keys pass unless said.
void OnlyDigitKey(QObject* sender, char& key);
void OnlySignedDigitKey(QObject* sender, char& key);
void OnlyFloatDigitKey(QObject* sender, char& key);
void OnlyAlphaKey(QObject* sender, char& key);
// Letters, digits and backspace, with blankAndDash also the blank and "-"; nothing else.
void OnlyAlphaNumericalKey(QObject* sender, char& key, bool blankAndDash);
void WithoutSpaceKey(QObject* sender, char& key);
void WithoutSemicolonKey(QObject* sender, char& key);
using KeyFilter = void (*)(QObject*, char&);
// Installs the filter on the control's typed characters.
void InstallKeyFilter(QWidget* control, KeyFilter filter);

// The entry's text: TEdit and TMaskEdit their text, TMemo its lines joined, other classes "".
std::string EntryText(const QWidget* control);
// Without leading and trailing blanks and control characters.
std::string TrimEntry(const std::string& text);

// Reads the control's trimmed text into a value type: checked by the type's validator (the
// error is "<label> - <message>"), stored as the type stores a text; an empty entry fails when
// required (the error is the given message) and otherwise stores the type's empty value. The
// value is unchanged on failure.
template <class T>
bool ValidateEditEntry(T& value, QWidget* control, const TLabel* label, const std::string& emptyMessage,
                       std::string& error, bool required)
{
    error.clear();
    const std::string text = TrimEntry(EntryText(control));
    if (!text.empty())
    {
        const char* message = T::InterfaceValidate(text.c_str());
        if (message != nullptr && *message != '\0')
        {
            SetControlFocus(control);
            error = LabelCaption(label) + " - " + message;
            return false;
        }
        value.Assign(text.c_str(), text.size());
        return true;
    }
    if (required)
    {
        SetControlFocus(control);
        error = emptyMessage;
        return false;
    }
    value.Assign("", std::uint64_t{0});
    return true;
}

// The invalid-entry texts of the two time types.
template <class T> const char* InvalidEntryText()
{
    return T::kIsDate ? "Invalid date!" : "Invalid time!";
}

// Reads a date (MDate) or a time of day (MTime) from a text: an invalid one, or one that the type
// would hold as another (a date before 1970), fails with "<label> - Invalid date!" or
// "Invalid time!", focusing the date picker when one is given.
template <class T>
bool ValidateDateTime(T& value, TDateTimePicker* datePicker, TDateTimePicker* timePicker, const TLabel* label,
                      const std::string& emptyMessage, std::string& error, bool required,
                      const std::string& entry)
{
    error.clear();
    if (!entry.empty())
    {
        T read(T::NoInit);
        read = entry.c_str();
        if (!read.IsValid() || !read.ReadsAsWritten(entry.c_str()))
        {
            if (datePicker)
                SetControlFocus(datePicker);
            error = LabelCaption(label) + " - " + InvalidEntryText<T>();
            return false;
        }
        value = read;
        return true;
    }
    if (required)
    {
        if (datePicker)
            SetControlFocus(datePicker);
        error = emptyMessage;
        return false;
    }
    value.Clear();
    return true;
}

// The pickers' text: the date as yyyymmdd and the time as hhnnss, a blank between.
std::string DateTimePickerText(TDateTimePicker* datePicker, TDateTimePicker* timePicker);

template <class T>
bool ValidateDateTimePickerEntry(T& value, TDateTimePicker* datePicker, TDateTimePicker* timePicker,
                                 const TLabel* label, const std::string& emptyMessage, std::string& error,
                                 bool required)
{
    return ValidateDateTime(value, datePicker, timePicker, label, emptyMessage, error, required,
                            TrimEntry(DateTimePickerText(datePicker, timePicker)));
}
