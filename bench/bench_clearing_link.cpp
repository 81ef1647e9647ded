// LIBS: MComLib
// Received throughput of the clearing link: 1,000,000 framed messages of 500 bytes pulled one by
// one through a clearing connection and the pull-style mediator, against the same bytes read from
// a bare loopback socket pair with recv.

#include "BenchLoopback.h"
#include "EventEntry.h"
#include "MEventClientClearing.h"
#include "MEventMediatorLegacy.h"
#include "MSocketAddressList.h"
#include "MTimeDuration.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
// Each benchmark opens a loopback listener, starts a feeder thread that sends prebuilt frames, and
// drains them on its own thread until the expected amount has arrived. One counts messages taken
// from the mediator, the other counts raw bytes from recv. Both report the same items and bytes
// per iteration, so their rates compare directly. In both, the client end is shut down first, then
// the feeder is joined, and the listener is closed last because the feeder accepts on it.
constexpr size_t sMessages = 1000000;
constexpr size_t sPayload = 500;
// The two extra bytes are the \x02 and \x03 around the payload, which makes a frame 502 bytes and
// a full block 128 * 502 = 64,256 bytes.
constexpr size_t sFrame = sPayload + 2;
constexpr size_t sFramesPerBlock = 128;

// Writes every frame to the accepted peer, in blocks of frames.
void Feed(int listener)
{
    const int peer = ::accept(listener, nullptr, nullptr);
    std::string block;
    for (size_t i = 0; i < sFramesPerBlock; ++i)
        block += '\x02' + std::string(sPayload, char('a' + i % 26)) + '\x03';
    for (size_t sent = 0; sent < sMessages; sent += sFramesPerBlock)
    {
        // The message count is no multiple of the block: 7,812 full blocks carry 999,936 frames,
        // and the last send is cut to the remaining 64.
        const size_t frames = std::min(sFramesPerBlock, sMessages - sent);
        SendAll(peer, block.data(), frames * sFrame);
    }
    CloseAfterClient(peer);
}

void BM_FramedClearingLink(benchmark::State& state)
{
    for (auto _ : state)
    {
        int port = 0;
        const int listener = ListenLoopback(port);
        std::thread feeder(Feed, listener);
        {
            MEventMediatorLegacy mediator;
            MEventClientClearing link(3, &mediator, mediator.GetOwnSelector(),
                                      MSocketAddressList("127.0.0.1", MIpService(std::to_string(port))),
                                      &MTimeDuration::msNull);
            link.set_Actif(true);
            size_t received = 0;
            uint64_t bytes = 0;
            while (received < sMessages)
            {
                uint64_t size = 0;
                int32_t id = 0;
                EVENT_DIRECTION direction = EVENT_DIRECTION::IN;
                const char* data = mediator.GetNextInfo(size, id, direction);
                // Only inbound events count towards the million; whatever else the mediator
                // returns is passed over.
                if (direction == EVENT_DIRECTION::IN)
                {
                    ++received;
                    bytes += size;
                    benchmark::DoNotOptimize(data);
                }
            }
            state.counters["payload_bytes"] = double(bytes);
            link.set_Actif(false);
            // Both registrations are withdrawn while link and mediator still exist. The link is
            // declared second, so it is also destroyed before the mediator it points to.
            mediator.RemoveEventIn(&link);
            mediator.RemoveEventOut(&link);
        }
        feeder.join();
        ::close(listener);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * sMessages));
    state.SetBytesProcessed(int64_t(state.iterations() * sMessages * sFrame));
}

// Reads of state.range(0) bytes: 8192 as the clearing link's receive buffer, 65536 as a bulk reader.
void BM_BareRecv(benchmark::State& state)
{
    // Bounds the benchmark's argument: a chunk above 65536 would let recv write past the end.
    static char buffer[65536];
    const size_t chunk = size_t(state.range(0));
    for (auto _ : state)
    {
        int port = 0;
        const int listener = ListenLoopback(port);
        std::thread feeder(Feed, listener);
        const int handle = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        size_t total = 0;
        while (total < sMessages * sFrame)
        {
            const ssize_t count = ::recv(handle, buffer, chunk, 0);
            if (count <= 0)
                break;
            total += size_t(count);
        }
        benchmark::DoNotOptimize(total);
        ::close(handle);
        feeder.join();
        ::close(listener);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * sMessages));
    state.SetBytesProcessed(int64_t(state.iterations() * sMessages * sFrame));
}
} // namespace

// Wall time, because the feeder's share of the work runs on another thread that the default CPU
// time of the main thread would miss.
BENCHMARK(BM_FramedClearingLink)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareRecv)->Arg(8192)->Arg(65536)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
