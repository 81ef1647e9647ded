#include "DateTimeEditing.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
std::u16string U(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::string A(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

std::vector<std::u16string> Names(std::initializer_list<const char*> names)
{
    std::vector<std::u16string> result;
    for (const char* name : names)
        result.push_back(U(name));
    return result;
}

// A format with the names of the English locale.
DateTimeFormat Format(const char* text)
{
    std::optional<DateTimeFormat> format = DateTimeFormat::Parse(U(text));
    EXPECT_TRUE(format) << text;
    if (!format)
        return {};
    format->longMonths = Names({"January", "February", "March", "April", "May", "June", "July", "August",
                                "September", "October", "November", "December"});
    format->shortMonths =
        Names({"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
    format->longDays = Names({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"});
    format->shortDays = Names({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"});
    return *format;
}

std::string Show(const DateTimeFields& f)
{
    std::ostringstream out;
    out << f.year << '-' << f.month << '-' << f.day << ' ' << f.hour << ':' << f.minute << ':' << f.second
        << '.' << f.msec;
    return out.str();
}

// What a script left: the editing, where the caret is, whether an end refused the date typed and
// what the last Cut took off.
struct Played
{
    DateTimeEditing editing;
    bool refused = false;
    std::string cut;
};

// Plays a script of steps, separated by blanks, as the picker forwards a user's keys and clicks:
// "|part" puts the caret before the part of the text and "part|" after it, "[part]" selects the
// part and "<All>" the whole text (each ends the typing first, as a click does); "<BS>", "<C-BS>",
// "<Del>" and "<Cut>" are those keys, "<End>" ends the typing (Tab, focus leaving), "{text}" pastes
// the text, and anything else is typed character by character.
Played Play(DateTimeEditing editing, const std::string& script, const DateTimeEditing::Limits& limits)
{
    Played played{editing, false, {}};
    DateTimeEditing::Selection at;
    std::istringstream steps(script);
    std::string step;
    auto place = [&](const std::string& part, int offset, bool select)
    {
        played.editing = played.editing.Ended(limits);
        const std::string text = A(played.editing.Text());
        const size_t found = text.find(part);
        EXPECT_NE(found, std::string::npos) << part << " in " << text;
        at = {static_cast<int>(found) + offset, select ? static_cast<int>(part.size()) : 0};
    };
    while (steps >> step)
    {
        bool refused = false;
        if (step.front() == '|')
            place(step.substr(1), 0, false);
        else if (step.size() > 1 && step.back() == '|')
            place(step.substr(0, step.size() - 1), static_cast<int>(step.size()) - 1, false);
        else if (step.front() == '[' && step.back() == ']')
            place(step.substr(1, step.size() - 2), 0, true);
        else if (step == "<All>")
        {
            played.editing = played.editing.Ended(limits);
            at = {0, static_cast<int>(played.editing.Text().size())};
        }
        else if (step == "<BS>")
            played.editing = played.editing.Erased(DateTimeEditing::Erase::Backspace, at);
        else if (step == "<C-BS>")
            played.editing = played.editing.Erased(DateTimeEditing::Erase::BackspaceWord, at);
        else if (step == "<Del>")
            played.editing = played.editing.Erased(DateTimeEditing::Erase::Delete, at);
        else if (step == "<Cut>")
        {
            std::u16string removed;
            played.editing = played.editing.Cut(at, removed);
            played.cut = A(removed);
        }
        else if (step == "<End>")
            played.editing = played.editing.Ended(limits, &refused);
        else if (step.front() == '{' && step.back() == '}')
        {
            std::string text = step.substr(1, step.size() - 2);
            for (char& c : text)
                c = c == '_' ? ' ' : c;
            played.editing = played.editing.Pasted(U(text), at, limits, &refused);
        }
        else
            for (const char c : step)
            {
                bool refusedHere = false;
                played.editing =
                    played.editing.Typed(static_cast<char16_t>(c == '_' ? ' ' : c), at, limits, &refusedHere);
                refused = refused || refusedHere;
                if (const auto highlight = played.editing.Highlighted())
                    at = {highlight->start, highlight->length};
            }
        played.refused = played.refused || refused;
        if (const auto highlight = played.editing.Highlighted())
            at = {highlight->start, highlight->length};
    }
    return played;
}

const char* const kLongDate = "dddd, d MMMM yyyy";
const char* const kShortDate = "dd/MM/yyyy";
const char* const kTime = "HH:mm:ss";
} // namespace

// From "Thursday, 17 December 2026 02:25:22", each script gives the text shown, the value it
// stands for, the section highlighted (what the next Backspace or Delete edits; nullptr: none)
// and whether the typing's end refused the date typed.
TEST(DateTimeEditingTest, EditsGiveTheTextShownAndTheValueUsed)
{
    const DateTimeFields start{2026, 12, 17, 2, 25, 22, 0};
    auto at = [](int y, int mo, int d) { return DateTimeFields{y, mo, d, 2, 25, 22, 0}; };
    auto clock = [](int h, int mi, int s) { return DateTimeFields{2026, 12, 17, h, mi, s, 0}; };
    const DateTimeEditing::Limits field{{100, 1, 1, 0, 0, 0, 0}, {9999, 12, 31, 23, 59, 59, 999}, false};
    const DateTimeEditing::Limits narrow{{2026, 6, 1, 0, 0, 0, 0}, {2027, 6, 30, 23, 59, 59, 999}, false};
    const DateTimeEditing::Limits refusing{narrow.minimum, narrow.maximum, true};
    // The dates the client's date type holds, refused beyond.
    const DateTimeEditing::Limits login{{1970, 1, 1, 0, 0, 0, 0}, {2038, 1, 1, 23, 59, 59, 999}, true};
    struct Case
    {
        const char* format;
        DateTimeEditing::Limits limits;
        const char* script;
        const char* text;
        DateTimeFields value;
        const char* highlighted;
        bool refused;
    };
    const Case cases[] = {
        // Digits, while the weekday's and month's names change length; a full section passes the
        // caret on and highlights the next one.
        {kLongDate, field, "|17 16", "Wednesday, 16 December 2026", at(2026, 12, 16), "December", false},
        {kLongDate, field, "|17 3104", "Thursday, 30 April 2026", at(2026, 4, 30), "2026", false},
        {kLongDate, field, "|17 31052027", "Monday, 31 May 2027", at(2027, 5, 31), "2027", false},
        {kShortDate, field, "|17 05", "05/12/2026", at(2026, 12, 5), "12", false},
        {kTime, field, "|02 195023", "19:50:23", clock(19, 50, 23), "23", false},
        {kTime, field, "|02 <Del> 20", "20:25:22", clock(20, 25, 22), "25", false},
        // Digits that make no value yet are shown as typed and the value stays; the end of the
        // typing shows the value again.
        {kLongDate, field, "|2026 20", "Thursday, 17 December 20", at(2026, 12, 17), "20", false},
        {kLongDate, field, "|2026 20 <End>", "Thursday, 17 December 2026", at(2026, 12, 17), nullptr, false},
        {kTime, field, "|25 <Del> <End>", "02:25:22", clock(2, 25, 22), nullptr, false},
        // Without a day the weekday shows nothing.
        {kLongDate, field, "|17 <Del>", ",  December 2026", at(2026, 12, 17), "", false},
        {kLongDate, field, "|17 0", ", 0 December 2026", at(2026, 12, 17), "0", false},
        {kLongDate, field, "|17 2 <BS>", ",  December 2026", at(2026, 12, 17), "", false},
        {kLongDate, field, "|17 <Del> <End>", "Thursday, 17 December 2026", at(2026, 12, 17), nullptr, false},
        // What is highlighted is what Backspace and Delete edit: after a full section the next one,
        // which goes whole; right after the last one was typed full, its last digit.
        {kShortDate, field, "|17 05 <BS>", "05//2026", at(2026, 12, 5), "", false},
        {kShortDate, field, "|17 05 <BS> 3", "05/03/2026", at(2026, 3, 5), "2026", false},
        {kShortDate, field, "|17 05 <Del> 03", "05/03/2026", at(2026, 3, 5), "2026", false},
        {kLongDate, field, "|17 16 <BS> 8", "Sunday, 16 August 2026", at(2026, 8, 16), "2026", false},
        {kShortDate, field, "|2026 2027 <BS>", "17/12/202", at(2027, 12, 17), "202", false},
        {kShortDate, field, "|2026 2027 <BS> 5", "17/12/2025", at(2025, 12, 17), "2025", false},
        {kLongDate, field, "17| <BS> 6", "Wednesday, 16 December 2026", at(2026, 12, 16), "December", false},
        {kLongDate, field, "17| <C-BS> 2", "Wednesday, 2 December 2026", at(2026, 12, 2), "2", false},
        {kLongDate, field, "[17] <Del> 28", "Monday, 28 December 2026", at(2026, 12, 28), "December", false},
        {kLongDate, field, "December| <BS> 6", "Wednesday, 17 June 2026", at(2026, 6, 17), "2026", false},
        {kLongDate, field, "<All> 05062027", "Saturday, 5 June 2027", at(2027, 6, 5), "2027", false},
        // Separators: the one just passed is not taken again, another moves on; letters are not
        // taken.
        {kShortDate, field, "|17 5/3/2027", "05/03/2027", at(2027, 3, 5), "2027", false},
        {kShortDate, field, "|17 1/3/2027", "01/03/2027", at(2027, 3, 1), "2027", false},
        {kShortDate, field, "|17 1/3/20 <End>", "01/03/2026", at(2026, 3, 1), nullptr, false},
        {kShortDate, field, "|17 1x5", "15/12/2026", at(2026, 12, 15), "12", false},
        {kLongDate, field, "|17 1_Jan", "Tuesday, 1 December 2026", at(2026, 12, 1), "December", false},
        // A whole date or time in the picker's own format (what its Copy takes) is that value,
        // wherever the caret is; the limits apply to it as to one typed.
        {kLongDate, field, "<All> {Tuesday,_16_December_2025}", "Tuesday, 16 December 2025", at(2025, 12, 16),
         "2025", false},
        {kLongDate, login, "|17 {Sunday,_14_December_2025}", "Sunday, 14 December 2025", at(2025, 12, 14),
         "2025", false},
        {kLongDate, field, "[December] {_Saturday,_5_June_2027_}", "Saturday, 5 June 2027", at(2027, 6, 5),
         "2027", false},
        {kLongDate, login, "<All> {Wednesday,_31_December_1969}", "Thursday, 17 December 2026", start, "2026",
         true},
        {kLongDate,
         narrow,
         "<All> {Tuesday,_16_December_2025}",
         "Monday, 1 June 2026",
         {2026, 6, 1, 0, 0, 0, 0},
         "2026",
         false},
        {kShortDate, field, "<All> {31/12/2024}", "31/12/2024", at(2024, 12, 31), "2024", false},
        {kShortDate, field, "[17] {05/03/2027}", "05/03/2027", at(2027, 3, 5), "2027", false},
        {kShortDate, field, "|2026 {5/3/2027}", "05/03/2027", at(2027, 3, 5), "2027", false},
        {kTime, field, "<All> {19:50:23}", "19:50:23", clock(19, 50, 23), "23", false},
        // Any other text is refused whole and the value stays: another order, a weekday that is
        // not the date's, a day its month lacks, a part of a date, digits alone, a longer text.
        {kShortDate, field, "<All> {2024-12-31}", "17/12/2026", start, nullptr, true},
        {kLongDate, field, "<All> {2025-12-16}", "Thursday, 17 December 2026", start, nullptr, true},
        {kLongDate, field, "<All> {16_December_2025}", "Thursday, 17 December 2026", start, nullptr, true},
        {kLongDate, field, "<All> {Monday,_16_December_2025}", "Thursday, 17 December 2026", start, nullptr,
         true},
        {kShortDate, field, "<All> {31/02/2026}", "17/12/2026", start, nullptr, true},
        {kShortDate, field, "<All> {17/12/26}", "17/12/2026", start, nullptr, true},
        {kShortDate, field, "|12 {06/2025}", "17/12/2026", start, nullptr, true},
        {kShortDate, field, "<All> {05032027}", "17/12/2026", start, nullptr, true},
        {kShortDate, field, "[17] {05/03/2027_and_more}", "17/12/2026", start, nullptr, true},
        {kTime, field, "<All> {19:50}", "02:25:22", start, nullptr, true},
        {kLongDate, field, "<All> {next_week}", "Thursday, 17 December 2026", start, nullptr, true},
        {kShortDate, field, "|17 05 {x}", "05/12/2026", at(2026, 12, 5), "12", true},
        // A paste into one section takes what fits the section, as typed there, or is refused.
        {kTime, field, "[25] {4}", "02:04:22", clock(2, 4, 22), "04", false},
        {kShortDate, field, "[12] {6}", "17/06/2026", at(2026, 6, 17), "2026", false},
        {kShortDate, field, "|17 1 {6}", "16/12/2026", at(2026, 12, 16), "12", false},
        {kLongDate, field, "[2026] {2024}", "Tuesday, 17 December 2024", at(2024, 12, 17), "2024", false},
        {kLongDate, field, "[December] {june}", "Wednesday, 17 June 2026", at(2026, 6, 17), "2026", false},
        {kShortDate, field, "[12] {123}", "17/12/2026", start, nullptr, true},
        {kShortDate, field, "[12] {13}", "17/12/2026", start, nullptr, true},
        {kShortDate, field, "|17 1 {65}", "01/12/2026", at(2026, 12, 1), "01", true},
        {kShortDate, field, "[12/2026] {06}", "17/12/2026", start, nullptr, true},
        {kLongDate, field, "[17] {1a}", "Thursday, 17 December 2026", start, nullptr, true},
        // Once the typing ended the day is the one shown: a later year does not bring back a day
        // that the month cut.
        {kShortDate, field, "|17 31022026", "28/02/2026", at(2026, 2, 28), "2026", false},
        {kShortDate, field, "|17 31022026 |2026 2024", "28/02/2024", at(2024, 2, 28), "2024", false},
        {kLongDate, field, "|17 3102 <End> |2026 2024", "Wednesday, 28 February 2024", at(2024, 2, 28),
         "2024", false},
        {kShortDate, field, "|17 3102 2024", "29/02/2024", at(2024, 2, 29), "2024", false},
        // Limits apply when the typing ends; on its way a date may pass beyond them.
        {kShortDate, narrow, "|17 05032027", "05/03/2027", at(2027, 3, 5), "2027", false},
        {kShortDate, narrow, "|17 0503 <End>", "01/06/2026", {2026, 6, 1, 0, 0, 0, 0}, nullptr, false},
        {kShortDate, narrow, "|2026 2025", "01/06/2026", {2026, 6, 1, 0, 0, 0, 0}, "2026", false},
        {kShortDate, narrow, "|2026 2028", "30/06/2027", {2027, 6, 30, 23, 59, 59, 999}, "2027", false},
        {kShortDate, field, "|2026 0001", "01/01/0100", {100, 1, 1, 0, 0, 0, 0}, "0100", false},
        {kShortDate, field, "|2026 0012 <BS> 5 <End>", "01/01/0105", {105, 1, 1, 0, 0, 0, 0}, nullptr, false},
        // Limits that refuse bring back the value before the typing.
        {kShortDate, refusing, "|2026 2025", "17/12/2026", start, "2026", true},
        {kShortDate, refusing, "|17 0503 <End>", "17/12/2026", start, nullptr, true},
        {kShortDate, refusing, "|17 05032027", "05/03/2027", at(2027, 3, 5), "2027", false},
        {kLongDate, login, "|2026 1969", "Thursday, 17 December 2026", start, "2026", true},
        {kLongDate, login, "|2026 1900", "Thursday, 17 December 2026", start, "2026", true},
        {kLongDate, login, "|2026 0100", "Thursday, 17 December 2026", start, "2026", true},
        {kLongDate, login, "|2026 0001", "Thursday, 17 December 2026", start, "2026", true},
        {kLongDate, login, "|2026 2039", "Thursday, 17 December 2026", start, "2026", true},
        {kLongDate, login, "|2026 1970", "Thursday, 17 December 1970", at(1970, 12, 17), "1970", false},
        {kLongDate, login, "|17 01 <BS> 1_2038", "Friday, 1 January 2038", at(2038, 1, 1), "2038", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.format) + " / " + c.script);
        const Played played = Play(DateTimeEditing(Format(c.format), start), c.script, c.limits);
        EXPECT_EQ(A(played.editing.Text()), c.text);
        EXPECT_EQ(Show(played.editing.Value()), Show(c.value));
        const auto highlight = played.editing.Highlighted();
        const std::string highlighted =
            highlight ? A(played.editing.Text().substr(static_cast<size_t>(highlight->start),
                                                       static_cast<size_t>(highlight->length)))
                      : "(none)";
        EXPECT_EQ(highlighted, c.highlighted ? c.highlighted : "(none)");
        EXPECT_EQ(played.refused, c.refused);
    }
}

// Cut hands on what is selected, as Copy does, and takes off what Delete takes off.
TEST(DateTimeEditingTest, CutTakesOffWhatItHandsOn)
{
    const DateTimeEditing::Limits field{{100, 1, 1, 0, 0, 0, 0}, {9999, 12, 31, 23, 59, 59, 999}, false};
    const struct
    {
        const char* format;
        const char* script;
        const char* cut;
        const char* text;
    } cases[] = {
        {kShortDate, "[12] <Cut>", "12", "17//2026"},
        {kLongDate, "<All> <Cut>", "Thursday, 17 December 2026", ",  December 2026"},
        {kShortDate, "[12/2026] <Cut>", "12/2026", "17//2026"},
        {kShortDate, "[/] <Cut>", "/", "17/12/2026"},
        {kLongDate, "[December] <Cut>", "December", "Thursday, 17  2026"},
        {kLongDate, "[Thursday] <Cut>", "Thursday", ",  December 2026"},
        {kTime, "[25] <Cut> 41", "25", "02:41:22"},
        {kLongDate, "|2026 20 <Cut>", "20", "Thursday, 17 December "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.format) + " / " + c.script);
        const Played played =
            Play(DateTimeEditing(Format(c.format), {2026, 12, 17, 2, 25, 22, 0}), c.script, field);
        EXPECT_EQ(played.cut, c.cut);
        EXPECT_EQ(A(played.editing.Text()), c.text);
    }
}

// Formats whose every section the editing knows are split into sections; any other gives none,
// and is left to the field's own typing.
TEST(DateTimeEditingTest, FormatsSplitIntoSections)
{
    const struct
    {
        const char* format;
        const char* sections; // letters and counts, "" for none
        const char* literals; // joined with '|', the tail last
    } cases[] = {
        {"dddd, d MMMM yyyy", "d4 d1 M4 y4", "|, | | |"},
        {"dd/MM/yy", "d2 M2 y2", "|/|/|"},
        {"HH:mm:ss.zzz", "H2 m2 s2 z3", "|:|:|.|"},
        {"yyyy-MM-dd'T'HH 'o''clock'", "y4 M2 d2 H2", "|-|-|T| o'clock"},
        {"h:mm AP", "", ""},
        {"y", "", ""},
        {"ss.z", "", ""},
        {"'none'", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        const std::optional<DateTimeFormat> format = DateTimeFormat::Parse(U(c.format));
        if (*c.sections == '\0')
        {
            EXPECT_FALSE(format);
            continue;
        }
        ASSERT_TRUE(format);
        std::string sections;
        std::string literals;
        for (const DateTimeFormat::Section& s : format->sections)
        {
            sections += (sections.empty() ? "" : " ") + std::string(1, static_cast<char>(s.letter)) +
                        std::to_string(s.count);
            literals += A(s.literal) + "|";
        }
        EXPECT_EQ(sections, c.sections);
        EXPECT_EQ(literals + A(format->tail), c.literals);
    }
}
