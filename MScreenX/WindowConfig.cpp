/*
 * Writes a window's settings (sorting, filters, column layout, export times, title, position) to
 * ini keys and reads them back into a WindowConfiguration. Lists are packed as items into numbered
 * keys: ListKeyWriter fills and counts them, ListKeyCount tells the readers how many to visit.
 * ColumnLayout keeps display order and widths by display column, with slot 0 set apart from the
 * titles. Order matters on reading: column options come before hidden columns, and filter
 * conditions before filter values, because each later step builds on the earlier one.
 */
#include "WindowConfig.h"

#include "BaseIniFile.h"
#include "MError.h"
#include "MSourcePath.h"
#include "MemIniFile.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Limit for a whole "key=value" line built by ListKeyWriter, with the "=" counted in.
constexpr size_t MaxLine = 1024;

// Parses a number and records the file, section and key when it fails. Callers choose what a
// failure means: a default, a skipped item or a reading given up.
bool ToInt(const BaseIniFile& ini, const std::string& section, const std::string& key,
           const std::string& text, int& value)
{
    if (MemIniFile::ToInteger(text, value))
        return true;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "File %s, section %s, key %s: not a number: %s",
           ini.GetFileName().c_str(), section.c_str(), key.c_str(), text.c_str());
    return false;
}

// Index 0 is the bare base name, so a list runs Sort, Sort1, Sort2. Writer and readers must share
// this numbering.
std::string KeyName(const std::string& base, int index)
{
    return index == 0 ? base : base + std::to_string(index);
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Strips just one outer pair of quotes, the one Quoted adds; quotes inside the text stay. The
// length test keeps a lone quote character from counting as both ends.
std::string Unquoted(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

// A filter value item is column(value); and reads back as written unless the value holds ")"
// or a line break, is a marker ("@", "+"), or, in a range bound, holds the bound's closing
// character. Such a value goes into an escaped item, column\(value);, where "\", ")", ">", "}"
// and the line breaks are written as "\" and two hex digits. Old files never hold an escaped
// item (no column name ends with "\"), so they read as before.
constexpr char EscapedItemMark = '\\';

// A close of 0 means the value is not a range bound and has no closing character to avoid.
bool ReadsBackPlain(const std::string& value, char close = 0)
{
    return value.find_first_of(")\r\n") == std::string::npos &&
           (close == 0 || value.find(close) == std::string::npos);
}

// Turns "a)b" into "a\29b", since ")" is hex 29. The mark itself is escaped too, as "\5C";
// otherwise a value that already held "\29" would come back as ")".
std::string Escaped(const std::string& value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(value.size());
    for (const char c : value)
    {
        if (c == EscapedItemMark || c == ')' || c == '>' || c == '}' || c == '\r' || c == '\n')
        {
            // The unsigned byte splits into two half-bytes from 0 to 15, which index the digit
            // table.
            const auto byte = static_cast<unsigned char>(c);
            text += EscapedItemMark;
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        }
        else
            text += c;
    }
    return text;
}

// Returns -1 for anything but a hex digit. Lower case is accepted on reading although Escaped
// writes upper case.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A "\" without two hex digits after it stands for itself.
std::string Unescaped(const std::string& text)
{
    std::string value;
    value.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Both digits must lie inside the text. In "a\29b" the mark is at 1 and the last digit at
        // 3, below the size of 5, so the sequence is decoded.
        const bool room = text[i] == EscapedItemMark && i + 2 < text.size();
        const int high = room ? HexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low < 0)
        {
            value += text[i];
            continue;
        }
        // For "\29" this is 2 * 16 + 9 = 41, the code of ")". The index then skips the two digits,
        // and the loop's own step skips the mark.
        value += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return value;
}

// A value that is literally "@" or "+" would be taken for a marker. Escaped leaves those
// characters alone; it is the mark after the column name that tells the reader to treat them as a
// value.
void AddValueItem(ListKeyWriter& values, const std::string& column, const std::string& value)
{
    if (value != "@" && value != "+" && ReadsBackPlain(value))
        values.Add(column + "(" + value + ");");
    else
        values.Add(column + EscapedItemMark + "(" + Escaped(value) + ");");
}

// Writes both bounds into one item. "<" and ">" enclose an included bound, "{" and "}" an excluded
// one: from 5 included to 10 excluded gives column(<5>{10});.
void AddRangeItem(ListKeyWriter& values, const ColumnFilter& filter)
{
    const char minimumClose = filter.MinimumIncluded ? '>' : '}';
    const char maximumClose = filter.MaximumIncluded ? '>' : '}';
    // One mark covers the whole item, so when either bound needs escaping both are escaped. Each
    // bound is tested against its own closing character, because ">" inside a "{...}" bound does
    // no harm.
    const bool plain =
        ReadsBackPlain(filter.Minimum, minimumClose) && ReadsBackPlain(filter.Maximum, maximumClose);
    const auto bound = [plain](const std::string& text, bool included)
    { return (included ? "<" : "{") + (plain ? text : Escaped(text)) + (included ? ">" : "}"); };
    values.Add(filter.ColumnDefaultTitle + (plain ? "(" : std::string(1, EscapedItemMark) + "(") +
               bound(filter.Minimum, filter.MinimumIncluded) + bound(filter.Maximum, filter.MaximumIncluded) +
               ");");
}
} // namespace

ListKeyWriter::ListKeyWriter(BaseIniFile& ini, std::string section, std::string base)
    : mIni(ini), mSection(std::move(section)), mBase(std::move(base)), mKey(mBase)
{
    // The old count has to be read here, before WriteCount replaces it, since DeleteStale uses it
    // to find leftovers of a longer list.
    mOld = mIni.GetConfigLineCount(mSection, mBase + "Count");
}

void ListKeyWriter::Add(const std::string& item)
{
    // With the key Filter there is room for 1024 - 6 - 1 = 1017 characters of items. An item that
    // does not fit moves whole to the next key, so each key can be parsed by itself.
    if (mKey.size() + 1 + mText.size() + item.size() <= MaxLine)
    {
        mText += item;
        return;
    }
    // The full key is stored before mKey and mText move on to the next one. The text still being
    // gathered reaches the file through WriteLast.
    mIni.SetKeyValue(mSection, mKey, mText);
    ++mSpill;
    mKey = KeyName(mBase, mSpill);
    mText = item;
}

void ListKeyWriter::WriteLast()
{
    // An empty list still writes its first key, with an empty value, so that old items there do
    // not come back.
    mIni.SetKeyValue(mSection, mKey, mText);
}

void ListKeyWriter::WriteCount()
{
    // mSpill is the number of the last key, and numbering starts at 0, so the count is one more.
    mIni.SetKeyValue(mSection, mBase + "Count", std::to_string(mSpill + 1));
}

void ListKeyWriter::DeleteStale()
{
    // At least keys up to 19 are cleared, which matches the 20 that ListKeyCount assumes when
    // there is no usable count. With mSpill at 1 and an old count of 25, keys 2 to 24 are removed.
    const int last = std::max(mOld, 20);
    for (int i = mSpill + 1; i < last; ++i)
        mIni.DeleteKey(mSection, KeyName(mBase, i));
}

// Ends a list; a writer destroyed without these steps loses its last key's text and leaves the old
// count in place.
void ListKeyWriter::Finish()
{
    WriteLast();
    WriteCount();
    DeleteStale();
}

void SaveListKey(BaseIniFile& ini, const std::string& section, const std::string& base,
                 const std::vector<std::string>& items)
{
    ListKeyWriter writer(ini, section, base);
    for (const auto& item : items)
        writer.Add(item);
    writer.Finish();
}

int ListKeyCount(const BaseIniFile& ini, const std::string& section, const std::string& base)
{
    const std::string countKey = base + "Count";
    const std::string text = ini.GetKeyValue(section, countKey, "");
    // A missing or unreadable count stands for 20 keys; the keys really present then limit it
    // further down.
    int count = 20;
    if (!text.empty() && !ToInt(ini, section, countKey, text, count))
        count = 20;
    // A count of zero or less means an empty list, even when numbered keys exist.
    if (count <= 0)
        return 0;
    // A count beyond the keys present reads no further than the last numbered key there is.
    std::vector<std::string> keys;
    ini.GetSection(section, keys);
    int present = 0;
    for (const auto& key : keys)
    {
        if (key.compare(0, base.size(), base) != 0)
            continue;
        // Other keys can share the prefix: for Filter, both FilterNegation and FilterCount start
        // alike. Just an empty rest or a rest of digits belongs to the list.
        const std::string number = key.substr(base.size());
        if (number.empty())
            present = std::max(present, 1);
        else if (number.size() < 10 &&
                 std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            present = std::max(present, std::stoi(number) + 1);
    }
    // The result is one past the highest number, so gaps are still visited: Sort and Sort3 alone
    // give 4 present keys, and a count of 20 becomes 4.
    return std::min(count, present);
}

// The separator is a parameter because filter values may contain ";". Those lists are split at
// ");" while simpler ones use ";".
std::vector<Key1ValueData> ReadList1(const BaseIniFile& ini, const std::string& section,
                                     const std::string& base, const std::string& separator)
{
    std::vector<Key1ValueData> all;
    std::vector<Key1ValueData> items;
    const int count = ListKeyCount(ini, section, base);
    for (int i = 0; i < count; ++i)
    {
        ini.GetKey1ValueData(section, KeyName(base, i), separator, "(", ")", items);
        all.insert(all.end(), items.begin(), items.end());
    }
    return all;
}

std::vector<Key2ValueData> ReadList2(const BaseIniFile& ini, const std::string& section,
                                     const std::string& base)
{
    std::vector<Key2ValueData> all;
    std::vector<Key2ValueData> items;
    const int count = ListKeyCount(ini, section, base);
    for (int i = 0; i < count; ++i)
    {
        ini.GetKey2ValueData(section, KeyName(base, i), ";", ",", "(", ")", items);
        all.insert(all.end(), items.begin(), items.end());
    }
    return all;
}

// Reads lists whose items are bare names ended by ";", such as hidden columns and export times.
std::vector<std::string> ReadPlainList(const BaseIniFile& ini, const std::string& section,
                                       const std::string& base)
{
    std::vector<std::string> all;
    std::vector<KeyData> items;
    const int count = ListKeyCount(ini, section, base);
    for (int i = 0; i < count; ++i)
    {
        ini.GetKeyData(section, KeyName(base, i), ";", items);
        for (auto& item : items)
            all.push_back(std::move(item.Key));
    }
    return all;
}

// Takes one bound off the front of text. "<5>{10}" gives the bound "5", included, and leaves
// "{10}" for a second call. On failure bound and text stay as they were, but included may already
// have changed.
bool FindMinMaxValue(std::string& bound, bool& included, std::string& text)
{
    if (text.empty())
        return false;
    char close = 0;
    if (text[0] == '<')
    {
        included = true;
        close = '>';
    }
    else if (text[0] == '{')
    {
        included = false;
        close = '}';
    }
    else
        return false;
    // For "<5>" the closing character is at 2, so the bound is the end - 1 = 1 character after the
    // opening one, and three characters are erased.
    const auto end = text.find(close);
    if (end == std::string::npos)
        return false;
    bound = text.substr(1, end - 1);
    text.erase(0, end + 1);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Column layout

ColumnLayout::ColumnLayout(std::vector<std::string> titles, int32_t defaultWidth)
    : Titles(std::move(titles)), DefaultWidth(defaultWidth)
{
    // Order maps a display column to a title index plus one; slot 0 keeps the value 0 and belongs
    // to no title. Three titles start as 0, 1, 2, 3.
    Order.resize(Titles.size() + 1);
    for (size_t i = 0; i < Order.size(); ++i)
        Order[i] = static_cast<int32_t>(i);
    Widths.assign(Order.size(), defaultWidth);
    GridColumnCount = Order.size();
    for (const auto& title : Titles)
        Visible[title] = true;
}

// Gives the zero-based place in Titles, or -1 when unknown. This is not a display column;
// ColumnIndex gives that.
int64_t ColumnLayout::TitleIndex(const std::string& title) const
{
    const auto found = std::find(Titles.begin(), Titles.end(), title);
    return found == Titles.end() ? -1 : found - Titles.begin();
}

int64_t ColumnLayout::ColumnIndex(const std::string& title) const
{
    const int64_t index = TitleIndex(title);
    if (index < 0)
        return -1;
    // The search skips slot 0 and looks for the title index plus one, so a found title has a
    // display column of at least 1.
    const auto found = std::find(Order.begin() + 1, Order.end(), static_cast<int32_t>(index + 1));
    return found == Order.end() ? -1 : found - Order.begin();
}

// Moves one entry and shifts those between. Widths is left alone, so a caller that wants the width
// to travel with its column must move it too, as HideColumns does.
void ColumnLayout::ColumnMove(uint64_t from, uint64_t to)
{
    // Positions outside the order and moves to the same place change nothing; the erase and insert
    // below rely on valid positions.
    if (from >= Order.size() || to >= Order.size() || from == to)
        return;
    const int32_t entry = Order[from];
    // The target counts after the removal: moving 1 to 3 in 0, 1, 2, 3 leaves 0, 2, 3 and then
    // gives 0, 2, 3, 1.
    Order.erase(Order.begin() + static_cast<int64_t>(from));
    Order.insert(Order.begin() + static_cast<int64_t>(to), entry);
}

uint64_t ColumnLayout::HiddenCount() const
{
    uint64_t hidden = 0;
    for (const auto& title : Titles)
    {
        const auto found = Visible.find(title);
        // A title without an entry in Visible counts as shown, and entries for names that are not
        // in Titles are not counted.
        if (found != Visible.end() && !found->second)
            ++hidden;
    }
    return hidden;
}

int32_t ColumnLayout::Width(uint64_t column) const
{
    return column < Widths.size() ? Widths[column] : DefaultWidth;
}

// Pushes hidden columns behind the shown ones, so that GridColumnCount can cut them off at the end
// while their order entries and widths survive.
void ColumnLayout::HideColumns(const std::map<std::string, bool>& visible)
{
    const uint64_t n = Order.size();
    GridColumnCount = n;
    Widths.resize(n, DefaultWidth);
    for (const auto& [title, shown] : visible)
    {
        if (shown)
            continue;
        // Looked up afresh for each title, because every move to the end shifts the columns behind
        // it.
        const int64_t c = ColumnIndex(title);
        if (c < 0)
            continue;
        ColumnMove(static_cast<uint64_t>(c), n - 1);
        // The width follows its column by the same rotation: widths 10, 20, 30, 40 with column 1
        // moved become 10, 30, 40, 20. A column already last needs none.
        if (static_cast<uint64_t>(c) != n - 1)
        {
            const int32_t width = Widths[c];
            std::copy(Widths.begin() + c + 1, Widths.end(), Widths.begin() + c);
            Widths[n - 1] = width;
        }
    }
    // The argument may be the member itself, in which case there is nothing to copy. Visible has
    // to be current before HiddenCount is called below.
    if (&visible != &Visible)
        Visible = visible;
    // Column 0 and one more always remain, even when every title is hidden. With four titles, n is
    // 5, and one hidden title gives 4.
    GridColumnCount = std::max<uint64_t>(2, n - HiddenCount());
}

// Rebuilds Order from saved display positions. Titles may have been added or dropped since the
// save, so positions are first corrected and then gaps are filled. Widths are left to the caller.
void ColumnLayout::SetGridColumns(const std::map<std::string, ColumnOption>& options,
                                  const std::vector<std::string>& names)
{
    const size_t titleCount = Titles.size();
    // Position 0 means "no saved place", since display columns of titles start at 1.
    std::vector<int32_t> position(titleCount, 0);
    std::vector<int32_t> removed;
    for (const auto& name : names)
    {
        const auto option = options.find(name);
        if (option == options.end())
            continue;
        const int64_t index = TitleIndex(name);
        if (index >= 0)
            position[index] = option->second.Position;
        else
            removed.push_back(option->second.Position);
    }
    // Close up behind removed columns; a position that is out of range or already taken counts
    // as missing, so that the order stays a permutation.
    std::vector<bool> taken(titleCount + 1, false);
    for (size_t j = 0; j < titleCount; ++j)
    {
        int32_t p = position[j];
        if (p == 0)
            continue;
        // Saved columns 1 to 4 with the second one removed: the title at 3 has one removed
        // position at or below it and moves to 2, and the one at 4 moves to 3.
        p -= static_cast<int32_t>(
            std::count_if(removed.begin(), removed.end(), [p](int32_t r) { return r <= p; }));
        // When two titles claim the same place, the one earlier in Titles keeps it and the other
        // is placed as if it had no saved position.
        if (p < 1 || static_cast<size_t>(p) > titleCount || taken[p])
            p = 0;
        else
            taken[p] = true;
        position[j] = p;
    }
    // Slot 0 stays 0, as in the constructor.
    std::vector<int32_t> order(titleCount + 1, 0);
    size_t free = 1;
    for (size_t j = 0; j < titleCount; ++j)
        if (position[j] != 0)
            order[position[j]] = static_cast<int32_t>(j + 1);
    // Titles without a place take the free display columns in title order (the last ones for
    // a consistent file).
    for (size_t j = 0; j < titleCount; ++j)
    {
        if (position[j] != 0)
            continue;
        // The loop ends inside the range: there are as many places as titles, so each title
        // without a place has a free one left.
        while (taken[free])
            ++free;
        taken[free] = true;
        order[free] = static_cast<int32_t>(j + 1);
    }
    Order = std::move(order);
}

// ---------------------------------------------------------------------------------------------
// Savers

void SaveSortingData(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config)
{
    // Items are written in the order of config.Sort, and SetSortingData restores that order.
    ListKeyWriter writer(ini, section, "Sort");
    for (const auto& sort : config.Sort)
        writer.Add(sort.ColumnDefaultTitle + "(" + (sort.Ascending ? "1" : "0") + ");");
    writer.Finish();
}

void SaveFilterData(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config)
{
    if (!config.HasDataSource)
        return;
    // Each of the three writers reads its old count as it is created, before any of the counts is
    // rewritten.
    ListKeyWriter delta(ini, section, "FilterUseDeltaTime");
    ListKeyWriter values(ini, section, "Filter");
    ListKeyWriter conditions(ini, section, "FilterCondition");
    const FilterData& set = config.Filter;
    ini.SetKeyValue(section, "FilterNegation", config.FilterNegation ? "1" : "0");
    ini.SetKeyValue(section, "FilterSoundAlertEnabled", set.SoundAlertEnabled ? "1" : "0");
    ini.SetKeyValue(section, "FilterSoundAlertFilename", Quoted(set.SoundAlertFileName));
    // The reader looks up exactly this key name; changing the spelling on one side would lose the
    // stored setting.
    ini.SetKeyValue(section, "FitlerPopupAlertEnabled", set.PopupAlertEnabled ? "1" : "0");
    ini.SetKeyValue(section, "FilterPopupAlertMessage", Quoted(set.PopupAlertMessage));
    for (const auto& filter : set.Filters)
    {
        const std::string& c = filter.ColumnDefaultTitle;
        // Written for every filter, whatever its operator, so a filter without values still has
        // its condition and delta item.
        delta.Add(c + "(" + (filter.DeltaTime ? "1" : "0") + ");");
        // A negated filter has "!" before the operator number, as in column(!3); and the reader
        // takes the sign off before parsing.
        conditions.Add(c + "(" + (filter.Negation ? "!" : "") + std::to_string(filter.Operator) + ");");
        switch (filter.Operator)
        {
        case OperatorLess:
        case OperatorLessOrEqual:
        case OperatorGreaterOrEqual:
        case OperatorGreater:
        case OperatorHaving:
        case OperatorIsLike:
            // The "@" marker has to precede the column name, because the reader decides on arrival
            // whether a value is a column to compare with or a plain value.
            if (filter.CompareWithColumn)
                values.Add(c + "(@);");
            else if (filter.AcceptNull)
                values.Add(c + "(+);");
            AddValueItem(values, c,
                         filter.CompareWithColumn ? filter.ComparedColumnDefaultTitle : filter.Value);
            break;
        case OperatorEqual:
            if (filter.CompareWithColumn)
            {
                values.Add(c + "(@);");
                AddValueItem(values, c, filter.ComparedColumnDefaultTitle);
            }
            else
                for (const auto& v : filter.ValueList)
                    AddValueItem(values, c, v);
            break;
        case OperatorBetween:
            AddRangeItem(values, filter);
            break;
        default:
            break;
        }
    }
    // Finish is taken apart here so the steps of the three lists can be interleaved. Each writer
    // still needs all three calls.
    delta.WriteLast();
    values.WriteLast();
    conditions.WriteLast();
    values.WriteCount();
    conditions.WriteCount();
    delta.WriteCount();
    delta.DeleteStale();
    values.DeleteStale();
    conditions.DeleteStale();
}

void SaveDynamicFilterData(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config)
{
    if (!config.HasDataSource)
        return;
    int n = 0;
    for (const auto& link : config.DynamicFilters)
    {
        // Numbering starts at 1, unlike the other lists, whose first key has no number.
        // SetDynamicFilter counts the same way.
        ++n;
        ini.SetKeyValue(section, "DynamicFilter" + std::to_string(n), link.ColumnDefaultTitle);
        ini.SetKeyValue(section, "DynamicFilterGrid" + std::to_string(n), link.SourceWindow);
        ini.SetKeyValue(section, "DynamicFilterGridColumn" + std::to_string(n), link.SourceColumn);
    }
    // Higher numbered keys from an earlier, longer list are not deleted here; this count keeps the
    // reader from reaching them.
    ini.SetKeyValue(section, "DynamicFilterCount", std::to_string(n));
}

void SaveHiddenColumnsData(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config)
{
    if (!config.HasDataSource)
        return;
    ListKeyWriter writer(ini, section, "HiddenColumns");
    // Just the hidden titles are stored, so a title that is new to the file counts as shown.
    for (const auto& [title, shown] : config.Layout.Visible)
        if (!shown)
            writer.Add(title + ";");
    writer.Finish();
}

void SaveBusinessObjectColumnOptions(BaseIniFile& ini, const std::string& section,
                                     const WindowConfiguration& config)
{
    if (!config.HasDataSource)
        return;
    const ColumnLayout& layout = config.Layout;
    ListKeyWriter writer(ini, section, "ColumnOptions");
    // Large enough for the longest text: a 20-digit number, an 11-character width, four
    // punctuation characters and the terminator make 36.
    char number[48];
    for (const auto& title : layout.Titles)
    {
        // Saves the display column, not the title index. Hidden columns are included, so their
        // place and width come back too.
        const int64_t c = layout.ColumnIndex(title);
        std::snprintf(number, sizeof number, "(%llu,%i);", static_cast<unsigned long long>(c),
                      layout.Width(static_cast<uint64_t>(c)));
        writer.Add(title + number);
    }
    writer.Finish();
}

void SaveCSVExportSchedule(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config)
{
    ListKeyWriter writer(ini, section, "CSVExportSchedule");
    for (const auto& time : config.CSVExportSchedule)
        writer.Add(time + ";");
    writer.Finish();
}

void SaveWindowTitle(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config)
{
    ini.SetKeyValue(section, "WindowTitle", config.WindowTitle);
}

void SaveWindowPosition(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config)
{
    // A window without a known position leaves any position keys in the section untouched.
    if (!config.Position)
        return;
    ini.SetKeyValue(section, "Left", std::to_string(config.Position->Left));
    ini.SetKeyValue(section, "Top", std::to_string(config.Position->Top));
    ini.SetKeyValue(section, "Height", std::to_string(config.Position->Height));
    ini.SetKeyValue(section, "Width", std::to_string(config.Position->Width));
}

namespace
{
// Records the window in the shared DataWindow section, with the window's section name as key and
// its type as value. A negative type writes no entry; 0 is a valid type.
void SaveIdentity(BaseIniFile& ini, const std::string& section, const WindowIdentity& identity)
{
    if (!identity.ApplicationName.empty())
        ini.SetKeyValue("Application", "Name", identity.ApplicationName);
    if (identity.ChildType >= 0)
        ini.SetKeyValue("DataWindow", section, std::to_string(identity.ChildType));
}
} // namespace

// Writes what concerns the view but neither the window's identity, its position nor its grid
// options; SaveAllConfigData adds those.
void SaveViewData(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config)
{
    SaveSortingData(ini, section, config);
    SaveFilterData(ini, section, config);
    SaveDynamicFilterData(ini, section, config);
    SaveHiddenColumnsData(ini, section, config);
    SaveBusinessObjectColumnOptions(ini, section, config);
    SaveCSVExportSchedule(ini, section, config);
    SaveWindowTitle(ini, section, config);
}

void SaveAllConfigData(BaseIniFile& ini, const std::string& section, const WindowIdentity& identity,
                       const WindowConfiguration& config)
{
    SaveIdentity(ini, section, identity);
    SaveViewData(ini, section, config);
    SaveWindowPosition(ini, section, config);
    config.Options.Save(&ini, section);
}

std::string NewWindowSectionName(const BaseIniFile& ini)
{
    // Two saves within one millisecond would share a section: add a suffix while it exists.
    std::string section = ini.GetNewSectionName();
    const std::string base = section;
    // The suffix is added to the first name each time, giving base_1 and then base_2. The name is
    // not reserved: the caller must write to the section before asking for another.
    for (int suffix = 1; ini.SectionExists(section); ++suffix)
        section = base + "_" + std::to_string(suffix);
    return section;
}

// Picks a fresh section, saves into it and returns its name, so the caller can find the window
// again.
std::string SaveWindowConfigData(BaseIniFile& ini, const WindowIdentity& identity,
                                 const WindowConfiguration& config)
{
    const std::string section = NewWindowSectionName(ini);
    SaveWindowConfigData(ini, section, identity, config);
    return section;
}

// Unlike SaveAllConfigData, this leaves out the dynamic filters and the window position.
void SaveWindowConfigData(BaseIniFile& ini, const std::string& section, const WindowIdentity& identity,
                          const WindowConfiguration& config)
{
    SaveIdentity(ini, section, identity);
    SaveSortingData(ini, section, config);
    SaveFilterData(ini, section, config);
    SaveHiddenColumnsData(ini, section, config);
    SaveBusinessObjectColumnOptions(ini, section, config);
    SaveCSVExportSchedule(ini, section, config);
    SaveWindowTitle(ini, section, config);
    config.Options.Save(&ini, section);
}

// A template carries what can apply to any window of its kind: no identity, title, position or
// dynamic filters are written.
void SaveWindowAsTemplate(BaseIniFile& ini, const std::string& templateSection,
                          const WindowConfiguration& config)
{
    SaveSortingData(ini, templateSection, config);
    SaveFilterData(ini, templateSection, config);
    SaveHiddenColumnsData(ini, templateSection, config);
    SaveBusinessObjectColumnOptions(ini, templateSection, config);
    SaveCSVExportSchedule(ini, templateSection, config);
    config.Options.Save(&ini, templateSection);
}

// ---------------------------------------------------------------------------------------------
// Readers

void SetSortingData(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config)
{
    if (!config.HasDataSource)
        return;
    config.Sort.clear();
    // Just "1" means ascending; any other text reads as descending.
    for (auto& item : ReadList1(ini, section, "Sort", ";"))
        config.Sort.emplace_back(std::move(item.Key), item.Value == "1");
    config.SortActive = !config.Sort.empty();
}

void SetCurrentFilter(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config)
{
    if (!config.HasDataSource)
        return;
    FilterData& set = config.Filter;
    set.Filters.clear();
    int negation = 0;
    const std::string negationText = ini.GetKeyValue(section, "FilterNegation", "0");
    if (!ToInt(ini, section, "FilterNegation", negationText, negation))
        negation = 0;
    // Any nonzero number negates the whole filter set, while the alert switches below need exactly
    // "1".
    config.FilterNegation = negation != 0;
    set.SoundAlertEnabled = ini.GetKeyValue(section, "FilterSoundAlertEnabled", "0") == "1";
    set.PopupAlertEnabled = ini.GetKeyValue(section, "FitlerPopupAlertEnabled", "0") == "1";
    set.SoundAlertFileName = Unquoted(ini.GetKeyValue(section, "FilterSoundAlertFilename", ""));
    set.PopupAlertMessage = Unquoted(ini.GetKeyValue(section, "FilterPopupAlertMessage", ""));

    // Returns a pointer into set.Filters, which is valid just until that vector grows; callers use
    // it at once.
    auto findFilter = [&set](const std::string& column) -> ColumnFilter*
    {
        for (auto& filter : set.Filters)
            if (filter.ColumnDefaultTitle == column)
                return &filter;
        return nullptr;
    };

    // Conditions are read first because they create the filters and set their operators, and the
    // values read next are interpreted by operator.
    for (auto& item : ReadList1(ini, section, "FilterCondition", ";"))
    {
        ColumnFilter filter;
        filter.ColumnDefaultTitle = item.Key;
        std::string text = item.Value;
        if (text.find('!') != std::string::npos)
        {
            filter.Negation = true;
            text.erase(0, 1);
        }
        int op = 0;
        // An unreadable operator drops the condition, so the values of that column are skipped too
        // unless an earlier condition created its filter.
        if (!ToInt(ini, section, "FilterCondition", text, op))
            continue;
        filter.Operator = static_cast<OperatorId>(op);
        // A repeated column replaces its earlier filter, keeping one filter per column. A column
        // unknown to the layout is left out.
        if (ColumnFilter* existing = findFilter(item.Key))
            *existing = std::move(filter);
        else if (config.Layout.TitleIndex(item.Key) != -1)
            set.Filters.push_back(std::move(filter));
    }

    for (auto& item : ReadList1(ini, section, "Filter", ");"))
    {
        // The mark belongs to the end of the column name. It has to come off before the filter is
        // looked up, or no column would match.
        const bool escaped = !item.Key.empty() && item.Key.back() == EscapedItemMark;
        if (escaped)
            item.Key.pop_back();
        ColumnFilter* filter = findFilter(item.Key);
        if (!filter)
            continue;
        // From here on, the next value of this filter is taken as the name of a column.
        if (!escaped && item.Value == "@")
        {
            filter->CompareWithColumn = true;
            continue;
        }
        const std::string value = escaped ? Unescaped(item.Value) : item.Value;
        switch (filter->Operator)
        {
        case OperatorEqual:
            // Compared by column there is one name; otherwise each item adds another value to the
            // list.
            if (filter->CompareWithColumn)
                filter->ComparedColumnDefaultTitle = value;
            else
                filter->ValueList.push_back(value);
            break;
        case OperatorBetween:
        {
            // Escaped bounds hold no closing character of their own: they are split first.
            std::string text = item.Value;
            std::string minimum, maximum;
            bool minimumIncluded = false, maximumIncluded = false;
            // Both bounds are read into locals first, so a range with a missing or broken second
            // bound leaves the filter unchanged.
            if (FindMinMaxValue(minimum, minimumIncluded, text) &&
                FindMinMaxValue(maximum, maximumIncluded, text))
            {
                filter->Minimum = escaped ? Unescaped(minimum) : minimum;
                filter->Maximum = escaped ? Unescaped(maximum) : maximum;
                filter->MinimumIncluded = minimumIncluded;
                filter->MaximumIncluded = maximumIncluded;
            }
            break;
        }
        case OperatorHaving:
            // An escaped "+" is a real value and goes on to the assignment below.
            if (!escaped && item.Value == "+")
            {
                filter->AcceptNull = true;
                break;
            }
            [[fallthrough]];
        case OperatorLess:
        case OperatorLessOrEqual:
        case OperatorGreaterOrEqual:
        case OperatorGreater:
        case OperatorIsLike:
            if (filter->CompareWithColumn)
                filter->ComparedColumnDefaultTitle = value;
            else
                filter->Value = value;
            break;
        default:
            break;
        }
    }

    // Runs after the conditions, since replacing or creating a filter there would discard a delta
    // setting made earlier.
    for (const auto& item : ReadList1(ini, section, "FilterUseDeltaTime", ");"))
        for (auto& filter : set.Filters)
            if (filter.ColumnDefaultTitle == item.Key)
                filter.DeltaTime = item.Value == "1";

    for (auto& filter : set.Filters)
    {
        // Indices are worked out last, once the compared column's name has been read. They are
        // title indices and do not depend on the display order; an unknown compared column gives
        // -1.
        filter.ColumnIndex = config.Layout.TitleIndex(filter.ColumnDefaultTitle);
        if (filter.CompareWithColumn)
            filter.ComparedColumnIndex = config.Layout.TitleIndex(filter.ComparedColumnDefaultTitle);
        // The values end up sorted whatever their order in the file.
        if (filter.Operator == OperatorEqual)
            std::sort(filter.ValueList.begin(), filter.ValueList.end());
    }
}

void SetDynamicFilter(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config)
{
    if (!config.HasDataSource)
        return;
    config.DynamicFilters.clear();
    const int count = ListKeyCount(ini, section, "DynamicFilter");
    // Without a count key, three stored links give a count of 4, as the highest number is 3; the
    // empty fourth entry then ends the loop.
    for (int n = 1; n <= count; ++n)
    {
        const std::string number = std::to_string(n);
        ColumnFilter link;
        link.ColumnDefaultTitle = ini.GetKeyValue(section, "DynamicFilter" + number, "");
        link.SourceWindow = ini.GetKeyValue(section, "DynamicFilterGrid" + number, "");
        link.SourceColumn = ini.GetKeyValue(section, "DynamicFilterGridColumn" + number, "");
        // The first incomplete link ends the reading, so complete ones behind it are not taken.
        if (link.ColumnDefaultTitle.empty() || link.SourceWindow.empty() || link.SourceColumn.empty())
            break;
        link.Operator = OperatorEqual;
        link.ColumnIndex = config.Layout.TitleIndex(link.ColumnDefaultTitle);
        // No value until its source publishes one.
        config.DynamicFilters.push_back(std::move(link));
    }
}

void SetBusinessObjectColumnOptions(const BaseIniFile& ini, const std::string& section,
                                    WindowConfiguration& config)
{
    if (!config.HasDataSource)
        return;
    std::map<std::string, ColumnOption> options;
    std::vector<std::string> names;
    for (const auto& item : ReadList2(ini, section, "ColumnOptions"))
    {
        int position = 0;
        int width = 0;
        // An item needs both numbers; when either fails, the column is treated as if it had not
        // been saved.
        if (!ToInt(ini, section, "ColumnOptions", item.Value, position) ||
            !ToInt(ini, section, "ColumnOptions", item.Value2, width))
            continue;
        options[item.Key] = ColumnOption(position, width);
        names.push_back(item.Key);
    }
    // With nothing usable stored, the present order and widths stay.
    if (options.empty())
        return;
    ColumnLayout& layout = config.Layout;
    // The order has to be rebuilt first: widths are kept by display column, and ColumnIndex below
    // answers from the new order.
    layout.SetGridColumns(options, names);
    // A hidden column takes its saved width too, for when it is shown again.
    for (const auto& title : layout.Titles)
    {
        const auto option = options.find(title);
        if (option == options.end())
            continue;
        const int64_t c = layout.ColumnIndex(title);
        if (c >= 0 && static_cast<size_t>(c) < layout.Widths.size())
            layout.Widths[c] = option->second.Width;
    }
}

void SetHiddenColumnsData(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config)
{
    if (!config.HasDataSource)
        return;
    std::map<std::string, bool> visible = config.Layout.Visible;
    // Starting with every column shown means an empty or missing list shows them all, instead of
    // keeping what was hidden before.
    for (auto& [title, shown] : visible)
        shown = true;
    for (const auto& name : ReadPlainList(ini, section, "HiddenColumns"))
    {
        // Names that are no longer columns are ignored.
        const auto found = visible.find(name);
        if (found != visible.end())
            found->second = false;
    }
    config.Layout.HideColumns(visible);
}

void SetCSVExportSchedule(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config)
{
    config.CSVExportSchedule.clear();
    for (auto& time : ReadPlainList(ini, section, "CSVExportSchedule"))
        config.CSVExportSchedule.insert(std::move(time));
}

void SetWindowTitle(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config)
{
    const std::string title = ini.GetKeyValue(section, "WindowTitle", "");
    // A missing or empty title keeps the one the window already has.
    if (!title.empty())
        config.WindowTitle = title;
}

void SetWindowPosition(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config)
{
    // The values are used in this order further down, with Height before Width.
    const char* keys[] = {"Left", "Top", "Height", "Width"};
    int values[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        const std::string text = ini.GetKeyValue(section, keys[i], "");
        // All four numbers are needed; if one is missing or unreadable, config.Position stays as
        // it was.
        if (text.empty() || !ToInt(ini, section, keys[i], text, values[i]))
            return;
    }
    config.Position = WindowPosition{values[0], values[1], values[2], values[3]};
}

void SetBaseGridOptions(BaseIniFile& ini, const std::string& section, WindowConfiguration& config)
{
    config.Options.Set(&ini, section);
}

// Falls back to the window's own section when no template is wanted, named or present in the file.
std::string GetBOSection(const BaseIniFile& ini, const std::string& section,
                         const std::string& templateSection, bool useTemplate)
{
    if (useTemplate && !templateSection.empty() && ini.SectionExists(templateSection))
        return templateSection;
    return section;
}

void SetAllConfigData(BaseIniFile& ini, const std::string& section, const std::string& templateSection,
                      bool useTemplate, WindowConfiguration& config)
{
    // Title and position belong to the single window and come from its own section; everything
    // else may come from the template.
    const std::string bo = GetBOSection(ini, section, templateSection, useTemplate);
    SetBaseGridOptions(ini, bo, config);
    SetSortingData(ini, bo, config);
    // Must come before the hidden columns: SetGridColumns replaces the whole order, and
    // HideColumns then moves the hidden ones, with their loaded widths, to the end of it.
    SetBusinessObjectColumnOptions(ini, bo, config);
    SetHiddenColumnsData(ini, bo, config);
    SetCurrentFilter(ini, bo, config);
    SetDynamicFilter(ini, bo, config);
    SetWindowTitle(ini, section, config);
    SetWindowPosition(ini, section, config);
    SetCSVExportSchedule(ini, bo, config);
}
