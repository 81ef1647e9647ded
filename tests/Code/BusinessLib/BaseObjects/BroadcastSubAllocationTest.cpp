/*
 * Checks a sub-allocation record whose wire form and description carry fewer fields than the
 * record holds: CMTA and UserId count for equality and appear in the titles, but are neither
 * written nor read. The tests build one sample, pass it through constructors, encoder and
 * description, and compare the result with the original. The last test also sets the static titles
 * against the attributes that a live object hands to an iterator.
 */
#include "BroadcastSubAllocation.h"
#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MTitleFormat.h"
#include "MessageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using messagetest::At;
using messagetest::AttributeRecorder;
using messagetest::Decode;
using messagetest::WriterEncode;

// The record's own key is 3:41 and the parent allocation's key is 3:40, so a mix-up of the two
// would be seen after decoding.
BroadcastSubAllocation SampleBroadcastSubAllocation()
{
    return BroadcastSubAllocation(
        BaseKey(3, 41), At(1700000000123), 5, TypeFirmIdentification("0123"), TypeFirmIdentification("0456"),
        TypeTraderIdentification("0ABCDXY"), BaseKey(3, 40), 70, 100, TypeAccountType(2),
        TypePostingAction(1), TypeHedgeSpecCode(3), TypeClientAccountNumber(std::string("ACC-1")),
        TypeClearingStatus(2), TypeClearingFirm("CF9"), TypeClearingType(1), TypeSubAccount("S1"),
        TypeQuickId("QK"), 39, TypeCMTA("C12"), TypeText10("user1"));
}
} // namespace

TEST(BroadcastSubAllocation, DefaultsConstructorsAndEquality)
{
    const BroadcastSubAllocation record;
    EXPECT_EQ(record.BaseKey.GetString(), "0:0");
    EXPECT_EQ(record.DataIndex, -1);
    // These two fields are filled with blanks to their full width, 3 and 5 characters, so the
    // buffer is compared with an explicit length.
    EXPECT_EQ(std::string(record.SubAccount.GetBuffer(), 3), "   ");
    EXPECT_EQ(std::string(record.CMTA.GetBuffer(), 5), "     ");
    for (const char* text : {record.FirmIdentification.c_str(), record.GiveUpFirm.c_str(),
                             record.TraderIdentification.c_str(), record.ClientAccountNumber.c_str(),
                             record.ClearingFirm.c_str(), record.QuickId.c_str(), record.UserId.c_str()})
        EXPECT_STREQ(text, "");
    EXPECT_EQ(record.BroadcastAllocationBaseKey.GetString(), "0:0");
    EXPECT_EQ(record.AllocationVolume.mValue + record.OriginalVolume.mValue +
                  record.PreviousAllocationIdentifier.mValue,
              0);
    EXPECT_EQ(record.AccountType.Get() + record.PostingAction.Get() + record.HedgeSpec.Get() +
                  record.ClearingStatus.Get() + record.ClearingType.Get(),
              0);

    const BroadcastSubAllocation sample = SampleBroadcastSubAllocation();
    // DataIndex is changed on a copy of the header only: the new record takes over the 9, the
    // sample keeps -1, and both still compare equal.
    BaseBusiness header = sample;
    header.DataIndex = 9;
    const BroadcastSubAllocation fromHeader(
        header, sample.FirmIdentification, sample.GiveUpFirm, sample.TraderIdentification,
        sample.BroadcastAllocationBaseKey, sample.AllocationVolume, sample.OriginalVolume, sample.AccountType,
        sample.PostingAction, sample.HedgeSpec, sample.ClientAccountNumber, sample.ClearingStatus,
        sample.ClearingFirm, sample.ClearingType, sample.SubAccount, sample.QuickId,
        sample.PreviousAllocationIdentifier, sample.CMTA, sample.UserId);
    EXPECT_EQ(fromHeader.DataIndex, 9);
    EXPECT_EQ(sample.DataIndex, -1);
    EXPECT_EQ(fromHeader, sample);

    BroadcastSubAllocation copy(fromHeader);
    EXPECT_EQ(copy.DataIndex, 9);
    BroadcastSubAllocation assigned;
    assigned = fromHeader;
    EXPECT_EQ(assigned.DataIndex, 9);
    EXPECT_EQ(assigned, sample);
    // CMTA and UserId take part in equality though not in the wire form.
    assigned.CMTA = TypeCMTA("C13");
    EXPECT_NE(assigned, sample);
    // Going back to the sample first leaves UserId as the single difference in the next check.
    assigned = sample;
    assigned.UserId = TypeText10("user2");
    EXPECT_NE(assigned, sample);
}

TEST(BroadcastSubAllocation, WireFormLeavesOutCmtaAndUserId)
{
    BroadcastSubAllocation sample = SampleBroadcastSubAllocation();
    const std::string body = WriterEncode(sample);
    BroadcastSubAllocation other = sample;
    other.CMTA = TypeCMTA("ZZZZZ");
    other.UserId = TypeText10("other");
    // Two records that differ just in CMTA and UserId give the same body.
    EXPECT_EQ(WriterEncode(other), body);

    const BroadcastSubAllocation read = Decode<BroadcastSubAllocation>(body);
    // The decoded record has the defaults in the two fields that were not sent, so it differs from
    // the sample until these are emptied there as well. The equality after that shows that the
    // other compared fields survived.
    EXPECT_NE(read, sample);
    EXPECT_EQ(std::string(read.CMTA.GetBuffer(), 5), "     ");
    EXPECT_STREQ(read.UserId.c_str(), "");
    sample.CMTA = TypeCMTA("");
    sample.UserId = TypeText10("");
    EXPECT_EQ(read, sample);
    EXPECT_EQ(read.BroadcastAllocationBaseKey.GetString(), "3:40");
    EXPECT_STREQ(read.TraderIdentification.c_str(), "0ABCDXY");
}

TEST(BroadcastSubAllocation, DescriptionTitlesAndTags)
{
    BroadcastSubAllocation sample = SampleBroadcastSubAllocation();
    std::string out;
    MDescFormat desc("\n", 0, false);
    desc.set_Stream(out);
    // With an empty name the labels stand alone, without a leading record name and dot.
    sample.GetDescFormat(desc, "");
    EXPECT_NE(out.find("PreviousAllocationIdentifier [39]"), std::string::npos) << out;
    EXPECT_EQ(out.find("CMTA"), std::string::npos);
    EXPECT_EQ(out.find("UserId"), std::string::npos);
    BroadcastSubAllocation read;
    read.SetDescFormat(desc, "");
    EXPECT_EQ(read.AllocationVolume.mValue, 70);
    EXPECT_STREQ(read.QuickId.c_str(), "QK");

    MTitleFormat titles;
    BroadcastSubAllocation::StaticIterator(titles);
    ASSERT_EQ(titles.GetSize(), 4u + 19u); // the header, then 18 attributes, the parent key as two
    EXPECT_EQ(titles.get_Titles().back(), "UserId");
    EXPECT_EQ(titles.get_Titles()[titles.GetSize() - 2], "CMTA");

    AttributeRecorder recorder;
    sample.ObjectIterator(recorder);
    const std::vector<std::string>& seen = recorder.mSeen;
    // Three header entries and the two parts of the key, then 16 attributes and the two parts of
    // the parent key make 23. CMTA and UserId are missing here, though the titles list them.
    ASSERT_EQ(seen.size(), 3u + 2u + 16u + 2u);
    // Five entries of the header, five attributes before this one and the two parts of the parent
    // key give index 12.
    EXPECT_EQ(seen[3 + 2 + 5 + 2], "OriginalVolume/509");
    EXPECT_EQ(seen.back(), "PreviousAllocationIdentifier/");
    int tagged = 0;
    // An entry is the name, a slash and the tag, so one that ends in the slash has no tag.
    for (const std::string& s : seen)
        tagged += s.back() != '/';
    EXPECT_EQ(tagged, 1);
    // Index 16 is CMTA: the table holds a tag for it even though the iterator does not visit it.
    EXPECT_STREQ(BroadcastSubAllocation::GetTag(16), "6001");
    EXPECT_EQ(BroadcastSubAllocation::GetTagLength(16), 4u);
    EXPECT_EQ(BroadcastSubAllocation::GetTagLength(0), 0u);
    EXPECT_EQ(BroadcastSubAllocation::GetAttributeLength(15), 28u);
    EXPECT_STREQ(BroadcastSubAllocation::GetAttribut(17), "UserId");
}
