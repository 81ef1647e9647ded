/*
 * Checks the AllocationKey record and, above all, how applying it changes an allocation. Two
 * mechanisms decide whether a value is replaced: the client account and sub-account texts are kept
 * when the key holds a lone wildcard, while posting action, account type and hedge code each
 * follow an override flag. The local Allocation struct holds the target values and hands them to
 * the key, which overwrites them in place. The remaining tests cover defaults, the look-up
 * constructor, equality and the wire round trip.
 */
#include "AllocationKey.h"
#include "MMsgFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
MDateTime AtAllocationKey(int64_t milliseconds)
{
    MDateTime time;
    time.SetValue(milliseconds * 1000000);
    return time;
}

AllocationKey SampleAllocationKey()
{
    // Each of the last three values stands right after its override flag: posting action 1 is on,
    // account type 3 is off and hedge code 2 is on. The applying test depends on this mix.
    return AllocationKey(BaseKey(1, 2), AtAllocationKey(1700000000456), 3, TypeQuickId("QK1"), BaseKey(4, 5),
                         TypeClassModel(2), TypeSubAccount("A1"), BaseKey(6, 7),
                         TypeClientAccountNumber("CLIENT-9"), true, false, true, TypePostingAction(1), false,
                         TypeAccountType(3), true, TypeHedgeSpecCode(2));
}

// The fields of an allocation a key is applied to.
struct Allocation
{
    // Each starting value differs from the one in the sample key, for example posting action 0
    // against 1 and account type 1 against 3, so a kept value can be told from a replaced one.
    BaseKey GiveUp{9, 9};
    TypeClientAccountNumber Client{std::string("OWN")};
    TypeSubAccount Sub{"S1"};
    TypePostingAction Posting{static_cast<unsigned char>(0)};
    TypeAccountType Account{static_cast<unsigned char>(1)};
    TypeHedgeSpecCode Hedge{static_cast<unsigned char>(1)};

    void Apply(const AllocationKey& key) { key.Apply(GiveUp, Client, Sub, Posting, Account, Hedge); }
};
} // namespace

TEST(AllocationKey, DefaultsAndLookUpKey)
{
    const AllocationKey record;
    EXPECT_STREQ(record.QuickId.c_str(), "");
    // The sub-account is a fixed three-character text padded with blanks, so it is compared by
    // buffer and length and its empty form is three spaces.
    EXPECT_EQ(std::string(record.SubAccount.GetBuffer(), 3), "   ");
    EXPECT_STREQ(record.ClientAccountNumber.c_str(), "");
    EXPECT_EQ(record.GiveUpFirmBaseKey.GetString(), "0:0");
    EXPECT_EQ(record.ClassModelCode.Get(), 0);
    EXPECT_EQ(record.PostingAction.Get(), 0);
    EXPECT_EQ(record.AccountType.Get(), 0);
    EXPECT_EQ(record.HedgeSpecCode.Get(), 0);
    EXPECT_FALSE(record.OverridePostingAction || record.OverrideAccountType || record.OverrideHedgeSpecCode);

    // The look-up constructor sets the quick id, the firm key and the class model; the
    // sub-account, for one, stays blank.
    const AllocationKey key(TypeQuickId("QK1"), BaseKey(4, 5), TypeClassModel(2));
    EXPECT_STREQ(key.QuickId.c_str(), "QK1");
    EXPECT_EQ(key.FirmBaseKey.GetString(), "4:5");
    EXPECT_EQ(key.ClassModelCode.Get(), 2);
    EXPECT_EQ(std::string(key.SubAccount.GetBuffer(), 3), "   ");
}

TEST(AllocationKey, CopyEqualityAndWireRoundTrip)
{
    AllocationKey sample = SampleAllocationKey();
    AllocationKey copy(sample);
    EXPECT_EQ(copy, sample);
    // Changes the hedge code from 2 to 3, the last value in the constructor's list, so a
    // comparison that stops early would be noticed.
    copy.HedgeSpecCode.Set(3);
    EXPECT_NE(copy, sample);
    copy = sample;
    copy.SubAccount = TypeSubAccount("A2");
    EXPECT_NE(copy, sample);

    char buffer[512];
    MMsgFormat writer(buffer, sizeof buffer, true);
    sample.ObjectIterator(writer);
    AllocationKey read;
    MMsgFormat reader(buffer, static_cast<int32_t>(writer.GetBufferLen()), false);
    read.ObjectIterator(reader);
    EXPECT_EQ(read, sample);
    EXPECT_STREQ(read.ClientAccountNumber.c_str(), "CLIENT-9");
}

TEST(AllocationKey, WildcardsDecideTheTextOverrides)
{
    struct Case
    {
        const char* client;
        bool overridesClient;
    };
    // Only a text that is exactly one '!', '*' or '?' keeps the target's value. An empty text does
    // override, which blanks the target, and a wildcard with anything beside it is ordinary text.
    for (const Case& c : {Case{"", true}, Case{"!", false}, Case{"*", false}, Case{"?", false},
                          Case{"**", true}, Case{"!a", true}, Case{"X", true}})
    {
        AllocationKey key;
        key.ClientAccountNumber = TypeClientAccountNumber(std::string(c.client));
        EXPECT_EQ(key.OverrideClientAccountNumber(), c.overridesClient) << "[" << c.client << "]";
    }
    struct SubCase
    {
        const char* sub; // three characters
        bool overridesSub;
    };
    // The same rule on padded text: a wildcard counts only in the first position with blanks
    // behind it. So "*  " keeps the value, while " * " and "*1 " replace it.
    for (const SubCase& c :
         {SubCase{"   ", true}, SubCase{"*  ", false}, SubCase{"!  ", false}, SubCase{"?  ", false},
          SubCase{"** ", true}, SubCase{" * ", true}, SubCase{"*1 ", true}})
    {
        AllocationKey key;
        key.SubAccount = TypeSubAccount(c.sub);
        EXPECT_EQ(key.OverrideSubAccount(), c.overridesSub) << "[" << c.sub << "]";
    }
}

TEST(AllocationKey, ApplyingHonoursWildcardsAndOverrideFlags)
{
    AllocationKey key = SampleAllocationKey();
    // Empty and blank texts are values to apply, not a sign for "leave alone", so both targets
    // below end up cleared.
    key.ClientAccountNumber = TypeClientAccountNumber(std::string(""));
    key.SubAccount = TypeSubAccount("   ");
    Allocation blanked;
    blanked.Apply(key);
    EXPECT_EQ(blanked.GiveUp.GetString(), "6:7");
    EXPECT_STREQ(blanked.Client.c_str(), "");
    EXPECT_EQ(std::string(blanked.Sub.GetBuffer(), 3), "   ");
    EXPECT_EQ(blanked.Posting.Get(), 1); // override set
    EXPECT_EQ(blanked.Account.Get(), 1); // override clear: kept, whatever the key holds
    EXPECT_EQ(blanked.Hedge.Get(), 2);   // override set

    key.ClientAccountNumber = TypeClientAccountNumber(std::string("*"));
    // The short text is padded to "*  ", which is the lone wildcard form.
    key.SubAccount = TypeSubAccount("*");
    // The key still holds posting action 1; clearing the flag alone must leave the allocation's 0
    // in place.
    key.OverridePostingAction = false;
    Allocation kept;
    kept.Apply(key);
    EXPECT_STREQ(kept.Client.c_str(), "OWN");
    EXPECT_EQ(std::string(kept.Sub.GetBuffer(), 3), "S1 ");
    EXPECT_EQ(kept.Posting.Get(), 0);

    // Two stars are no wildcard, so they are copied into the allocation literally.
    key.ClientAccountNumber = TypeClientAccountNumber(std::string("**"));
    Allocation twoStars;
    twoStars.Apply(key);
    EXPECT_STREQ(twoStars.Client.c_str(), "**");
}
