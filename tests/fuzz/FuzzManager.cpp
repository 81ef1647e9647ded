// Manager messages as received: the message table recognises each piece by its first byte,
// checks its length and describes it as the traces do; the manager handler acts on it, and on
// technical entries, with the gateway and its watcher link.

#include "FuzzGateway.h"
#include "FuzzInput.h"
#include "MDescFormat.h"
#include "MMsgData.h"
#include "ManagerBaseObject.h"
#include "ManagerClientMgr.h"
#include "ManagerVirtualObjects.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzGatewayType& gateway = FuzzGateway();
    static MMsgData source;
    static ManagerVirtualObjects table(source);
    static MMapFromManager handler(gateway);
    FuzzInput input(data, size);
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
        const int32_t key = table.Assign(bytes, length);
        if (key > 0)
        {
            if (const ObjectList* entry = table.GetCurrentEntry())
            {
                std::string described;
                MDescFormat out("\n", 30, false);
                out.set_Stream(described);
                entry->mObject->GetDescFormat(out, "Monitor");
            }
            uint64_t current = 0;
            table.GetCurrentMessage(current);
        }
        std::string described;
        MDescFormat out("\n", 30, false);
        out.set_Stream(described);
        if (bytes != nullptr)
            DescribeManagerMessage(out, "I.Monitor", bytes, length);
        handler.Execute(bytes, length);
    }
    return 0;
}
