/*
 * Checks a clearing result record: its defaults, copies and equality, the exact end of its wire
 * form, and its description. The shared sample is encoded once and its body is then cut or
 * extended by hand, which shows how a reader treats an error text that is too long or a message
 * that stops early.
 */
#include "BroadcastTradeAllocationClearing.h"
#include "MessageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace messagetest;

namespace
{
using Clearing = BroadcastTradeAllocationClearing;

Clearing SampleBroadcastTradeAllocationClearing()
{
    return Clearing(BaseKey(7, 8), At(1700000000789), 2, TypeFirmIdentification("0123"),
                    TypeFirmIdentification("0456"), TypeTraderIdentification("0ABCDXY"), 41, 42,
                    MEnum<unsigned char, EnumClearingStatus, 9>(3), MZString<50, MValAccept>("Bad account"),
                    TypeTransactionFlagSet(1));
}
} // namespace

TEST(BroadcastTradeAllocationClearing, DefaultsCopiesAndEquality)
{
    const Clearing record;
    EXPECT_EQ(record.DataIndex, -1);
    EXPECT_EQ(record.ClearingNo.mValue, 0);
    EXPECT_EQ(record.SubClearingNo.mValue, 0);
    EXPECT_EQ(record.ClearingStatus.Get(), 0);
    EXPECT_STREQ(record.ErrorDescription.c_str(), "");
    EXPECT_EQ(record.TransactionFlagSet.Get(), 0u);

    // Hands over the sample, a way to rebuild it from a header, and three changes of one field
    // each. Every new value differs from the sample's, such as 43 against 42, so equality has
    // something to notice.
    ExpectValueSemantics<Clearing>(
        SampleBroadcastTradeAllocationClearing(),
        [](const BaseBusiness& header, const Clearing& s)
        {
            return Clearing(header, s.FirmIdentification, s.GiveUpFirm, s.TraderIdentification, s.ClearingNo,
                            s.SubClearingNo, s.ClearingStatus, s.ErrorDescription, s.TransactionFlagSet);
        },
        {[](Clearing& c) { c.ErrorDescription = "Other"; }, [](Clearing& c) { c.SubClearingNo = 43; },
         [](Clearing& c) { c.GiveUpFirm = TypeFirmIdentification("0457"); }});
}

TEST(BroadcastTradeAllocationClearing, WireLayoutAndShortBodies)
{
    Clearing sample = SampleBroadcastTradeAllocationClearing();
    const std::string body = Encode(sample);
    // The status is a single character with no separator behind it, so the error text follows the
    // 3 directly. The numbers and the text each end with a separator.
    ExpectTail(body, D + "41" + D + "42" + D + "3" + "Bad account" + D + "1" + D);
    EXPECT_EQ(Decode<Clearing>(body), sample);

    // An error text of 60 characters keeps its first 50; the flag set after it is still read.
    const std::string head = body.substr(0, body.size() - std::string("Bad account" + D + "1" + D).size());
    // Removing the text and the flag set leaves a head that ends right after the status character;
    // fields put behind it are read as the error text and then the flags.
    const Clearing longText = Decode<Clearing>(head + std::string(50, 'e') + "0123456789" + D + "2" + D);
    EXPECT_EQ(std::string(longText.ErrorDescription.c_str()), std::string(50, 'e'));
    EXPECT_EQ(longText.TransactionFlagSet.Get(), 2u);

    // A body that stops after the clearing status leaves the text and the flags empty.
    Clearing filled = sample;
    // Decoding starts from a filled record, so the empty results show that old values are reset,
    // not just left alone.
    const Clearing cut = Decode<Clearing>(head, filled);
    EXPECT_EQ(cut.ClearingStatus.Get(), 3);
    EXPECT_STREQ(cut.ErrorDescription.c_str(), "");
    EXPECT_EQ(cut.TransactionFlagSet.Get(), 0u);
}

TEST(BroadcastTradeAllocationClearing, DescriptionLabels)
{
    Clearing record = SampleBroadcastTradeAllocationClearing();
    // The key appears as two labels, which gives the header four labels before the record's own
    // eight.
    EXPECT_EQ(Labels(record),
              (std::vector<std::string>{"BaseKey.Session", "BaseKey.Identifier", "CreationDate",
                                        "UpdateSession", "FirmIdentification", "GiveUpFirm",
                                        "TraderIdentification", "ClearingNo", "SubClearingNo",
                                        "ClearingStatus", "ErrorDescription", "TransactionFlagSet"}));
    const std::string text = Describe(record);
    // The description shows names for coded values: status 3 reads Rejected and flag value 1 reads
    // ApsEligible.
    EXPECT_NE(text.find("ClearingStatus [Rejected]"), std::string::npos) << text;
    EXPECT_NE(text.find("TransactionFlagSet [ApsEligible]"), std::string::npos) << text;
}
