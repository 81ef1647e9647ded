// Master/slave link messages as received, without sockets: the trace description of each piece;
// the master's handler (with and without its queue) on acknowledges, confirms, errors and
// terminates; the slave's event on data packets handed over by a connection of its own; the
// slave's handler on offers. What ends the process by design (a data packet shorter than its
// header, an error message, an offer the slave cannot follow) is not handed over.

#include "FuzzGateway.h"
#include "FuzzInput.h"
#include "MComVectorMessageMaster.h"
#include "MDescFormat.h"
#include "MEvent.h"
#include "MMasterSlaveLinkMgr.h"
#include "MTrace.h"
#include "MasterLink.h"
#include "MasterSlaveLinkMessages.h"
#include "SlaveLink.h"

#include <cstdlib>
#include <string>

namespace ML = MasterSlaveLink;

namespace
{
// A connection that hands out one message when asked.
class HandingConnection : public MEvent
{
public:
    HandingConnection() : MEvent(3899, &FuzzGateway().GetEventMediator()) {}
    void Hand(const char* data, uint64_t size)
    {
        mData = data;
        mSize = size;
        mPending = true;
    }
    int PrepareInfo(bool) override
    {
        if (!mPending)
            return 0;
        mPending = false;
        return 2;
    }
    const char* GetActiveInfo(uint64_t& size) override
    {
        size = mSize;
        return mData;
    }

private:
    const char* mData = nullptr;
    uint64_t mSize = 0;
    bool mPending = false;
};

// Whether the slave follows the offer: it ends the process when the master no longer holds the
// messages it lacks, or no longer holds its last one, which it compares.
bool SlaveFollows(const char* offer, int32_t slave)
{
    const int32_t minSeq = ML::ReadNumber9(offer + 1);
    const int32_t offset = ML::ReadNumber9(offer + 10);
    if (minSeq > slave && minSeq > slave + offset)
        return false;
    const int64_t shift = minSeq > slave ? offset : 0;
    int64_t from = slave > MMapSlaveLink::kCheckWindow ? slave - MMapSlaveLink::kCheckWindow : 0;
    if (from + shift < minSeq)
        from = minSeq - shift;
    return slave == 0 || from < slave;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzGatewayType& gateway = FuzzGateway();
    static MMasterSlaveLinkMgr& link = gateway.GetMasterSlaveLinkMgr();
    static HandingConnection* connection = new HandingConnection;
    static MSlaveLinkEventClient* slaveEvent = []
    {
        auto* event = new MSlaveLinkEventClient(3898, connection, FuzzGateway());
        event->set_Actif(true);
        return event;
    }();
    FuzzInput input(data, size);
    MComVectorMessageMaster queue(4, 4, 64);
    const uint8_t held = input.Byte() % 16;
    for (uint8_t i = 0; i < held; ++i)
        queue.push_back(ML::MakeCommon(ML::kHeartBeat, i));
    MMapMasterLink lonelyMaster(nullptr, link, nullptr);
    MMapMasterLink master(&queue, link, nullptr);
    MMapSlaveLink slave(link, slaveEvent, queue);
    slaveEvent->SetNeedConfirmation(held & 1);
    // The trace description as the process-wide format writes it, into a text instead.
    static std::string described;
    static MDescFormat& describing = []() -> MDescFormat&
    {
        static MDescFormat format("\n", 50, true);
        format.set_Stream(described);
        return format;
    }();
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
        const char type = length > 0 ? bytes[0] : 0;

        MTrace::mTraceLevel = 7;
        described.clear();
        ML::Describe(describing, bytes, length, (how & 1) != 0);
        sink = sink + described.size();
        MTrace::mTraceLevel = 0;
        sink = sink + std::string(ML::LinkMsgTypeName(type)).size();
        if (length >= ML::kErrorLength)
            sink = sink + std::string(ML::LinkMsgErrorName(bytes[10])).size();
        if (length >= ML::kConnectSisciLength)
            sink = sink + ML::ReadSegmentId(bytes + 23);

        switch ((how >> 1) % 4)
        {
        case 0:
            lonelyMaster.Execute(bytes, length);
            break;
        case 1:
            master.Execute(bytes, length);
            break;
        case 2:
        {
            if (type == ML::kData && length < ML::kHeaderLength)
                break;
            // While it compares its own entries, a Data message unlike its own, or a HeartBeat
            // long after its request, ends the process.
            if (slaveEvent->IsChecking() && (type == ML::kData || type == ML::kHeartBeat))
                break;
            connection->Hand(bytes, length);
            if (slaveEvent->PrepareInfo(false) != 0)
            {
                uint64_t got = 0;
                const char* entry = slaveEvent->GetActiveInfo(got);
                for (uint64_t i = 0; entry != nullptr && i < got; ++i)
                    sink = sink + entry[i];
                entry = slaveEvent->GetTechnicalActiveInfo(got);
                for (uint64_t i = 0; entry != nullptr && i < got; ++i)
                    sink = sink + entry[i];
            }
            break;
        }
        default:
            if (type == ML::kError && length >= ML::kErrorLength)
                break;
            if (type == ML::kAcknowledge && length >= ML::kConnectLength &&
                !SlaveFollows(bytes, static_cast<int32_t>(queue.GetNbElement())))
                break;
            slave.Execute(bytes, length);
            break;
        }
    }
    return 0;
}
