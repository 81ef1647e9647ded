/*
 * Checks a connection profile through construction, comparison, the field walk, the wire and the
 * text description. The same sample goes out and comes back by both routes and must be equal
 * afterwards. The object walk and the static walk must list the same fields in the same order. An
 * overlong description is cut to 80 characters whether it is assigned or read from text.
 */
#include "ConnectionProfile.h"
#include "../RecordChecks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The creation time is given in nanoseconds; the LL suffix makes the product a 64-bit one, which
// it needs.
ConnectionProfile SampleConnectionProfile()
{
    return ConnectionProfile(BaseKey(1, 2), MDateTime(1797379200LL * 1000000000, true), TypeUpdateSession(3),
                             ConnectionProfile::Symbol("CONN"), TypeDescription80("A profile"),
                             ConnectionProfile::Symbol("SYS"), ConnectionProfile::Symbol("USER"));
}
} // namespace

TEST(ConnectionProfile, ConstructorsAndEquality)
{
    ConnectionProfile bySymbol(ConnectionProfile::Symbol("KEY"));
    EXPECT_EQ(bySymbol.BaseKey.GetString(), "0:0");
    EXPECT_STREQ(bySymbol.ConnectionSymbol.GetString(), "KEY");
    EXPECT_STREQ(bySymbol.Description.GetString(), "");
    EXPECT_TRUE(bySymbol.CreationDate.IsValid());
    EXPECT_EQ(bySymbol.DataIndex, -1);

    ConnectionProfile a = SampleConnectionProfile();
    a.DataIndex = 4;
    // The cast selects the constructor that takes a bare header. The index 4 comes along with that
    // header.
    ConnectionProfile header(static_cast<const BaseBusiness&>(a), a.ConnectionSymbol, a.Description,
                             a.SystemSymbol, a.UserSymbol);
    EXPECT_EQ(header.DataIndex, 4);
    EXPECT_EQ(header, a);
    ConnectionProfile b = a;
    // "USER" ends with a terminator at index 4, so the text written from index 5 lies behind it.
    // Comparison must stop at the terminator. The write takes seven bytes, so the buffer needs
    // room for at least 12.
    std::strcpy(b.UserSymbol.GetBuffer() + 5, "behind");
    EXPECT_EQ(a, b);
    // Same letters in lower case: comparison respects case.
    b.UserSymbol = "user";
    EXPECT_NE(a, b);
}

TEST(ConnectionProfile, WalksWireAndDescription)
{
    ConnectionProfile a = SampleConnectionProfile();
    const std::vector<std::string> paths = {"Session",       "Identifier",       "CreationDate",
                                            "UpdateSession", "ConnectionSymbol", "Description",
                                            "SystemSymbol",  "UserSymbol"};
    EXPECT_EQ(ObjectPaths(a), paths);
    EXPECT_EQ(StaticPaths<ConnectionProfile>(), paths);
    ConnectionProfile back;
    ReadWire(back, WriteWire(a));
    EXPECT_EQ(back, a);
    ConnectionProfile fromText;
    ReadDescription(fromText, Describe(a));
    EXPECT_EQ(fromText, a);

    // A 100-character description keeps its first 80 on every path.
    const std::string text(100, 'd');
    ConnectionProfile cut = a;
    cut.Description = text.c_str();
    EXPECT_EQ(cut.Description.GetSize(), 80u);
    // The terminator stands behind the 80 characters, so the buffer has to hold 81.
    EXPECT_EQ(cut.Description.GetBuffer()[80], '\0');
    ConnectionProfile described;
    std::string desc = Describe(a);
    // The 11 characters replaced are the nine of "A profile" and its two brackets. This puts 100
    // characters into the text itself, so the cut happens in the reader and not in the assignment
    // above.
    desc.replace(desc.find("[A profile]"), 11, "[" + text + "]");
    ReadDescription(described, desc);
    EXPECT_EQ(std::string(described.Description.GetString()), text.substr(0, 80));
}
