#pragma once
// The gateway's operator console: a line service on which one operator at a time lists the
// titled control views, reads their values and descriptions and triggers their controls.
// Console lines are input entries of the event loop, recorded and replayed with it.

#include "ArgumentMgr.h"
#include "MControlView.h"
#include "MEventServer.h"
#include "MMapMessage.h"
#include "MSocketAddress.h"

#include <cstdint>
#include <string>
#include <vector>

class MComVectorMessageBase;
class MEventMediator;
class MEventSocketSelect;
class MMapContainer;

// Console server: one client at a time, lines ended by CR, replies ended by CR LF, greeting first.
class MEventServerWatchMonitor : public MEventServer
{
public:
    static constexpr int32_t kServerId = 2560;
    static constexpr int32_t kClientId = 2561;

    MEventServerWatchMonitor(MEventMediator* mediator, const MSocketAddress& address,
                             MEventSocketSelect* selector, const std::string& applicationName);

    MSocketBufferingIn* get_MSocketBufferingIn(MSocket* socket, unsigned long long size, unsigned char end,
                                               unsigned long long checkBytes,
                                               unsigned long long startBytes) override;
    MSocketBufferingOut* get_MSocketBufferingOut(MComVectorMessageBase* queue, MSocket* socket,
                                                 unsigned char start, unsigned char end, bool check,
                                                 unsigned long long perBatch) override;
    const std::string& GetGreeting() const { return mGreeting; }

private:
    std::string mGreeting;
};

// Runs one console command line.
class MMAPWatchMonitor : public MMapMessage
{
public:
    explicit MMAPWatchMonitor(MEventServerWatchMonitor* server);
    ~MMAPWatchMonitor() override;

    void Execute(const char* data, uint32_t length) override;

private:
    class QueueOutput;

    void Reply(const std::string& line);

    MComVectorMessageBase* mNonRegression;
    MEventServerWatchMonitor* mServer;
    MControlDescFormat mRequest;
    std::string mRequestText;
    QueueOutput* mOutput;
};

// Base of a gateway: the option 'm', the setting "Monitor Service" and the console it builds.
class WatchMonitor
{
public:
    WatchMonitor();
    WatchMonitor(const WatchMonitor&) = delete;
    WatchMonitor& operator=(const WatchMonitor&) = delete;
    virtual ~WatchMonitor();

    // The console binds "Monitor Host" (127.0.0.1 by default) and accepts only the peers of
    // "Monitor Allowed Hosts" (127.0.0.1 by default).
    bool InitWatchMonitor(MEventMediator& mediator, MMapContainer& handlers, MEventSocketSelect* selector,
                          const ArgumentMgr& reader, const std::string& applicationName);
    void EndWatchMonitor();

    const MIpService& GetMonitorService() const { return mService; }
    MEventServerWatchMonitor* GetMonitorServer() const { return mServer; }
    MMAPWatchMonitor* GetMonitorHandler() const { return mHandler; }

    // A port number from 1 to 65535 after leading blanks, or a '#' local service name.
    static bool IsUsableService(const MIpService& service);

private:
    MMAPWatchMonitor* mHandler = nullptr;
    MEventServerWatchMonitor* mServer = nullptr;
    MIpService mService;
    // The text of option -m; empty when it was not given.
    MIpService mOptionService{""};
};
