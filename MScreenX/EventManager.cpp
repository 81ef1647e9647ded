/*
 * Links the client's windows with each other: it keeps the registered windows, sends them alert
 * and grid messages, gathers published errors and reads host and port lists from an ini file. It
 * also holds the dynamic filters, stored per owner window: CreateDynamicFilter adds a link to a
 * source column, UpdateDynamicFilter stores the value published by the source, and
 * QueryDynamicFilter reads it for the owner. Message handlers may change these lists, so the loops
 * that send messages run over copies.
 */
#include "EventManager.h"

#include "BaseIniFile.h"
#include "ClientWindowMessages.h"
#include "IniLookup.h"
#include "MError.h"
#include "MEventMediatorLegacy.h"
#include "MSocketAddress.h"
#include "MSourcePath.h"
#include "MTimeZoneInfo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <netdb.h>

EventManager::EventManager()
    : mMediator(std::make_unique<MEventMediatorLegacy>()), mLastAlertCheck(),
      mAlertInterval(MTimeDuration::msNull)
{
    // A publisher installed earlier stays in place; the destructor likewise removes the pointer
    // only when it is this object's own.
    if (MError::pPublishError == nullptr)
        MError::pPublishError = &mPublisher;
    DisplayTimeTravelInfo();
}

// The publisher must not outlive its installation.
EventManager::~EventManager()
{
    if (MError::pPublishError == &mPublisher)
        MError::pPublishError = nullptr;
}

void EventManager::DisplayTimeTravelInfo()
{
    // A variable that is not set is left out of the log.
    for (const char* name : {"QORA_EXEC_MODE", "QORA_TIME_OVERWRITE_DATE", "QORA_DELTA_TIME_SECONDS"})
        if (const char* value = std::getenv(name))
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Time travel variable %s=%s", name, value);
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Time Zone setting : %s", GetTimeZoneInfo().c_str());
}

void EventManager::TakePublishedErrors()
{
    // A server that keeps sending what the session refuses must not grow the client without
    // bound: the oldest records go first.
    mPublisher.GetErrors(mErrors);
    if (mErrors.size() <= kMaxKeptErrors)
        return;
    // With five records above the limit, the first five leave and mDroppedErrors grows by five, so
    // the loss stays countable.
    const std::size_t excess = mErrors.size() - kMaxKeptErrors;
    mErrors.erase(mErrors.begin(), mErrors.begin() + static_cast<std::ptrdiff_t>(excess));
    mDroppedErrors += excess;
}

void EventManager::Close()
{
    mStopped = true;
    // Kept apart from mStopped because RemoveClient sets mStopped for a while and then restores it
    // from this flag; without it, removing a window after Close would start the work again.
    mClosed = true;
    RemoveAllEvents();
}

void EventManager::RegisterClient(HWND window)
{
    // A second registration changes nothing, so a window stands in the list once and its events
    // are not set up twice.
    if (IsRegistered(window))
        return;
    mClients.push_back(window);
    InitClientEvents(window);
}

// Work stops while the window's record goes; after Close it stays stopped.
void EventManager::RemoveClient(HWND window)
{
    mStopped = true;
    const auto it = std::find(mClients.begin(), mClients.end(), window);
    if (it != mClients.end())
    {
        mClients.erase(it);
        RemoveClientEvents(window);
    }
    mStopped = mClosed;
}

bool EventManager::IsRegistered(HWND window) const
{
    return std::find(mClients.begin(), mClients.end(), window) != mClients.end();
}

namespace
{
bool IsListBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string TrimListItem(const std::string& item)
{
    // An item made only of blanks shrinks to an empty text, which ItemFault then reports as empty.
    std::size_t first = 0;
    std::size_t last = item.size();
    while (first < last && IsListBlank(item[first]))
        ++first;
    while (last > first && IsListBlank(item[last - 1]))
        --last;
    return item.substr(first, last - first);
}

// A host name or a dotted address: letters, digits, '-', '.' and '_', the characters a name
// that resolves is made of; anything else (quotes, a port after ':', brackets) would never give
// an address.
bool IsHostName(const std::string& item)
{
    if (item.empty())
        return false;
    // Read as unsigned char because isalnum is undefined for negative values, which a plain char
    // above 127 may have.
    for (unsigned char c : item)
        if (!std::isalnum(c) && c != '-' && c != '.' && c != '_')
            return false;
    return true;
}

bool IsIpv6Address(const std::string& item)
{
    in6_addr address{};
    // inet_pton returns 1 only for a valid address text; 0 means the text is malformed.
    return ::inet_pton(AF_INET6, item.c_str(), &address) == 1;
}

// A port number from 1 to 65535, or a TCP service name the system knows, as the connection takes
// them.
bool IsPort(const std::string& item)
{
    if (item.empty())
        return false;
    // The length is tested first, so stoi never sees a number too large for int. "00080" passes as
    // 80, "65536" fails the upper limit and "0" the lower one.
    if (item.find_first_not_of("0123456789") == std::string::npos)
        return item.size() <= 5 && std::stoi(item) >= 1 && std::stoi(item) <= 65535;
    if (!IsHostName(item))
        return false;
    servent entry{};
    // Stays null when the system knows no such service. The port found is in network byte order,
    // which does not matter for a comparison with zero.
    servent* found = nullptr;
    char buffer[1024];
    ::getservbyname_r(item.c_str(), "tcp", &entry, buffer, sizeof(buffer), &found);
    return found != nullptr && found->s_port != 0;
}

bool IsQuoted(const std::string& item)
{
    // The length test protects front and back from an empty text and keeps a lone quote from
    // counting as a pair.
    return item.size() >= 2 && (item.front() == '"' || item.front() == '\'') && item.back() == item.front();
}

// The fault of an item, or nothing when it is a host name or an IPv6 address (or a port).
std::string ItemFault(const std::string& item, std::size_t number, const std::string& listName,
                      const std::string& key, bool port)
{
    const std::string where =
        "Item " + std::to_string(number) + " of the list of " + listName + " (" + key + ")";
    if (item.empty())
        return where + " is empty";
    // The conditional operator binds more weakly than "||": a port is tested by IsPort alone, a
    // host by either of the two other tests.
    if (port ? IsPort(item) : IsHostName(item) || IsIpv6Address(item))
        return std::string();
    const std::string named = where + ", \"" + item + "\", ";
    // Quotes and brackets are looked for only once the item is known to be faulty, to give a more
    // precise message than the general one.
    if (IsQuoted(item))
        return named + "is in quotes: write the " + (port ? "port" : "host") + " without them";
    if (port)
        return named + "is not a port number from 1 to 65535 nor a service name";
    if (item.size() > 2 && item.front() == '[' && item.back() == ']')
        return named + "is in brackets: write the IPv6 address without them";
    return named + "is not a host name (letters, digits, '-', '.' and '_') nor an IPv6 address";
}
} // namespace

bool EventManager::ReadHostList(std::vector<MIpService>& services, std::vector<std::string>& hostNames,
                                const std::string& programName, const std::string& iniFileName,
                                const std::string& section, const std::string& hostKey,
                                const std::string& portKey, bool reportErrors, HostListProblems* problems)
{
    std::string path;
    IniLookup::GetIniFilePath(programName, iniFileName, path, "IniFile");
    std::vector<std::string> faults;
    std::vector<std::string> missingKeys;
    {
        BaseIniFile ini(path);
        std::vector<KeyData> hosts;
        std::vector<KeyData> ports;
        ini.GetKeyData(section, hostKey, ",", hosts);
        ini.GetKeyData(section, portKey, ",", ports);
        // An administrator writes "a, b": the blanks belong to the list, not to its items.
        for (std::size_t i = 0; i < ports.size(); ++i)
        {
            std::string port = TrimListItem(ports[i].Key);
            if (std::string fault = ItemFault(port, i + 1, "comm ports", portKey, true); !fault.empty())
                faults.push_back(std::move(fault));
            // A faulty item is added too, so one bad port does not also shift the pairs or cause a
            // message about lists that do not match. The results are thus filled even when the
            // method returns false.
            services.emplace_back(std::move(port));
        }
        for (std::size_t i = 0; i < hosts.size(); ++i)
        {
            std::string host = TrimListItem(hosts[i].Key);
            if (std::string fault = ItemFault(host, i + 1, "host names", hostKey, false); !fault.empty())
                faults.push_back(std::move(fault));
            // Both results are appended to, so entries the caller already had in them count in the
            // size comparison below.
            hostNames.push_back(std::move(host));
        }
        if (hosts.empty())
            missingKeys.push_back(hostKey);
        if (ports.empty())
            missingKeys.push_back(portKey);
    }
    // An empty list makes the item faults pointless: assign replaces all of them by this single
    // message.
    if (!missingKeys.empty())
        faults.assign(1, "The valid list of host names (" + hostKey + ") and/or a list of its comm ports (" +
                             portKey + ") are not provided");
    else if (hostNames.size() != services.size())
        faults.push_back("The lists of host names (" + hostKey + ") and its comm ports (" + portKey +
                         ") are not matching");
    if (faults.empty())
        return true;
    if (reportErrors)
        for (const std::string& fault : faults)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s", fault.c_str());
    if (problems != nullptr)
    {
        problems->missingKeys.insert(problems->missingKeys.end(), missingKeys.begin(), missingKeys.end());
        // With missing keys the caller gets the key names only; the combined message goes to the
        // error log, and only when reportErrors is set.
        if (missingKeys.empty())
            problems->faults.insert(problems->faults.end(), faults.begin(), faults.end());
    }
    return false;
}

bool EventManager::IsTimeToCheckAlerts(const MDateTime& now) const
{
    // Due as soon as the full interval has passed, the exact moment included.
    return now.GetValue() - mLastAlertCheck.GetValue() >= mAlertInterval.GetCount();
}

void EventManager::CheckAlerts(HWND window, int32_t)
{
    SendMessage(window, WM_CHECK_ALERTS, 0, 0);
}

void EventManager::RefreshAllGrids()
{
    const std::vector<HWND> clients = mClients; // handlers may register or remove windows
    for (HWND window : clients)
        SendMessage(window, WM_REFRESH_GRID_FIRST, 0, 0);
    // A separate loop, so that no window gets the second pass before the first has been sent to
    // all.
    for (HWND window : clients)
        SendMessage(window, WM_REFRESH_GRID_SECOND, 0, 0);
}

int32_t EventManager::HwndToMLong(HWND window)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(window));
    const long long value = std::strtoll(text, nullptr, 16);
    // A handle beyond the 32-bit range becomes the nearest limit: 4294967296 gives 2147483647.
    // MLongToHwnd therefore restores only handles that fit.
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

HWND EventManager::MLongToHwnd(int32_t number)
{
    return static_cast<HWND>(static_cast<int64_t>(number));
}

bool EventManager::GetWndHandleFromCaption(const std::string& caption, HWND& window) const
{
    window = 0;
    // An empty text is found in every title, so without this test the first registered window
    // would match.
    if (caption.empty())
        return false;
    for (HWND candidate : mClients)
    {
        char text[257];
        const int length = GetWindowText(candidate, text, sizeof text);
        // The caption may be any part of the title, and the earliest registered match wins. Only
        // the first 256 characters are searched; max keeps a negative length from turning into a
        // huge size.
        if (std::string_view(text, static_cast<std::size_t>(std::max(length, 0))).find(caption) !=
            std::string_view::npos)
        {
            window = candidate;
            return true;
        }
    }
    return false;
}

bool EventManager::CreateDynamicFilter(HWND owner, const std::string& filteredColumn,
                                       const std::string& sourceCaption, const std::string& sourceColumn,
                                       HWND& sourceWindow)
{
    GetWndHandleFromCaption(sourceCaption, sourceWindow);
    // A window cannot filter itself. A caption that matches no window leaves sourceWindow 0, and
    // the link is stored all the same.
    if (sourceWindow != 0 && sourceWindow == owner)
        return false;
    std::vector<DynamicFilterData>& entries = mDynamicFilters[owner];
    for (const DynamicFilterData& entry : entries)
        if (entry.FilteredColumn == filteredColumn && entry.SourceCaption == sourceCaption &&
            entry.SourceColumn == sourceColumn)
            return false;
    entries.push_back({owner, filteredColumn, sourceWindow, sourceCaption, sourceColumn, std::string()});
    return true;
}

void EventManager::RefreshDynamicFilter(HWND)
{
    std::vector<HWND> owners;
    // Each owner is listed once per link, so an owner with three links gets three messages.
    for (const auto& [owner, entries] : mDynamicFilters)
        owners.insert(owners.end(), entries.size(), owner);
    for (HWND owner : owners)
        SendMessage(owner, WM_REFRESH_DYNAMIC_FILTER, 0, 0);
}

bool EventManager::SetEmptyDynamicFilter(HWND window)
{
    bool changed = false;
    for (auto& [owner, entries] : mDynamicFilters)
        for (DynamicFilterData& entry : entries)
            if (entry.SourceWindow == window && !entry.SourceValue.empty())
            {
                // Published stays as it was, so QueryDynamicFilter still finds the link of a
                // source that had published, now with an empty value.
                entry.SourceValue.clear();
                changed = true;
            }
    return changed;
}

bool EventManager::UpdateDynamicFilter(HWND window, const std::string& column, const std::string& value)
{
    bool changed = false;
    for (auto& [owner, entries] : mDynamicFilters)
        for (DynamicFilterData& entry : entries)
            if (entry.SourceWindow == window && entry.SourceColumn == column &&
                (entry.SourceValue != value || !entry.Published))
            {
                // A first value counts as a change even when it is empty and so equals the stored
                // text; otherwise the link would never become published.
                entry.SourceValue = value;
                entry.Published = true;
                changed = true;
            }
    return changed;
}

bool EventManager::QueryDynamicFilter(HWND window, const std::string& column, std::string& value) const
{
    // Here the window is the owner of the links, whereas in UpdateDynamicFilter it is their
    // source.
    const auto it = mDynamicFilters.find(window);
    if (it == mDynamicFilters.end())
        return false;
    bool found = false;
    // A link whose source has published nothing yet holds no value.
    for (const DynamicFilterData& entry : it->second)
        if (entry.SourceColumn == column)
        {
            found = entry.Published;
            if (found)
                value = entry.SourceValue;
        }
    return found;
}

void EventManager::GetDynamicFilter(HWND window, std::vector<FilterEntry>& list) const
{
    const auto it = mDynamicFilters.find(window);
    if (it == mDynamicFilters.end())
        return;
    // Adds to what the list already holds, unlike GetDynamicFilterColumns, which clears its result
    // first.
    for (const DynamicFilterData& entry : it->second)
        list.push_back({entry.FilteredColumn, entry.SourceCaption, entry.SourceColumn, entry.FilteredColumn,
                        entry.SourceColumn});
}

void EventManager::GetDynamicFilterColumns(HWND window, std::vector<std::string>& columns) const
{
    columns.clear();
    // A source column that feeds two links is listed twice.
    for (const auto& [owner, entries] : mDynamicFilters)
        for (const DynamicFilterData& entry : entries)
            if (entry.SourceWindow == window)
                columns.push_back(entry.SourceColumn);
}

bool EventManager::HasDynamicFilterDependent(HWND window) const
{
    for (const auto& [owner, entries] : mDynamicFilters)
        for (const DynamicFilterData& entry : entries)
            if (entry.SourceWindow == window)
                return true;
    return false;
}

void EventManager::RemoveDynamicFilter(HWND window, bool removeOwn)
{
    std::vector<HWND> windows;
    if (removeOwn)
    {
        const auto it = mDynamicFilters.find(window);
        if (it != mDynamicFilters.end())
        {
            // The links are counted before the erase, which makes the iterator invalid.
            windows.insert(windows.end(), it->second.size(), window);
            mDynamicFilters.erase(it);
        }
    }
    // Links of other owners that read from this window stay in the map; their owners are only
    // told, once per link.
    for (const auto& [owner, entries] : mDynamicFilters)
        for (const DynamicFilterData& entry : entries)
            if (entry.SourceWindow == window)
                windows.push_back(owner);
    // Sent after the walk over the map has ended, since a handler that adds or removes links would
    // disturb it.
    for (HWND target : windows)
        SendMessage(target, WM_REMOVE_DYNAMIC_FILTER, 0, 0);
}
