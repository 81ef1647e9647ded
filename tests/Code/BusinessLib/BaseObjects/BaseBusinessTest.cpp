/*
 * Checks what business records inherit from their header: defaults, the row index, equality, and
 * the order in which a walk visits header and record. Agreement stands in for the plain header and
 * the local TaggedRecord for the trade-allocation one. EventRecorder turns an object walk into a
 * list of strings that can be compared as a whole, and can refuse one attribute to see how the
 * walk goes on. PlainCodeTitles does a similar job for static walks, but keeps only the names of
 * attributes described as 8-character texts.
 */
#include "BaseBusiness.h"
#include "Agreement.h"
#include "BillingTrade.h"
#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocation.h"
#include "BroadcastTradeAllocationClearing.h"
#include "BroadcastTradeAllocationGroupPriceUpdate.h"
#include "BroadcastTradeAllocationKill.h"
#include "BroadcastTradeAllocationPriceUpdate.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "Firm.h"
#include "MMsgFormat.h"
#include "MStaticFormat.h"
#include "MStaticFunction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A record with the trade-allocation header, to check the key's tags.
class TaggedRecord : public BaseBusiness2
{
public:
// The field list is handed to both the declaring and the defining macro, so the two cannot
// disagree; it is undefined once both have used it.
#define TAGGED_FIELDS(X) X((MBool), Flag)
    M_BUSINESS_RECORD(TaggedRecord, BaseBusiness2, TAGGED_FIELDS)
};
M_BUSINESS_RECORD_DEFINE(TaggedRecord, BaseBusiness2, TAGGED_FIELDS)
#undef TAGGED_FIELDS
// Its static walk is part of the record's declaration, walked by no test here.
[[maybe_unused]] constexpr auto kTaggedStaticIterator = &TaggedRecord::StaticIterator;

// Records the class and attribute events of an object walk, with tags.
class EventRecorder : public MObjectFormat
{
public:
    // The refuse argument is the zero-based position of one attribute, counted over the entire
    // walk and not per class. The default -1 matches no position, so nothing is refused.
    explicit EventRecorder(std::vector<std::string>& events, int refuse = -1)
        : MObjectFormat(true, true), mEvents(events), mRefuse(refuse)
    {
    }
    void ClassStart(MObjectClassFunction& descriptor) override
    {
        MObjectFormat::ClassStart(descriptor);
        // A class has no name of its own here, so it is recorded by its first attribute; the
        // header therefore shows as "start BaseKey".
        mEvents.push_back("start " + std::string(descriptor.GetAttribut(0)));
        mStack.push_back({&descriptor, 0});
    }
    void ClassEnd() override
    {
        MObjectFormat::ClassEnd();
        mEvents.push_back("end");
        mStack.pop_back();
    }
    bool ClassAttribute() override
    {
        // Taken by reference so that the increment below moves the stored index on. Name, tag and
        // length must be read before that, as they belong to the current attribute.
        auto& [descriptor, index] = mStack.back();
        const char* tag = descriptor->GetTag(index);
        const uint64_t length = descriptor->GetAttributeLength(index);
        // The text is the name, then "/" and the tag if there is one, then "#" and the length if
        // it is not zero: "Session/630" or "BaseKey#7".
        mEvents.push_back(std::string(descriptor->GetAttribut(index)) + (tag ? "/" + std::string(tag) : "") +
                          (length ? "#" + std::to_string(length) : ""));
        ++index;
        // Compares the position before counting up, so refusing 0 turns down the very first
        // attribute.
        return mCount++ != mRefuse;
    }
    void AddFunction(MObjectFunction&) override { mEvents.push_back("value"); }

private:
    std::vector<std::string>& mEvents;
    std::vector<std::pair<MObjectClassFunction*, uint64_t>> mStack;
    int mRefuse;
    int mCount = 0;
};

// Names of the attributes a static walk describes with the 8-character text's descriptor.
class PlainCodeTitles : public MStaticFormat
{
public:
    void ClassStart(MStaticClassFunction& descriptor) override { mStack.push_back({&descriptor, 0}); }
    bool ClassAttribute() override
    {
        // The index is moved on before the value is described, so AddFunction has to look one
        // back: during the first attribute the index is 1 and the name is number 0.
        ++mStack.back().second;
        return true;
    }
    void AddFunction(MStaticFunction& function) override
    {
        // The cast gives null for a descriptor of another type, so only attributes described as
        // plain 8-character texts are collected.
        if (dynamic_cast<MTStaticFunction<MZString<8, MValAccept>>*>(&function))
            mNames.push_back(mStack.back().first->GetAttribut(mStack.back().second - 1));
    }
    void ClassEnd() override { mStack.pop_back(); }
    void LoopStart(MStaticClassFunction&) override {}
    bool LoopItem() override { return true; }
    void LoopEnd() override {}

    std::vector<std::string> mNames;

private:
    std::vector<std::pair<MStaticClassFunction*, uint64_t>> mStack;
};

// Runs the static walk of a record type, which needs no instance, and returns the collected names
// in walk order.
template <class R> std::vector<std::string> PlainCodes()
{
    PlainCodeTitles format;
    R::StaticIterator(format);
    return format.mNames;
}

// Scales milliseconds to nanoseconds: 1000 becomes 1000000000, one second.
MDateTime WholeMilliseconds(int64_t milliseconds)
{
    MDateTime time;
    time.SetValue(milliseconds * 1000000);
    return time;
}
} // namespace

TEST(BaseBusiness, HeaderDefaultsAndDataIndexCopies)
{
    Agreement record;
    EXPECT_EQ(record.BaseKey.GetString(), "0:0");
    EXPECT_EQ(record.UpdateSession.mValue, 0);
    EXPECT_EQ(record.DataIndex, -1);
    // Unlike the keys and the session, the creation time of a default record is not zero.
    EXPECT_GT(record.CreationDate.GetValue(), 0);

    BaseBusiness stored(BaseKey(3, 4), WholeMilliseconds(1000), 7);
    stored.DataIndex = 12;
    // Building from an existing header takes its row index, 12, along with its key. The
    // constructor below, given the same values one by one, starts at -1, and the two records still
    // compare equal.
    const Agreement fromHeader(stored, BaseKey(1, 2), BaseKey(5, 6), true, TypeClassModel(), false);
    EXPECT_EQ(fromHeader.DataIndex, 12);
    EXPECT_EQ(fromHeader.BaseKey.GetString(), "3:4");
    const Agreement allFields(BaseKey(3, 4), WholeMilliseconds(1000), 7, BaseKey(1, 2), BaseKey(5, 6), true,
                              TypeClassModel(), false);
    EXPECT_EQ(allFields.DataIndex, -1);
    EXPECT_EQ(allFields, fromHeader);

    Agreement copy(fromHeader);
    EXPECT_EQ(copy.DataIndex, 12);
    Agreement assigned;
    assigned = fromHeader;
    EXPECT_EQ(assigned.DataIndex, 12);
    EXPECT_EQ(assigned, fromHeader);
}

TEST(BaseBusiness, EqualityIgnoresDataIndexAndValidityFlag)
{
    Agreement a(BaseKey(1, 1), WholeMilliseconds(5000), 1, BaseKey(2, 2), BaseKey(3, 3), false,
                TypeClassModel(), false);
    Agreement b = a;
    b.DataIndex = 99;
    // Stores the same time value with the validity flag off, so the flag is the only difference
    // within the date-time.
    b.CreationDate.SetRaw(a.CreationDate.GetValue(), false);
    // Makes sure the flags really differ; without that the equality below would prove nothing
    // about them.
    ASSERT_NE(a.CreationDate.IsValid(), b.CreationDate.IsValid());
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a != b);
    const Agreement copy(b);
    EXPECT_FALSE(copy.CreationDate.IsValid()); // copies keep the flag
    b.UpdateSession = 2;
    EXPECT_NE(a, b);
    b = a;
    // A step of one nanosecond, the smallest possible, is enough to make the records unequal.
    b.CreationDate.SetValue(a.CreationDate.GetValue() + 1);
    EXPECT_NE(a, b);
}

TEST(BaseBusiness, WalkVisitsHeaderClassThenRecordClass)
{
    std::vector<std::string> events;
    EventRecorder recorder(events);
    Agreement record;
    record.ObjectIterator(recorder);
    // The header is a class of its own that ends before the record's class starts; the two are not
    // nested. Each key attribute opens a further class for Session and Identifier. The header's
    // attributes carry lengths, while those of the key and of the record carry none.
    const std::vector<std::string> expected = {"start BaseKey",
                                               "BaseKey#7",
                                               "start Session",
                                               "Session",
                                               "value",
                                               "Identifier",
                                               "value",
                                               "end",
                                               "CreationDate#12",
                                               "value",
                                               "UpdateSession#13",
                                               "value",
                                               "end",
                                               "start FirmBaseKey",
                                               "FirmBaseKey",
                                               "start Session",
                                               "Session",
                                               "value",
                                               "Identifier",
                                               "value",
                                               "end",
                                               "SourceFirmBaseKey",
                                               "start Session",
                                               "Session",
                                               "value",
                                               "Identifier",
                                               "value",
                                               "end",
                                               "ManualAllocation",
                                               "value",
                                               "ClassModel",
                                               "value",
                                               "ExchangeRecord",
                                               "value",
                                               "end"};
    EXPECT_EQ(events, expected);
}

TEST(BaseBusiness, RefusedAttributeDoesNotStopTheWalk)
{
    std::vector<std::string> events;
    EventRecorder recorder(events, 0); // refuses the header's key
    Agreement record;
    record.ObjectIterator(recorder);
    // The checks below index into the list, so the test must stop here if the walk recorded too
    // little.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[1], "BaseKey#7");
    // With the key refused, its nested class is skipped and the next event is already the creation
    // date, not "start Session". The final "end" shows that the walk still closes its last class.
    EXPECT_EQ(events[2], "CreationDate#12");
    EXPECT_EQ(events.back(), "end");
}

TEST(BaseBusiness, Business2KeyCarriesItsTagsForTheKeyWalkOnly)
{
    // The tag list is a static pointer shared by all BaseKey walks. The header sets it for its own
    // key and must put it back, or keys walked later would show tags 630 and 631 that are not
    // theirs.
    const char* const* before = BaseKey::msCurrentTagList;
    std::vector<std::string> events;
    EventRecorder recorder(events);
    TaggedRecord record;
    record.ObjectIterator(recorder);
    // Events 0 and 2 are class starts and event 4 is a value, so the key's attributes sit at 1, 3
    // and 5. Only the two inner ones carry tags.
    EXPECT_EQ(events[1], "BaseKey");
    EXPECT_EQ(events[3], "Session/630");
    EXPECT_EQ(events[5], "Identifier/631");
    EXPECT_EQ(BaseKey::msCurrentTagList, before);
}

TEST(BaseBusiness, WireRoundTripOfBusiness2Record)
{
    TaggedRecord record(TypeBaseBusiness2Key(BaseKey(8, 9)), WholeMilliseconds(1700000000123), 4, true);
    char buffer[256];
    MMsgFormat writer(buffer, sizeof buffer, true);
    record.ObjectIterator(writer);
    TaggedRecord read;
    // Gives the target a different row index than the source; the records must compare equal all
    // the same, since the index takes no part.
    read.DataIndex = 5;
    MMsgFormat reader(buffer, static_cast<int32_t>(writer.GetBufferLen()), false);
    read.ObjectIterator(reader);
    EXPECT_EQ(read, record);
}

// Column titles describe firm, trader and clearing-firm codes as the 8-character texts
// they store, in every record that carries them.
TEST(BaseBusiness, StaticWalkDescribesCodesAsPlainTexts)
{
    using Names = std::vector<std::string>;
    // Shared by the four message types that carry the same three codes: update, clearing, kill and
    // price update.
    const Names idsOfMessages = {"FirmIdentification", "GiveUpFirm", "TraderIdentification"};
    // Each pair holds the names found and the names expected. The comparison covers order and
    // number, so a code that loses its plain-text descriptor fails, and so does another field that
    // gains one.
    const std::vector<std::pair<Names, Names>> cases = {
        {PlainCodes<Firm>(), {"Symbol"}},
        {PlainCodes<BroadcastTradeAllocationUpdate>(), idsOfMessages},
        {PlainCodes<BroadcastTradeAllocationClearing>(), idsOfMessages},
        {PlainCodes<BroadcastTradeAllocationKill>(), idsOfMessages},
        {PlainCodes<BroadcastTradeAllocationPriceUpdate>(), idsOfMessages},
        {PlainCodes<BroadcastTradeAllocationGroupPriceUpdate>(),
         {"FirmIdentification", "TraderIdentification"}},
        {PlainCodes<BroadcastSubAllocation>(),
         {"FirmIdentification", "GiveUpFirm", "TraderIdentification", "ClearingFirm"}},
        {PlainCodes<BroadcastTradeAllocation>(),
         {"ClearingFirm", "TraderIdentification", "FirmIdentification", "OppositeTraderIdentification",
          "OppositeFirmIdentification", "GiveUpFirm"}},
        {PlainCodes<BillingTrade>(), {"BuyerFirm", "SellerFirm"}},
    };
    // A failing case does not end the loop, and its index tells which record is wrong: 0 is Firm,
    // 2 is BroadcastTradeAllocationClearing.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
}
