#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A date and a time of day as a picker edits them; they order as the moments they name.
struct DateTimeFields
{
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;

    friend bool operator==(const DateTimeFields& a, const DateTimeFields& b) { return !(a < b) && !(b < a); }
    friend bool operator<(const DateTimeFields& a, const DateTimeFields& b)
    {
        const int left[] = {a.year, a.month, a.day, a.hour, a.minute, a.second, a.msec};
        const int right[] = {b.year, b.month, b.day, b.hour, b.minute, b.second, b.msec};
        for (int i = 0; i < 7; ++i)
            if (left[i] != right[i])
                return left[i] < right[i];
        return false;
    }
};

// A picker's display format split into the sections its editing knows, with the names of months
// and weekdays that its texts show.
struct DateTimeFormat
{
    struct Section
    {
        std::u16string literal; // the text before the section
        char16_t letter = 0;    // d M y H h m s z
        int count = 0;          // how many times the letter stands in the format
    };
    std::vector<Section> sections;
    std::u16string tail;
    // January first; Monday first.
    std::vector<std::u16string> longMonths, shortMonths, longDays, shortDays;

    // The sections of a format made of numbers, names of months and weekdays and 24-hour times
    // (quoted texts and other characters stand literally); nothing for any other format.
    static std::optional<DateTimeFormat> Parse(std::u16string_view format);
};

// The editing of a date or time picker's text as a value: each edit gives a new editing, which
// tells the text to show, the section to highlight and the value to use. No widget is involved.
//
// - A digit goes into the section at the caret (a weekday's name passes it on to the day): the
//   first one starts the section afresh, the following ones add to it, and one the section cannot
//   take after them starts it afresh. A full section passes the caret on to the next one, which is
//   highlighted; a separator typed there is the one already passed, and another separator of the
//   next section moves on to it.
// - Backspace takes off the digit before the caret, Delete the digits from the caret on; either,
//   or a digit, takes off a selection's part of the first section it touches. While a section is
//   being typed Backspace takes off its last digit and Delete all its digits; a section
//   highlighted whole loses all of it. A month's name goes whole.
// - What the digits make is the value at once. Digits that make none yet (an empty section, a day
//   0, a year of fewer than four digits) are shown as typed, and the weekday shows nothing while
//   the day is such; the section shows its value again when the typing ends.
// - The limits apply when the typing ends (the last section typed full, or the end told from
//   outside): a date beyond them becomes the nearest limit, or, where the limits refuse, the value
//   before the typing comes back. On its way a date may pass outside them, and outside the dates
//   the field holds (0100-01-01 to 9999-12-31), where it is shown as typed. Once it ends, the day
//   is the one shown: a day its month cut stays cut when another month or year is typed later.
// - A paste of a whole date or time of the format is that value; other pastes go into one section.
// - Right after the last section was typed full it stays highlighted, and Backspace takes off its
//   last digit.
class DateTimeEditing
{
public:
    // The selected characters, or the caret alone (length 0) at start.
    struct Selection
    {
        int start = 0;
        int length = 0;
    };
    struct Highlight
    {
        int section = 0;
        int start = 0;
        int length = 0;
    };
    struct Limits
    {
        DateTimeFields minimum;
        DateTimeFields maximum;
        bool refuse = false;
    };
    enum class Erase
    {
        Backspace,
        BackspaceWord,
        Delete,
    };

    // Edits nothing.
    DateTimeEditing() = default;
    DateTimeEditing(DateTimeFormat format, DateTimeFields value);

    bool Edits() const { return !mFormat.sections.empty(); }
    // Typing has begun and its end has not come yet.
    bool Typing() const { return mStart.has_value(); }

    // Each edit answers the editing after it. refused, when given, tells whether the end of the
    // typing that the edit brought refused the date typed.
    DateTimeEditing Typed(char16_t character, Selection at, const Limits& limits,
                          bool* refused = nullptr) const;
    DateTimeEditing Erased(Erase erase, Selection at) const;
    // A whole date or time of the format (as the text shows one, blanks around it aside) is the
    // value, and ends the typing; any other text goes into the one section at the caret or
    // selection as its digits typed there (a month's name into a month shown by name), where it
    // fits; else it is refused whole (refused, when given, is set) and nothing changes.
    DateTimeEditing Pasted(std::u16string_view text, Selection at, const Limits& limits,
                           bool* refused = nullptr) const;
    // The text selected, into removed; what Delete takes off goes.
    DateTimeEditing Cut(Selection at, std::u16string& removed) const;
    DateTimeEditing Ended(const Limits& limits, bool* refused = nullptr) const;
    // A value set by the program: any typing is over.
    DateTimeEditing Set(DateTimeFields value) const { return DateTimeEditing(mFormat, value); }

    DateTimeFields Value() const;
    std::u16string Text() const;
    // The section being edited, highlighted.
    std::optional<Highlight> Highlighted() const;
    // Where a section stands in the text.
    Highlight Placed(int section) const;

private:
    enum class Key
    {
        Digit,
        Backspace,
        BackspaceWord,
        Delete,
    };
    // The section being edited, and the digits typed into it (none yet: it shows its value).
    struct Edit
    {
        int section = 0;
        std::optional<std::u16string> digits;
    };

    int Sections() const { return static_cast<int>(mFormat.sections.size()); }
    const DateTimeFormat::Section& At(int section) const
    {
        return mFormat.sections[static_cast<size_t>(section)];
    }
    // The fields with the digits in the section (the day may pass its month's last); nothing when
    // they make no value of it.
    std::optional<DateTimeFields> Applied(int section, std::u16string_view digits) const;
    // The fields with the digits being typed, where they make a date the field holds.
    std::optional<DateTimeFields> Made() const;
    // The value a whole text of the format stands for: names of months and weekdays as shown, a
    // number of up to its section's digits (a year and milliseconds with all of them), a day of
    // its month and the weekday of its date; nothing for any other text.
    std::optional<DateTimeFields> Read(std::u16string_view text) const;
    // How many sections have characters in the selection.
    int Touched(Selection at) const;
    std::u16string SectionText(int section, const DateTimeFields& value) const;
    // The text, and each section's start and length.
    std::u16string Compose(std::vector<std::pair<int, int>>* positions) const;
    std::pair<int, std::u16string> Target(Key key, Selection at) const;
    DateTimeEditing Digit(char16_t digit, Selection at, const Limits& limits, bool* refused) const;
    DateTimeEditing Separator(char16_t character, Selection at) const;
    DateTimeEditing Entered(int section, std::u16string digits, bool typed, const Limits* limits,
                            bool* refused) const;

    DateTimeFormat mFormat;
    // The fields as typed, before the section being edited: the day may pass its month's last, for
    // the month or year typed after it.
    DateTimeFields mEntry;
    std::optional<Edit> mEdit;
    // The value before the typing began, while it lasts.
    std::optional<DateTimeFields> mStart;
};
