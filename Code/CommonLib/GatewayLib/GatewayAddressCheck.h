#pragma once
// Checks of the settings that name a port or a host, made where each setting is read, so that a
// gateway never starts with a connection or a server that cannot work without saying so. Each
// check gives why the text cannot be used, or null when it can.

#include "MError.h"

#include <string>
#include <vector>

class MIpService;

namespace GatewayAddressCheck
{
// A service to listen on: a port from 1 to 65535, or a '#'-marked local service name; a name of
// the services database is none.
const char* ListenServiceProblem(const MIpService& service);
// A port by its number alone, from 1 to 65535.
const char* PortProblem(const MIpService& service);
// A service to connect to: a port from 1 to 65535, or a name the services database knows.
const char* ConnectServiceProblem(const MIpService& service);
// A host to connect to or listen on: a name or an address that resolves to an IPv4 address.
const char* HostProblem(const std::string& host);
// Why a host is refused, given getaddrinfo's code: "does not resolve" only when the resolver
// says the name has no address, else the resolver's own reason (EAI_AGAIN: a temporary failure).
const char* ResolverProblem(int code);
// A host to listen on: one that resolves (HostProblem) to an address of this host, which a
// server can bind; kNotOfThisHost when it resolves to another.
const char* LocalHostProblem(const std::string& host);
inline constexpr const char* kNotOfThisHost = "not an address of this host";
// A peer a server accepts: an IPv4 address in dotted form, other than 0.0.0.0 and
// 255.255.255.255, from which no connection comes.
const char* PeerProblem(const std::string& host);
// Every IPv4 address of a host given by name or address, in dotted form, appended to addresses:
// the peers a server accepts for it. Null, or why the host gives none.
const char* PeerAddresses(const std::string& host, std::vector<std::string>& addresses);

// A file the gateway makes under this name (an event log, a swap file): why no file can be made
// in its folder (missing, not a folder, not writable), or empty. Told from what is seen.
std::string FileFolderProblem(const std::string& fileName);

// The record "Setting <what> [<value>]: <problem>; <consequence>" ("Option <what>" for a what
// such as "-m") at the level given: critical when the gateway cannot start, an error when only
// the service it serves is off.
void Report(ERROR_LEVEL level, const std::string& what, const std::string& value, const char* problem,
            const char* consequence);
// The consequence of an unusable setting that the gateway needs.
inline constexpr const char* kCannotStart = "the gateway cannot start";
} // namespace GatewayAddressCheck
