#pragma once
// Chooses, from the settings, which of the 32 kinds of event log to build, builds it on the heap
// and initialises it. Callers apply the rule: no log when mNoLog is set; otherwise
// DetectIoLayer<TEventLogFileHandler<true>> when mDaily is set, else
// DetectIoLayer<TEventLogFileHandler<false>>.

#include "EventLogIOFileBase.h"
#include "EventLogIORamLog.h"
#include "EventLogSettings.h"
#include "MEventLog.h"
#include "TEventLog.h"
#include "TEventLogFileHandler.h"
#include "TEventLogHeader.h"
#include "TEventLogPayload.h"

#include <memory>

class EventLogFactory
{
public:
    // File class by mGzip, IO layer by mRamLog, header by mBinaryId; then the payload layer.
    template <class FileHandler>
    static std::unique_ptr<MEventLog> DetectIoLayer(const EventLogSettings& settings)
    {
        if (settings.mGzip)
            return DetectFileLayer<FileHandler, MFileBasegz>(settings);
        return DetectFileLayer<FileHandler, MFileBaseText>(settings);
    }

    // Payload layer by mSetAsIs; builds the log and runs its Init.
    template <class FileHandler, class IOLayer, class HeaderForm>
    static std::unique_ptr<MEventLog> DetectPayloadLayer(const EventLogSettings& settings)
    {
        using Header = TEventLogHeader<IOLayer, HeaderForm>;
        if (settings.mSetAsIs)
            return Build<TEventLog<FileHandler, IOLayer, Header, TEventLogPayloadAsIs<IOLayer>>>(settings);
        return Build<TEventLog<FileHandler, IOLayer, Header, TEventLogPayloadConvert<IOLayer>>>(settings);
    }

private:
    template <class FileHandler, class File>
    static std::unique_ptr<MEventLog> DetectFileLayer(const EventLogSettings& settings)
    {
        if (settings.mRamLog)
            return DetectHeaderLayer<FileHandler, TEventLogIORamLog<FileHandler, File>>(settings);
        return DetectHeaderLayer<FileHandler, TEventLogIOFileBase<FileHandler, File>>(settings);
    }

    template <class FileHandler, class IOLayer>
    static std::unique_ptr<MEventLog> DetectHeaderLayer(const EventLogSettings& settings)
    {
        if (!settings.mBinaryId.empty())
            return DetectPayloadLayer<FileHandler, IOLayer, EventLogHeaderBinary>(settings);
        return DetectPayloadLayer<FileHandler, IOLayer, EventLogHeaderMicro>(settings);
    }

    template <class Log> static std::unique_ptr<MEventLog> Build(const EventLogSettings& settings)
    {
        auto log = std::make_unique<Log>();
        log->Init(settings);
        return log;
    }
};

// The 32 classes are built once, in the library.
extern template std::unique_ptr<MEventLog>
EventLogFactory::DetectIoLayer<TEventLogFileHandler<true>>(const EventLogSettings&);
extern template std::unique_ptr<MEventLog>
EventLogFactory::DetectIoLayer<TEventLogFileHandler<false>>(const EventLogSettings&);
