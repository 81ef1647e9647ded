/*
 * Checks the session base class that reads host lists, keeps published errors, registers windows
 * and links windows through dynamic filters. A small subclass records the calls the base makes,
 * recording windows keep the messages they receive, and a record collector catches published
 * errors while it is in scope. The host list tests write an ini file into a temporary program
 * directory before each read. Since the error publisher is a static pointer, the order in which
 * collectors and managers are created and destroyed matters throughout.
 */
#include "EventManager.h"

#include "ExecutablePath.h"
#include "MEventMediatorLegacy.h"
#include "MSocketAddress.h"
#include "RecordingWindow.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// The base with the session's operations recorded.
class TestEventManager : public EventManager
{
public:
    bool InitEvents() override { return true; }
    // Handles are kept in call order, so tests can check both how often and in which order the
    // base calls.
    void InitClientEvents(HWND window) override { mCreated.push_back(window); }
    void RemoveAllEvents() override { ++mRemoveAll; }
    void RemoveClientEvents(HWND window) override { mRemoved.push_back(window); }
    void Process() override {}
    // Errors are taken over when a test calls this, so the test decides when records move into the
    // manager's list.
    void PublishErrors() override { TakePublishedErrors(); }

    std::vector<HWND> mCreated;
    std::vector<HWND> mRemoved;
    int mRemoveAll = 0;
};

// Reduces the received messages to their numbers, in order of arrival.
std::vector<UINT> Messages(const RecordingWindow& window)
{
    std::vector<UINT> result;
    for (const auto& m : window.Received())
        result.push_back(m.message);
    return result;
}

class HostListTest : public ::testing::Test
{
protected:
    TempDir programDir;
    // Points the program path into the temporary directory, so that the plain name "Velmora.ini"
    // resolves to the file each test writes there.
    void SetUp() override { ExecutablePath::Override(programDir / "velmora"); }
    void TearDown() override { ExecutablePath::Override(""); }
};

TEST_F(HostListTest, ListsAreSplitAtCommasAndMustPairUp)
{
    struct Case
    {
        const char* hosts;
        const char* ports;
        bool result;
        std::vector<std::string> hostNames;
        const char* error;
    };
    // Two hosts against three ports are refused, but the hosts read so far are still handed out.
    // An empty item in the middle is an error with its position counted from 1, while a comma at
    // the end adds no item: "vlx1," pairs with one port. An empty key and an absent key give the
    // same message.
    const Case cases[] = {
        {"vlx1,vlx2",
         "7001,7002,7003",
         false,
         {"vlx1", "vlx2"},
         "The lists of host names (HostNameList) and its comm ports (PortList) are not matching"},
        {"vlx1,,vlx3",
         "7001,7002,7003",
         false,
         {"vlx1", "", "vlx3"},
         "Item 2 of the list of host names (HostNameList) is empty"},
        {"vlx1,", "7001", true, {"vlx1"}, nullptr},
        {"",
         "7001",
         false,
         {},
         "The valid list of host names (HostNameList) and/or a list of its comm ports (PortList) are not "
         "provided"},
        {nullptr,
         "7001",
         false,
         {},
         "The valid list of host names (HostNameList) and/or a list of its comm ports (PortList) are not "
         "provided"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hosts ? c.hosts : "(no key)");
        std::string ini = "[VelmoraConfig]\nPortList=" + std::string(c.ports) + "\n";
        // A null host text leaves the key out of the file, which is a different input from an
        // empty value.
        if (c.hosts)
            ini += "HostNameList=" + std::string(c.hosts) + "\n";
        WriteFile(programDir / "Velmora.ini", ini);
        // Created for each case, so records of an earlier case are not counted here.
        RecordCollector records;
        std::vector<MIpService> services;
        std::vector<std::string> hosts;
        EXPECT_EQ(EventManager::ReadHostList(services, hosts, "Velmora", "Velmora.ini", "VelmoraConfig",
                                             "HostNameList", "PortList", true),
                  c.result);
        EXPECT_EQ(hosts, c.hostNames);
        if (c.error)
        {
            // Stops here when the count is wrong, because the next lines index the first record.
            ASSERT_EQ(records.Records().size(), 1u);
            EXPECT_EQ(records.Records()[0].first, ERROR_LEVEL_ERROR);
            EXPECT_NE(records.Records()[0].second.find(c.error), std::string::npos);
        }
        else
            EXPECT_TRUE(records.Records().empty());
    }
}

// An administrator writes "a, b": the blanks around the items do not count, for hosts and ports
// alike; what is still not a host name, a port number or a service name is said, naming the key and the item.
TEST_F(HostListTest, BlanksAroundItemsAreDroppedAndBadItemsAreSaid)
{
    struct Case
    {
        const char* hosts;
        const char* ports;
        std::vector<std::string> hostNames; // empty: the lists are refused
        std::vector<std::string> portTexts;
        std::vector<std::string> faults;
    };
    // Port faults come before host faults, as the row with quoted items shows. All bad items are
    // reported in one pass: the last row but one names four of its five ports and accepts 65535,
    // the top of the range. Blanks inside an item, as in "vlx 1" or "7 001", are not dropped and
    // make it invalid. Colons are fine in ::1 but not in vlx1:7001.
    const Case cases[] = {
        {"127.0.0.1, 127.0.0.1", "1, 7002", {"127.0.0.1", "127.0.0.1"}, {"1", "7002"}, {}},
        // A service name, as the connection takes it.
        {"vlx1", " http ", {"vlx1"}, {"http"}, {}},
        {" vlx1 ,\tvlx2\t, vlx3",
         "7001 ,7002\t,  7003 ",
         {"vlx1", "vlx2", "vlx3"},
         {"7001", "7002", "7003"},
         {}},
        {"vlx1, ,vlx3",
         "7001,7002,7003",
         {},
         {},
         {"Item 2 of the list of host names (HostNameList) is empty"}},
        {"vlx 1,vlx2",
         "7001,7002",
         {},
         {},
         {"Item 1 of the list of host names (HostNameList), \"vlx 1\", is not a host name (letters, "
          "digits, '-', '.' and '_') nor an IPv6 address"}},
        // An IPv6 address is a host; a quoted item, one in brackets or with a port is refused, named.
        {"::1, fe80::1, vlx_1.example-2.net",
         "7001,7002,7003",
         {"::1", "fe80::1", "vlx_1.example-2.net"},
         {"7001", "7002", "7003"},
         {}},
        {"\"127.0.0.1\",[::1],vlx1:7001,'vlx2'",
         "7001,\"7002\",7003,7004",
         {},
         {},
         {"Item 2 of the list of comm ports (PortList), \"\"7002\"\", is in quotes: write the port without "
          "them",
          "Item 1 of the list of host names (HostNameList), \"\"127.0.0.1\"\", is in quotes: write the host "
          "without them",
          "Item 2 of the list of host names (HostNameList), \"[::1]\", is in brackets: write the IPv6 "
          "address "
          "without them",
          "Item 3 of the list of host names (HostNameList), \"vlx1:7001\", is not a host name (letters, "
          "digits, "
          "'-', '.' and '_') nor an IPv6 address",
          "Item 4 of the list of host names (HostNameList), \"'vlx2'\", is in quotes: write the host without "
          "them"}},
        {"vlx1,vlx2,vlx3,vlx4,vlx5",
         "nosuchservice,0,65536,7 001,65535",
         {},
         {},
         {"Item 1 of the list of comm ports (PortList), \"nosuchservice\", is not a port number from 1 to "
          "65535 nor a service name",
          "Item 2 of the list of comm ports (PortList), \"0\", is not a port number from 1 to 65535 nor a "
          "service name",
          "Item 3 of the list of comm ports (PortList), \"65536\", is not a port number from 1 to 65535 nor "
          "a service name",
          "Item 4 of the list of comm ports (PortList), \"7 001\", is not a port number from 1 to 65535 nor "
          "a service name"}},
        {"vlx1,vlx2,vlx3", "7001, ,7003", {}, {}, {"Item 2 of the list of comm ports (PortList) is empty"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.hosts) + " / " + c.ports);
        WriteFile(programDir / "Velmora.ini", "[VelmoraConfig]\nHostNameList=" + std::string(c.hosts) +
                                                  "\nPortList=" + std::string(c.ports) + "\n");
        RecordCollector records;
        std::vector<MIpService> services;
        std::vector<std::string> hosts;
        // Receives the same faults the records carry, as bare texts a caller can show.
        EventManager::HostListProblems problems;
        const bool read =
            EventManager::ReadHostList(services, hosts, "Velmora", "Velmora.ini", "VelmoraConfig",
                                       "HostNameList", "PortList", true, &problems);
        // A case that expects host names must be read, and one without must be refused.
        EXPECT_EQ(read, !c.hostNames.empty());
        EXPECT_TRUE(problems.missingKeys.empty());
        EXPECT_EQ(problems.faults, c.faults);
        std::vector<std::string> published;
        for (const auto& record : records.Records())
        {
            EXPECT_EQ(record.first, ERROR_LEVEL_ERROR);
            published.push_back(record.second);
        }
        // The counts must agree before the loop pairs each record with its fault by index.
        ASSERT_EQ(published.size(), c.faults.size());
        // The record may hold more text around the fault, so containment is checked, not equality.
        for (std::size_t i = 0; i < published.size(); ++i)
            EXPECT_NE(published[i].find(c.faults[i]), std::string::npos) << published[i];
        // After a refusal the contents of hosts and services are not checked.
        if (!read)
            continue;
        EXPECT_EQ(hosts, c.hostNames);
        std::vector<std::string> portTexts;
        for (const MIpService& service : services)
            portTexts.push_back(service.str());
        // Ports are compared by text, so " http " must come out trimmed but still as the service
        // name, not as a number.
        EXPECT_EQ(portTexts, c.portTexts);
    }

    // Keys absent or empty are named as such.
    WriteFile(programDir / "Velmora.ini", "[VelmoraConfig]\nHostNameList=vlx1\nPortList=\n");
    RecordCollector records;
    std::vector<MIpService> services;
    std::vector<std::string> hosts;
    EventManager::HostListProblems problems;
    // One problems object goes through both calls and gathers their keys. The first call adds
    // PortList, which is present but empty; the second adds the two historical keys, which are not
    // in the file.
    EXPECT_FALSE(EventManager::ReadHostList(services, hosts, "Velmora", "Velmora.ini", "VelmoraConfig",
                                            "HostNameList", "PortList", true, &problems));
    EXPECT_FALSE(EventManager::ReadHostList(services, hosts, "Velmora", "Velmora.ini", "VelmoraConfig",
                                            "HistoricalHostNameList", "HistoricalPortList", true, &problems));
    EXPECT_EQ(problems.missingKeys,
              (std::vector<std::string>{"PortList", "HistoricalHostNameList", "HistoricalPortList"}));
    EXPECT_TRUE(problems.faults.empty());
}

TEST_F(HostListTest, ErrorsAreNotPublishedWhenNotAsked)
{
    WriteFile(programDir / "Velmora.ini", "[VelmoraConfig]\nHostNameList=a\n");
    RecordCollector records;
    std::vector<MIpService> services;
    std::vector<std::string> hosts;
    // PortList is absent, so the read fails just the same; with the last argument false no record
    // is published.
    EXPECT_FALSE(EventManager::ReadHostList(services, hosts, "Velmora", "Velmora.ini", "VelmoraConfig",
                                            "HostNameList", "PortList", false));
    EXPECT_TRUE(records.Records().empty());
}

TEST(EventManager, ConstructionPublishesTimeTravelSettingsAndTimeZone)
{
    ::setenv("QORA_EXEC_MODE", "test", 1);
    // Must exist before the manager is constructed, because the two records checked below are
    // published during construction.
    RecordCollector records;
    {
        TestEventManager manager;
    }
    ::unsetenv("QORA_EXEC_MODE");
    // Stops on a wrong count, since both records are indexed next; the time travel record comes
    // before the time zone one.
    ASSERT_EQ(records.Records().size(), 2u);
    EXPECT_NE(records.Records()[0].second.find("Time travel variable QORA_EXEC_MODE=test"),
              std::string::npos);
    EXPECT_NE(records.Records()[1].second.find("Time Zone setting : "), std::string::npos);
    EXPECT_EQ(records.Records()[1].first, ERROR_LEVEL_INFO);
}

TEST(EventManager, PublisherIsInstalledOnlyWhenNoneIsAndLeavesWithTheManager)
{
    // The test depends on no publisher being left installed by earlier tests; otherwise the
    // manager would not install its own.
    ASSERT_EQ(MError::pPublishError, nullptr);
    {
        TestEventManager manager;
        EXPECT_NE(MError::pPublishError, nullptr);
        {
            RecordCollector other; // installed over it, and back
        }
    }
    // A record after the session ended must not reach a destroyed publisher.
    EXPECT_EQ(MError::pPublishError, nullptr);
    {
        RecordCollector records;
        TestEventManager manager;
        // A publisher already in place is kept: the manager does not put itself over the
        // collector.
        EXPECT_EQ(MError::pPublishError, &records);
    }
}

TEST(EventManager, KeepsTheLastErrorsAndCountsTheOthers)
{
    TestEventManager manager;
    manager.PublishErrors();
    // Construction has already filled part of the list, so the number of messages to add is worked
    // out from this count.
    const std::size_t before = manager.GetErrorMessages().size(); // the construction's records
    // Makes the overall number exactly 40 more than the list can keep. If construction left 2
    // records, kMaxKeptErrors + 38 messages follow.
    const std::size_t total = EventManager::kMaxKeptErrors + 40 - before;
    for (std::size_t i = 0; i < total; ++i)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "refused message %zu", i);
        // Hands the records over in batches, so the limit has to hold across several calls and not
        // just in one large one.
        if (i % 1000 == 0)
            manager.PublishErrors();
    }
    manager.PublishErrors();
    const auto& errors = manager.GetErrorMessages();
    // front() and back() below need a filled list, so a wrong size ends the test here.
    ASSERT_EQ(errors.size(), EventManager::kMaxKeptErrors);
    EXPECT_EQ(manager.GetDroppedErrorCount(), 40u);
    EXPECT_NE(std::string(errors.back().GetError()).find("refused message " + std::to_string(total - 1)),
              std::string::npos);
    // The 40 dropped records are the oldest: first the construction's, then the first 40 - before
    // messages. With 2 from construction, messages 0 to 37 are gone and 38 is the oldest kept.
    EXPECT_NE(std::string(errors.front().GetError()).find("refused message " + std::to_string(40 - before)),
              std::string::npos);
}

TEST(EventManager, ClientSequenceNumbersStartAtOne)
{
    TestEventManager manager;
    // Zero means that no number has been handed out. Asking for the next one raises the counter
    // first and returns the new value; reading the current one does not move it.
    EXPECT_EQ(manager.GetClientSequenceNumber(), 0);
    EXPECT_EQ(manager.GetNextClientSequenceNumber(), 1);
    EXPECT_EQ(manager.GetNextClientSequenceNumber(), 2);
    EXPECT_EQ(manager.GetClientSequenceNumber(), 2);
}

TEST(EventManager, WindowsRegisterOnceAndLeaveInOrder)
{
    TestEventManager manager;
    RecordingWindow a, b, c;
    manager.RegisterClient(a.Id());
    manager.RegisterClient(b.Id());
    // A repeated registration neither moves the window in the list nor creates its events again,
    // as both lists below show.
    manager.RegisterClient(a.Id());
    manager.RegisterClient(c.Id());
    EXPECT_EQ(manager.GetRegisteredClients(), (std::vector<HWND>{a.Id(), b.Id(), c.Id()}));
    EXPECT_EQ(manager.mCreated, (std::vector<HWND>{a.Id(), b.Id(), c.Id()}));

    manager.RemoveClient(b.Id());
    manager.RemoveClient(b.Id()); // not registered any more: no record removed
    EXPECT_EQ(manager.GetRegisteredClients(), (std::vector<HWND>{a.Id(), c.Id()}));
    EXPECT_EQ(manager.mRemoved, (std::vector<HWND>{b.Id()}));
    // Removing one window while others are still registered does not stop the manager.
    EXPECT_FALSE(manager.IsStopped());
    EXPECT_TRUE(manager.IsRegistered(a.Id()));
    EXPECT_FALSE(manager.IsRegistered(b.Id()));
}

TEST(EventManager, RemovingAWindowAfterCloseDoesNotRestartWork)
{
    TestEventManager manager;
    RecordingWindow a;
    manager.RegisterClient(a.Id());
    // Close removes all events in one call. The window is left registered on purpose here, so that
    // the removal below comes after the stop.
    manager.Close();
    EXPECT_EQ(manager.mRemoveAll, 1);
    manager.RemoveClient(a.Id());
    // A late removal must leave the stopped state as it is.
    EXPECT_TRUE(manager.IsStopped());
}

TEST(EventManager, RefreshAllGridsSendsBothPassesInRegistrationOrder)
{
    TestEventManager manager;
    // Declared before the windows, so it is destroyed after them; their handlers hold a reference
    // to it.
    std::vector<std::pair<char, UINT>> log;
    RecordingWindow a, b;
    a.SetHandler(
        [&](const RecordingWindow::Message& m)
        {
            log.emplace_back('A', m.message);
            return 0;
        });
    b.SetHandler(
        [&](const RecordingWindow::Message& m)
        {
            log.emplace_back('B', m.message);
            return 0;
        });
    manager.RegisterClient(a.Id());
    manager.RegisterClient(b.Id());
    manager.RefreshAllGrids();
    // Both windows get 0x803B before either gets 0x803A. Sending both messages to A and then both
    // to B would break this order.
    EXPECT_EQ(log, (std::vector<std::pair<char, UINT>>{
                       {'A', 0x803B}, {'B', 0x803B}, {'A', 0x803A}, {'B', 0x803A}}));
    manager.CheckAlerts(a.Id(), 7);
    // The alert message goes to the window named in the call. The log keeps message numbers alone,
    // so the 7 is not checked.
    EXPECT_EQ(log.back(), (std::pair<char, UINT>{'A', 0x8028}));
}

TEST(EventManager, HandlesConvertToSignedNumbersSaturating)
{
    EXPECT_EQ(EventManager::HwndToMLong(0x1234), 0x1234);
    // The largest unsigned value does not fit a signed 32-bit number; it is held at 2147483647 and
    // does not wrap round to -1.
    EXPECT_EQ(EventManager::HwndToMLong(0xFFFFFFFFu), 2147483647);
    EXPECT_EQ(EventManager::MLongToHwnd(0x1234), 0x1234u);
}

TEST(EventManager, AlertIntervalIsMeasuredFromConstruction)
{
    TestEventManager manager;
    MDateTime now;
    // Without an interval the check is due at once. After an hour is set, the same moment is no
    // longer due, because too little time has passed since construction.
    EXPECT_TRUE(manager.IsTimeToCheckAlerts(now)); // null interval
    MTimeDuration hour;
    hour.Set(1, TimeUnitHour);
    manager.SetAlertInterval(hour);
    EXPECT_FALSE(manager.IsTimeToCheckAlerts(now));
}

class DynamicFilterTest : public ::testing::Test
{
protected:
    TestEventManager manager;
    // Filters find their source window by a part of these captions: "Keys" lies in the middle of
    // "Allocation Keys 1". The captions are chosen so that each text used below fits one window at
    // most.
    RecordingWindow trades{"Trade Allocations 1"};
    RecordingWindow keys{"Allocation Keys 1"};
    RecordingWindow agreements{"Agreements 1"};
    void SetUp() override
    {
        for (auto* w : {&trades, &keys, &agreements})
            manager.RegisterClient(w->Id());
    }
};

TEST_F(DynamicFilterTest, CreationFindsTheSourceByCaptionAndRefusesSelfAndRepeats)
{
    // Starts with a handle none of the windows is expected to have, so the next check shows that
    // the call wrote it.
    HWND source = 99;
    // The caption text leads back to the owner itself. The link is refused, but source still
    // reports the window that was found.
    EXPECT_FALSE(manager.CreateDynamicFilter(trades.Id(), "Firm", "Trade Alloc", "Firm", source));
    EXPECT_EQ(source, trades.Id());
    EXPECT_TRUE(manager.CreateDynamicFilter(trades.Id(), "Firm", "Keys", "FirmSymbol", source));
    EXPECT_EQ(source, keys.Id());
    // The same four values a second time are refused, so the owner does not end up with two equal
    // links.
    EXPECT_FALSE(manager.CreateDynamicFilter(trades.Id(), "Firm", "Keys", "FirmSymbol", source));
    // No window matches: still created, without source.
    EXPECT_TRUE(manager.CreateDynamicFilter(trades.Id(), "Account", "Nowhere", "Account", source));
    EXPECT_EQ(source, 0u);

    std::vector<FilterEntry> entries;
    manager.GetDynamicFilter(trades.Id(), entries);
    // Two of the four attempts were accepted, and the entries are indexed next.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].FilteredColumn, "Firm");
    // The entry keeps the search text that was given, not the full caption of the window it
    // matched.
    EXPECT_EQ(entries[0].SourceWindow, "Keys");
    EXPECT_EQ(entries[0].SourceColumn, "FirmSymbol");
    // The names are carried in the name fields too, so that the dialog can re-create the link.
    EXPECT_EQ(entries[0].FilteredColumnName, "Firm");
    EXPECT_EQ(entries[0].SourceColumnName, "FirmSymbol");
    // Dependence is seen from the source's side: the keys window feeds a link, the agreements
    // window feeds none.
    EXPECT_TRUE(manager.HasDynamicFilterDependent(keys.Id()));
    EXPECT_FALSE(manager.HasDynamicFilterDependent(agreements.Id()));
}

TEST_F(DynamicFilterTest, ValuesFlowFromTheSourceToTheOwner)
{
    HWND source = 0;
    manager.CreateDynamicFilter(trades.Id(), "Firm", "Keys", "FirmSymbol", source);
    manager.CreateDynamicFilter(agreements.Id(), "Firm", "Keys", "FirmSymbol", source);
    // A text that would be seen to change, so the failed queries can be shown to leave the output
    // alone.
    std::string value = "unchanged";
    EXPECT_FALSE(manager.QueryDynamicFilter(trades.Id(), "Other", value));
    // Nothing published yet: the link holds no value.
    EXPECT_FALSE(manager.QueryDynamicFilter(trades.Id(), "FirmSymbol", value));
    EXPECT_EQ(value, "unchanged");

    // One update from the source serves the links of both owners. It returns true when a value
    // changed, so the same text again gives false.
    EXPECT_TRUE(manager.UpdateDynamicFilter(keys.Id(), "FirmSymbol", "0123"));
    EXPECT_FALSE(manager.UpdateDynamicFilter(keys.Id(), "FirmSymbol", "0123"));
    // The owner asks by the name of the source column, "FirmSymbol", not by its own filtered
    // column "Firm".
    EXPECT_TRUE(manager.QueryDynamicFilter(agreements.Id(), "FirmSymbol", value));
    EXPECT_EQ(value, "0123");
    // Filled beforehand to show that the call replaces the contents and does not append to them.
    std::vector<std::string> columns{"stale"};
    manager.GetDynamicFilterColumns(keys.Id(), columns);
    // One item per link, so two owners using the same source column give its name twice.
    EXPECT_EQ(columns, (std::vector<std::string>{"FirmSymbol", "FirmSymbol"}));

    EXPECT_TRUE(manager.SetEmptyDynamicFilter(keys.Id()));
    // The values were emptied by the call before, so there is nothing left to change.
    EXPECT_FALSE(manager.SetEmptyDynamicFilter(keys.Id()));

    manager.RefreshDynamicFilter(0);
    // Each owner of a link is told once, although the call names no window.
    EXPECT_EQ(Messages(trades), (std::vector<UINT>{0x8037}));
    EXPECT_EQ(Messages(agreements), (std::vector<UINT>{0x8037}));
}

TEST_F(DynamicFilterTest, RemovalTellsTheOwnerOncePerEntryAndTheDependents)
{
    HWND source = 0;
    // Trades owns two links, and agreements owns one that takes trades as its source, since
    // "Trade" matches that caption.
    manager.CreateDynamicFilter(trades.Id(), "Firm", "Keys", "FirmSymbol", source);
    manager.CreateDynamicFilter(trades.Id(), "Account", "Agreements", "Account", source);
    manager.CreateDynamicFilter(agreements.Id(), "Firm", "Trade", "Firm", source);

    manager.RemoveDynamicFilter(trades.Id(), true);
    // One message for each of the two links removed.
    EXPECT_EQ(Messages(trades), (std::vector<UINT>{0x8039, 0x8039}));
    EXPECT_EQ(Messages(agreements), (std::vector<UINT>{0x8039})); // depends on the trades window
    std::vector<FilterEntry> entries;
    manager.GetDynamicFilter(trades.Id(), entries);
    EXPECT_TRUE(entries.empty());
    // The link owned by agreements survives: removal deletes what the window owns, not what others
    // take from it.
    EXPECT_TRUE(manager.HasDynamicFilterDependent(trades.Id())); // dependents are kept
}
} // namespace
