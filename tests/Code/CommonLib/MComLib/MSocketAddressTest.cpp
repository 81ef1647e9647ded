/*
 * Covers socket addresses built from a host and service, from a received system address or from a
 * host alone, together with the service and host-service texts they are made from. An address that
 * cannot be used has port 0 and all address bits set, and callers can test for that. A host name
 * can also be left unresolved: a lookup on its own thread then produces an answer, which the owner
 * polls for and hands to the address.
 */
#include "MSocketAddress.h"

#include "MHostLookup.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

TEST(MSocketAddress, NumericServiceAndDottedHost)
{
    const std::string host = "127.0.0.1";
    MSocketAddress address(MIpService("5000"), EnumTransport::tcp, &host);
    EXPECT_EQ(address.GetPort(), 5000);
    // The four bytes 127, 0, 0 and 1 read as one number with the highest byte first.
    EXPECT_EQ(address.GetHostOrderAddress(), 0x7F000001u);
    EXPECT_FALSE(address.IsBroadcast());
    EXPECT_FALSE(address.IsMulticast());
    EXPECT_TRUE(address.GetReport());
    EXPECT_EQ(address.GetDescription(), "127.0.0.1/5000/tcp");
}

TEST(MSocketAddress, ServicesThatGiveNoPort)
{
    const std::string host = "127.0.0.1";
    // Covers zero, one above the largest port, six digits, a number too large for 32 bits and an
    // unknown name.
    for (const char* service : {"0", "65536", "123456", "4295032832", "nosuchservice-velmora"})
    {
        MSocketAddress address(MIpService(service), EnumTransport::tcp, &host);
        EXPECT_EQ(address.GetPort(), 0) << service;
        // The host is valid here; the missing port alone makes the whole address unusable.
        EXPECT_EQ(address.GetHostOrderAddress(), 0xFFFFFFFFu) << service;
    }
}

TEST(MSocketAddress, NoHostMeansAnyAddress)
{
    // A null host means any local address, unlike the empty host string further down, which gives
    // an unusable address.
    MSocketAddress address(MIpService("5000"), EnumTransport::udp, nullptr);
    EXPECT_EQ(address.GetHost(), "0.0.0.0");
    EXPECT_EQ(address.GetHostOrderAddress(), 0u);
    EXPECT_EQ(address.GetDescription(), "0.0.0.0/5000/udp");
}

TEST(MSocketAddress, BroadcastAndMulticastFlags)
{
    // The multicast cases lie at both ends of the range 224 to 239 for the first byte. The two
    // hosts ending in 255 differ in their result, so that ending alone does not decide on
    // broadcast.
    const struct
    {
        const char* host;
        bool broadcast;
        bool multicast;
    } cases[] = {
        {"239.1.2.3", false, true},      {"224.0.0.1", false, true},  {"10.0.3.255", true, false},
        {"192.168.1.255", false, false}, {"127.0.0.1", false, false},
    };
    for (const auto& c : cases)
    {
        const std::string host = c.host;
        MSocketAddress address(MIpService("5000"), EnumTransport::udp, &host);
        EXPECT_EQ(address.IsBroadcast(), c.broadcast) << c.host;
        EXPECT_EQ(address.IsMulticast(), c.multicast) << c.host;
    }
}

TEST(MSocketAddress, ReceivedAddressAndCopies)
{
    sockaddr_in raw{};
    raw.sin_family = AF_INET;
    // System socket addresses hold port and address in network byte order, so both are converted
    // here and must come back in host order.
    raw.sin_port = htons(4321);
    raw.sin_addr.s_addr = htonl(0x7F000001);
    MSocketAddress address(raw, EnumTransport::tcp);
    EXPECT_EQ(address.GetHost(), "127.0.0.1");
    EXPECT_EQ(address.GetService().str(), "4321");
    MSocketAddress copy = address;
    copy.SetReport(false);
    EXPECT_EQ(copy.GetDescription(), "127.0.0.1/4321/tcp");
    // The copy has its own report flag; clearing it leaves the original reporting.
    EXPECT_TRUE(address.GetReport());
}

// An IPv6 address is taken as such; a host with an IPv4 address keeps it.
TEST(MSocketAddress, Ipv6Addresses)
{
    const std::string host = "::1";
    MSocketAddress address(MIpService("5000"), EnumTransport::tcp, &host);
    EXPECT_TRUE(address.IsResolved());
    EXPECT_TRUE(address.IsIpv6());
    EXPECT_EQ(address.GetFamily(), AF_INET6);
    EXPECT_EQ(address.GetPort(), 5000);
    // The length follows the family, since socket calls need the size of the structure that is
    // really in use.
    EXPECT_EQ(address.GetSystemAddressLength(), socklen_t(sizeof(sockaddr_in6)));
    EXPECT_EQ(address.GetDescription(), "::1/5000/tcp");
    EXPECT_FALSE(address.IsMulticast());
    const std::string v4 = "127.0.0.1";
    MSocketAddress loopback(MIpService("5000"), EnumTransport::tcp, &v4);
    EXPECT_FALSE(loopback.IsIpv6());
    EXPECT_EQ(loopback.GetSystemAddressLength(), socklen_t(sizeof(sockaddr_in)));
}

TEST(MSocketAddress, HostOnlyConstructor)
{
    MSocketAddress empty{std::string()};
    EXPECT_EQ(empty.GetHostOrderAddress(), 0xFFFFFFFFu);
    EXPECT_EQ(empty.GetPort(), 0);
    MSocketAddress loopback{std::string("127.0.0.1")};
    EXPECT_EQ(loopback.GetHostOrderAddress(), 0x7F000001u);
    // The service reads 0, yet the host address is kept, unlike in the constructor that is given
    // service 0 explicitly.
    EXPECT_EQ(loopback.GetService().str(), "0");
}

TEST(MIpService, IsNumeric)
{
    // Leading spaces and a part from # on are skipped, and at most five digits count: 00080 passes
    // and 000080 does not. 4294967376 is 2^32 + 80, which would pass as port 80 if it were allowed
    // to wrap.
    const struct
    {
        const char* text;
        bool numeric;
    } cases[] = {
        {"5000", true},  {"  5000", true}, {"5000#LOCAL", true}, {"1", true},       {"65535", true},
        {"0", false},    {"65536", false}, {"123456", false},    {"000080", false}, {"4294967376", false},
        {"http", false}, {"", false},      {"00080", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MIpService(c.text).IsNumeric(), c.numeric) << c.text;
}

TEST(MIpService, LocalName)
{
    // Starts at a value no case expects, so a call that left it alone would show.
    size_t length = 99;
    MIpService spaced("5000 #  LOCAL ");
    EXPECT_STREQ(spaced.get_local(length), "#LOCAL ");
    // The length leaves out the trailing space that the returned pointer still reaches, so a
    // caller should go by the length and not by the terminator.
    EXPECT_EQ(length, 6u);
    // The spaces after # are moved in front of it, which keeps the total length at 14 characters.
    EXPECT_EQ(spaced.str(), "5000   #LOCAL ");

    MIpService plain("5000#LOCAL");
    EXPECT_STREQ(plain.get_local(length), "#LOCAL");
    EXPECT_EQ(length, 6u);

    MIpService none("5000");
    EXPECT_STREQ(none.get_local(length), "");
    EXPECT_EQ(length, 0u);
}

TEST(MIpHostService, ValidateAndAssign)
{
    // Null means the text is valid; otherwise the reason is returned.
    EXPECT_EQ(MIpHostService::Validate("a;b"), nullptr);
    for (const char* text : {"a", ";b", "a;"})
        EXPECT_STREQ(MIpHostService::Validate(text), "Invalid string value!") << text;
    // The number of separators is checked before empty parts: ;a;b also has an empty host but is
    // reported for its count.
    for (const char* text : {"a;b;c", ";a;b"})
        EXPECT_STREQ(MIpHostService::Validate(text), "Invalid number of ; in string!") << text;
    EXPECT_STREQ(MIpHostService::Validate(""), "Invalid null value!");
    EXPECT_STREQ(MIpHostService::Validate(nullptr), "Invalid null value!");

    MIpHostService value;
    value = "srv1;5001";
    EXPECT_EQ(value.GetHost(), "srv1");
    EXPECT_EQ(value.GetService().str(), "5001");
    // Text without a separator is invalid, and the assignment then leaves the old value in place.
    value = "srv2";
    EXPECT_EQ(value.GetText(), "srv1;5001");
    MIpHostService copy(value);
    EXPECT_EQ(copy.GetText(), "srv1;5001");
}

// A host name left for later is not looked up when the address is made (no resolver holds its
// maker); a numeric address needs no lookup. The lookup, on a thread of its own, gives the
// address, which keeps its port; a failure makes it unusable again with the reason.
TEST(MSocketAddress, ANameLeftForLaterIsLookedUpOnAThreadOfItsOwn)
{
    const std::string name = "localhost";
    // The final false puts off the lookup; the port is numeric and known at once.
    MSocketAddress address(MIpService("5000"), EnumTransport::tcp, &name, false);
    EXPECT_FALSE(address.IsResolved());
    EXPECT_TRUE(address.NeedsLookup());
    EXPECT_EQ(address.GetPort(), 5000);
    EXPECT_EQ(address.GetResolveProblem(), "the host has not been looked up yet");
    for (const std::string numeric : {"127.0.0.1", "::1"})
    {
        MSocketAddress literal(MIpService("5000"), EnumTransport::tcp, &numeric, false);
        EXPECT_TRUE(literal.IsResolved()) << numeric;
        EXPECT_FALSE(literal.NeedsLookup()) << numeric;
    }
    MSocketAddress noPort(MIpService("nosuchservice-velmora"), EnumTransport::tcp, &name, false);
    EXPECT_FALSE(noPort.NeedsLookup()); // nothing to connect to whatever the host gives

    MHostLookup lookup;
    EXPECT_FALSE(lookup.IsRunning());
    // The 42 is the caller's own start time, which the lookup stores and gives back unchanged.
    ASSERT_TRUE(lookup.Start(name, EnumTransport::tcp, 42));
    EXPECT_EQ(lookup.GetStartNs(), 42);
    MHostLookup::Answer answer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Take does not block but returns false until the answer is there, so the loop needs its own
    // limit of 10 seconds.
    while (!lookup.Take(answer) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(answer.found) << answer.reason;
    EXPECT_FALSE(lookup.IsRunning());
    EXPECT_FALSE(lookup.Take(answer)); // given once
    // The lookup was given a name and a transport but no service, so the port has to come from the
    // address that waited.
    address.TakeLookedUpAddress(answer.address);
    EXPECT_TRUE(address.IsResolved());
    EXPECT_EQ(address.GetPort(), 5000);
    EXPECT_TRUE(address.GetResolveProblem().empty());
    // The system may map localhost to either family, so both results are accepted.
    EXPECT_TRUE(address.GetHostOrderAddress() == 0x7F000001u || address.IsIpv6());

    // A failure also undoes an earlier success.
    address.SetLookUpFailure("Name or service not known");
    EXPECT_FALSE(address.IsResolved());
    EXPECT_EQ(address.GetResolveProblem(), "the host gives no address (Name or service not known)");
}
