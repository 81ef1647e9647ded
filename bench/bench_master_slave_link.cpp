// LIBS: GatewayLib
// Master/slave link throughput: 1,000,000 data packets of 200 bytes, queued beforehand in a
// master's replication queue (swap files, or ring), streamed through the link server, send
// buffer and bulker to one slave over 127.0.0.1 until the slave confirms the last; against the
// same frames written through a bare loopback socket pair. The time runs from the slave's
// connection to its confirmation. Counters: packets per second and the process's resident
// memory at the end of the run.

#include "BenchLoopback.h"
#include "EventEntry.h"
#include "MEventMediator.h"
#include "MEventSocketSelect.h"
#include "MSocketAddress.h"
#include "MasterLink.h"
#include "MasterSlaveLinkMessages.h"
#include "MasterSlaveQueues.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ML = MasterSlaveLink;

namespace
{
// Sequence numbers run from 1 to this value, so a data packet carrying it is the last one, and 0
// is left free to mean that none has come yet.
constexpr uint32_t sPackets = 1000000;
// Header and payload together make the 200 bytes of a packet. The link frame adds its own length
// word and padding on top.
constexpr size_t sPayload = 200 - ML::kHeaderLength;

// Looks for the VmRSS line of the process status, which the kernel gives in kB, and divides by
// 1024: 524288 kB is returned as 512. Without such a line the result is 0.
double ResidentMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// Lets ListenLoopback pick a port, then closes that listener before returning, so that the link
// server can listen on the same number.
int FreePort()
{
    int port = 0;
    const int fd = ListenLoopback(port);
    ::close(fd);
    return port;
}

// Tries up to 1000 times with a millisecond between attempts, which gives a listener about a
// second to appear. After that it returns -1, on which the first recv in Slave fails and ends its
// loop.
int ConnectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 1000; ++i)
    {
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

// Reads link frames: the offer is answered with a request from 0, data packets are counted and
// the last one is confirmed. Returns when the master closes.
void Slave(int port, bool link)
{
    const int fd = ConnectLoopback(port);
    std::string pending;
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    // Sequence number of the newest data packet, with 0 meaning that there is nothing to confirm.
    uint32_t last = 0;
    for (;;)
    {
        const ssize_t n = ::recv(fd, buffer.get(), 1 << 20, 0);
        if (n <= 0)
            break;
        // TCP keeps no message borders: one recv may bring many frames and end in the middle of
        // another. The unfinished tail stays in pending until the next read completes it.
        pending.append(buffer.get(), static_cast<size_t>(n));
        size_t at = 0;
        while (pending.size() - at >= 4)
        {
            uint32_t length = 0;
            std::memcpy(&length, pending.data() + at, 4);
            // A frame is a 4-byte length, the message, and 1 to 4 bytes of padding up to a
            // multiple of four. For a 200-byte packet, (200 + 4) & ~3 is 204, and the length word
            // makes it 208 bytes; a length of 201 also gives 208.
            const size_t frame = 4 + ((length + 4) & ~size_t(3));
            if (pending.size() - at < frame)
                break;
            const char* message = pending.data() + at + 4;
            // The first byte of a message is its type. Offer and request are built by the same
            // MakeConnect(0, 0), so only the direction tells them apart: what the slave receives
            // is the offer.
            if (message[0] == ML::kAcknowledge)
            {
                const std::string request = ML::Frame(ML::MakeConnect(0, 0));
                ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            }
            else if (message[0] == ML::kData)
                last = ML::ReadDataHeader(message).mSeqNumber;
            at += frame;
        }
        // Whole frames are dropped once per read instead of one by one, so the leftover bytes are
        // moved only once.
        pending.erase(0, at);
        // Tested after all complete frames of this read. Clearing last afterwards keeps a later
        // read from sending the confirmation twice. On the link the slave then goes on reading
        // until the master closes; with the bare pair it leaves at once.
        if (last == sPackets)
        {
            const std::string confirm = ML::Frame(ML::MakeCommon(ML::kConfirm, last));
            ::send(fd, confirm.data(), confirm.size(), MSG_NOSIGNAL);
            last = 0;
            if (!link)
                break;
        }
    }
    ::close(fd);
}

// Each iteration fills a fresh queue, starts the server and a slave thread, and plays the master's
// side of the handshake in the event loop until the confirmation comes in.
void RunLink(benchmark::State& state, bool swap)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_msl";
    std::filesystem::create_directories(dir);
    double resident = 0;
    for (auto _ : state)
    {
        std::unique_ptr<MComVectorMessageBase> queue;
        if (swap)
            queue = std::make_unique<MasterSlaveVector>((dir / "queue").string());
        else
            queue = std::make_unique<MasterSlaveRndRobinVector>(262144, sPackets + 1000);
        char header[ML::kHeaderLength];
        const std::string payload(sPayload, 'p');
        // The whole queue is filled before the clock starts, so the cost of queueing is not part
        // of the result.
        for (uint32_t n = 1; n <= sPackets; ++n)
        {
            ML::WriteDataHeader(header, 'I', 100, n, n);
            queue->push_back2(header, sizeof header, payload.data(), payload.size());
        }
        MEventMediator mediator;
        mediator.Init(MEventMediatorSettings());
        MEventSocketSelect select(&mediator, true, 0, 1000);
        mediator.SetSelector(&select);
        const int port = FreePort();
        const std::string host = "127.0.0.1";
        auto server = std::make_unique<MMasterLinkEventServer>(
            &mediator, MSocketAddress(MIpService(std::to_string(port)), EnumTransport::tcp, &host), &select,
            queue.get(), false);
        server->TryToConnect();
        const auto start = std::chrono::steady_clock::now();
        std::thread slave(Slave, port, true);
        bool done = false;
        // A single thread drives the master: Select gathers events, the inner loop handles each
        // incoming batch, and GetNextInfoOut is called after each batch and once more at the end
        // of the pass.
        while (!done)
        {
            mediator.Select();
            while (mediator.GetNextInfoIn())
            {
                for (const EventEntry& entry : mediator.GetEntries())
                {
                    // Entries that belong to no socket of this server are skipped, and so are
                    // empty ones, because the tests below read the first byte.
                    MEventActiveTcpSocket* from = server->get_EventTcpSocket(entry.mId);
                    if (from == nullptr || entry.mSize == 0)
                        continue;
                    // This entry sets off the offer. The slave sends nothing before it has the
                    // offer, so without this step neither side would go on.
                    if (entry.mDirection == EVENT_DIRECTION::TECHNIC && entry.mData[0] == 'C')
                    {
                        const std::string offer = ML::MakeConnect(0, 0);
                        from->PushBackControl(offer.data(), offer.size());
                    }
                    else if (entry.mDirection == EVENT_DIRECTION::IN && entry.mData[0] == ML::kAcknowledge)
                    {
                        // The position is set before sending is enabled, so the stream begins at
                        // the start of the queue, as the request from 0 asks.
                        from->GetBufferingOut()->GetQueue()->SetPos(0);
                        from->GetBufferingOut()->mSendQueueEnabled = true;
                    }
                    else if (entry.mDirection == EVENT_DIRECTION::IN && entry.mData[0] == ML::kConfirm)
                        done = static_cast<uint32_t>(ML::ReadNumber9(entry.mData + 1)) == sPackets;
                }
                mediator.GetNextInfoOut();
            }
            if (mediator.GetNextInfoOut())
                MEventSocketSelect::mDontWaitNextTime = true;
        }
        // The span covers the slave thread's start, connection, handshake and streaming, and ends
        // before anything is torn down.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Read while the server and the queue are still alive, so the figure includes what they
        // hold.
        resident = ResidentMiB();
        // The slave leaves its loop only when recv reports a close or an error, so the server has
        // to go before the join, which would otherwise wait forever. The server also has to go
        // before the queue it was given a raw pointer to.
        server.reset();
        slave.join();
    }
    std::filesystem::remove_all(dir);
    // With manual timing a rate counter is divided by the time set above: 1,000,000 packets in 0.5
    // s are reported as 2,000,000 per second.
    state.counters["packets_per_s"] =
        benchmark::Counter(double(sPackets) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rss_MiB"] = resident;
}

void BM_LinkSwapQueue(benchmark::State& state)
{
    RunLink(state, true);
}

void BM_LinkRingQueue(benchmark::State& state)
{
    RunLink(state, false);
}

// The same frames written by one thread in blocks to a bare socket pair.
void BM_BareSocketPair(benchmark::State& state)
{
    std::string block;
    // Frames per write. At 208 bytes a frame a full block is 53,248 bytes; 1,000,000 packets make
    // 3906 full blocks and a last one of 64 frames.
    constexpr uint32_t kBlock = 256;
    std::string payload(sPayload, 'p');
    for (auto _ : state)
    {
        int port = 0;
        const int listener = ListenLoopback(port);
        const auto start = std::chrono::steady_clock::now();
        std::thread slave(Slave, port, false);
        const int peer = ::accept(listener, nullptr, nullptr);
        const std::string offer = ML::Frame(ML::MakeConnect(0, 0));
        SendAll(peer, offer.data(), offer.size());
        // MSG_WAITALL blocks until the array is full, so data starts only after the slave's
        // request. The array must not be larger than the framed request, or both sides would wait
        // for each other. The same holds for the confirmation below.
        char request[24];
        ::recv(peer, request, sizeof request, MSG_WAITALL);
        char header[ML::kHeaderLength];
        for (uint32_t sent = 0; sent < sPackets;)
        {
            block.clear();
            for (uint32_t i = 0; i < kBlock && sent < sPackets; ++i)
            {
                ++sent;
                ML::WriteDataHeader(header, 'I', 100, sent, sent);
                block += ML::Frame(std::string(header, sizeof header) + payload);
            }
            SendAll(peer, block.data(), block.size());
        }
        char confirm[16];
        ::recv(peer, confirm, sizeof confirm, MSG_WAITALL);
        ::close(peer);
        ::close(listener);
        slave.join();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["packets_per_s"] =
        benchmark::Counter(double(sPackets) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rss_MiB"] = ResidentMiB();
}
} // namespace

// UseManualTime makes the library report the time given to SetIterationTime. One iteration is
// enough, as it already streams a million packets.
BENCHMARK(BM_BareSocketPair)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_LinkRingQueue)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_LinkSwapQueue)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
