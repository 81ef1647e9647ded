/*
 * Checks and cleans what a user enters in dialog controls, and filters characters while they are
 * typed. Checks that are given a control focus it on failure through SetControlFocus, which relies
 * on IsControlVisible and may switch tab pages by way of ShowControl. Some checks append to the
 * error text and others replace it, which matters to a caller that collects several messages. Key
 * filters are plain functions that a KeyFilterObject runs on key presses. EntryText,
 * DateTimePickerText and TrimEntry supply the text that the header's validation templates work on.
 */
#include "EntryValidation.h"

#include "Form.h"
#include "MCharacterClass.h"

#include <QKeyEvent>

#include <cstdio>
#include <cstring>

void WithoutAmpersand(std::string& text)
{
    const auto at = text.find_first_of("&:");
    if (at != std::string::npos)
        text.erase(at, 1);
}

std::string LabelCaption(const TLabel* label)
{
    std::string caption = label ? label->Caption() : std::string();
    const auto at = caption.find('&');
    // Requiring a character after the "&" keeps a caption that ends in one intact.
    if (at != std::string::npos && at + 1 < caption.size())
        caption.erase(at, 1);
    return caption;
}

namespace
{
std::string PlainCaption(const TLabel* label)
{
    // Works on a copy, so the label on screen keeps its caption. Without a label the caption is
    // empty and messages start with " - ".
    std::string caption = label ? label->Caption() : std::string();
    WithoutAmpersand(caption);
    return caption;
}

bool CanFocus(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled();
}

bool IsPrintable(char key)
{
    const auto c = static_cast<unsigned char>(key);
    return c >= 32 && c <= 126;
}

bool IsLetter(char key)
{
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

// Runs a key filter on the characters typed into a control.
class KeyFilterObject : public QObject
{
public:
    // The control becomes the QObject parent, so the filter object is deleted together with it.
    KeyFilterObject(QWidget* control, KeyFilter filter) : QObject(control), mFilter(filter) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // Keys that produce no text, such as the arrows, and characters above 0xFF skip the filter
        // and reach the control.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() != 1 || text[0].unicode() > 0xFF)
            return false;
        char key = static_cast<char>(text[0].unicode());
        mFilter(watched, key);
        // Returning true swallows the event. Only a 0 has an effect: if a filter changed the key
        // to another character, the control would still receive the original one.
        return key == 0;
    }

private:
    KeyFilter mFilter;
};
} // namespace

void ShowControl(QWidget* control)
{
    auto* sheet = qobject_cast<TTabSheet*>(control);
    if (sheet == nullptr)
        return;
    // Only the nearest page control is switched. Outer ones are reached because IsControlVisible
    // goes on walking up and calls this again for a hidden outer sheet.
    for (QWidget* w = sheet->parentWidget(); w; w = w->parentWidget())
        if (auto* pages = qobject_cast<TPageControl*>(w))
        {
            if (pages->ActivePageIndex() != sheet->PageIndex())
                pages->SetActivePageIndex(sheet->PageIndex());
            return;
        }
}

bool IsControlVisible(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
    {
        // The walk ends at the first visible and enabled widget, which may be a parent. For an
        // edit box on a background page, the edit box is passed over, its hidden sheet is
        // activated, and the walk then succeeds further up.
        if (CanFocus(w))
            return true;
        // This attribute marks a widget that was disabled itself; one that is disabled merely
        // through its parent lets the walk go on to that parent.
        if (w->testAttribute(Qt::WA_ForceDisabled))
            return false;
        if (w->isHidden())
            ShowControl(w);
    }
    return false;
}

void SetControlFocus(QWidget* control)
{
    if (control && IsControlVisible(control))
        control->setFocus(Qt::OtherFocusReason);
}

void SetControlFocus(QWidget* control, bool* settingFocus)
{
    // A refused control leaves the flag untouched. Unlike the other overload, this one does not
    // switch tab pages.
    if (control == nullptr || !control->isEnabled())
        return;
    if (settingFocus)
        *settingFocus = false;
    control->setFocus(Qt::OtherFocusReason);
    if (settingFocus)
        *settingFocus = true;
}

bool CheckForIllegalCharacter(const std::string& value, QWidget* control, const TLabel* label,
                              std::string& error)
{
    const auto at = value.find_first_of(";:\\><|$%#{}");
    if (at == std::string::npos)
        return false;
    SetControlFocus(control);
    // The message is appended, so text already in error is kept.
    error += PlainCaption(label) + " - Illegal Character ('" + value[at] + "')";
    return true;
}

bool CheckForSpecialCharacters(const char* text, std::string* out)
{
    for (const char* p = text; p && *p; ++p)
    {
        // The unsigned cast is needed where char is signed: bytes from 128 up would be negative
        // and slip past the test for 127 and above.
        const auto c = static_cast<unsigned char>(*p);
        if (c == ';' || c == '=' || c >= 127)
        {
            if (out)
                *out = std::string(1, *p);
            return false;
        }
    }
    return true;
}

std::string BuildEditErrorMsg(const std::string& caption)
{
    std::string text = caption;
    WithoutAmpersand(text);
    return "No value specified for field " + text;
}

int CommonValidation(std::string& value, TEdit* edit, const TLabel* label, std::string& error, bool required)
{
    error.clear();
    std::string text = edit ? edit->Text() : std::string();
    const auto first = text.find_first_not_of(' ');
    // For "  ab c " the first non-blank is at 2 and the last at 5, so 5 - 2 + 1 = 4 characters,
    // "ab c", remain. The npos test covers a text of blanks alone. Tabs are kept here, unlike in
    // TrimEntry.
    value = first == std::string::npos ? std::string()
                                       : text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (!value.empty())
        return 0;
    if (!required)
        return 1;
    SetControlFocus(edit);
    error = BuildEditErrorMsg(label ? label->Caption() : std::string());
    return 2;
}

bool ErrorExists(QWidget* control, const TLabel* label, std::string& error, const std::string& message)
{
    // An empty message means that there is no error, so neither the focus nor the error text
    // changes.
    if (message.empty())
        return false;
    SetControlFocus(control);
    error += PlainCaption(label) + " - " + message;
    return true;
}

bool IsAlphaNumString(const std::string& text, std::string& error)
{
    // An empty text passes, and error is written only on failure.
    for (char c : text)
        if (!IsLetter(c) && !IsDigit(c))
        {
            error = "You have to provide only alphanumerical characters:\nletters 'A to Z' or 'a to z' or "
                    "digits '0 to 9'";
            return false;
        }
    return true;
}

int SelectListBoxItem(TListBox* list, const std::string& text)
{
    // The list is tested in the loop condition, so a null list ends at once with -1.
    for (int i = 0; list && i < list->count(); ++i)
        if (list->Item(i) == text)
        {
            list->SetItemIndex(i);
            list->SetSelected(i, true);
            return i;
        }
    return -1;
}

int SelectComboBoxItem(TComboBox* combo, const std::string& text)
{
    for (int i = 0; combo && i < combo->count(); ++i)
        if (combo->Item(i) == text)
        {
            combo->SetItemIndex(i);
            return i;
        }
    return -1;
}

void CheckListBoxItem(TCheckListBox* list, const std::string& text, bool state)
{
    for (int i = 0; list && i < list->count(); ++i)
        if (list->Item(i) == text)
        {
            list->SetChecked(i, state);
            return;
        }
}

bool IsItemChecked(TCheckListBox* list, const std::string& text)
{
    const QString wanted = ToQ(text);
    // The comparison follows the locale, whereas CheckListBoxItem wants equal bytes. An unchecked
    // match does not end the search, so a checked duplicate further down still counts.
    for (int i = 0; list && i < list->count(); ++i)
        if (list->Checked(i) && QString::localeAwareCompare(list->item(i)->text(), wanted) == 0)
            return true;
    return false;
}

bool IsItemUniqueInStrings(const std::vector<std::string>& strings, const std::string& text)
{
    for (const std::string& entry : strings)
        if (entry == text)
            return false;
    return true;
}

namespace
{
bool IsEmptyText(const std::string& text)
{
    // The match is exact, including case: "<None>" counts as a value.
    return text == "<none>" || text.empty() || text == "<n/a>";
}
} // namespace

bool IsEmptyValueSpecified(TComboBox* combo)
{
    // An index below 0 means that nothing is selected and must be caught before Item is called
    // with it.
    if (combo == nullptr || combo->ItemIndex() < 0)
        return true;
    return IsEmptyText(combo->Item(combo->ItemIndex()));
}

bool IsEmptyValueSpecified(TListBox* list)
{
    if (list == nullptr || list->ItemIndex() < 0)
        return true;
    return IsEmptyText(list->Item(list->ItemIndex()));
}

void OnlyDigitKey(QObject*, char& key)
{
    // Control characters are not printable, so backspace and Enter pass.
    if (IsPrintable(key) && !IsDigit(key))
        key = 0;
}

void OnlySignedDigitKey(QObject*, char& key)
{
    if (IsPrintable(key) && !IsDigit(key) && key != '+' && key != '-')
        key = 0;
}

void OnlyFloatDigitKey(QObject*, char& key)
{
    if (IsPrintable(key) && !IsDigit(key) && key != '+' && key != '-' && key != '.')
        key = 0;
}

void OnlyAlphaKey(QObject*, char& key)
{
    // Only digits are dropped; punctuation and blanks pass.
    if (IsDigit(key))
        key = 0;
}

void OnlyAlphaNumericalKey(QObject*, char& key, bool blankAndDash)
{
    // This is a list of allowed keys, so backspace has to be named. The extra parameter means that
    // the function does not fit KeyFilter and cannot be given to InstallKeyFilter directly.
    if (IsLetter(key) || IsDigit(key) || key == '\b' || (blankAndDash && (key == ' ' || key == '-')))
        return;
    key = 0;
}

void WithoutSpaceKey(QObject*, char& key)
{
    if (key == ' ')
        key = 0;
}

void WithoutSemicolonKey(QObject*, char& key)
{
    if (key == ';')
        key = 0;
}

void InstallKeyFilter(QWidget* control, KeyFilter filter)
{
    // The control must not be null. A second call adds another filter and does not replace the
    // first.
    control->installEventFilter(new KeyFilterObject(control, filter));
}

std::string EntryText(const QWidget* control)
{
    if (control == nullptr)
        return std::string();
    // The class name is compared exactly, so a derived class that has its own meta-object matches
    // none of these names and yields an empty text.
    const char* name = control->metaObject()->className();
    if (std::strcmp(name, "TEdit") == 0 || std::strcmp(name, "TMaskEdit") == 0)
        return static_cast<const TEdit*>(control)->Text();
    if (std::strcmp(name, "TMemo") == 0)
    {
        // Lines are joined without a separator: "ab" and "cd" give "abcd".
        std::string text;
        for (const std::string& line : static_cast<const TMemo*>(control)->Lines())
            text += line;
        return text;
    }
    return std::string();
}

std::string TrimEntry(const std::string& text)
{
    auto blankOrControl = [](char c)
    {
        // Without the unsigned cast, bytes from 128 up could be negative and would be trimmed as
        // if they were control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 127;
    };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blankOrControl(text[begin]))
        ++begin;
    while (end > begin && blankOrControl(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string DateTimePickerText(TDateTimePicker* datePicker, TDateTimePicker* timePicker)
{
    std::string text;
    char buffer[16];
    // A picker of the wrong kind is ignored like a missing one. 15 March 2024 and 09:05:07 give
    // "20240315 090507"; with the time picker alone there is no leading blank.
    if (datePicker && datePicker->PickerKind() == TDateTimePicker::dtkDate)
    {
        int year, month, day;
        datePicker->Date().DecodeDate(year, month, day);
        std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", year, month, day);
        text = buffer;
    }
    if (timePicker && timePicker->PickerKind() == TDateTimePicker::dtkTime)
    {
        int hour, minute, second, msec;
        timePicker->Time().DecodeTime(hour, minute, second, msec);
        std::snprintf(buffer, sizeof buffer, "%02d%02d%02d", hour, minute, second);
        if (!text.empty())
            text += ' ';
        text += buffer;
    }
    return text;
}
