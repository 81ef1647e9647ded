#include "GatewayAddressCheck.h"

#include "MSocketAddress.h"
#include "MSourcePath.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A text that starts as a number (after blanks, an optional sign, then a digit): a port that is
// out of range rather than a name.
bool LooksLikeNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0)
        ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0;
}

// A port is digits only, blanks around them aside: "80abc" is no port 80.
bool AllDigits(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const size_t last = text.find_last_not_of(" \t");
    for (size_t i = first; i <= last; ++i)
    {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0)
            return false;
    }
    return true;
}

const char* const kNotAPort = "not a port from 1 to 65535";

bool KnownServiceName(const MIpService& service)
{
    servent entry{};
    servent* found = nullptr;
    char buffer[1024];
    ::getservbyname_r(service.c_str(), "tcp", &entry, buffer, sizeof buffer, &found);
    return found != nullptr && found->s_port != 0;
}
} // namespace

namespace GatewayAddressCheck
{
const char* ListenServiceProblem(const MIpService& service)
{
    if (service.IsNumeric())
        return AllDigits(service.str()) ? nullptr : kNotAPort;
    size_t length = 0;
    const char* local = service.get_local(length);
    if (length > 0 && local[0] == '#')
        return nullptr;
    if (LooksLikeNumber(service.str()))
        return kNotAPort;
    // A server binds its port by number: a name of the services database is refused as such.
    if (KnownServiceName(service))
        return "a service name, not a port from 1 to 65535: a port to listen on is given by its number";
    return "neither a port from 1 to 65535 nor a '#' local service";
}

const char* PortProblem(const MIpService& service)
{
    return service.IsNumeric() && AllDigits(service.str()) ? nullptr : kNotAPort;
}

const char* ConnectServiceProblem(const MIpService& service)
{
    if (service.IsNumeric())
        return AllDigits(service.str()) ? nullptr : kNotAPort;
    if (LooksLikeNumber(service.str()))
        return kNotAPort;
    if (KnownServiceName(service))
        return nullptr;
    return "neither a port from 1 to 65535 nor a known service name";
}

namespace
{
// Resolves the host to its first IPv4 address, the one a server binds: nullptr, or the problem.
const char* ResolveFirst(const std::string& host, sockaddr_in* first)
{
    if (host.empty())
        return "no host";
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    const int code = ::getaddrinfo(host.c_str(), nullptr, &hints, &result);
    if (code != 0 || result == nullptr)
        return ResolverProblem(code);
    if (first != nullptr)
        *first = *reinterpret_cast<const sockaddr_in*>(result->ai_addr);
    ::freeaddrinfo(result);
    return nullptr;
}
} // namespace

const char* HostProblem(const std::string& host)
{
    return ResolveFirst(host, nullptr);
}

const char* LocalHostProblem(const std::string& host)
{
    sockaddr_in address{};
    if (const char* problem = ResolveFirst(host, &address))
        return problem;
    // Probed by binding a socket to it.
    address.sin_port = 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr; // nothing is known against the host
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int error = errno;
    ::close(fd);
    return bound || error != EADDRNOTAVAIL ? nullptr : kNotOfThisHost;
}

const char* ResolverProblem(int code)
{
    // Only a name that the resolver says has no address does not resolve; any other failure
    // (none answered, a temporary failure, a system error) is given as the resolver words it.
    if (code == 0 || code == EAI_NONAME || code == EAI_NODATA || code == EAI_ADDRFAMILY)
        return "the host does not resolve to an IPv4 address";
    static thread_local std::string text;
    text = std::string("the host cannot be resolved: ") + ::gai_strerror(code);
    return text.c_str();
}

const char* PeerProblem(const std::string& host)
{
    in_addr address{};
    if (::inet_pton(AF_INET, host.c_str(), &address) != 1)
        return "not an IPv4 address";
    // No connection comes from these: a server allowing only them serves nobody.
    if (address.s_addr == htonl(INADDR_ANY) || address.s_addr == htonl(INADDR_BROADCAST))
        return "not the address of a peer: no connection comes from it";
    return nullptr;
}

const char* PeerAddresses(const std::string& host, std::vector<std::string>& addresses)
{
    in_addr dotted{};
    if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1)
    {
        addresses.push_back(host);
        return nullptr;
    }
    if (host.empty())
        return "no host";
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    const int code = ::getaddrinfo(host.c_str(), nullptr, &hints, &result);
    if (code != 0 || result == nullptr)
        return ResolverProblem(code);
    for (const addrinfo* item = result; item != nullptr; item = item->ai_next)
    {
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(item->ai_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr)
            addresses.emplace_back(text);
    }
    ::freeaddrinfo(result);
    return nullptr;
}

std::string FileFolderProblem(const std::string& fileName)
{
    std::string folder = std::filesystem::path(fileName).parent_path().string();
    if (folder.empty())
        folder = ".";
    struct stat status
    {
    };
    if (::stat(folder.c_str(), &status) != 0)
        return "its folder " + folder + " cannot be used: " + std::strerror(errno);
    if (!S_ISDIR(status.st_mode))
        return "its folder " + folder + " is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "no file can be made in its folder " + folder + ": " + std::strerror(errno);
    return std::string();
}

void Report(ERROR_LEVEL level, const std::string& what, const std::string& value, const char* problem,
            const char* consequence)
{
    MError(M_SOURCE, __LINE__, level, "%s %s [%s]: %s; %s", what[0] == '-' ? "Option" : "Setting",
           what.c_str(), value.c_str(), problem, consequence);
}
} // namespace GatewayAddressCheck
