#pragma once
// The configuration of a data window as kept in one ini section: sort, filters and alerts,
// linked filters, hidden, moved and sized columns, CSV schedule, title, position and grid
// options. The window form fills a WindowConfiguration from itself and back; everything here
// works on the model alone.

#include "BaseGridOption.h"
#include "ColumnFilter.h"
#include "IniFileData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BaseIniFile;

// Writes a list-valued key: items appended while key name + 1 + text + item fit in 1024
// characters, spilling into K1, K2, ...; then K + "Count" and the stale numbered keys of an
// older, longer list. Returns the number of keys written.
class ListKeyWriter
{
public:
    ListKeyWriter(BaseIniFile& ini, std::string section, std::string base);
    void Add(const std::string& item);
    // Writes the last key (also when empty).
    void WriteLast();
    // Writes the count and deletes the stale numbered keys.
    void WriteCount();
    void DeleteStale();
    // WriteLast, WriteCount and DeleteStale.
    void Finish();

private:
    BaseIniFile& mIni;
    std::string mSection;
    std::string mBase;
    std::string mKey;
    std::string mText;
    int mSpill = 0;
    int mOld = 20;
};

void SaveListKey(BaseIniFile& ini, const std::string& section, const std::string& base,
                 const std::vector<std::string>& items);
// The number of keys of a list to read: 20 when the count is missing or not a number, 0 for a
// count of 0 or less, never more than the keys the section holds.
int ListKeyCount(const BaseIniFile& ini, const std::string& section, const std::string& base);
// Every name(value) item of the list, keys in order.
std::vector<Key1ValueData> ReadList1(const BaseIniFile& ini, const std::string& section,
                                     const std::string& base, const std::string& separator);
std::vector<Key2ValueData> ReadList2(const BaseIniFile& ini, const std::string& section,
                                     const std::string& base);
std::vector<std::string> ReadPlainList(const BaseIniFile& ini, const std::string& section,
                                       const std::string& base);

// Takes one bracketed bound "<text>" (included) or "{text}" (excluded) off the front of text.
bool FindMinMaxValue(std::string& bound, bool& included, std::string& text);

// The columns of a window: titles in title order, their visibility, the display order (entry 0
// is the row-number column, entry c the 1-based title index shown in display column c), the
// grid's widths per display column and its column count (hidden columns lie beyond it).
class ColumnLayout
{
public:
    // A layout of the titles in the given order, all visible, every width the default.
    explicit ColumnLayout(std::vector<std::string> titles = {}, int32_t defaultWidth = 64);

    int64_t TitleIndex(const std::string& title) const;
    // Display column of a title, -1 for an unknown one.
    int64_t ColumnIndex(const std::string& title) const;
    // Moves an order entry, shifting those between.
    void ColumnMove(uint64_t from, uint64_t to);
    uint64_t HiddenCount() const;
    // Width of a display column, a hidden one's beyond the grid included; the default for a
    // column the layout does not know.
    int32_t Width(uint64_t column) const;

    // Brings the grid in line with the visibility map: hidden columns move behind the visible
    // ones in map order, each keeping its width; at least 2 grid columns remain.
    void HideColumns(const std::map<std::string, bool>& visible);
    // Rebuilds the display order from saved positions (names in reading order).
    void SetGridColumns(const std::map<std::string, ColumnOption>& options,
                        const std::vector<std::string>& names);

    std::vector<std::string> Titles;
    std::map<std::string, bool> Visible;
    std::vector<int32_t> Order;
    std::vector<int32_t> Widths;
    uint64_t GridColumnCount = 1;
    int32_t DefaultWidth = 64;
};

struct WindowPosition
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Height = 0;
    int32_t Width = 0;
    bool operator==(const WindowPosition&) const = default;
};

// Everything of a window that its section keeps.
class WindowConfiguration
{
public:
    // False for a window without a data source: filters, links and columns are then neither
    // written nor read.
    bool HasDataSource = true;
    SortSelectionVector Sort;
    bool SortActive = false;
    FilterData Filter;
    bool FilterNegation = false;
    std::vector<ColumnFilter> DynamicFilters;
    ColumnLayout Layout;
    std::set<std::string> CSVExportSchedule;
    std::string WindowTitle;
    std::optional<WindowPosition> Position;
    BaseGridOption Options;
};

// The identity a window writes with its configuration.
struct WindowIdentity
{
    std::string ApplicationName; // "Name" of section "Application"; empty writes nothing
    int32_t ChildType = -1;      // "DataWindow" kind; below 0 writes nothing
};

// Groups, each into the given section.
void SaveSortingData(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config);
void SaveFilterData(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config);
void SaveDynamicFilterData(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config);
void SaveHiddenColumnsData(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config);
void SaveBusinessObjectColumnOptions(BaseIniFile& ini, const std::string& section,
                                     const WindowConfiguration& config);
void SaveCSVExportSchedule(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config);
void SaveWindowTitle(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config);
void SaveWindowPosition(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config);
// What a window shows, without its identity, position and grid options: sort, filter, links,
// hidden columns, column options, schedule and title.
void SaveViewData(BaseIniFile& ini, const std::string& section, const WindowConfiguration& config);

// Full save of a window section: identity, sort, filter, links, hidden columns, column options,
// schedule, title, position, grid options.
void SaveAllConfigData(BaseIniFile& ini, const std::string& section, const WindowIdentity& identity,
                       const WindowConfiguration& config);
// A window configuration into a new section named from the clock; returns its name.
std::string SaveWindowConfigData(BaseIniFile& ini, const WindowIdentity& identity,
                                 const WindowConfiguration& config);
// The same into the given section.
void SaveWindowConfigData(BaseIniFile& ini, const std::string& section, const WindowIdentity& identity,
                          const WindowConfiguration& config);
// A new section name from the clock, with a suffix while the file already has it.
std::string NewWindowSectionName(const BaseIniFile& ini);
// The template groups: sort, filter, hidden columns, column options, schedule, grid options.
void SaveWindowAsTemplate(BaseIniFile& ini, const std::string& templateSection,
                          const WindowConfiguration& config);

// Readers: each replaces its part of the configuration from the section.
void SetSortingData(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config);
void SetCurrentFilter(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config);
void SetDynamicFilter(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config);
void SetBusinessObjectColumnOptions(const BaseIniFile& ini, const std::string& section,
                                    WindowConfiguration& config);
void SetHiddenColumnsData(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config);
void SetCSVExportSchedule(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config);
void SetWindowTitle(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config);
void SetWindowPosition(const BaseIniFile& ini, const std::string& section, WindowConfiguration& config);
void SetBaseGridOptions(BaseIniFile& ini, const std::string& section, WindowConfiguration& config);

// The section the model readers use: the template section for a new window whose ini has it.
std::string GetBOSection(const BaseIniFile& ini, const std::string& section,
                         const std::string& templateSection, bool useTemplate);
// Every reader in window-initialisation order; title and position from the own section.
void SetAllConfigData(BaseIniFile& ini, const std::string& section, const std::string& templateSection,
                      bool useTemplate, WindowConfiguration& config);
