#include "DateTimeEditing.h"

#include "TDateTime.h"

#include <algorithm>

namespace
{
// The dates the field holds.
constexpr DateTimeFields kEarliest{100, 1, 1, 0, 0, 0, 0};
constexpr DateTimeFields kLatest{9999, 12, 31, 23, 59, 59, 999};

// What digits typed into a section make: its smallest and largest value and the most digits.
struct Bounds
{
    int minimum;
    int maximum;
    int digits;
};

Bounds BoundsOf(const DateTimeFormat::Section& section)
{
    switch (section.letter)
    {
    case u'd':
        return {1, 31, 2};
    case u'M':
        return {1, 12, 2};
    case u'y':
        return section.count == 4 ? Bounds{1, 9999, 4} : Bounds{0, 99, 2};
    case u'H':
    case u'h':
        return {0, 23, 2};
    case u'm':
    case u's':
        return {0, 59, 2};
    default: // 'z', milliseconds
        return {0, 999, 3};
    }
}

// Names of weekdays take no digits; a month shown by its name takes its number.
bool TakesDigits(const DateTimeFormat::Section& section)
{
    return !(section.letter == u'd' && section.count > 2);
}

bool IsName(const DateTimeFormat::Section& section)
{
    return section.count > 2 && (section.letter == u'd' || section.letter == u'M');
}

bool IsDay(const DateTimeFormat::Section& section)
{
    return section.letter == u'd' && section.count <= 2;
}

int Number(std::u16string_view digits)
{
    int value = 0;
    for (const char16_t digit : digits)
        value = value * 10 + (digit - u'0');
    return value;
}

// The digits leave no room for another one.
bool Full(const DateTimeFormat::Section& section, std::u16string_view digits)
{
    const Bounds bounds = BoundsOf(section);
    return static_cast<int>(digits.size()) >= bounds.digits || Number(digits) * 10 > bounds.maximum;
}

// The fields with the day cut to its month's last.
DateTimeFields DayCut(DateTimeFields fields)
{
    fields.day = std::min(fields.day, TDateTime::DaysInMonth(fields.year, fields.month));
    return fields;
}

bool Held(const DateTimeFields& fields)
{
    const DateTimeFields cut = DayCut(fields);
    return !(cut < kEarliest) && !(kLatest < cut);
}

// 0 Monday to 6 Sunday.
int Weekday(const DateTimeFields& fields)
{
    return (TDateTime::EncodeDate(fields.year, fields.month, fields.day).DayOfWeek() + 5) % 7;
}

std::u16string Padded(int value, int width)
{
    std::u16string text;
    do
    {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), u'0');
    return text;
}

std::u16string NameOf(const std::vector<std::u16string>& names, int index)
{
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)]
                                                                   : std::u16string();
}

bool Contains(const std::u16string& text, char16_t character)
{
    return text.find(character) != std::u16string::npos;
}

bool IsDigit(char16_t character)
{
    return character >= u'0' && character <= u'9';
}

bool IsBlank(char16_t character)
{
    return character <= u' ';
}

char16_t Folded(char16_t character)
{
    return character >= u'A' && character <= u'Z' ? static_cast<char16_t>(character - u'A' + u'a')
                                                  : character;
}

// The text at the place begins with the name (letters of either case).
bool StartsWith(std::u16string_view text, size_t at, const std::u16string& name)
{
    if (name.empty() || text.size() - at < name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (Folded(text[at + i]) != Folded(name[i]))
            return false;
    return true;
}

// The index of the longest name the text at the place begins with, or -1; its length into length.
int NameAt(std::u16string_view text, size_t at, const std::vector<std::u16string>& names, size_t& length)
{
    int found = -1;
    length = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].size() > length && StartsWith(text, at, names[i]))
        {
            found = static_cast<int>(i);
            length = names[i].size();
        }
    return found;
}
// Puts a section's value into the fields it stands for; a two-digit year keeps the century.
void SetSection(DateTimeFields& fields, const DateTimeFormat::Section& s, int value)
{
    switch (s.letter)
    {
    case u'd':
        fields.day = value;
        break;
    case u'M':
        fields.month = value;
        break;
    case u'y':
        fields.year = s.count == 4 ? value : fields.year - fields.year % 100 + value;
        break;
    case u'H':
    case u'h':
        fields.hour = value;
        break;
    case u'm':
        fields.minute = value;
        break;
    case u's':
        fields.second = value;
        break;
    default:
        fields.msec = value;
        break;
    }
}
} // namespace

std::optional<DateTimeFormat> DateTimeFormat::Parse(std::u16string_view format)
{
    DateTimeFormat parsed;
    std::u16string literal;
    auto repeat = [&](size_t at, int most)
    {
        int count = 1;
        while (count < most && at + static_cast<size_t>(count) < format.size() &&
               format[at + static_cast<size_t>(count)] == format[at])
            ++count;
        return count;
    };
    for (size_t i = 0; i < format.size();)
    {
        const char16_t c = format[i];
        if (c == u'\'')
        {
            // Quoted text is literal; two quotes stand for one.
            if (i + 1 < format.size() && format[i + 1] == u'\'')
            {
                literal += u'\'';
                i += 2;
                continue;
            }
            for (++i; i < format.size(); ++i)
            {
                if (format[i] == u'\'' && i + 1 < format.size() && format[i + 1] == u'\'')
                    literal += format[i++];
                else if (format[i] == u'\'')
                    break;
                else
                    literal += format[i];
            }
            ++i;
            continue;
        }
        int count = 0;
        switch (c)
        {
        case u'd':
        case u'M':
            count = repeat(i, 4);
            break;
        case u'H':
        case u'h':
        case u'm':
        case u's':
            count = repeat(i, 2);
            break;
        case u'y':
            count = repeat(i, 4);
            if (count == 1)
                return std::nullopt;
            count = count == 4 ? 4 : 2;
            break;
        case u'z':
            if (repeat(i, 3) != 3)
                return std::nullopt;
            count = 3;
            break;
        case u'a':
        case u'A':
        case u't':
            // Twelve-hour times and time zones are not edited here.
            return std::nullopt;
        default:
            literal += c;
            ++i;
            continue;
        }
        parsed.sections.push_back({literal, c, count});
        literal.clear();
        i += static_cast<size_t>(count);
    }
    if (parsed.sections.empty())
        return std::nullopt;
    parsed.tail = literal;
    return parsed;
}

DateTimeEditing::DateTimeEditing(DateTimeFormat format, DateTimeFields value)
    : mFormat(std::move(format)), mEntry(value)
{
}

std::optional<DateTimeFields> DateTimeEditing::Applied(int section, std::u16string_view digits) const
{
    const DateTimeFormat::Section& s = At(section);
    const Bounds bounds = BoundsOf(s);
    const int value = Number(digits);
    if (digits.empty() || value < bounds.minimum || value > bounds.maximum ||
        (s.letter == u'y' && !Full(s, digits)))
        return std::nullopt;
    DateTimeFields fields = mEntry;
    SetSection(fields, s, value);
    return fields;
}

std::optional<DateTimeFields> DateTimeEditing::Made() const
{
    if (!mEdit || !mEdit->digits)
        return std::nullopt;
    const std::optional<DateTimeFields> fields = Applied(mEdit->section, *mEdit->digits);
    return fields && Held(*fields) ? fields : std::nullopt;
}

DateTimeFields DateTimeEditing::Value() const
{
    return DayCut(Made().value_or(mEntry));
}

std::u16string DateTimeEditing::SectionText(int section, const DateTimeFields& value) const
{
    const DateTimeFormat::Section& s = At(section);
    switch (s.letter)
    {
    case u'd':
        if (s.count > 2)
        {
            return NameOf(s.count == 4 ? mFormat.longDays : mFormat.shortDays, Weekday(value));
        }
        return Padded(value.day, s.count);
    case u'M':
        if (s.count > 2)
            return NameOf(s.count == 4 ? mFormat.longMonths : mFormat.shortMonths, value.month - 1);
        return Padded(value.month, s.count);
    case u'y':
        return s.count == 4 ? Padded(value.year, 4) : Padded(value.year % 100, 2);
    case u'H':
    case u'h':
        return Padded(value.hour, s.count);
    case u'm':
        return Padded(value.minute, s.count);
    case u's':
        return Padded(value.second, s.count);
    default:
        return Padded(value.msec, 3);
    }
}

std::u16string DateTimeEditing::Compose(std::vector<std::pair<int, int>>* positions) const
{
    const DateTimeFields value = Value();
    // Digits that make no value are shown as typed; a weekday needs a day.
    const bool shownAsTyped = mEdit && mEdit->digits && !Made();
    const bool noDay = shownAsTyped && IsDay(At(mEdit->section));
    std::u16string text;
    for (int i = 0; i < Sections(); ++i)
    {
        const DateTimeFormat::Section& s = At(i);
        text += s.literal;
        std::u16string section;
        if (shownAsTyped && i == mEdit->section)
            section = *mEdit->digits;
        else if (!(noDay && s.letter == u'd' && IsName(s)))
            section = SectionText(i, value);
        if (positions)
            positions->emplace_back(static_cast<int>(text.size()), static_cast<int>(section.size()));
        text += section;
    }
    return text + mFormat.tail;
}

std::u16string DateTimeEditing::Text() const
{
    return Compose(nullptr);
}

std::optional<DateTimeEditing::Highlight> DateTimeEditing::Highlighted() const
{
    return mEdit ? std::optional<Highlight>(Placed(mEdit->section)) : std::nullopt;
}

DateTimeEditing::Highlight DateTimeEditing::Placed(int section) const
{
    std::vector<std::pair<int, int>> positions;
    Compose(&positions);
    const auto& [start, length] = positions[static_cast<size_t>(section)];
    return Highlight{section, start, length};
}

// The section an edit works on and the digits of it that stay; -1 for none.
std::pair<int, std::u16string> DateTimeEditing::Target(Key key, Selection at) const
{
    if (mEdit)
    {
        std::u16string typed = mEdit->digits.value_or(std::u16string());
        if (key == Key::Backspace && !typed.empty())
            typed.pop_back();
        return {mEdit->section, key == Key::Digit || key == Key::Backspace ? typed : std::u16string()};
    }
    std::vector<std::pair<int, int>> positions;
    const std::u16string text = Compose(&positions);
    const bool selection = at.length > 0;
    const int from = at.start;
    auto start = [&](int i) { return positions[static_cast<size_t>(i)].first; };
    auto end = [&](int i) { return start(i) + positions[static_cast<size_t>(i)].second; };
    int index = -1;
    if (selection)
    {
        // The first section the selection touches, or the first after it.
        for (int i = 0; i < Sections() && index < 0; ++i)
            if (end(i) > from)
                index = i;
    }
    else if (key == Key::Backspace || key == Key::BackspaceWord)
    {
        // The section of the character before the caret, else the last one before it.
        for (int i = Sections() - 1; i >= 0 && index < 0; --i)
            if (start(i) <= from - 1)
                index = i;
    }
    else
    {
        // The section of the character after the caret (a digit also continues the section the
        // caret ends), else the first after the caret.
        for (int i = 0; i < Sections() && index < 0; ++i)
            if (end(i) > from || (key == Key::Digit && end(i) == from))
                index = i;
    }
    if (index < 0)
        return {-1, {}};
    if (!TakesDigits(At(index)))
    {
        // A weekday's name passes digits, and a selection, on to the next section that takes them.
        if (key != Key::Digit && !selection)
            return {-1, {}};
        while (index < Sections() && !TakesDigits(At(index)))
            ++index;
        return {index < Sections() ? index : -1, {}};
    }
    const bool afresh = (key == Key::Digit && !selection) || key == Key::BackspaceWord || IsName(At(index));
    const int before = std::clamp(from - start(index), 0, end(index) - start(index));
    std::u16string kept = afresh
                              ? std::u16string()
                              : text.substr(static_cast<size_t>(start(index)), static_cast<size_t>(before));
    if (key == Key::Backspace && !selection && !kept.empty())
        kept.pop_back();
    return {index, kept};
}

DateTimeEditing DateTimeEditing::Entered(int section, std::u16string digits, bool typed, const Limits* limits,
                                         bool* refused) const
{
    DateTimeEditing next = *this;
    if (!next.mStart)
        next.mStart = Value();
    // The section left keeps what its digits made.
    if (mEdit && mEdit->section != section)
        if (const std::optional<DateTimeFields> made = Made())
            next.mEntry = *made;
    next.mEdit = Edit{section, digits};
    const DateTimeFormat::Section& s = At(section);
    if (!typed || digits.empty() || !Full(s, digits))
        return next;
    const std::optional<DateTimeFields> fields = next.Applied(section, digits);
    if (!fields)
        return next; // a full section that makes no value (a day 00) waits for its correction
    int following = section + 1;
    while (following < Sections() && !TakesDigits(At(following)))
        ++following;
    if (following < Sections() && Held(*fields))
    {
        next.mEntry = *fields;
        next.mEdit = Edit{following, std::nullopt};
        return next;
    }
    // The last section, or a date before any the field holds: the entry is complete. The section
    // stays highlighted, and Backspace goes on in it.
    DateTimeEditing ended = next.Ended(*limits, refused);
    ended.mEdit =
        Edit{section, IsName(s) ? std::nullopt
                                : std::optional<std::u16string>(ended.SectionText(section, ended.Value()))};
    return ended;
}

DateTimeEditing DateTimeEditing::Digit(char16_t digit, Selection at, const Limits& limits,
                                       bool* refused) const
{
    auto [section, digits] = Target(Key::Digit, at);
    if (section < 0)
        return *this;
    const Bounds bounds = BoundsOf(At(section));
    digits += digit;
    if (Number(digits) > bounds.maximum || static_cast<int>(digits.size()) > bounds.digits)
        digits = std::u16string(1, digit);
    return Entered(section, digits, true, &limits, refused);
}

DateTimeEditing DateTimeEditing::Separator(char16_t character, Selection at) const
{
    int current = mEdit ? mEdit->section : -1;
    if (current < 0)
    {
        // The section at the caret.
        std::vector<std::pair<int, int>> positions;
        Compose(&positions);
        for (int i = 0; i < Sections() && current < 0; ++i)
            if (positions[static_cast<size_t>(i)].first <= at.start &&
                at.start <=
                    positions[static_cast<size_t>(i)].first + positions[static_cast<size_t>(i)].second)
                current = i;
    }
    // The separator before a section the caret was passed on to is the one already passed; another
    // one of the next section moves on to it; any other character is not taken.
    if (current < 0 || (mEdit && !mEdit->digits && Contains(At(current).literal, character)) ||
        current + 1 >= Sections() || !Contains(At(current + 1).literal, character))
        return *this;
    int following = current + 1;
    while (following < Sections() && !TakesDigits(At(following)))
        ++following;
    if (following >= Sections())
        return *this;
    DateTimeEditing next = *this;
    next.mEntry = Made().value_or(mEntry);
    next.mEdit = Edit{following, std::nullopt};
    return next;
}

DateTimeEditing DateTimeEditing::Typed(char16_t character, Selection at, const Limits& limits,
                                       bool* refused) const
{
    if (refused)
        *refused = false;
    if (!Edits())
        return *this;
    if (character >= u'0' && character <= u'9')
        return Digit(character, at, limits, refused);
    return Separator(character, at);
}

DateTimeEditing DateTimeEditing::Erased(Erase erase, Selection at) const
{
    if (!Edits())
        return *this;
    const Key key = erase == Erase::Backspace       ? Key::Backspace
                    : erase == Erase::BackspaceWord ? Key::BackspaceWord
                                                    : Key::Delete;
    const auto [section, kept] = Target(key, at);
    return section < 0 ? *this : Entered(section, kept, false, nullptr, nullptr);
}

std::optional<DateTimeFields> DateTimeEditing::Read(std::u16string_view text) const
{
    DateTimeFields fields = Value();
    std::optional<int> weekday;
    size_t at = 0;
    auto literal = [&](const std::u16string& expected)
    {
        if (text.substr(at, expected.size()) != expected)
            return false;
        at += expected.size();
        return true;
    };
    for (int i = 0; i < Sections(); ++i)
    {
        const DateTimeFormat::Section& s = At(i);
        if (!literal(s.literal))
            return std::nullopt;
        if (IsName(s))
        {
            const bool month = s.letter == u'M';
            const std::vector<std::u16string>& names =
                month ? (s.count == 4 ? mFormat.longMonths : mFormat.shortMonths)
                      : (s.count == 4 ? mFormat.longDays : mFormat.shortDays);
            size_t length = 0;
            const int index = NameAt(text, at, names, length);
            if (index < 0)
                return std::nullopt;
            at += length;
            if (month)
                fields.month = index + 1;
            else
                weekday = index;
            continue;
        }
        // A number of up to the section's digits; a year and milliseconds with all of them.
        const Bounds bounds = BoundsOf(s);
        size_t digits = 0;
        while (at + digits < text.size() && static_cast<int>(digits) < bounds.digits &&
               IsDigit(text[at + digits]))
            ++digits;
        const bool whole = s.letter == u'y' || s.letter == u'z';
        if (digits == 0 || (whole && static_cast<int>(digits) < bounds.digits))
            return std::nullopt;
        const int value = Number(text.substr(at, digits));
        at += digits;
        if (value < bounds.minimum || value > bounds.maximum)
            return std::nullopt;
        SetSection(fields, s, value);
    }
    if (!literal(mFormat.tail) || at != text.size())
        return std::nullopt;
    // A day its month has, a date the field holds, and the weekday of that date.
    if (fields.day > TDateTime::DaysInMonth(fields.year, fields.month) || !Held(fields) ||
        (weekday && *weekday != Weekday(fields)))
        return std::nullopt;
    return fields;
}

int DateTimeEditing::Touched(Selection at) const
{
    std::vector<std::pair<int, int>> positions;
    Compose(&positions);
    int touched = 0;
    for (const auto& [start, length] : positions)
        if (start < at.start + at.length && start + length > at.start)
            ++touched;
    return touched;
}

DateTimeEditing DateTimeEditing::Pasted(std::u16string_view text, Selection at, const Limits& limits,
                                        bool* refused) const
{
    if (refused)
        *refused = false;
    if (!Edits())
        return *this;
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // A whole date or time of the format is the value, wherever the caret is: the typing ends with
    // it, and its last section stays highlighted as after typing it.
    if (const std::optional<DateTimeFields> whole = Read(text))
    {
        DateTimeEditing next = *this;
        if (!next.mStart)
            next.mStart = Value();
        next.mEntry = *whole;
        next.mEdit.reset();
        DateTimeEditing ended = next.Ended(limits, refused);
        int last = Sections() - 1;
        while (last > 0 && !TakesDigits(At(last)))
            --last;
        ended.mEdit = Edit{last, IsName(At(last))
                                     ? std::nullopt
                                     : std::optional<std::u16string>(ended.SectionText(last, ended.Value()))};
        return ended;
    }
    // Anything else goes into one section, as typed there, or is refused whole: digits are never
    // spread over sections.
    auto refuse = [&]
    {
        if (refused)
            *refused = true;
        return *this;
    };
    if (text.empty() || (at.length > 0 && Touched(at) > 1))
        return refuse();
    const auto [section, kept] = Target(Key::Digit, at);
    if (section < 0)
        return refuse();
    const DateTimeFormat::Section& s = At(section);
    std::u16string digits = kept;
    size_t length = 0;
    const int month = s.letter == u'M' && IsName(s)
                          ? NameAt(text, 0, s.count == 4 ? mFormat.longMonths : mFormat.shortMonths, length)
                          : -1;
    if (month >= 0 && length == text.size())
        digits = Padded(month + 1, 2);
    else if (std::all_of(text.begin(), text.end(), IsDigit))
        digits += text;
    else
        return refuse();
    const Bounds bounds = BoundsOf(s);
    if (static_cast<int>(digits.size()) > bounds.digits || Number(digits) > bounds.maximum)
        return refuse();
    return Entered(section, digits, true, &limits, refused);
}

DateTimeEditing DateTimeEditing::Cut(Selection at, std::u16string& removed) const
{
    removed.clear();
    if (!Edits() || at.length <= 0)
        return *this;
    // What is selected, as a copy takes it; the text then loses what Delete takes off.
    const std::u16string text = Text();
    const size_t start = static_cast<size_t>(std::clamp(at.start, 0, static_cast<int>(text.size())));
    removed = text.substr(start, static_cast<size_t>(at.length));
    return Touched(at) == 0 ? *this : Erased(Erase::Delete, at);
}

DateTimeEditing DateTimeEditing::Ended(const Limits& limits, bool* refused) const
{
    if (refused)
        *refused = false;
    DateTimeEditing ended = *this;
    ended.mEdit.reset();
    if (!mStart)
        return ended;
    ended.mStart.reset();
    // What was typed, also a date the field does not hold.
    DateTimeFields typed = mEntry;
    if (mEdit && mEdit->digits)
        typed = Applied(mEdit->section, *mEdit->digits).value_or(mEntry);
    const DateTimeFields shown = DayCut(typed);
    if (shown < limits.minimum || limits.maximum < shown)
    {
        if (limits.refuse)
        {
            typed = *mStart;
            if (refused)
                *refused = true;
        }
        else
            typed = shown < limits.minimum ? limits.minimum : limits.maximum;
    }
    // The day shown from here on: a later month or year typed does not bring back a day it cut.
    ended.mEntry = DayCut(typed);
    return ended;
}
