/*
 * Checks one allocation-update record through its constructors, its wire form and its text
 * description. One filled sample feeds the tests; helpers from the message support header turn it
 * into bytes or text and back. The two user ids take part in equality and in the column titles,
 * but neither the wire nor the description carries them. A round trip therefore gives an equal
 * record just when both ids are empty, as they are in the sample.
 */
#include "BroadcastTradeAllocationUpdate.h"
#include "MessageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace messagetest;

namespace
{
using Update = BroadcastTradeAllocationUpdate;

// Volume 500, status 4, cancel sequence 12:34 and flag set 3 differ from the defaults, so a field
// lost on the way shows up. Both user ids stay empty because a decoded record cannot get them
// back.
Update SampleBroadcastTradeAllocationUpdate()
{
    return Update(BaseKey(7, 8), At(1700000000789), 2, TypeFirmIdentification("0123"),
                  TypeFirmIdentification("0456"), TypeTraderIdentification("0ABCDXY"), 500,
                  MEnum<unsigned char, EnumClearingStatus, 9>(4), BaseKey(12, 34),
                  MZString<10, MValAccept>(""), MZString<10, MValAccept>(""), TypeTransactionFlagSet(3));
}
} // namespace

TEST(BroadcastTradeAllocationUpdate, DefaultsCopiesAndEquality)
{
    const Update record;
    EXPECT_EQ(record.BaseKey, BaseKey(0, 0));
    EXPECT_TRUE(record.CreationDate.IsValid());
    EXPECT_EQ(record.DataIndex, -1);
    EXPECT_STREQ(record.FirmIdentification.c_str(), "");
    EXPECT_EQ(record.AllocationVolume.mValue, 0);
    EXPECT_EQ(record.ClearingStatus.Get(), 0);
    EXPECT_EQ(record.CancelSequence, BaseKey(0, 0));
    EXPECT_STREQ(record.UserId.c_str(), "");
    EXPECT_EQ(record.TransactionFlagSet.Get(), 0u);

    // The fields that never travel are compared all the same.
    ExpectValueSemantics<Update>(
        SampleBroadcastTradeAllocationUpdate(),
        [](const BaseBusiness& header, const Update& s)
        {
            // Rebuilds the record from a bare header plus the single fields, in the constructor's
            // order. The lambdas after it each change one field, and each change has to make the
            // record unequal.
            return Update(header, s.FirmIdentification, s.GiveUpFirm, s.TraderIdentification,
                          s.AllocationVolume, s.ClearingStatus, s.CancelSequence, s.UserId, s.CancelUserId,
                          s.TransactionFlagSet);
        },
        {[](Update& u) { u.UserId = "U1"; }, [](Update& u) { u.CancelUserId = "U2"; },
         [](Update& u) { u.CancelSequence.Identifier = 35; }, [](Update& u) { u.TransactionFlagSet.Set(1); },
         [](Update& u) { u.UpdateSession = 3; }});
}

TEST(BroadcastTradeAllocationUpdate, WireCarriesNoUserIds)
{
    Update sample = SampleBroadcastTradeAllocationUpdate();
    const std::string body = Encode(sample);
    // Volume, status character without delimiter, cancel sequence, flag set: the end.
    ExpectTail(body, D + "500" + D + "4" + "12" + D + "34" + D + "3" + D);
    // Whole-record equality works here because the ids that do not travel are empty on both sides.
    EXPECT_EQ(Decode<Update>(body), sample);

    Update withUsers = sample;
    withUsers.UserId = "USER1";
    withUsers.CancelUserId = "USER2";
    // Filling both ids must not move a single byte, or every field after them would be read from
    // the wrong place.
    EXPECT_EQ(Encode(withUsers), body);

    // Bytes after the flag set are not read.
    EXPECT_EQ(Decode<Update>(body + "99" + D), sample);

    // A body that stops after the cancel sequence gives an empty flag set.
    const Update cut = Decode<Update>(body.substr(0, body.size() - 2));
    // The two characters cut off are the '3' and its delimiter. The 34 before them keeps its own
    // delimiter, so the cancel sequence is still complete.
    EXPECT_EQ(cut.CancelSequence, BaseKey(12, 34));
    EXPECT_EQ(cut.TransactionFlagSet.Get(), 0u);
}

TEST(BroadcastTradeAllocationUpdate, DescriptionSkipsUserIdsTitlesKeepThem)
{
    Update record;
    // A key gives two labels, one for the session and one for the identifier. UserId and
    // CancelUserId are absent between the cancel sequence and the flag set.
    EXPECT_EQ(Labels(record), (std::vector<std::string>{
                                  "BaseKey.Session", "BaseKey.Identifier", "CreationDate", "UpdateSession",
                                  "FirmIdentification", "GiveUpFirm", "TraderIdentification",
                                  "AllocationVolume", "ClearingStatus", "CancelSequence.Session",
                                  "CancelSequence.Identifier", "TransactionFlagSet"}));
    const std::string text = Describe(record);
    EXPECT_NE(text.find("ClearingStatus [Waiting]"), std::string::npos) << text;
    EXPECT_NE(text.find("TransactionFlagSet [None]"), std::string::npos) << text;

    const std::vector<std::string> titles = Titles<Update>();
    // Stops the test on a short list, since stepping back three from the end would otherwise leave
    // the vector.
    ASSERT_GE(titles.size(), 3u);
    EXPECT_EQ((std::vector<std::string>(titles.end() - 3, titles.end())),
              (std::vector<std::string>{"UserId", "CancelUserId", "TransactionFlagSet"}));

    // The description reads back into a record.
    Update sample = SampleBroadcastTradeAllocationUpdate();
    // Starts from defaults of 0, 0:0 and 0, so the three values checked below can only come from
    // the text.
    Update read;
    ReadDescription(read, Describe(sample));
    EXPECT_EQ(read.AllocationVolume.mValue, 500);
    EXPECT_EQ(read.CancelSequence, BaseKey(12, 34));
    EXPECT_EQ(read.TransactionFlagSet.Get(), 3u);
}
