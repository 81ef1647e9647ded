/*
 * Turns host and service texts into the binary addresses the socket calls take, and system
 * addresses back into text. The main constructor settles the port first and then the host, either
 * at once through ResolveHost or later, when the owner runs the lookup and hands over its result.
 * Both ways meet in TakeLookedUpAddress, which keeps the port, marks the address resolved and
 * works out the broadcast and multicast flags. The local host name is cached in a static string
 * that the host name functions share.
 */
#include "MSocketAddress.h"

#include "MCharacterClass.h"
#include "MComReport.h"
#include "MError.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{

bool IsBlank(char c)
{
    // isspace is undefined for negative values, so a char above 127 must go through unsigned char.
    // The terminating zero is not white space, which ends the loops that skip blanks.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The first IPv4 address of a host name, in network byte order.
bool LookUpHost(const char* name, in_addr& address, std::string* canonical = nullptr)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_flags = canonical ? AI_CANONNAME : 0;
    addrinfo* result = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &result) != 0 || !result)
        return false;
    address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
    if (canonical && result->ai_canonname)
        *canonical = result->ai_canonname;
    ::freeaddrinfo(result);
    return true;
}

std::string Dotted(in_addr address)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof(text));
    return text;
}

std::string Ipv6Text(in6_addr address)
{
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET6, &address, text, sizeof(text));
    return text;
}
} // namespace

// ---- MIpService

bool MIpService::IsNumeric() const
{
    const char* p = mText.c_str();
    while (IsBlank(*p))
        ++p;
    // Text after the digits is not looked at: "5000#feed" is numeric, "70000" is read in full but
    // fails the range, and "123456" stops at its sixth digit.
    uint32_t value = 0;
    size_t digits = 0;
    for (; IsDigit(*p); ++p, ++digits)
    {
        // More than five digits is never a port (and would wrap a 32-bit read).
        if (digits == 5)
            return false;
        value = value * 10 + uint32_t(*p - '0');
    }
    return digits > 0 && value >= 1 && value <= 65535;
}

const char* MIpService::get_local(size_t& length) const
{
    size_t end = mText.size();
    while (end > 0 && IsBlank(mText[end - 1]))
        --end;
    size_t i = 0;
    while (i < end && (IsBlank(mText[i]) || IsDigit(mText[i])))
        ++i;
    if (i == end || mText[i] != '#')
    {
        length = 0;
        return "";
    }
    size_t hash = i;
    while (hash + 1 < end && IsBlank(mText[hash + 1]))
        ++hash;
    // For "5000#  feed" the '#' moves from index 4 to 6, giving "5000  #feed" and a length of 5.
    // The result points into mText, so it lasts only while that text is unchanged, and str() shows
    // the moved '#' from then on.
    if (hash != i)
    {
        mText[i] = ' ';
        mText[hash] = '#';
    }
    length = end - hash;
    return mText.c_str() + hash;
}

// ---- MIpHostService

MIpHostService& MIpHostService::operator=(const char* text)
{
    if (!text || !*text)
        return *this;
    const char* semicolon = std::strchr(text, ';');
    if (!semicolon)
        return *this;
    mHost.assign(text, semicolon);
    // Everything after the first ';' becomes the service, further semicolons included; Validate is
    // what rejects such a text.
    mService = MIpService(std::string(semicolon + 1));
    return *this;
}

const char* MIpHostService::Validate(const char* text)
{
    if (!text || !*text)
        return "Invalid null value!";
    const char* first = std::strchr(text, ';');
    if (first && std::strchr(first + 1, ';'))
        return "Invalid number of ; in string!";
    // Both sides need at least one character, so ";5000" and "a;" fail here. Whether the host or
    // port is usable is not checked.
    if (!first || first == text || first[1] == '\0')
        return "Invalid string value!";
    return nullptr;
}

// ---- MSocketAddress

std::string MSocketAddress::mHostName;
const std::string MSocketAddress::mIpHostLocalHost = "localhost";
const std::string MSocketAddress::mIpHostAnyHost = "0.0.0.0";

MSocketAddress::MSocketAddress(const std::string& host) : mHost(host), mService("0")
{
    WSAStartupOnce();
    std::memset(&mAddress, 0, sizeof(mAddress));
    mAddress.v4.sin_family = AF_INET;
    mAddress.v4.sin_addr.s_addr = INADDR_NONE;
    if (!mHost.empty())
        ResolveHost();
}

MSocketAddress::MSocketAddress(const MIpService& service, unsigned char transport, const std::string* host,
                               bool lookUpNameNow)
    : mHost(host ? *host : mIpHostAnyHost), mService(service), mTransport(transport),
      mHostGiven(host != nullptr)
{
    WSAStartupOnce();
    std::memset(&mAddress, 0, sizeof(mAddress));
    mAddress.v4.sin_family = AF_INET;
    mAddress.v4.sin_addr.s_addr = INADDR_NONE;

    in_port_t port = 0;
    if (mService.IsNumeric())
    {
        port = htons(uint16_t(std::atol(mService.c_str())));
        if (port == 0)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Cannot get \"%s\" service entry", mService.c_str());
            mResolveProblem = "the service \"" + mService.str() + "\" gives no port";
            return;
        }
    }
    else
    {
        // A text that IsNumeric refuses, such as "70000", is still tried as a service name. The
        // entry's strings live in buffer, and found stays null when nothing matches.
        servent entry{};
        servent* found = nullptr;
        char buffer[1024];
        ::getservbyname_r(mService.c_str(), EnumTransport::GetName(mTransport), &entry, buffer,
                          sizeof(buffer), &found);
        if (!found || found->s_port == 0)
        {
            mResolveProblem = "the service \"" + mService.str() + "\" gives no port";
            return;
        }
        // s_port is already in network byte order, so it takes no htons.
        port = static_cast<in_port_t>(found->s_port);
    }
    mAddress.v4.sin_port = port;
    // Together with mNameHost this makes NeedsLookup true, and it stays true after a lookup, since
    // it describes the host text and not the outcome.
    mPortGiven = true;

    if (host)
    {
        mNameHost = !IsNumericHost(mHost);
        if (mNameHost && !lookUpNameNow)
        {
            // The port is already in mAddress for TakeLookedUpAddress to keep. A numeric host does
            // not come here, as it needs no name server.
            mResolveProblem = "the host has not been looked up yet";
            return;
        }
        if (!ResolveHost())
            return;
    }
    else
    {
        mAddress.v4.sin_addr.s_addr = htonl(INADDR_ANY);
        mResolved = true;
    }
    SetFlags();
}

// The flags are not worked out here, so IsBroadcast and IsMulticast answer false for an address
// built from a sockaddr, whatever it holds.
MSocketAddress::MSocketAddress(const sockaddr_in& address, unsigned char transport)
    : mResolved(true), mHost(Dotted(address.sin_addr)), mService(std::to_string(ntohs(address.sin_port))),
      mTransport(transport)
{
    std::memset(&mAddress, 0, sizeof(mAddress));
    mAddress.v4 = address;
}

MSocketAddress::MSocketAddress(const sockaddr_in6& address, unsigned char transport)
    : mResolved(true), mHost(Ipv6Text(address.sin6_addr)), mService(std::to_string(ntohs(address.sin6_port))),
      mTransport(transport)
{
    std::memset(&mAddress, 0, sizeof(mAddress));
    mAddress.v6 = address;
}

// Only the binary address changes: the flags, mResolved and the texts keep their values, so
// GetDescription still shows the earlier host. Another family changes nothing.
void MSocketAddress::SetSystemAddress(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        mAddress.v4 = *reinterpret_cast<const sockaddr_in*>(&address);
    else if (address.ss_family == AF_INET6)
        mAddress.v6 = *reinterpret_cast<const sockaddr_in6*>(&address);
}

bool MSocketAddress::IsNumericHost(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // With this flag the resolver only parses the text and asks no name server.
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* result = nullptr;
    const bool numeric = ::getaddrinfo(host.c_str(), nullptr, &hints, &result) == 0;
    if (result)
        ::freeaddrinfo(result);
    return numeric;
}

bool MSocketAddress::LookUp(const std::string& host, unsigned char transport, sockaddr_storage& address,
                            std::string& reason, bool& transient)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = transport == EnumTransport::udp ? SOCK_DGRAM : SOCK_STREAM;
    addrinfo* result = nullptr;
    errno = 0;
    const int code = ::getaddrinfo(host.c_str(), nullptr, &hints, &result);
    // Saved at once, because later calls may change errno; it is used only for EAI_SYSTEM.
    const int lookupErrno = errno;
    const addrinfo* chosen = nullptr;
    if (code == 0)
    {
        // An IPv4 address first, as before IPv6 was taken: a host that has both is reached as it
        // always was.
        for (const addrinfo* entry = result; entry && !chosen; entry = entry->ai_next)
            if (entry->ai_family == AF_INET)
                chosen = entry;
        for (const addrinfo* entry = result; entry && !chosen; entry = entry->ai_next)
            if (entry->ai_family == AF_INET6)
                chosen = entry;
    }
    if (chosen)
    {
        std::memset(&address, 0, sizeof(address));
        // Copied before the list is freed, as chosen points into it. The port in it means nothing,
        // since no service was passed.
        std::memcpy(&address, chosen->ai_addr, chosen->ai_addrlen);
        ::freeaddrinfo(result);
        reason.clear();
        transient = false;
        return true;
    }
    if (result)
        ::freeaddrinfo(result);
    if (code == 0)
        reason = "no IPv4 or IPv6 address";
    else if (code == EAI_SYSTEM)
    {
        char text[256] = {};
        // This strerror_r returns the text, which may be a fixed string instead of the buffer, so
        // the return value is used.
        reason = ::strerror_r(lookupErrno, text, sizeof(text));
    }
    else
        reason = ::gai_strerror(code);
    // No answer from the name server (or none yet): a later lookup may give the address.
    transient = code == EAI_AGAIN || code == EAI_SYSTEM || code == EAI_MEMORY;
    return false;
}

bool MSocketAddress::ResolveHost()
{
    sockaddr_storage found{};
    std::string reason;
    bool transient = false;
    if (LookUp(mHost, mTransport, found, reason, transient))
    {
        TakeLookedUpAddress(found);
        return true;
    }
    mResolved = false;
    mResolveProblem = "the host gives no address (" + reason + ")";
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Cannot get \"%s\" host entry: %s", mHost.c_str(),
           reason.c_str());
    return false;
}

void MSocketAddress::TakeLookedUpAddress(const sockaddr_storage& address)
{
    // The port is at the same place in both forms.
    const in_port_t port = mAddress.v4.sin_port;
    // The two forms share storage and the IPv6 one is longer, so an IPv4 address would otherwise
    // leave old bytes behind it.
    std::memset(&mAddress, 0, sizeof(mAddress));
    if (address.ss_family == AF_INET6)
    {
        mAddress.v6 = *reinterpret_cast<const sockaddr_in6*>(&address);
        mAddress.v6.sin6_port = port;
    }
    else
    {
        mAddress.v4 = *reinterpret_cast<const sockaddr_in*>(&address);
        mAddress.v4.sin_port = port;
    }
    mResolved = true;
    mResolveProblem.clear();
    SetFlags();
}

void MSocketAddress::SetLookUpFailure(const std::string& reason)
{
    // The old address bytes stay, so mResolved is what tells users that they do not count.
    mResolved = false;
    mResolveProblem = "the host gives no address (" + reason + ")";
}

void MSocketAddress::SetFlags()
{
    if (IsIpv6())
    {
        mBroadcast = false;
        mMulticast = mAddress.v6.sin6_addr.s6_addr[0] == 0xFF;
        return;
    }
    const uint32_t address = GetHostOrderAddress();
    mBroadcast = (address & 0x3FF) == 0x3FF;
    mMulticast = !mBroadcast && (address & 0xF0000000u) == 0xE0000000u;
}

std::string MSocketAddress::GetDescription() const
{
    const char* service = mService.c_str();
    while (IsBlank(*service))
        ++service;
    // Only the leading digits are shown: "5000#feed" gives 5000, and a service name such as "http"
    // leaves the part empty, as in "host//tcp".
    const char* digits = service;
    while (IsDigit(*digits))
        ++digits;
    std::string text;
    text.reserve(mHost.size() + size_t(digits - service) + 6);
    text += mHost;
    text += '/';
    text.append(service, digits);
    text += '/';
    text += EnumTransport::GetName(mTransport);
    return text;
}

bool MSocketAddress::Init()
{
    WSAStartupOnce();
    InitHostName();
    return true;
}

void MSocketAddress::InitHostName()
{
    char name[256] = {};
    // One byte is held back so that a name cut short still ends in a zero. An empty name after a
    // failure makes GetHostName try again.
    mHostName = ::gethostname(name, sizeof(name) - 1) == 0 ? name : "";
}

std::string MSocketAddress::GetHostName(bool official)
{
    WSAStartupOnce();
    if (mHostName.empty())
        InitHostName();
    if (!official)
        return mHostName;
    in_addr address{};
    std::string canonical;
    if (!LookUpHost(mHostName.c_str(), address, &canonical))
        return std::string();
    return canonical;
}

std::string MSocketAddress::GetHostAddr()
{
    in_addr address{};
    if (!LookUpHost(GetHostName(false).c_str(), address))
        return std::string();
    return Dotted(address);
}

std::string MSocketAddress::GetBroadcastAddr()
{
    in_addr address{};
    if (!LookUpHost(GetHostName(false).c_str(), address))
        return std::string();
    address.s_addr = htonl(ntohl(address.s_addr) | 0x3FFu);
    return Dotted(address);
}

bool MSocketAddress::IsHostLocal(const std::string*)
{
    return false;
}
