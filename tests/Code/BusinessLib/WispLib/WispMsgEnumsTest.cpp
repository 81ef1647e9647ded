/*
 * Checks the message-level Wisp enumerations, whose values carry a text key of two or four
 * characters beside the name. Names and keys are first checked for size and end entries, then
 * looked up, and last compared with the patterns the keys follow. The index ties it together: the
 * key array and the name array of an enumeration run in step, so an entry inserted in one needs
 * its partner at the same place in the other.
 */
#include "WispMsgEnums.h"

#include "../EnumTableChecks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
TEST(WispMsgEnums, Tables)
{
    const EnumTableRow rows[] = {
        TableRow("EnumWispMsgType", WispMsgTypeString, 311, "Unknown", "None"),
        TableRow("EnumWispErrorCode", WispErrorCodeString, 273, "No Error", "Internal to be defined"),
        TableRow("enumWispContentType", WispContentTypeString, 33, "StartOfTradingEngineOrders",
                 "EndOfBookOrdersTradeInfo"),
        TableRow("EnumWispGlobalEvent", WispGlobalEventString, 24, "None", "EndPostTrading"),
        TableRow("EnumWispNotificationDescCode", WispNotificationDescCodeString, 35, "",
                 "ReferenceCalculation has not been set"),
    };
    ExpectTables(rows);
    // The counts repeat those of the name rows, so the two arrays cannot drift apart in length
    // unnoticed.
    const EnumTableRow keyRows[] = {
        TableRow("EnumWispMsgType keys", WispMsgTypeKey, 311, "??", "  "),
        TableRow("EnumWispErrorCode keys", WispErrorCodeKey, 273, "0000", "9999"),
        TableRow("enumWispContentType keys", WispContentTypeKey, 33, "ST", "EF"),
        TableRow("EnumWispGlobalEvent keys", WispGlobalEventKey, 24, "  ", "Ep"),
        TableRow("EnumWispNotificationDescCode keys", WispNotificationDescCodeKey, 35, "0000", "0036"),
    };
    ExpectTables(keyRows);
    // TypeWispMsgType is in neither this list nor the next, as two of its values share a key and
    // names repeat in it.
    ExpectDistinctNamesOf<TypeWispErrorCode, TypeWispContentType, TypeWispGlobalEvent,
                          TypeWispNotificationDescCode>();
    ExpectKeyTables<TypeWispErrorCode, TypeWispContentType, TypeWispGlobalEvent,
                    TypeWispNotificationDescCode>();
}

TEST(WispMsgEnums, MessageTypeLookUp)
{
    const struct
    {
        const char* key;
        std::size_t index;
    } cases[] = {{"??", 0},  {"TC", 1},   {"TY", 262}, {"WT", 123},
                 {"QP", 53}, {"  ", 310}, {"zz", 0},   {"tc", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.index, TypeWispMsgType::FindKeyExactLength(c.key)) << c.key;
    // Value 103 shares "TY" and is reached by its name; a repeated name finds its first value.
    EXPECT_STREQ("TY", WispMsgTypeKey[103]);
    EXPECT_EQ(103u, TypeWispMsgType::Find("WispMOCTradeEntry", 17));
    EXPECT_EQ(38u, TypeWispMsgType::Find("WispBulkQuote", 13));
    EXPECT_EQ(221u, TypeWispMsgType::Find("CircuitBreakerSummary", 21));

    // Every key but "TY" belongs to one value, each of two characters.
    std::size_t ty = 0;
    for (std::size_t i = 0; i < TypeWispMsgType::Count; ++i)
    {
        // Stops at the first key of a wrong length, before it reaches the exact-length look-up.
        ASSERT_EQ(2u, std::strlen(WispMsgTypeKey[i])) << i;
        if (std::strcmp(WispMsgTypeKey[i], "TY") == 0)
            ++ty;
        else
            EXPECT_EQ(i, TypeWispMsgType::FindKeyExactLength(WispMsgTypeKey[i])) << WispMsgTypeKey[i];
    }
    EXPECT_EQ(2u, ty);
}

TEST(WispMsgEnums, KeyLayouts)
{
    // Error keys are four digits, rising with the index but not contiguous.
    for (std::size_t i = 1; i < TypeWispErrorCode::Count; ++i)
        EXPECT_LT(std::strcmp(WispErrorCodeKey[i - 1], WispErrorCodeKey[i]), 0) << i;
    // There is no "0007", so the index cannot be worked out from the number.
    EXPECT_STREQ("0008", WispErrorCodeKey[TypeWispErrorCode::FindKeyExactLength("0006") + 1]);
    EXPECT_STREQ("0100", WispErrorCodeKey[TypeWispErrorCode::FindKeyExactLength("0017") + 1]);
    // Differs in punctuation and capitals from the last name, at index 272, which keeps the two
    // distinct.
    EXPECT_STREQ("Internal. To be defined", WispErrorCodeString[232]);
    EXPECT_STREQ("9000", WispErrorCodeKey[232]);

    // Content markers: a start "S?" and an end "E?" for one letter, apart from three keys.
    const auto hasKey = [](const std::string& key)
    {
        for (std::size_t i = 0; i < TypeWispContentType::Count; ++i)
            if (key == WispContentTypeKey[i])
                return true;
        return false;
    };
    for (std::size_t i = 0; i < TypeWispContentType::Count; ++i)
    {
        const std::string key = WispContentTypeKey[i];
        // These four keys are passed over, so neither their first letter nor a partner is checked.
        // "ZP" is looked up by itself after the loop.
        if (key == "G1" || key == "G2" || key == "ZP" || key == "EP")
            continue;
        const std::string name = WispContentTypeString[i];
        const bool start = name.rfind("Start", 0) == 0;
        EXPECT_EQ(start ? 'S' : 'E', key[0]) << name;
        // Swaps the first letter and keeps the second: "ST" needs "ET", and "EF" needs "SF".
        const std::string other = std::string(1, start ? 'E' : 'S') + key[1];
        EXPECT_TRUE(hasKey(other)) << key;
    }
    EXPECT_STREQ("EndOfPositionImport", WispContentTypeString[TypeWispContentType::FindKeyExactLength("ZP")]);

    // Some keys differ by case alone, so the look-up must not fold it.
    const struct
    {
        const char* key;
        const char* name;
    } events[] = {{"DS", "DiffusionStart"}, {"Ds", "DiffusionSummary"}, {"EP", "EndOfPricing"},
                  {"Ep", "EndPostTrading"}, {"sP", "SendPrice"},        {"  ", "None"}};
    for (const auto& e : events)
        EXPECT_STREQ(e.name, WispGlobalEventString[TypeWispGlobalEvent::FindKeyExactLength(e.key)]) << e.key;

    // Notification codes "0000" to "0036" without "0027" and "0028"; value 0 has an empty name.
    EXPECT_STREQ("", WispNotificationDescCodeString[0]);
    // Counts the codes in use, 37 - 2 = 35. Code 29 is therefore at index 27.
    std::size_t i = 0;
    for (int code = 0; code <= 36; ++code)
    {
        if (code == 27 || code == 28)
            continue;
        char key[8];
        std::snprintf(key, sizeof key, "%04d", code);
        EXPECT_STREQ(key, WispNotificationDescCodeKey[i++]);
    }
    EXPECT_EQ(TypeWispNotificationDescCode::Count, i);
}
} // namespace
