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
