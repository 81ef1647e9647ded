// Watcher messages as received: the handler of the watcher connection acts on each piece
// (errors, acknowledgments, heartbeats echoed into a queue), and the trace description, the
// error text and the key tables read it. An error notice about the login ends the process by
// design and is not handed to the handler.

#include "FuzzGateway.h"
#include "FuzzInput.h"
#include "MComVectorMessageMaster.h"
#include "MDescFormat.h"
#include "WatcherLinkMgr.h"
#include "WatcherMessages.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzGatewayType& gateway = FuzzGateway();
    static WatcherLinkMgr* link = gateway.GetWatcherLinkMgr();
    if (link == nullptr)
        std::abort();
    MComVectorMessageMaster queue(4, 4, 64);
    MMapFromWatcher handler(gateway, *link, &queue);
    FuzzInput input(data, size);
    volatile size_t sink = 0;
    while (!input.Empty())
    {
        const uint8_t how = input.Byte();
        // Each piece in a buffer of exactly its size, so reads past it are seen.
        const std::string text = input.Piece();
        std::string piece(text);
        piece.shrink_to_fit();
        const char* bytes = piece.empty() ? nullptr : piece.data();
        const auto length = static_cast<uint32_t>(piece.size());
        if (how & 1)
        {
            handler.ExecuteTechnical(bytes, length);
            continue;
        }
        if (length >= 2)
        {
            sink = sink + EnumWatcherMsgType.Index(bytes) + std::strlen(EnumWatcherMsgType.Name(bytes)) +
                   std::strlen(WatcherClassName(bytes));
            if (length >= 4)
                sink = sink + EnumWatcherErrorCode.Index(bytes);
            sink = sink + EnumWatcherProtocol.Index(bytes);
        }
        if (length >= 10)
            sink = sink + ReadProcessID(bytes + 2);
        if (length >= sizeof(Watcher_ER_ErrorNotice))
            sink = sink + WatcherErrorText(*reinterpret_cast<const Watcher_ER_ErrorNotice*>(bytes)).size();
        if (bytes != nullptr)
        {
            std::string described;
            MDescFormat out("\n", 30, false);
            out.set_Stream(described);
            DescribeWatcherMessage(out, "I.Watcher", bytes, length);
            sink = sink + described.size();
        }
        const bool loginRefused = length >= sizeof(Watcher_ER_ErrorNotice) &&
                                  std::memcmp(bytes, "ER", 2) == 0 &&
                                  std::memcmp(bytes + sizeof(WatcherHeader), "LI", 2) == 0;
        if (!loginRefused)
            handler.Execute(bytes, length);
    }
    return 0;
}
