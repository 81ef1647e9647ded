/*
 * Checks the name tables and code lookups of the Orbo message enumerations. Service types and
 * protocol versions are found by two-character keys, while connection side, order verb and quote
 * exchange use a single letter. Lookups return positions in the tables, so changing the order of
 * names breaks them.
 */
#include "OrboMsgBase.h"

#include "../EnumTableChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace
{
TEST(OrboMsgBase, TableCounts)
{
    const EnumTableRow rows[] = {
        TableRow("ListServiceConnectionType", ListServiceConnectionStr, 2, "Client", "Server"),
        TableRow("EnumServiceMsgType", ServiceMsgTypeString, 8, "RequestAllNBBO", "HeartBeat"),
        TableRow("EnumOrboOrderVerb", OrboOrderVerbString, 2, "Buy", "Sell"),
        TableRow("EnumOrboQuoteExchange", OrboQuoteExchangeString, 27, "Unknown", "BATS Exchange"),
        TableRow("EnumOrboMsgProtocolVersion", OrboMsgProtocolVersionString, 4, "A0", "A3"),
    };
    EXPECT_EQ(5, std::size(rows));
    ExpectTables(rows);
}

TEST(OrboMsgBase, LetterCodedTables)
{
    ExpectAlphaTables<MEnumAlpha<ListServiceConnectionType, 2>, MEnumAlpha<EnumOrboOrderVerb, 2>,
                      MEnumAlpha<EnumOrboQuoteExchange, 27>>();
}

TEST(OrboMsgBase, ServiceTypes)
{
    using ServiceType = MEnumString<2, EnumServiceMsgType, 8>;
    EXPECT_EQ(0u, ServiceType::FindKeyExactLength("RA"));
    EXPECT_EQ(1u, ServiceType::FindKeyExactLength("RS"));
    EXPECT_EQ(2u, ServiceType::FindKeyExactLength("SS"));
    EXPECT_EQ(3u, ServiceType::FindKeyExactLength("AS"));
    EXPECT_EQ(4u, ServiceType::FindKeyExactLength("XR"));
    EXPECT_EQ(5u, ServiceType::FindKeyExactLength("MS"));
    EXPECT_EQ(7u, ServiceType::FindKeyExactLength("HB"));
    // An unknown key gives 0, the same index as "RA", so the result alone can't reveal a miss.
    EXPECT_EQ(0u, ServiceType::FindKeyExactLength("ZZ"));
    EXPECT_EQ(3u, ServiceType::Find("Action", 6));

    using Version = MEnumString<2, EnumOrboMsgProtocolVersion, 4>;
    EXPECT_EQ(3u, Version::Find("A3", 2));
    // Versions serve as their own keys: names and keys are one array, so editing a name also
    // changes the key.
    EXPECT_EQ(MEnumDef<EnumOrboMsgProtocolVersion>::ppStr, MEnumDef<EnumOrboMsgProtocolVersion>::ppKey);
}

TEST(OrboMsgBase, QuoteExchangeAndDefaults)
{
    using Exchange = MEnumAlpha<EnumOrboQuoteExchange, 27>;
    // For these letters the name is just the letter itself.
    for (char c : std::string("DFGKLORSUVY"))
        EXPECT_EQ(std::string(1, c), Exchange(c).Name());
    // "Unknown" holds index 0, so 'A' is 1 and 'Z' is 26, which fills the 27 entries.
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(std::size_t(c - 'A' + 1), Exchange::FromCode(c));
    EXPECT_STREQ("Unknown", Exchange('?').Name());
    EXPECT_EQ('C', (MEnumAlpha<ListServiceConnectionType, 2>::sDefaultVal));
    EXPECT_EQ('B', (MEnumAlpha<EnumOrboOrderVerb, 2>::sDefaultVal));
    // The lengths are explicit, so the constants need no terminator.
    EXPECT_EQ(0, std::memcmp(NoneErrorNumber, "00000", 5));
    EXPECT_EQ(0, std::memcmp(AutomaticLogoutErrorNumber, "99999", 5));
    EXPECT_EQ(0, std::memcmp(OrboMsgNullSeqNumber, "000000000", 9));
}

} // namespace
