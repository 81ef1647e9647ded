// LIBS: SisciLib
// Length-prefixed frames over TCP on 127.0.0.1: 200-byte messages through MSocketBufferOut and
// MSocketBufferIn, against the same frame bytes through a bare socket pair with send and recv.

#include "BenchLoopback.h"
#include "MComVectorMessageMaster.h"
#include "MSocket.h"
#include "MSocketAddress.h"
#include "MSocketBufferIn.h"
#include "MSocketBufferOut.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr size_t sPayload = 200;
constexpr size_t sBatch = 1000;

// A client socket connected to a listener of ours, and the accepted end.
struct Pair
{
    int listener;
    int port = 0;
    int client;
    int server;

    Pair()
    {
        listener = ListenLoopback(port);
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        server = ::accept(listener, nullptr, nullptr);
    }
    ~Pair() { ::close(listener); }
};

void Framed(benchmark::State& state)
{
    Pair pair;
    MSocket sendSocket(pair.client, nullptr, 0, 0);
    MSocket receiveSocket(pair.server, nullptr, 0, 0);
    MComVectorMessageMaster queue(sBatch, sBatch, sBatch * 2);
    MSocketBufferOut out(&queue, &sendSocket, 0, 1 << 18, false);
    MSocketBufferIn in(&receiveSocket, 1 << 18);
    // The queue's type is known: pack it without virtual calls, as a link owner would.
    out.OverrideBulker(new MTSocketBufferingOutBulker<MComVectorMessageMaster, MSocketBufferOut>);
    const std::string payload(sPayload, 'p');
    size_t received = 0;
    for (auto _ : state)
    {
        // Filling the queue is the producer's work, not the link's.
        state.PauseTiming();
        queue.clear();
        for (size_t i = 0; i < sBatch; ++i)
            queue.push_back(payload.data(), payload.size());
        state.ResumeTiming();
        size_t got = 0;
        while (got < sBatch)
        {
            out.SendMessages(nullptr, 1);
            unsigned long long size = 0;
            while (in.GetCommMessage(size, nullptr) != nullptr)
                ++got;
        }
        received += got;
    }
    state.SetItemsProcessed(int64_t(received));
    state.SetBytesProcessed(int64_t(received * sPayload));
}

void Bare(benchmark::State& state)
{
    Pair pair;
    std::string block;
    for (size_t i = 0; i < sBatch; ++i)
    {
        char frame[sPayload + 8];
        block.append(frame, MSocketBufferOut::WriteFrame(frame, std::string(sPayload, 'p').data(), sPayload));
    }
    std::vector<char> buffer(1 << 18);
    size_t received = 0;
    for (auto _ : state)
    {
        size_t sent = 0;
        size_t got = 0;
        while (got < block.size())
        {
            if (sent < block.size())
            {
                const ssize_t count =
                    ::send(pair.client, block.data() + sent, block.size() - sent, MSG_DONTWAIT);
                if (count > 0)
                    sent += size_t(count);
            }
            const ssize_t count = ::recv(pair.server, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (count > 0)
                got += size_t(count);
        }
        received += sBatch;
    }
    state.SetItemsProcessed(int64_t(received));
    state.SetBytesProcessed(int64_t(received * sPayload));
}
} // namespace

BENCHMARK(Bare);
BENCHMARK(Framed);
