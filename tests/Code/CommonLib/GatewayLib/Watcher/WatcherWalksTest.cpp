// Watcher messages through their field walks: trace lines, descriptions and their read-back,
// the class descriptors and the enumerations' look-ups.

#include "MObjectClassFunction.h"
#include "MTrace.h"
#include "MTraceDescFormat.h"
#include "WatcherMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::string WatcherTraced(const std::string& root, const std::string& bytes)
{
    std::ostringstream out;
    // The trace goes to the stream behind this global pointer. It is put back before the local
    // stream is destroyed, so that later traces do not write to a dead object.
    std::ostream* saved = tttt;
    tttt = &out;
    DescribeWatcherMessage(TraceDescFormat, root, bytes.data(), bytes.size());
    tttt = saved;
    return out.str();
}

std::string WatcherLine(const std::string& name, const std::string& value)
{
    // Here the blanks come before the name, so names end at column 50 and the bracket follows at
    // once. "O.Watcher_HB_Heartbeat.MsgType" has 30 characters and gets 20 blanks in front.
    return std::string(name.size() < 50 ? 50 - name.size() : 0, ' ') + name + "[" + value + "]\n";
}

// These constants are built in the order of their definition, so kName has to stay above
// kLoginBody, which uses it.
const std::string kName = "TGW" + std::string(37, ' ');
// 8 + 192 = 200 characters, the full width of the address field.
const std::string kIP = "10.0.0.1" + std::string(192, ' ');
// The parts add up to 40 + 50 + 1 + 20 + 20 + 20 + 10 + 40 + 2 = 203 bytes. With the 18-byte
// header that is the whole login of 221, so each part has to keep its padding.
const std::string kLoginBody = kName + "host1" + std::string(45, ' ') + "M" + "Open" + std::string(16, ' ') +
                               "Dec 16 2026-20:57:01" + "5000" + std::string(16, ' ') + "1.2.3     " +
                               "TradeGW" + std::string(33, ' ') + "A0";
} // namespace

TEST(WatcherWalks, TraceLinesOfEachType)
{
    using Lines = std::vector<std::pair<std::string, std::string>>;
    struct Case
    {
        std::string root, bytes;
        Lines lines;
    };
    // Expected for the heartbeat, which has no fields beyond the header.
    const Lines header = {{"MsgType", "HB"}, {"ProcessID", "00001234"}, {"UserSequenceID", "00000005"}};
    // The two-letter type at the start of the bytes decides which fields are described, while the
    // root is only put in front of the names. "KO" and "ER" messages show their three header
    // fields and nothing of what follows, even the error's code and text.
    const Case cases[] = {
        {"O.Watcher_LI_Login",
         "LI0000123400000001" + kLoginBody,
         {{"MsgType", "LI"},
          {"ProcessID", "00001234"},
          {"UserSequenceID", "00000001"},
          {"GatewayName", kName},
          {"Host", "host1" + std::string(45, ' ')},
          {"TechnicalState", "M"},
          {"BusinessState", "Open" + std::string(16, ' ')},
          {"CompileDate", "Dec 16 2026-20:57:01"},
          {"WatchMonitorService", "5000" + std::string(16, ' ')},
          {"GatewayVersion", "1.2.3     "},
          {"Application", "TradeGW" + std::string(33, ' ')},
          {"ProtcolVersion", "A0"}}},
        {"O.Watcher_LO_Logout",
         "LO0000123400000002" + kName,
         {{"MsgType", "LO"},
          {"ProcessID", "00001234"},
          {"UserSequenceID", "00000002"},
          {"GatewayName", kName}}},
        {"O.Watcher_AN_AddVirtualIP",
         "AN0000123400000003" + kIP + "00008080",
         {{"MsgType", "AN"},
          {"ProcessID", "00001234"},
          {"UserSequenceID", "00000003"},
          {"VirtualIP", kIP},
          {"VirtualPort", "00008080"}}},
        {"O.Watcher_AD_RemoveVirtualIP",
         "AD-000001200000004" + kIP + "00000080",
         {{"MsgType", "AD"},
          {"ProcessID", "-0000012"},
          {"UserSequenceID", "00000004"},
          {"VirtualIP", kIP},
          {"VirtualPort", "00000080"}}},
        {"O.Watcher_HB_Heartbeat", "HB0000123400000005", header},
        {"I.Watcher",
         "KO0000123400000006LI",
         {{"MsgType", "KO"}, {"ProcessID", "00001234"}, {"UserSequenceID", "00000006"}}},
        {"I.Watcher",
         "ER0000123400000007AD6001Not here" + std::string(92, ' '),
         {{"MsgType", "ER"}, {"ProcessID", "00001234"}, {"UserSequenceID", "00000007"}}},
        // A login cut short: what is missing shows as blanks.
        {"I.Watcher",
         "LI00001234000000",
         {{"MsgType", "LI"},
          {"ProcessID", "00001234"},
          {"UserSequenceID", "000000  "},
          {"GatewayName", std::string(40, ' ')},
          {"Host", std::string(50, ' ')},
          {"TechnicalState", " "},
          {"BusinessState", std::string(20, ' ')},
          {"CompileDate", std::string(20, ' ')},
          {"WatchMonitorService", std::string(20, ' ')},
          {"GatewayVersion", std::string(10, ' ')},
          {"Application", std::string(40, ' ')},
          {"ProtcolVersion", "  "}}},
    };
    for (const Case& c : cases)
    {
        std::string expected;
        // The lines are joined in field order and compared as a whole, so a missing, extra or
        // misplaced field fails the case.
        for (const auto& [name, value] : c.lines)
            expected += WatcherLine(c.root + "." + name, value);
        EXPECT_EQ(WatcherTraced(c.root, c.bytes), expected) << c.bytes;
    }
}

TEST(WatcherWalks, DescriptionsReadBack)
{
    struct Case
    {
        std::string bytes;
        // Pieces that have to occur somewhere in the description, not the whole of it. Fields with
        // an enumeration show the key and its name, others such as ProcessID only the value.
        std::vector<const char*> entries;
    };
    const Case cases[] = {
        {"LI0000123400000001" + kLoginBody,
         {"W.MsgType                      [LI]-->[WatcherLogin]",
          "W.TechnicalState               [M]-->[Master]", "W.ProtcolVersion               [A0]-->[A0]",
          "W.ProcessID                    [00001234]"}},
        {"LO0000000100000002" + kName, {"W.MsgType                      [LO]-->[WatcherLogout]"}},
        {"AD0000000100000003" + kIP + "00000080",
         {"W.MsgType                      [AD]-->[WatcherRemoveVirtualIP]",
          "W.VirtualPort                  [00000080]"}},
        // A key of no entry shows the name of index 0.
        {"ZZ0000000100000003" + kIP + "00000080", {"W.MsgType                      [ZZ]-->[Unknown]"}},
    };
    for (const Case& c : cases)
    {
        std::string text;
        // Names are padded to 30 columns here, which is why the expected entries have blanks
        // before the bracket.
        MDescFormat verbose("\n", 30, true);
        verbose.set_Stream(text);
        std::string bytes = c.bytes;
        std::string back(bytes.size(), '?');
        // Writes the record as text and reads that text into a second record of the same type. It
        // is generic because the three record types used below each have their own walk.
        const auto roundTrip = [&](auto& record, auto& copy)
        {
            // Copies the whole message, so each case has to be exactly as long as its record: 221
            // bytes for the login, 58 for the logout and 226 for the removal.
            std::memcpy(static_cast<void*>(&record), bytes.data(), bytes.size());
            verbose.Initialise("W", true);
            record.ObjectIterator(verbose);
            // Any byte that the reading walk does not set stays '?' and shows in the comparison.
            std::memset(static_cast<void*>(&copy), '?', sizeof copy);
            verbose.Initialise("W", false);
            copy.ObjectIterator(verbose);
            back.assign(reinterpret_cast<const char*>(&copy), sizeof copy);
        };
        if (bytes[0] == 'L' && bytes[1] == 'I')
        {
            Watcher_LI_Login record, copy;
            roundTrip(record, copy);
        }
        else if (bytes[1] == 'O')
        {
            // Reached by "LO" only, as "LI" is taken above. The last branch serves "AD" and also
            // "ZZ", whose bytes after the key are laid out like a removal.
            Watcher_LO_Logout record, copy;
            roundTrip(record, copy);
        }
        else
        {
            Watcher_AD_RemoveVirtualIP record, copy;
            roundTrip(record, copy);
        }
        for (const char* entry : c.entries)
            EXPECT_NE(text.find(entry), std::string::npos) << entry << "\n" << text;
        // An unknown key reads back as the key of index 0.
        EXPECT_EQ(back, bytes[0] == 'Z' ? "??" + bytes.substr(2) : bytes);
    }
}

TEST(WatcherWalks, DescriptorsAndLookups)
{
    WatcherHeader header{};
    MTObjectClassFunctionWithLength<WatcherHeader> descriptor(&header);
    struct Case
    {
        const char* name;
        uint64_t length;
        const char* tag;
        uint64_t tagLength;
    };
    // Both lengths count the characters of the texts: "ProcessID" has 9, and the tag "510" has 3.
    // A field without a tag gives null and 0.
    const Case attributes[] = {
        {"MsgType", 7, "35", 2}, {"ProcessID", 9, nullptr, 0}, {"UserSequenceID", 14, "510", 3}};
    for (uint64_t i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(descriptor.GetAttribut(i), attributes[i].name);
        EXPECT_EQ(descriptor.GetAttributeLength(i), attributes[i].length);
        // EXPECT_STREQ accepts two null pointers as equal, so the row without a tag needs no
        // special case.
        EXPECT_STREQ(descriptor.GetTag(i), attributes[i].tag);
        EXPECT_EQ(descriptor.GetTagLength(i), attributes[i].tagLength);
    }
    EXPECT_EQ(descriptor.GetAttribut(3), nullptr);
    Watcher_LI_Login login{};
    MTObjectClassFunctionWithLength<Watcher_LI_Login> loginDescriptor(&login);
    // The indexes count the login's own fields and leave out the header's: GatewayName is 0, Host
    // 1 and TechnicalState 2. Index 5 is WatchMonitorService, with 19 letters.
    EXPECT_STREQ(loginDescriptor.GetAttribut(2), "TechnicalState");
    EXPECT_EQ(loginDescriptor.GetAttributeLength(5), 19u);
    EXPECT_EQ(loginDescriptor.GetTagLength(5), 0u);
    // No record is needed to ask for attribute names.
    MTObjectClassFunctionWithLength<Watcher_AD_RemoveVirtualIP> removeDescriptor(nullptr);
    EXPECT_STREQ(removeDescriptor.GetAttribut(1), "VirtualPort");

    EXPECT_STREQ(EnumWatcherMsgType.Key(7), "LO");
    EXPECT_STREQ(EnumWatcherMsgType.NameOf(8), "None");
    EXPECT_STREQ(EnumWatcherErrorCode.Key(4), "0014");
    struct Find
    {
        const char* text;
        size_t index;
    };
    // Find takes a name or a key, and the whole text has to match: neither the beginning "Watcher"
    // nor the longer "WatcherLogoutX" finds an entry. Two blanks are the key of index 8, whereas
    // an empty text finds nothing and gives 0.
    for (const Find f : {Find{"WatcherLogout", 7}, Find{"LO", 7}, Find{"Watcher", 0},
                         Find{"WatcherLogoutX", 0}, Find{"  ", 8}, Find{"", 0}})
        EXPECT_EQ(EnumWatcherMsgType.Find(f.text, std::strlen(f.text)), f.index) << f.text;
    // The result is the place in the table, not the code: "Syntax Error" is at index 4, whose key
    // is "0014".
    EXPECT_EQ(EnumWatcherErrorCode.Find("Syntax Error", 12), 4u);
    EXPECT_EQ(EnumWatcherProtocol.Find("A0", 2), 1u);
    // Validate accepts names only and returns null for them, so the key "HB" is refused although
    // Find would take a key. "A0" passes for the protocol because its name is the same as its key.
    EXPECT_EQ(EnumWatcherMsgType.Validate("WatcherHeartbeat"), nullptr);
    EXPECT_STREQ(EnumWatcherMsgType.Validate("HB"), "Invalid value!");
    EXPECT_STREQ(EnumWatcherErrorCode.Validate("0002"), "Invalid value!");
    EXPECT_EQ(EnumWatcherProtocol.Validate("A0"), nullptr);
}
