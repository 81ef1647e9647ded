/*
 * Checks the two large records, whose fields come from macro lists, and a small table that maps
 * instrument codes to class models. Two recording formats, one for walks over an object and one
 * for static walks, feed the same Walk, so the names they are offered can be compared directly.
 * The tests then decline parts of a walk, change single fields to probe equality, and send filled
 * records through the wire and the description. Field counts and positions are fixed numbers here,
 * so adding a field to a record means updating them.
 */
#include "TrdGroup.h"
#include "TrdInstrument.h"

#include "../RecordChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
// Every field at its type's default, through the fields constructor.
#define TRD_DEFAULT_ARG(type, name, ...)                                                                     \
    , M_FIELD_TYPE(type) {}
TrdGroup DefaultGroup()
{
    // Each field expands to a comma and a default value, so the list begins with a comma, and the
    // strip macro is needed to make it a valid argument list.
    return TrdGroup(M_TRD_STRIP_FIRST(TRDGROUP_FIELDS(TRD_DEFAULT_ARG)));
}
TrdInstrument DefaultInstrument()
{
    return TrdInstrument(M_TRD_STRIP_FIRST(TRDINSTRUMENT_FIELDS(TRD_DEFAULT_ARG)));
}
#undef TRD_DEFAULT_ARG

// Names of the fields in which two records differ.
#define TRD_DIFF_FIELD(type, name, ...)                                                                      \
    if (!(a.name == b.name))                                                                                 \
        names += #name " ";
// Covers the fields of the macro list only. A difference in the header does not show, so callers
// that care about it also compare the whole records.
std::string Differences(const TrdInstrument& a, const TrdInstrument& b)
{
    std::string names;
    // Expands to one if statement per field, each with its own semicolon, which is why none
    // follows here.
    TRDINSTRUMENT_FIELDS(TRD_DIFF_FIELD)
    return names;
}
#undef TRD_DIFF_FIELD

// Records what a walk offers: frames, attributes, loops and the names of the values handed
// over ("Legs.0" for a loop item, "GroupMemId.Session" inside a nested frame). Attributes
// and loop items named in `refuse` are declined.
struct Walk
{
    struct Frame
    {
        std::string name;
        // Each frame counts for itself, so an outer frame carries on at the right attribute after
        // a nested one has closed.
        uint64_t next = 0;
        bool loop = false;
    };
    std::vector<Frame> frames;
    std::vector<std::string> events;
    std::vector<std::string> values;
    std::set<std::string> refuse;
    // Stays set until the next offer. The frame of a whole record is opened without an offer of
    // its own and thus takes whatever was left here.
    std::string pending;

    std::string Path(const std::string& item) const
    {
        std::string path;
        // Frame 0 is skipped because its name is only such a leftover: empty for the first frame,
        // the header's last attribute for the one after it. For "Legs", item "0", the frames give
        // "Legs." and the result is "Legs.0".
        for (std::size_t i = 1; i < frames.size(); ++i) // below the record's own frame
            path += frames[i].name + ".";
        return path + item;
    }
    template <class Descriptor> void Start(Descriptor& descriptor, bool loop)
    {
        frames.push_back({pending, 0, loop});
        events.push_back((loop ? "LoopStart " : "ClassStart ") + pending);
        (void)descriptor;
    }
    template <class Descriptor> bool Next(Descriptor& descriptor)
    {
        Frame& frame = frames.back();
        // The index moves on even if the item is then declined; otherwise every later item in the
        // frame would be recorded under its predecessor's name.
        const char* name = descriptor.GetAttribut(frame.next++);
        // An index past the table gives a null name, which becomes a visible "?" in the results
        // instead of undefined behaviour in the string assignment.
        pending = name ? name : "?";
        // The full path is looked up, so "Legs" declines the whole attribute and "Weights.0" a
        // single item of a loop.
        return refuse.count(Path(pending)) == 0;
    }
    void Add() { values.push_back(Path(pending)); }
    void End(bool loop)
    {
        // The name has to be read before the frame is removed.
        events.push_back((loop ? "LoopEnd " : "ClassEnd ") + frames.back().name);
        frames.pop_back();
    }
};

// Adapts the object walk to Walk. The descriptor stack grows and shrinks together with the frames
// of mWalk, so its top is the descriptor that the current attribute index belongs to. The pointers
// are not owned and are used only while their frame is open.
class ObjectWalk : public MObjectFormat
{
public:
    ObjectWalk() : MObjectFormat(true, true) {}
    void ClassStart(MObjectClassFunction& d) override
    {
        mWalk.Start(d, false);
        mDescriptors.push_back(&d);
    }
    bool ClassAttribute() override { return mWalk.Next(*mDescriptors.back()); }
    void AddFunction(MObjectFunction&) override { mWalk.Add(); }
    void ClassEnd() override
    {
        mWalk.End(false);
        mDescriptors.pop_back();
    }
    void LoopStart(MObjectClassFunction& d) override
    {
        mWalk.Start(d, true);
        mDescriptors.push_back(&d);
        // What the loop descriptor answers, taken while it lives.
        mLoops.push_back(d.UseParentContext() && !d.IsZeroOffsetTag() && d.GetTagIndex(0).empty() &&
                         d.GetTag(0) == nullptr && d.GetAttributeLength(0) == 0);
    }
    bool LoopItem() override { return mWalk.Next(*mDescriptors.back()); }
    void LoopEnd() override
    {
        mWalk.End(true);
        mDescriptors.pop_back();
    }
    Walk mWalk;
    std::vector<MObjectClassFunction*> mDescriptors;
    std::vector<bool> mLoops;
};

// The counterpart for static walks, which run without a record. It has to record in the same way
// as ObjectWalk, since the tests compare the two lists of names element by element.
class StaticWalk : public MStaticFormat
{
public:
    void ClassStart(MStaticClassFunction& d) override
    {
        mWalk.Start(d, false);
        mDescriptors.push_back(&d);
    }
    bool ClassAttribute() override { return mWalk.Next(*mDescriptors.back()); }
    void AddFunction(MStaticFunction&) override { mWalk.Add(); }
    void ClassEnd() override
    {
        mWalk.End(false);
        mDescriptors.pop_back();
    }
    void LoopStart(MStaticClassFunction& d) override
    {
        mWalk.Start(d, true);
        mDescriptors.push_back(&d);
    }
    bool LoopItem() override { return mWalk.Next(*mDescriptors.back()); }
    void LoopEnd() override
    {
        mWalk.End(true);
        mDescriptors.pop_back();
    }
    Walk mWalk;
    std::vector<MStaticClassFunction*> mDescriptors;
};

// The values after the header's six attributes (eight values: two keys of two).
std::vector<std::string> OwnValues(const std::vector<std::string>& values)
{
    // Needs at least eight values, so the walk must not have declined any part of the header; with
    // fewer, begin() + 8 would lie past the end.
    return std::vector<std::string>(values.begin() + 8, values.end());
}

// Goes through a record's static tables. `count` is the number of attributes, `tagged` how many of
// them have a tag, and `untagged` lists the indexes that must have none. It returns void because
// ASSERT_NE leaves the function on failure; the calling test then goes on.
template <class R> void CheckTables(uint64_t count, uint64_t tagged, const std::vector<uint64_t>& untagged)
{
    std::set<std::string> tags;
    uint64_t withTag = 0;
    for (uint64_t i = 0; i < count; ++i)
    {
        // Has to be fatal: the next check passes the name to strlen.
        ASSERT_NE(R::GetAttribut(i), nullptr) << i;
        EXPECT_EQ(R::GetAttributeLength(i), std::strlen(R::GetAttribut(i))) << i;
        const char* tag = R::GetTag(i);
        const bool expectTag = std::find(untagged.begin(), untagged.end(), i) == untagged.end();
        EXPECT_EQ(tag != nullptr, expectTag) << R::GetAttribut(i);
        EXPECT_EQ(R::GetTagLength(i), tag ? std::strlen(tag) : 0) << i;
        if (tag)
        {
            ++withTag;
            tags.insert(tag);
            // A record's own tag must not repeat one of the header's, as both belong to the same
            // record. The header's two keys have no tag and are passed over.
            for (uint64_t h = 0; h < 6; ++h)
                if (TrdBaseObject::GetTag(h))
                {
                    EXPECT_STRNE(tag, TrdBaseObject::GetTag(h)) << R::GetAttribut(i);
                }
        }
    }
    EXPECT_EQ(withTag, tagged);
    // The set drops duplicates, so its size equals the number of tagged attributes only if every
    // tag is unique.
    EXPECT_EQ(tags.size(), tagged);
    // Past the tables: no text.
    EXPECT_EQ(R::GetAttribut(count), nullptr);
    EXPECT_EQ(R::GetTag(count), nullptr);
    EXPECT_EQ(R::GetAttributeLength(count), 0u);
    EXPECT_EQ(R::GetTagLength(count), 0u);
}

// Turns attribute names into table indexes, which keeps the calls readable and independent of the
// positions. The loop relies on the table function returning null right after the last name.
std::vector<uint64_t> Indexes(const char* (*name)(uint64_t), std::vector<std::string> names)
{
    std::vector<uint64_t> indexes;
    for (uint64_t i = 0; name(i); ++i)
        if (std::find(names.begin(), names.end(), name(i)) != names.end())
            indexes.push_back(i);
    // A misspelt or removed name would otherwise just be missing from the result.
    EXPECT_EQ(indexes.size(), names.size());
    return indexes;
}
} // namespace

TEST(TrdGroupInstrument, Tables)
{
    // 106 attributes less the six named here leave 100 tags.
    CheckTables<TrdGroup>(106, 100,
                          Indexes(TrdGroup::GetAttribut, {"SystemRulesMemId", "CpuMemId", "DayScheduleMemId",
                                                          "StaticUpdate", "BillLmt1", "BillLmt2"}));
    EXPECT_STREQ(TrdGroup::GetAttribut(0), "Name");
    EXPECT_STREQ(TrdGroup::GetTag(0), "6004");
    EXPECT_STREQ(TrdGroup::GetTag(105), "9955");
    EXPECT_STREQ(TrdGroup::GetAttribut(105), "RepoRateSpreadValidationKey");
    EXPECT_EQ(TrdGroup::GetAttributeLength(0), 4u);
    EXPECT_EQ(TrdGroup::GetAttributeLength(104), 33u);

    // 122 attributes less the eight named here leave 114 tags.
    CheckTables<TrdInstrument>(
        122, 114,
        Indexes(TrdInstrument::GetAttribut, {"Filler", "GroupMemId", "StaticUpdate", "ClassMemId",
                                             "MonthCode", "Filler2", "Filler3", "SpecialistTraderMemId"}));
    EXPECT_STREQ(TrdInstrument::GetAttribut(0), "Isin");
    EXPECT_STREQ(TrdInstrument::GetTag(0), "6176");
    EXPECT_EQ(TrdInstrument::GetTag(2), nullptr);
    EXPECT_STREQ(TrdInstrument::GetAttribut(3), "Sico");
    EXPECT_STREQ(TrdInstrument::GetTag(50), "15");
    EXPECT_STREQ(TrdInstrument::GetAttribut(117), "AssociatedSico");
    EXPECT_STREQ(TrdInstrument::GetAttribut(121), "LastTradingDateTime");
    EXPECT_EQ(TrdInstrument::GetAttributeLength(75), 35u);
}

TEST(TrdGroupInstrument, InstrumentWalks)
{
    TrdInstrument instrument = DefaultInstrument();
    ObjectWalk object;
    instrument.ObjectIterator(object);
    const std::vector<std::string> values = OwnValues(object.mWalk.values);
    // The 122 attributes consist of 115 plain ones, 3 links of two values, two loops of 40 and two
    // loops of 2: 115 + 6 + 80 + 4 = 205. The check is fatal because fixed positions are read
    // below.
    ASSERT_EQ(values.size(), 205u);
    int plain = 0;
    // Only values from a loop or a nested frame have a dot in their path, so this counts the plain
    // fields.
    for (const std::string& v : values)
        plain += v.find('.') == std::string::npos;
    EXPECT_EQ(plain, 115);
    EXPECT_EQ(values[0], "Isin");
    // Sixteen values precede the legs. The 40 legs take positions 16 to 55 and the 40 weights 56
    // to 95, so an item lost or doubled in either loop shifts the names checked here.
    EXPECT_EQ(values[16], "Legs.0");
    EXPECT_EQ(values[55], "Legs.39");
    EXPECT_EQ(values[56], "Weights.0");
    EXPECT_EQ(values[95], "Weights.39");
    EXPECT_EQ(values.back(), "LastTradingDateTime");
    for (const char* name : {"GroupMemId", "ClassMemId", "SpecialistTraderMemId"})
    {
        EXPECT_EQ(std::count(values.begin(), values.end(), std::string(name) + ".Session"), 1) << name;
        EXPECT_EQ(std::count(values.begin(), values.end(), std::string(name) + ".Identifier"), 1) << name;
    }
    for (const char* name : {"PreviousForwardRateDates.1", "PreviousForwardRates.1"})
        EXPECT_EQ(std::count(values.begin(), values.end(), name), 1) << name;
    // Loop descriptors: the parent's context, no tag index, no tags or lengths of their own.
    EXPECT_EQ(object.mLoops, std::vector<bool>(4, true));

    // The static walk offers the same names in the same order, every loop item included.
    StaticWalk titles;
    TrdInstrument::StaticIterator(titles);
    EXPECT_EQ(OwnValues(titles.mWalk.values), values);

    // ConstObjectIterator gives the same walk.
    ObjectWalk constant;
    static_cast<const TrdInstrument&>(instrument).ConstObjectIterator(constant);
    EXPECT_EQ(constant.mWalk.values, object.mWalk.values);
    EXPECT_EQ(constant.mWalk.events, object.mWalk.events);
}

TEST(TrdGroupInstrument, DeclinedAttributesAndItems)
{
    TrdInstrument instrument = DefaultInstrument();
    ObjectWalk object;
    // Mixes three cases: attributes declined as a whole, a single item declined in a loop that
    // goes on, and a loop that is entered although both its items are declined.
    object.mWalk.refuse = {"Legs", "GroupMemId", "Weights.0", "PreviousForwardRates.0",
                           "PreviousForwardRates.1"};
    instrument.ObjectIterator(object);
    const auto& events = object.mWalk.events;
    auto count = [&](const std::string& e) { return std::count(events.begin(), events.end(), e); };
    EXPECT_EQ(count("LoopStart Legs"), 0);
    EXPECT_EQ(count("LoopEnd Legs"), 0);
    EXPECT_EQ(count("ClassStart GroupMemId"), 0);
    EXPECT_EQ(count("ClassEnd GroupMemId"), 0);
    // The neighbouring link of the same type is still entered, so declining one nested frame does
    // not affect another.
    EXPECT_EQ(count("ClassStart ClassMemId"), 1);
    EXPECT_EQ(count("LoopStart Weights"), 1);
    EXPECT_EQ(count("LoopEnd Weights"), 1);
    EXPECT_EQ(count("LoopEnd PreviousForwardRates"), 1); // every item declined: still ended
    const std::vector<std::string> values = OwnValues(object.mWalk.values);
    // Gone are the 40 legs, the two parts of GroupMemId, one weight and both forward rates, which
    // leaves 160.
    EXPECT_EQ(values.size(), 205u - 40 - 2 - 1 - 2);
    EXPECT_EQ(std::count(values.begin(), values.end(), "Weights.0"), 0);
    EXPECT_EQ(std::count(values.begin(), values.end(), "Weights.1"), 1);
    // Later attributes keep their names.
    EXPECT_EQ(values.back(), "LastTradingDateTime");

    // A format that declines everything sees the two record frames only.
    ObjectWalk none;
    none.mWalk.refuse = {"MemTblIdentifier", "UniqueIdKey",    "CreationDate",
                         "UpdateDate",       "UpdateUserName", "LastActiveDate"};
    // Takes the names from the table itself, so newly added attributes are declined as well.
    for (uint64_t i = 0; TrdGroup::GetAttribut(i); ++i)
        none.mWalk.refuse.insert(TrdGroup::GetAttribut(i));
    TrdGroup group = DefaultGroup();
    group.ObjectIterator(none);
    EXPECT_EQ(none.mWalk.values.size(), 0u);
    // A start and an end for the header's frame and the same for the group's own; declining
    // attributes cannot suppress these.
    EXPECT_EQ(none.mWalk.events.size(), 4u);
}

TEST(TrdGroupInstrument, GroupWalks)
{
    TrdGroup group = DefaultGroup();
    ObjectWalk object;
    group.ObjectIterator(object);
    const std::vector<std::string> values = OwnValues(object.mWalk.values);
    ASSERT_EQ(values.size(), 110u); // 106, three links of two, two dates
    EXPECT_EQ(values[0], "Name");
    // Thirteen values come before this link, and its two parts follow each other under the link's
    // name.
    EXPECT_EQ(values[13], "SystemRulesMemId.Session");
    EXPECT_EQ(values[14], "SystemRulesMemId.Identifier");
    EXPECT_EQ(std::count(values.begin(), values.end(), "NextTradingDays.0"), 1);
    EXPECT_EQ(std::count(values.begin(), values.end(), "NextTradingDays.1"), 1);
    StaticWalk titles;
    TrdGroup::StaticIterator(titles);
    // The static walk has to expand links and loops just like the object walk, or names and values
    // would no longer line up.
    EXPECT_EQ(OwnValues(titles.mWalk.values), values);

    // Item 0 declined: item 1 is still offered and the loop ended.
    ObjectWalk partial;
    partial.mWalk.refuse = {"NextTradingDays.0"};
    group.ObjectIterator(partial);
    const auto& v = partial.mWalk.values;
    EXPECT_EQ(std::count(v.begin(), v.end(), "NextTradingDays.1"), 1);
    EXPECT_EQ(std::count(partial.mWalk.events.begin(), partial.mWalk.events.end(), "LoopEnd NextTradingDays"),
              1);
}

TEST(TrdGroupInstrument, Equality)
{
    const TrdInstrument base = DefaultInstrument();
    // A copy shares the header with its source, so the comparisons below depend on the record's
    // own fields alone.
    TrdInstrument same = base;
    EXPECT_EQ(same, base);

    // Validity flags take no part.
    same.SettlementDate = MDate(base.SettlementDate.GetValue(), !base.SettlementDate.IsValid());
    same.LastTradingDateTime =
        MDateTime(base.LastTradingDateTime.GetValue(), !base.LastTradingDateTime.IsValid());
    same.PreviousForwardRateDates[1] = MDate(base.PreviousForwardRateDates[1].GetValue(), true);
    EXPECT_EQ(same, base);

    // Bytes behind a terminator take no part.
    std::memcpy(same.ExternalSymbol.GetBuffer() + 1, "XYZ", 3);
    std::memcpy(same.Sico.GetBuffer() + 2, "Q", 1);
    EXPECT_EQ(same, base);

    // Fill characters count; so do the last elements of the arrays.
    const auto differs = [&](void (*change)(TrdInstrument&), const char* what)
    {
        TrdInstrument other = base;
        change(other);
        EXPECT_NE(other, base) << what;
    };
    differs([](TrdInstrument& r) { r.Isin = "DE000123456"; }, "Isin fill");
    differs([](TrdInstrument& r) { r.ExternalIsin = "DE0001234567 "; }, "ExternalIsin");
    differs([](TrdInstrument& r) { r.GroupName = "A"; }, "GroupName");
    differs([](TrdInstrument& r) { r.AssociatedSico = "ABC"; }, "AssociatedSico");
    // The last index is used on purpose: a comparison that stopped one element early would miss
    // it.
    differs([](TrdInstrument& r) { r.Legs[39] = "DE0001234567"; }, "last leg");
    differs([](TrdInstrument& r) { r.Weights[39] = 1; }, "last weight");
    // Zero is a real change here, as the default element does not equal it.
    differs([](TrdInstrument& r) { r.PreviousForwardRates[1] = 0; }, "last forward rate");
    differs([](TrdInstrument& r) { r.ClassMemId = MemTblIdentifier(0, 1); }, "ClassMemId");

    TrdGroup group = DefaultGroup();
    TrdGroup other = group;
    // Flips the validity flag and keeps the value, which must leave the groups equal.
    other.NextTradingDays[0] =
        MDate(group.NextTradingDays[0].GetValue(), !group.NextTradingDays[0].IsValid());
    EXPECT_EQ(other, group);
    other.StrategyGroup = "X";
    EXPECT_NE(other, group);
    // A trailing blank merges into the fill; a leading one does not.
    other = group;
    other.UnderlyingSedol = "AB";
    TrdGroup blank = group;
    blank.UnderlyingSedol = "AB ";
    EXPECT_EQ(blank, other);
    blank.UnderlyingSedol = " AB";
    EXPECT_NE(blank, other);
}

TEST(TrdGroupInstrument, ConstructorsKeepHeaderAndFields)
{
    TrdBaseObject header;
    header.UniqueIdKey = MemTblIdentifier(7, 8);
    header.UpdateUserName = "SOMEONE";
    // Built without a header argument, so the record must come with a default header: empty keys,
    // a blank user name and a valid creation date.
    TrdInstrument fields = DefaultInstrument();
    EXPECT_EQ(fields.MemTblIdentifier, MemTblIdentifier());
    EXPECT_EQ(std::string(fields.UpdateUserName.GetBuffer(), 10), std::string(10, ' '));
    EXPECT_TRUE(fields.CreationDate.IsValid());

#define TRD_FIELD_ARG(type, name, ...) , fields.name
    fields.Isin = "DE0001234567";
    // Elements from the middle of the arrays show that whole arrays are passed on, not just their
    // first entries.
    fields.Legs[5] = "FR0000000001";
    fields.Weights[7] = -3;
    // There is no comma after `header` because every field expands to a comma followed by its
    // value. The list also keeps the arguments in the constructor's order.
    const TrdInstrument withHeader(header TRDINSTRUMENT_FIELDS(TRD_FIELD_ARG));
#undef TRD_FIELD_ARG
    // The cast limits the comparison to the header part.
    EXPECT_EQ(static_cast<const TrdBaseObject&>(withHeader), header);
    EXPECT_EQ(withHeader.Isin, fields.Isin);
    EXPECT_EQ(withHeader.Legs[5], fields.Legs[5]);
    EXPECT_EQ(withHeader.Weights[7], fields.Weights[7]);
}

// A filled record survives the wire and the description.
TEST(TrdGroupInstrument, RoundTrips)
{
    // The values are picked to strain the formats: negative numbers, the largest 32-bit integer,
    // first and last array elements, a special price and an invalid date-time.
    TrdInstrument instrument = DefaultInstrument();
    instrument.CreationDate = MDateTime(1700000000123000000, true);
    instrument.UpdateDate = MDateTime(1700000001456000000, true);
    instrument.LastActiveDate = MDate(0, true);
    instrument.Isin = "DE0001234567";
    instrument.ExternalSymbol = "EXT";
    instrument.Sico = "SICO12";
    instrument.ActiveStatus = MBool(true);
    instrument.Status.SetCharArray("S", 1, true);
    instrument.HighLimit = 125000;
    instrument.LowLimit = TypeTradingPrice::MarketSell;
    // The percentage 2.5 and the limit 126000 are far apart, so a lookup that stops at the longer
    // name beginning with "CBTradeVsControlAbove" is noticed in the description below.
    instrument.CBTradeVsControlAbovePct.SetCharArray("2.5", 3, true);
    instrument.CBTradeVsControlAbove = 126000;
    instrument.CBTradeVsControlBelow = 124000;
    instrument.Legs[0] = "FR0000000001";
    instrument.Legs[39] = "FR0000000039";
    instrument.Weights[0] = -1;
    instrument.Weights[39] = 2147483647;
    instrument.GroupName = "G1";
    instrument.MarketFlowIndicator = "FP";
    instrument.ClassMemId = MemTblIdentifier(3, 4);
    instrument.ActiveLevel = 12;
    instrument.StrategyCode.SetCharArray("20", 2, true);
    instrument.Currency.SetCharArray("EUR", 3, true);
    instrument.ProcessingFlags.SetCharArray("All", 3, true);
    instrument.SpreadMultiplierTrading.SetCharArray("12", 2, true);
    instrument.SpecialistTrader = "0ABCDXYZ";
    instrument.NetPresentValue.SetCharArray("1.5", 3, true);
    instrument.HistoricalCoupon.SetCharArray("-0.25", 5, true);
    instrument.PreviousForwardRates[1].SetCharArray("3.0000000001", 12, true);
    // Nanoseconds per day times a number of days gives a value that falls exactly on a day
    // boundary.
    instrument.PreviousForwardRateDates[0] = MDate(86400000000000ll * 19000, true);
    instrument.NotificationDescCode.SetCharArray("0012", 4, true);
    instrument.AssociatedSico = "AS";
    instrument.LastTradingDateTime = MDateTime(1700000000250000000, true);
    // The wire carries date-times to the millisecond.
    instrument.LastRfqTime = MDateTime(1700000000001000000, true);
    instrument.NormalStateDateTime = MDateTime(0, false);

    // Starts from the defaults, so a filled field that is not read back stays different from the
    // source.
    TrdInstrument back = DefaultInstrument();
    const std::string wire = WriteWire(instrument);
    ReadWire(back, wire);
    // Comparing with an empty string makes a failure print the names of the differing fields. The
    // equality check after it adds the header.
    EXPECT_EQ(Differences(back, instrument), "");
    EXPECT_TRUE(back == instrument);
    // Writing the result again must give the same characters, which also covers anything equality
    // disregards, such as validity flags, as far as the wire carries it.
    EXPECT_EQ(WriteWire(back), wire);

    TrdInstrument described = DefaultInstrument();
    ReadDescription(described, Describe(instrument));
    // CBTradeVsControlAbove and ...Below read their own entries, not those of
    // CBTradeVsControlAbovePct and ...BelowPct, which come first and begin with their names.
    EXPECT_EQ(described.CBTradeVsControlAbove.Get(), instrument.CBTradeVsControlAbove.Get());
    EXPECT_EQ(described.CBTradeVsControlBelow.Get(), instrument.CBTradeVsControlBelow.Get());
    // The records are compared as description text here, not field by field.
    EXPECT_EQ(Describe(described), Describe(instrument));

    TrdGroup group = DefaultGroup();
    group.Name = "G1";
    group.CurrentState = TypeDrexGroupState(10);
    group.Flags.SetCharArray("Test", 4, true);
    group.LastIsin = "DE0001234567";
    group.CpuMemId = MemTblIdentifier(1, 2);
    group.IsinCountry.SetCharArray("Canada", 6, true);
    // Negative values have to keep their sign on the wire, here as in NumberHistoricDays.
    group.TOPMaximumTradedVolumeLimit = -5;
    group.TOPMaximumTradedValueLimit = 125000;
    group.NextTradingDays[1] = MDate(86400000000000ll * 19001, true);
    group.ExternalPricingSource = TypeTrdPricingSource(2);
    group.NumberHistoricDays = -123;
    // Again read into a default group, whose fields differ from the source until the wire has been
    // read.
    TrdGroup groupBack = DefaultGroup();
    ReadWire(groupBack, WriteWire(group));
    EXPECT_EQ(WriteWire(groupBack), WriteWire(group));
    groupBack.CreationDate = group.CreationDate;
    groupBack.UpdateDate = group.UpdateDate;
    groupBack.LastActiveDate = group.LastActiveDate;
    EXPECT_EQ(groupBack.Flags, group.Flags);
    EXPECT_EQ(groupBack.IsinCountry, group.IsinCountry);
    EXPECT_EQ(groupBack.NextTradingDays[1], group.NextTradingDays[1]);
}

TEST(TrdGroupInstrument, ClassModelTable)
{
    const TrdInstType2ClassModel& table = DrexInstType2ClassModel();
    // The table is indexed by character code: 91 entries cover codes 0 to 90, and 'Z', with code
    // 90, is the last one.
    EXPECT_EQ(table.Size(), 91u);
    // Goes from the character through the instrument type to the number of the class model.
    const auto model = [&](char code) { return table.Get(TypeDrexInstrumentType(code)).Get(); };
    const struct
    {
        char code;
        unsigned model;
    } pairs[] = {{'E', 5}, {'F', 1}, {'I', 8}, {'S', 4}, {'X', 2}, {'Y', 3}, {'O', 2}, {'Z', 7}};
    for (const auto& p : pairs)
        EXPECT_EQ(model(p.code), p.model) << p.code;
    // These codes lie inside the table but have no model of their own, so they yield the default
    // 0.
    for (char code : std::string("?TDWBMRCHAJ"))
        EXPECT_EQ(model(code), 0u) << code;
    EXPECT_STREQ(TypeClassModel::Name(model('O')), "EquityOption");
    // Codes beyond the table, a negative char among them, give the default.
    for (char code : {'[', 'z', static_cast<char>(-1), static_cast<char>(0x80)})
        EXPECT_EQ(model(code), 0u) << int(code);
}
