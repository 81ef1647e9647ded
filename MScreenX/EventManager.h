#pragma once

#include "FilterEntry.h"
#include "MGUIPublishError.h"
#include "MTTimePoint.h"
#include "MTimeDuration.h"
#include "WindowMessages.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MEventMediatorLegacy;
class MIpService;

// One linked filter: the owner window's rows are filtered on one of its columns by the value
// selected in a column of the source window.
struct DynamicFilterData
{
    HWND OwnerWindow = 0;
    std::string FilteredColumn;
    HWND SourceWindow = 0; // 0 when no window matched the caption
    std::string SourceCaption;
    std::string SourceColumn;
    std::string SourceValue;
    // Whether the source published a value (the empty text included) since the link was made.
    bool Published = false;
};

// The base of a client session: the event mediator of the GUI thread, the GUI error publisher
// with the collected errors, the registered data windows, the counter of outgoing commands,
// the host and port lists of a connection, the refresh of all grids and the linked filters
// between windows. Everything runs on the GUI thread; messages to windows are sent
// synchronously.
class EventManager
{
public:
    EventManager();
    virtual ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    virtual bool InitEvents() = 0;
    virtual void InitClientEvents(HWND window) = 0;
    virtual void RemoveAllEvents() = 0;
    virtual void RemoveClientEvents(HWND window) = 0;
    virtual void Process() = 0;
    virtual void PublishErrors() = 0;
    // Whether the text is the logged-in user's password.
    virtual bool ValidateUserPassword(const std::string&) const { return false; }

    // Publishes the process clock's test settings and the time zone, at level info.
    void DisplayTimeTravelInfo();

    // Stops for good and removes the events.
    void Close();
    void Stop() { mStopped = true; }
    bool IsStopped() const { return mStopped; }
    bool AreEventsReady() const { return mEventsReady; }

    // The last kMaxKeptErrors published errors, oldest first, and the count of older ones let go.
    const std::vector<GUIErrorDetails>& GetErrorMessages() const { return mErrors; }
    // The communication-status window clears the errors it showed.
    std::vector<GUIErrorDetails>& GetErrorMessages() { return mErrors; }
    // A reference, so that a window that stays open reads the count as it grows.
    const uint64_t& GetDroppedErrorCount() const { return mDroppedErrors; }
    static constexpr std::size_t kMaxKeptErrors = 10000;

    void RegisterClient(HWND window);
    void RemoveClient(HWND window);
    bool IsRegistered(HWND window) const;
    const std::vector<HWND>& GetRegisteredClients() const { return mClients; }

    int32_t GetNextClientSequenceNumber() { return ++mClientSequenceNumber; }
    int32_t GetClientSequenceNumber() const { return mClientSequenceNumber; }

    // What is wrong with a connection's host and port lists, for the user at start: the keys
    // that are absent or empty, and the other faults, each a sentence naming its key.
    struct HostListProblems
    {
        std::vector<std::string> missingKeys;
        std::vector<std::string> faults;
    };
    // Reads a connection's host and port lists from the section of the program's ini file; the
    // blanks around each item are dropped. False, with each reason published at level error when
    // asked (and added to problems when given), when either list is empty, an item is neither a
    // host name nor an IPv6 address, or not a port number from 1 to 65535 nor a TCP service name,
    // or the two lists differ in length.
    static bool ReadHostList(std::vector<MIpService>& services, std::vector<std::string>& hostNames,
                             const std::string& programName, const std::string& iniFileName,
                             const std::string& section, const std::string& hostKey,
                             const std::string& portKey, bool reportErrors,
                             HostListProblems* problems = nullptr);

    void SetAlertInterval(const MTimeDuration& interval) { mAlertInterval = interval; }
    bool IsTimeToCheckAlerts(const MDateTime& now) const;
    void CheckAlerts(HWND window, int32_t number);

    // WM_APP+59 to every registered window, then WM_APP+58 to every one, in registration order.
    void RefreshAllGrids();
    void DataLoadedFromWorkspace() { mDataLoadedFromWorkspace = true; }

    static int32_t HwndToMLong(HWND window);
    static HWND MLongToHwnd(int32_t number);

    // Linked filters; the windows pass their own handle.
    bool GetWndHandleFromCaption(const std::string& caption, HWND& window) const;
    bool CreateDynamicFilter(HWND owner, const std::string& filteredColumn, const std::string& sourceCaption,
                             const std::string& sourceColumn, HWND& sourceWindow);
    void RefreshDynamicFilter(HWND window);
    bool SetEmptyDynamicFilter(HWND window);
    bool UpdateDynamicFilter(HWND window, const std::string& column, const std::string& value);
    // False while the source has published no value for the link.
    bool QueryDynamicFilter(HWND window, const std::string& column, std::string& value) const;
    void GetDynamicFilter(HWND window, std::vector<FilterEntry>& entries) const;
    void GetDynamicFilterColumns(HWND window, std::vector<std::string>& columns) const;
    bool HasDynamicFilterDependent(HWND window) const;
    void RemoveDynamicFilter(HWND window, bool removeOwn);

    MEventMediatorLegacy& GetMediator() { return *mMediator; }

protected:
    void SetEventsReady(bool ready) { mEventsReady = ready; }
    // Moves the publisher's records to the kept errors, letting the oldest go past the limit.
    void TakePublishedErrors();

    std::unique_ptr<MEventMediatorLegacy> mMediator;
    MGUIPublishError mPublisher;
    std::vector<GUIErrorDetails> mErrors;
    uint64_t mDroppedErrors = 0;

private:
    std::vector<HWND> mClients;
    std::map<HWND, std::vector<DynamicFilterData>> mDynamicFilters;
    MDateTime mLastAlertCheck;
    MTimeDuration mAlertInterval;
    int32_t mClientSequenceNumber = 0;
    bool mStopped = false;
    bool mClosed = false;
    bool mEventsReady = false;
    bool mDataLoadedFromWorkspace = false;
};
