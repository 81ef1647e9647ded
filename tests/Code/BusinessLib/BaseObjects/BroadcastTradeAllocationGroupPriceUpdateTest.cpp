/*
 * Checks a group price update whose last field is a list of keys, sent as a count followed by the
 * keys. Most of the work goes into that list: bodies are put together from a fixed head, a chosen
 * count and a chosen number of keys, so that the two can disagree. The tests cover growth,
 * shrinking, short bodies and counts that must be refused before memory is reserved. The
 * descriptors, the labels and the validation of count and action texts come last.
 */
#include "BroadcastTradeAllocationGroupPriceUpdate.h"
#include "MException.h"
#include "MessageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace messagetest;

namespace
{
using GroupPrice = BroadcastTradeAllocationGroupPriceUpdate;

// The two keys 1:10 and 1:11 differ, so that swapping them changes the record. Head spells out the
// wire form of this list and has to be adapted when the keys change.
GroupPrice SampleBroadcastTradeAllocationGroupPriceUpdate()
{
    return GroupPrice(BaseKey(7, 8), At(1700000000789), 2, TypeFirmIdentification("0123"),
                      TypeTraderIdentification("0ABCDXY"), MZString<30, MValAccept>("FCE"),
                      MEnum<unsigned char, EnumVerb, 2>(1), MFloat<7, 0>(110000000),
                      MEnumAlpha<EnumAllocationGroupPricingAlgo, 2>('W'), TypeAllocationGroupName("G1"),
                      MEnumAlpha<EnumAllocationGroupAction, 2>('D'), MEnumAlpha<EnumWispYesNoFlag, 3>('Y'),
                      MVector<BaseKey>{BaseKey(1, 10), BaseKey(1, 11)});
}

// The body of SampleBroadcastTradeAllocationGroupPriceUpdate up to and including EndOfMessageBlock.
std::string Head()
{
    // Cuts the list off by the length of its text: the count 2, then session and identifier of
    // both keys. What remains ends with the action character and the end-of-block character.
    GroupPrice sample = SampleBroadcastTradeAllocationGroupPriceUpdate();
    const std::string body = Encode(sample);
    const std::string list = "2" + D + "1" + D + "10" + D + "1" + D + "11" + D;
    return body.substr(0, body.size() - list.size());
}

// Gives the keys 3:1, 3:2 and so on without a count in front, so a caller can announce a different
// number. Keys(2) holds 3, 1, 3 and 2, each followed by the separator.
std::string Keys(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "3" + D + std::to_string(i + 1) + D;
    return text;
}
} // namespace

TEST(BroadcastTradeAllocationGroupPriceUpdate, DefaultsCopiesAndEquality)
{
    GroupPrice record;
    EXPECT_EQ(record.DataIndex, -1);
    EXPECT_EQ(record.Verb.Get(), 0);
    EXPECT_EQ(record.AllocationGroupPrice.Get(), 0);
    EXPECT_EQ(record.AllocationGroupPricingAlgo.Get(), ' ');
    EXPECT_EQ(record.AllocationGroupAction.Get(), 'A');
    EXPECT_EQ(record.EndOfMessageBlock.Get(), ' ');
    EXPECT_TRUE(record.TradeList.empty());
    // With the second argument true an entry shows the raw value and its name, which makes blank
    // values visible as Empty or None.
    const std::string text = Describe(record, true);
    for (const char* entry : {"AllocationGroupAction [A]-->[Add]", "AllocationGroupPricingAlgo [ ]-->[Empty]",
                              "EndOfMessageBlock [ ]-->[None]", "TradeList.Size [0]"})
        EXPECT_NE(text.find(entry), std::string::npos) << entry << " in " << text;
    // An empty list leaves only its size in the text; entries are numbered from 1.
    EXPECT_EQ(text.find("TradeList.1"), std::string::npos) << text;

    // The changes include swapping two keys and appending the key 0:0, so both the order and the
    // length of the list count for equality.
    ExpectValueSemantics<GroupPrice>(
        SampleBroadcastTradeAllocationGroupPriceUpdate(),
        [](const BaseBusiness& header, const GroupPrice& s)
        {
            return GroupPrice(header, s.FirmIdentification, s.TraderIdentification, s.Symbol, s.Verb,
                              s.AllocationGroupPrice, s.AllocationGroupPricingAlgo, s.AllocationGroupName,
                              s.AllocationGroupAction, s.EndOfMessageBlock, s.TradeList);
        },
        {[](GroupPrice& g) { std::swap(g.TradeList[0], g.TradeList[1]); },
         [](GroupPrice& g) { g.TradeList.push_back(BaseKey(0, 0)); },
         [](GroupPrice& g) { g.AllocationGroupAction.Set('A'); }, [](GroupPrice& g) { g.Symbol = "FCF"; }});
}

TEST(BroadcastTradeAllocationGroupPriceUpdate, WireLayoutAndListReads)
{
    GroupPrice sample = SampleBroadcastTradeAllocationGroupPriceUpdate();
    const std::string body = Encode(sample);
    // Verb, action and end-of-block are single characters without a separator, so the price
    // follows the verb at once and the count 2 follows the Y.
    ExpectTail(body, D + "1" + "110000000" + D + "W" + "G1" + D + "D" + "Y" + "2" + D + "1" + D + "10" + D +
                         "1" + D + "11" + D);
    EXPECT_EQ(Decode<GroupPrice>(body), sample);

    // 300 keys come back in body order, past the first growth step.
    const GroupPrice many = Decode<GroupPrice>(Head() + "300" + D + Keys(300));
    // The size must be right before the last element is touched, so a mismatch ends the test here.
    ASSERT_EQ(many.TradeList.size(), 300u);
    EXPECT_EQ(many.TradeList[0], BaseKey(3, 1));
    EXPECT_EQ(many.TradeList[299], BaseKey(3, 300));

    // A count of 2 read into a list of 5 leaves exactly the 2 keys read.
    GroupPrice five = sample;
    five.TradeList.assign(5, BaseKey(9, 9));
    // The old keys 9:9 must not survive behind the two that are read.
    const GroupPrice two = Decode<GroupPrice>(Head() + "2" + D + Keys(2), five);
    EXPECT_EQ(two.TradeList, (MVector<BaseKey>{BaseKey(3, 1), BaseKey(3, 2)}));

    // A body that stops inside the list keeps the announced count; missing keys are 0:0.
    const GroupPrice cut = Decode<GroupPrice>(Head() + "3" + D + Keys(1));
    EXPECT_EQ(cut.TradeList, (MVector<BaseKey>{BaseKey(3, 1), BaseKey(0, 0), BaseKey(0, 0)}));

    // A body that ends before the count gives an empty list.
    EXPECT_TRUE(Decode<GroupPrice>(Head(), sample).TradeList.empty());

    // An unknown action character is kept as received.
    std::string odd = Head();
    // The head ends with the action and then the end-of-block character, so the action is the last
    // but one. The count 0 added below completes the body with an empty list.
    odd[odd.size() - 2] = 'X';
    EXPECT_EQ(Decode<GroupPrice>(odd + "0" + D).AllocationGroupAction.Get(), 'X');
}

TEST(BroadcastTradeAllocationGroupPriceUpdate, KeyCountThatCannotFitIsRefusedBeforeAllocating)
{
    // The count is kept as text because one case has more digits than a 32-bit number can hold.
    // The code is the expected mCode: 1 when the body is too short for the count, 2 when the
    // number has too many digits.
    struct Case
    {
        std::string count;
        std::string keys;
        int code;
    };
    const std::vector<Case> cases = {
        {"4294967295", Keys(1), 1},  // largest count, one key
        {"1000000", Keys(100), 1},   // far more keys than the body holds
        {"42949672950", Keys(1), 2}, // more than ten digits
    };
    for (const Case& c : cases)
    {
        GroupPrice record;
        try
        {
            Decode<GroupPrice>(Head() + c.count + D + c.keys, record);
            // Reached only if decoding did not throw; without it such a case would pass unnoticed.
            ADD_FAILURE() << c.count << ": no exception";
        }
        catch (const MException& e)
        {
            EXPECT_EQ(e.mCode, c.code) << c.count << ": " << e.mText;
        }
        // Decode works on a copy: read into the record itself to see its list.
        std::string body = Head() + c.count + D + c.keys;
        MMsgFormat reader(body.data(), static_cast<int32_t>(body.size()), false);
        EXPECT_THROW(record.ObjectIterator(reader), MException) << c.count;
        // Capacity is checked rather than size, since reserved memory would leave the size at 0.
        EXPECT_EQ(record.TradeList.capacity(), 0u) << c.count;
    }
}

TEST(BroadcastTradeAllocationGroupPriceUpdate, DescriptorTagsLengthsAndLabels)
{
    GroupPrice sample = SampleBroadcastTradeAllocationGroupPriceUpdate();
    // Each entry is the name, a slash, the tag, then the lengths of name and tag. Symbol/6146#6#4
    // means six letters and a tag of four digits; a missing tag has length 0.
    EXPECT_EQ(Descriptors(sample),
              (std::vector<std::string>{"FirmIdentification/#18#0", "TraderIdentification/#20#0",
                                        "Symbol/6146#6#4", "Verb/#4#0", "AllocationGroupPrice/#20#0",
                                        "AllocationGroupPricingAlgo/#26#0", "AllocationGroupName/#19#0",
                                        "AllocationGroupAction/#21#0", "EndOfMessageBlock/2163#17#4",
                                        "TradeList/#9#0"}));
    const std::vector<std::string> labels = Labels(sample);
    const std::vector<std::string> expectedTail = {"EndOfMessageBlock",   "TradeList.Size",
                                                   "TradeList.1.Session", "TradeList.1.Identifier",
                                                   "TradeList.2.Session", "TradeList.2.Identifier"};
    // Guards the step back by six from the end, which would leave the vector if there were fewer
    // labels.
    ASSERT_GE(labels.size(), expectedTail.size());
    EXPECT_EQ(std::vector<std::string>(labels.end() - 6, labels.end()), expectedTail);

    // The description reads back, the list included.
    GroupPrice read;
    ReadDescription(read, Describe(sample));
    EXPECT_EQ(read.TradeList, sample.TradeList);
    EXPECT_STREQ(read.AllocationGroupName.c_str(), "G1");
}

TEST(BroadcastTradeAllocationGroupPriceUpdate, CountAndActionValidation)
{
    using Count = MVectorCount;
    // A null message means the text is accepted. 4294967295 is the largest 32-bit value and the
    // next number is refused, also when written with a plus sign and a leading zero.
    const std::vector<std::pair<const char*, const char*>> counts = {
        {"4294967295", nullptr},
        {"4294967296", "Value outside of the range!"},
        {"+04294967296", "Value outside of the range!"},
        {"-1", "Negative value!"},
        {"12a", "Invalid numeric value!"},
        {"", "Invalid null value!"},
    };
    for (const auto& [text, message] : counts)
    {
        const char* result = Count::Validate(text);
        if (message == nullptr)
            EXPECT_EQ(result, nullptr) << text;
        else
            EXPECT_STREQ(result, message) << text;
    }

    using Action = MEnumAlpha<EnumAllocationGroupAction, 2>;
    // Validation takes the name of the action, not its wire character: Add passes, while A and the
    // lower-case add are refused with the text repeated in the message.
    EXPECT_EQ(Action::Validate("Add"), nullptr);
    EXPECT_EQ(Action::Validate("Delete"), nullptr);
    for (const char* text : {"A", "add", ""})
        EXPECT_STREQ(Action::Validate(text), ("Invalid enum [" + std::string(text) + "]").c_str());
}
