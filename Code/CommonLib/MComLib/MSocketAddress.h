#pragma once
// IPv4 socket addresses with the texts they were made from, service texts, and host;service
// pairs used for lists of alternative servers.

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
    // The main constructor; no host means any local address (0.0.0.0).
    MSocketAddress(const MIpService& service, unsigned char transport, const std::string* host);
    // An address received from the system; nothing is resolved.
    MSocketAddress(const sockaddr_in& address, unsigned char transport);

    // host/port digits/transport, for example 10.1.2.3/5000/tcp.
    std::string GetDescription() const;

    const sockaddr_in& GetSockAddr() const { return mAddress; }
    sockaddr_in& GetSockAddr() { return mAddress; }
    const std::string& GetHost() const { return mHost; }
    // Whether the address was made with a host: "0.0.0.0" given as a host names every address of
    // this host, while no host leaves the choice to the user of the address.
    bool HostGiven() const { return mHostGiven; }
    const MIpService& GetService() const { return mService; }
    unsigned char GetTransport() const { return mTransport; }
    uint16_t GetPort() const { return ntohs(mAddress.sin_port); }
    uint32_t GetHostOrderAddress() const { return ntohl(mAddress.sin_addr.s_addr); }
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
    // Resolves the host into the address; false (reported) when it resolves neither by name
    // nor as a dotted address.
    bool ResolveHost();
    void SetFlags();

    sockaddr_in mAddress;
    std::string mHost;
    MIpService mService;
    unsigned char mTransport = EnumTransport::tcp;
    bool mBroadcast = false;
    bool mMulticast = false;
    bool mReport = true;
    bool mHostGiven = true;
};
