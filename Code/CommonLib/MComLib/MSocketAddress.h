#pragma once
// Socket addresses (IPv4, and IPv6 for a host that has no IPv4 address) with the texts they were
// made from, service texts, and host;service pairs used for lists of alternative servers.

#include "EnumTransport.h"
#include "PlatformSocket.h"

#include <cstddef>
#include <string>

// A service text: a port number, optionally followed by '#' and a local service name, or a
// service name of the system's service database.
class MIpService
{
public:
    MIpService() : mText("0") {}
    MIpService(const char* text) : mText(text ? text : "") {}
    MIpService(std::string text) : mText(std::move(text)) {}

    // A leading run of at most five digits whose value lies between 1 and 65535.
    bool IsNumeric() const;
    // The local service name: a pointer to its '#' and the length up to the end (trailing
    // white space excluded), or an empty text with length 0. Moves the '#' onto blanks that
    // follow it, in place.
    const char* get_local(size_t& length) const;

    const std::string& str() const { return mText; }
    const char* c_str() const { return mText.c_str(); }
    bool operator==(const MIpService& other) const { return mText == other.mText; }

private:
    mutable std::string mText;
};

// A host text and a service text, written "host;service".
class MIpHostService
{
public:
    MIpHostService() = default;
    MIpHostService(std::string host, MIpService service)
        : mHost(std::move(host)), mService(std::move(service))
    {
    }

    // Splits at the first ';'; an empty text or one without ';' leaves the value unchanged.
    MIpHostService& operator=(const char* text);
    // The error text of a host;service text, or null when it is valid.
    static const char* Validate(const char* text);

    const std::string& GetHost() const { return mHost; }
    const MIpService& GetService() const { return mService; }
    std::string GetText() const { return mHost + ";" + mService.str(); }

private:
    std::string mHost;
    MIpService mService;
};

class MSocketAddress
{
public:
    // A host with service "0" (port 0), transport tcp; an empty host gives 255.255.255.255.
    explicit MSocketAddress(const std::string& host);
    // The main constructor; no host means any local address (0.0.0.0). A host name (not a
    // numeric address) is looked up now, or, with lookUpNameNow false, left for the owner to look
    // up when it connects (NeedsLookup, TakeLookedUpAddress), so that no resolver holds it here.
    MSocketAddress(const MIpService& service, unsigned char transport, const std::string* host,
                   bool lookUpNameNow = true);
    // An address received from the system; nothing is resolved.
    MSocketAddress(const sockaddr_in& address, unsigned char transport);
    MSocketAddress(const sockaddr_in6& address, unsigned char transport);

    // host/port digits/transport, for example 10.1.2.3/5000/tcp.
    std::string GetDescription() const;

    // The IPv4 form; for an IPv6 address only its family and port are meaningful.
    const sockaddr_in& GetSockAddr() const { return mAddress.v4; }
    sockaddr_in& GetSockAddr() { return mAddress.v4; }
    // The address as the system takes it, of either family, and its length.
    const sockaddr* GetSystemAddress() const { return &mAddress.any; }
    socklen_t GetSystemAddressLength() const
    {
        return IsIpv6() ? socklen_t(sizeof(sockaddr_in6)) : socklen_t(sizeof(sockaddr_in));
    }
    // Takes an address the system gave (a datagram's sender); the texts stay.
    void SetSystemAddress(const sockaddr_storage& address);
    int GetFamily() const { return mAddress.any.sa_family; }
    bool IsIpv6() const { return mAddress.any.sa_family == AF_INET6; }
    const std::string& GetHost() const { return mHost; }
    // Whether the address was made with a host: "0.0.0.0" given as a host names every address of
    // this host, while no host leaves the choice to the user of the address.
    bool HostGiven() const { return mHostGiven; }
    const MIpService& GetService() const { return mService; }
    unsigned char GetTransport() const { return mTransport; }
    uint16_t GetPort() const { return ntohs(IsIpv6() ? mAddress.v6.sin6_port : mAddress.v4.sin_port); }
    // The IPv4 address in host order; 255.255.255.255 for an IPv6 address.
    uint32_t GetHostOrderAddress() const
    {
        return IsIpv6() ? INADDR_NONE : ntohl(mAddress.v4.sin_addr.s_addr);
    }
    // Whether the host gave an address and the service a port (or no host was asked for: any
    // local address).
    bool IsResolved() const { return mResolved; }
    // Why there is no address to use: the service's or the host's fault, the resolver's reason
    // included; empty when there is one.
    const std::string& GetResolveProblem() const { return mResolveProblem; }
    // Whether the host is a name whose address a lookup gives (not a numeric address), with a
    // service that gives a port.
    bool NeedsLookup() const { return mNameHost && mPortGiven; }
    // Takes the address a lookup of the host gave (its port stays).
    void TakeLookedUpAddress(const sockaddr_storage& address);
    // The host gave no address: the address is no longer usable, for the reason given.
    void SetLookUpFailure(const std::string& reason);

    // Looks a host up as the constructor does: its first IPv4 address, else its first IPv6 one.
    // False with the resolver's reason when it gives none; transient tells a failure that a later
    // lookup may not have (the name server did not answer) from an answer that the name has no
    // address. Safe on any thread; it may block as long as the resolver does.
    static bool LookUp(const std::string& host, unsigned char transport, sockaddr_storage& address,
                       std::string& reason, bool& transient);
    // Whether the text is a numeric IPv4 or IPv6 address (no lookup needed to use it).
    static bool IsNumericHost(const std::string& host);

    bool IsBroadcast() const { return mBroadcast; }
    bool IsMulticast() const { return mMulticast; }
    bool GetReport() const { return mReport; }
    void SetReport(bool report) { mReport = report; }

    // Start-up: sets the local host name (empty on failure); true.
    static bool Init();
    static void InitHostName();
    // The local host name, or with official the canonical name the resolver gives for it.
    static std::string GetHostName(bool official);
    // Dotted text of the local host's first address.
    static std::string GetHostAddr();
    // The local host's first address with its low 10 bits set, as dotted text.
    static std::string GetBroadcastAddr();
    static bool IsHostLocal(const std::string* host);

    static std::string mHostName;
    static const std::string mIpHostLocalHost;
    static const std::string mIpHostAnyHost;

private:
    // Resolves the host into the address, its first IPv4 address, else its first IPv6 one;
    // false (reported, with the resolver's reason) when it gives none.
    bool ResolveHost();
    void SetFlags();

    union
    {
        sockaddr any;
        sockaddr_in v4;
        sockaddr_in6 v6;
    } mAddress;
    bool mResolved = false;
    bool mNameHost = false;
    bool mPortGiven = false;
    std::string mResolveProblem;
    std::string mHost;
    MIpService mService;
    unsigned char mTransport = EnumTransport::tcp;
    bool mBroadcast = false;
    bool mMulticast = false;
    bool mReport = true;
    bool mHostGiven = true;
};
