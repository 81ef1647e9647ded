#include "GatewayAddressCheck.h"
#include "MSocketAddress.h"

#include <gtest/gtest.h>

#include <netdb.h>
#include <string>

// A name without an address "does not resolve"; any other failure of the resolver is given in
// its own words, so that a temporary failure is not taken for a wrong name.
TEST(GatewayAddressCheck, ResolverFailuresInTheResolversWords)
{
    const std::string noAddress = "the host does not resolve to an IPv4 address";
    EXPECT_EQ(std::string(GatewayAddressCheck::ResolverProblem(EAI_NONAME)), noAddress);
    EXPECT_EQ(std::string(GatewayAddressCheck::ResolverProblem(EAI_NODATA)), noAddress);
    EXPECT_EQ(std::string(GatewayAddressCheck::ResolverProblem(EAI_AGAIN)),
              std::string("the host cannot be resolved: ") + ::gai_strerror(EAI_AGAIN));
    EXPECT_EQ(std::string(GatewayAddressCheck::ResolverProblem(EAI_FAIL)),
              std::string("the host cannot be resolved: ") + ::gai_strerror(EAI_FAIL));
    EXPECT_EQ(GatewayAddressCheck::HostProblem("127.0.0.1"), nullptr);
}

// A port is digits only, blanks around them aside.
TEST(GatewayAddressCheck, PortsAreDigitsOnly)
{
    const struct
    {
        const char* text;
        bool usable;
    } cases[] = {{"80", true},     {" 7100 ", true}, {"80abc", false},
                 {"7 100", false}, {"70000", false}, {"0", false}};
    for (const auto& c : cases)
    {
        const MIpService service(c.text);
        EXPECT_EQ(GatewayAddressCheck::ListenServiceProblem(service) == nullptr, c.usable) << c.text;
        EXPECT_EQ(GatewayAddressCheck::ConnectServiceProblem(service) == nullptr, c.usable) << c.text;
    }
}

// A host to listen on must be an address of this host; a service name is taken only where the
// gateway connects.
TEST(GatewayAddressCheck, ListenHostsAreOfThisHostAndListenPortsNumbers)
{
    EXPECT_EQ(GatewayAddressCheck::LocalHostProblem("127.0.0.1"), nullptr);
    EXPECT_EQ(GatewayAddressCheck::LocalHostProblem("127.0.0.2"), nullptr); // the loopback range
    EXPECT_EQ(GatewayAddressCheck::LocalHostProblem("0.0.0.0"), nullptr);
    EXPECT_EQ(std::string(GatewayAddressCheck::LocalHostProblem("192.0.2.1")), "not an address of this host");
    EXPECT_EQ(std::string(GatewayAddressCheck::LocalHostProblem("")), "no host");

    const MIpService name("http-alt");
    EXPECT_EQ(GatewayAddressCheck::ConnectServiceProblem(name), nullptr);
    EXPECT_EQ(std::string(GatewayAddressCheck::ListenServiceProblem(name)),
              "a service name, not a port from 1 to 65535: a port to listen on is given by its number");
    EXPECT_EQ(std::string(GatewayAddressCheck::ListenServiceProblem(MIpService("no-such-service"))),
              "neither a port from 1 to 65535 nor a '#' local service");
}
