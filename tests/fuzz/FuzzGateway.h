#pragma once
// One gateway of the process for the targets whose handlers act on a gateway: initialised once,
// in process, without a configuration file, a manager, an event-log file or master details, so
// that nothing listens or connects. Its records are dropped.

#include "BaseGateway.h"
#include "EventEntry.h"
#include "MError.h"
#include "MEventLog.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Drops the records, or prints them to standard error when VELMORA_FUZZ_RECORDS is set (to look
// into a finding).
class FuzzQuietRecords : public MPublishErrorBase
{
public:
    void Publish(ERROR_LEVEL, const char* message) override
    {
        if (mShow)
            std::fprintf(stderr, "%s\n", message);
    }

private:
    const bool mShow = std::getenv("VELMORA_FUZZ_RECORDS") != nullptr;
};

class FuzzEmptyLog : public MEventLog
{
public:
    bool ReadInfo(EventEntry&) override { return false; }
    void WriteInfo(const EventEntry&) override {}
    void Flush(EVENT_DIRECTION) override {}
    void InitRecord() override {}
    void InitSuspend() override {}
    void ChangeDayLog() override {}
    void ChangeLog() override {}
};

class FuzzGatewayType : public BaseGateway
{
public:
    FuzzGatewayType() : BaseGateway(false, false, 1024, 10000)
    {
        SetManagerRequired(false);
        SetLoadDefaultConfigFile(false);
    }
    std::string GetGatewayName() const override { return "FZG"; }
    void SwitchToMaster() override {}
    MEventLog* GetEventLoggingObject(const EventLogSettings&) override { return new FuzzEmptyLog; }
};

// Never destroyed: handlers built by the targets keep references to it.
inline FuzzGatewayType& FuzzGateway()
{
    static FuzzGatewayType* gateway = []
    {
        static FuzzQuietRecords quiet;
        MError::mSyslog = false;
        MError::pPublishError = &quiet;
        ::setenv("FZG_INITTECHSTATE", "M", 1);
        auto* built = new FuzzGatewayType;
        const char* args[] = {"fzg", "-l", "FZG,nolog"};
        if (!built->Initialise(3, const_cast<char**>(args)))
            std::abort();
        return built;
    }();
    return *gateway;
}
