// A demo VLX server for trying the client by hand: it listens on 127.0.0.1 on the port given
// (else a free one; either is written to the port file), accepts the one user id and password
// it is given and sends the day as it stands after each login. Commands run on the demo's
// clearing desk: each gets its answer, then every logged-in connection gets the broadcasts of
// the rows it changed.
//
//   velmora-demo-server --user ID --password TEXT [--port N] [--port-file FILE] [--trades N]
//                       [--access C] [--odd-keys yes] [--unstored-give-up-every N]
//                       [--refuse-every N] [--answer-delay-ms N] [--cut-after N]
//
// The last five try the client's refusals and losses: allocation keys that no command may name
// as they are, every n-th trade to allocate naming a give-up firm that is not sent, every n-th
// command refused, late answers, and the connection closed once after the n-th command's
// answer.

#include "DemoDesk.h"
#include "MD5.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace
{
constexpr char kStart = '\x02';
constexpr char kEnd = '\x03';
std::atomic<bool> gStop{false};
std::mutex gLogMutex;

// The desk and the logged-in connections with the last sequence number each was sent; every
// write to a connection happens under this lock, so broadcasts keep their order.
std::mutex gDeskMutex;
DemoDesk* gDesk = nullptr;
std::map<int, uint32_t> gLoggedIn;

void Log(const std::string& text)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    std::fprintf(stdout, "velmora-demo-server: %s\n", text.c_str());
    std::fflush(stdout);
}

struct Settings
{
    std::string user;
    std::string password;
    std::string portFile;
    unsigned port = 0;
    std::string access = "2";
    uint32_t trades = 3000;
    bool oddKeys = false;
    uint32_t unstoredGiveUpEvery = 0; // every n-th trade to allocate names a give-up firm not sent
    uint32_t refuseEvery = 0;         // every n-th command refused with error 00042
    uint32_t answerDelayMs = 0;       // each answer that late
    uint32_t cutAfter = 0;            // the connection closed once after the n-th command's answer
};

std::atomic<uint32_t> gCommands{0};

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string Frame(const std::string& payload)
{
    return kStart + payload + kEnd;
}

std::string TrimRight(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The digest a client computes of its login request's first 21 bytes and the password.
std::string ExpectedDigest(const std::string& request, const std::string& password)
{
    std::string digest = MD5::GetBase64FromBinary(MD5::GetMd5(request.substr(0, 21), password));
    digest.resize(12, '0');
    return digest;
}

// Accepts the login: the answer, then the day as it stands in large writes. Under gDeskMutex.
bool SendDay(int fd, const Settings& settings)
{
    const auto target = static_cast<uint32_t>(gDesk->RecordCount());
    std::string chunk = Frame(DemoDay::LoginAccepted(target, settings.access));
    chunk.reserve(1 << 20);
    uint32_t sequence = 0;
    bool sent = true;
    gDesk->ForEachRecord(
        [&](uint32_t messageNumber, std::string_view body)
        {
            chunk += kStart;
            chunk += DemoDesk::Payload(++sequence, messageNumber, body);
            chunk += kEnd;
            if (chunk.size() >= (1u << 20))
            {
                sent = sent && WriteAll(fd, chunk);
                chunk.clear();
            }
        });
    if (!sent || !WriteAll(fd, chunk))
        return false;
    gLoggedIn[fd] = sequence;
    return true;
}

// Runs a command: its answer to the sender, then its broadcasts to every logged-in connection.
// A connection that cannot take them is shut down. False when the sender's went.
bool RunCommand(int fd, uint32_t sequence, std::string_view command, const Settings& settings)
{
    if (settings.answerDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(settings.answerDelayMs));
    std::lock_guard<std::mutex> lock(gDeskMutex);
    const uint32_t count = ++gCommands;
    if (settings.refuseEvery > 0 && count % settings.refuseEvery == 0)
    {
        Log("command " + std::to_string(sequence) + " refused (every " +
            std::to_string(settings.refuseEvery) + "th)");
        return WriteAll(
            fd, Frame(DemoDay::CommandRefused(sequence, 42,
                                              "Refused by the demo server: every " +
                                                  std::to_string(settings.refuseEvery) + "th command")));
    }
    const DemoDesk::Outcome outcome = gDesk->Execute(sequence, command);
    bool open = WriteAll(fd, Frame(outcome.response));
    if (settings.cutAfter > 0 && count == settings.cutAfter)
    {
        Log("connection cut after command " + std::to_string(count));
        ::shutdown(fd, SHUT_RDWR);
        return false;
    }
    for (auto& [client, last] : gLoggedIn)
    {
        std::string frames;
        for (const DemoDesk::Broadcast& broadcast : outcome.broadcasts)
            frames += Frame(DemoDesk::Payload(++last, broadcast.messageNumber, broadcast.body));
        if (!frames.empty() && !WriteAll(client, frames))
        {
            ::shutdown(client, SHUT_RDWR);
            open = open && client != fd;
        }
    }
    return open;
}

void Serve(int fd, const Settings& settings, int number)
{
    std::string partial;
    bool inFrame = false;
    char buffer[65536];
    bool open = true;
    while (open && !gStop.load())
    {
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, 200);
        if (ready <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n && open; ++i)
        {
            const char c = buffer[i];
            if (c == kStart)
            {
                partial.clear();
                inFrame = true;
                continue;
            }
            if (!inFrame)
                continue;
            if (c != kEnd)
            {
                partial += c;
                continue;
            }
            inFrame = false;
            if (partial.compare(0, 2, "RS") == 0 && partial.size() == 99)
            {
                const std::string user = TrimRight(partial.substr(11, 10));
                const bool valid = user == settings.user &&
                                   partial.substr(21, 12) == ExpectedDigest(partial, settings.password);
                Log("connection " + std::to_string(number) + ": login of '" + user + "' " +
                    (valid ? "accepted" : "refused"));
                std::lock_guard<std::mutex> lock(gDeskMutex);
                if (!valid)
                {
                    open = WriteAll(fd, Frame(DemoDay::LoginRefused("Invalid user id or password")));
                    continue;
                }
                open = SendDay(fd, settings);
            }
            else if (partial.compare(0, 2, "SS") == 0 && partial.size() >= 11)
            {
                const uint32_t sequence =
                    static_cast<uint32_t>(std::strtoul(partial.substr(2, 9).c_str(), nullptr, 10));
                open = RunCommand(fd, sequence, std::string_view(partial).substr(11), settings);
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(gDeskMutex);
        gLoggedIn.erase(fd);
        ::close(fd);
    }
    Log("connection " + std::to_string(number) + " closed");
}

bool ParseArguments(int argc, char** argv, Settings& settings)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--user")
            settings.user = value;
        else if (name == "--password")
            settings.password = value;
        else if (name == "--port-file")
            settings.portFile = value;
        else if (name == "--port")
        {
            char* end = nullptr;
            const unsigned long port = std::strtoul(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port > 65535)
                return false;
            settings.port = static_cast<unsigned>(port);
        }
        else if (name == "--access")
            settings.access = value.substr(0, 1);
        else if (name == "--odd-keys")
            settings.oddKeys = value == "yes";
        else if (name == "--unstored-give-up-every")
            settings.unstoredGiveUpEvery = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (name == "--refuse-every")
            settings.refuseEvery = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (name == "--answer-delay-ms")
            settings.answerDelayMs = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (name == "--cut-after")
            settings.cutAfter = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (name == "--trades")
            settings.trades = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else
            return false;
    }
    return argc % 2 == 1 && !settings.user.empty() && !settings.password.empty() &&
           settings.trades <= 1000000;
}

void OnSignal(int)
{
    gStop.store(true);
}
} // namespace

int main(int argc, char** argv)
{
    Settings settings;
    if (!ParseArguments(argc, argv, settings))
    {
        std::fprintf(stderr,
                     "usage: %s --user ID --password TEXT [--port N] [--port-file FILE] "
                     "[--trades N (at most 1000000)] [--access 1|2|3|4] [--odd-keys yes] "
                     "[--unstored-give-up-every N] [--refuse-every N] [--answer-delay-ms N] "
                     "[--cut-after N]\n",
                     argv[0]);
        return 2;
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);

    DemoDesk desk(settings.trades, settings.oddKeys, settings.unstoredGiveUpEvery);
    gDesk = &desk;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Stopped and started again on the same port, it binds at once.
    const int reuse = 1;
    if (listener >= 0)
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(settings.port));
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        std::perror("velmora-demo-server: listen");
        return 1;
    }
    const unsigned port = ntohs(address.sin_port);
    if (!settings.portFile.empty())
    {
        const int fd = ::open(settings.portFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::string text = std::to_string(port) + "\n";
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        {
            std::perror("velmora-demo-server: port file");
            return 1;
        }
        ::close(fd);
    }
    Log("listening on 127.0.0.1:" + std::to_string(port) + " with " + std::to_string(settings.trades) +
        " trade allocations");

    int connections = 0;
    while (!gStop.load())
    {
        pollfd entry{listener, POLLIN, 0};
        if (::poll(&entry, 1, 200) <= 0)
            continue;
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        char peerText[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &peer.sin_addr, peerText, sizeof peerText);
        const int number = ++connections;
        Log("connection " + std::to_string(number) + " accepted from " + peerText + ":" +
            std::to_string(ntohs(peer.sin_port)));
        std::thread(Serve, fd, std::cref(settings), number).detach();
    }
    ::close(listener);
    Log("stopped");
    // Connections still served end with the process.
    std::_Exit(0);
}
