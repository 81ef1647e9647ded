/*
 * Checks the record types with one shared routine driven by a table, then covers some special
 * fields in separate tests. A default record is walked, written and compared with the numbers and
 * wire text of its table entry. A second record with changed fields must then survive a trip over
 * the wire and an assignment. Each entry carries a function that names its record type, since the
 * routine is a template. A record's wire form starts with that of its header, so the header's part
 * is cut off before the record's own fields are compared.
 */
#include "TrdAgreement.h"
#include "TrdAllocationUser.h"
#include "TrdAtrParticipant.h"
#include "TrdBoardLotItem.h"
#include "TrdCircuitBreakerItem.h"
#include "TrdCircuitBreakerTable.h"
#include "TrdContractAndPriceAdjustment.h"
#include "TrdCpu.h"
#include "TrdExchange.h"
#include "TrdExpiryDateCreationItem.h"
#include "TrdFeGateway.h"
#include "TrdFirm.h"
#include "TrdFirmUnit.h"
#include "TrdFlexCreation.h"

#include "../RecordChecks.h"

#include <gtest/gtest.h>

#include "MMsgFormat.h"
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Counts walk operations.
class Counter : public MObjectFormat
{
public:
    Counter() : MObjectFormat(true, true) {}
    void ClassStart(MObjectClassFunction&) override { ++mCounts[0]; }
    bool ClassAttribute() override
    {
        ++mCounts[1];
        return true;
    }
    void AddFunction(MObjectFunction&) override { ++mCounts[2]; }
    void ClassEnd() override { ++mCounts[3]; }
    // The order of the four places matches the counts in RecordCase, so the two vectors can be
    // compared directly.
    std::vector<int> mCounts = {0, 0, 0, 0};
};

// The delimiter that ends a field of variable length on the wire.
const std::string D = "\xfe";
// The wire form of a default identifier: two numbers, both 0, with a delimiter after each.
const std::string Key = "0" + D + "0" + D;

// One row of the table: the expected results for a record type, and the function that runs the
// shared routine for that type.
struct RecordCase
{
    const char* name;
    // Walk counts with the header: ClassStart, ClassAttribute, AddFunction, ClassEnd.
    std::vector<int> counts;
    // The default record's wire form after the header.
    std::string defaultWire;
    // Spot checks of the object descriptor: index, tag, tag length, attribute length.
    struct Spot
    {
        // A null tag means that the descriptor has no tag at this index. Both lengths are 0 in the
        // rows whose descriptor is MTObjectClassFunction; the variant WithLength reports real
        // ones.
        uint64_t index;
        const char* tag;
        uint64_t tagLength;
        uint64_t attributeLength;
    };
    std::vector<Spot> spots;
    // Runs the checks that need the record type.
    std::function<void(const RecordCase&)> run;
};

// A record with the header's and its fields' defaults (the CPU record has no default
// constructor).
template <class R> R Default()
{
    return R();
}
template <> TrdCpu Default<TrdCpu>()
{
    // This constructor takes the fields without a header, so the header gets its own defaults.
    return TrdCpu(MZString<50, MValAccept>(), TypeDrexCpuState(), TypeDrexGroupState(),
                  MZString<1000, MValAccept>(), MBool(), MChar(), TypeTrdCpuFlagSet());
}

// Writes the record once as a whole and once through a reference to its base class, then removes
// the second text from the front of the first. The check in between proves that the header really
// comes first; without that the cut would fall in the wrong place.
template <class R> std::string OwnWireTrdRecords(R& record)
{
    const std::string all = WriteWire(record);
    TrdBaseObject& header = record;
    const std::string head = WriteWire(header);
    EXPECT_EQ(all.substr(0, head.size()), head);
    return all.substr(head.size());
}

// The default record's walk, wire form and tables, then a record with every field changed,
// built by Make from a header through the header-and-fields constructor, and its round trip.
template <class R, class Descriptor>
void CheckTrdRecords(const RecordCase& c, std::function<R(const TrdBaseObject&)> make)
{
    R record = Default<R>();
    Counter counter;
    record.ObjectIterator(counter);
    EXPECT_EQ(counter.mCounts, c.counts) << c.name;
    if (!c.defaultWire.empty()) // empty: the default holds today's dates
    {
        EXPECT_EQ(OwnWireTrdRecords(record), c.defaultWire) << c.name;
    }

    // The descriptor gets the address of the record, so the record has to stay alive while the
    // spots are checked.
    Descriptor descriptor(&record);
    for (const auto& spot : c.spots)
    {
        const char* tag = descriptor.GetTag(spot.index);
        // A string must not be built from a null pointer, so a missing tag is compared as a dash
        // on both sides.
        EXPECT_EQ(tag ? std::string(tag) : "-", spot.tag ? std::string(spot.tag) : "-")
            << c.name << spot.index;
        EXPECT_EQ(descriptor.GetTagLength(spot.index), spot.tagLength) << c.name << spot.index;
        EXPECT_EQ(descriptor.GetAttributeLength(spot.index), spot.attributeLength) << c.name << spot.index;
    }
    // Walking an object and asking the type alone must find the same number of field paths.
    EXPECT_EQ(ObjectPaths(record).size(), StaticPaths<R>().size()) << c.name;

    R copy(record);
    EXPECT_EQ(copy, record);
    // Copies just the header part out of the record. The changes below give the new record a
    // header that differs from the default, so a constructor that ignored its header argument
    // would be noticed.
    TrdBaseObject header = record;
    header.UniqueIdKey = MemTblIdentifier(7, 8);
    header.UpdateUserName = "SOMEONE";
    // The wire carries time points to the millisecond.
    header.CreationDate = MDateTime(1700000000123000000, true);
    header.UpdateDate = MDateTime(1700000001456000000, true);
    header.LastActiveDate = MDate(0, true);
    R changed = make(header);
    EXPECT_EQ(static_cast<const TrdBaseObject&>(changed), header) << c.name;
    // Guards the round trip below: if the changed record equalled the default, a read that did
    // nothing would pass as well.
    EXPECT_NE(changed, record) << c.name;
    // Starts from a default record, so the changed values can come from nowhere but the wire. A
    // field that is skipped or read into the wrong place makes the comparison fail.
    R back = Default<R>();
    ReadWire(back, WriteWire(changed));
    EXPECT_EQ(back, changed) << c.name;
    // Covers assignment over an existing record; the copy constructor was covered above.
    copy = changed;
    EXPECT_EQ(copy, changed) << c.name;
}
} // namespace

TEST(TrdRecords, DefaultsWalksTablesAndWire)
{
    // The header accounts for eight AddFunction calls, a plain field adds one, and a
    // MemTblIdentifier adds two calls and a class of its own. TrdFirmUnit has four plain fields: 8
    // + 4 = 12. TrdAgreement has five plain fields and two identifiers: 8 + 5 + 4 = 17 functions
    // and 4 + 2 = 6 classes. A new field changes these counts and the default wire text.
    const RecordCase cases[] = {
        {"TrdAgreement",
         {6, 21, 17, 6},
         std::string(8, ' ') + Key + std::string(8, ' ') + Key + "0?0",
         {{0, "109", 0, 0}, {1, nullptr, 0, 0}, {5, "167", 0, 0}},
         [](const RecordCase& c)
         {
             // In the default wire text the firm names are eight blanks without a delimiter, so
             // the identifier's numbers follow directly. The closing 0?0 is three single
             // characters: a flag, the instrument type and another flag.
             CheckTrdRecords<TrdAgreement, MTObjectClassFunction<TrdAgreement>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     TypeTrdInstrumentType type;
                     type.SetCharArray("F", 1, true);
                     // The two names and the two identifiers have different values, so mixing up
                     // one pair on the wire would show.
                     return TrdAgreement(h, TrdFirmName("0123"), MemTblIdentifier(1, 2), TrdFirmName("12345"),
                                         MemTblIdentifier(3, 4), MBool(true), type, MBool(true));
                 });
         }},
        {"TrdAllocationUser",
         {6, 21, 17, 6},
         std::string(8, ' ') + Key + std::string(8, ' ') + Key + std::string(10, ' ') + D + "?",
         {{2, "76", 0, 0}, {5, nullptr, 0, 0}, {6, "5078", 0, 0}},
         [](const RecordCase& c)
         {
             // The single delimiter after the ten blanks of the user name is the empty password,
             // which has variable length; the access mode follows as one character.
             CheckTrdRecords<TrdAllocationUser, MTObjectClassFunction<TrdAllocationUser>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     TypeTrdAccessMode mode;
                     mode.SetCharArray("2", 1, true);
                     return TrdAllocationUser(h, TrdFirmName("0123"), MemTblIdentifier(1, 2),
                                              TrdTraderName("0ABCDXYZ"), MemTblIdentifier(3, 4),
                                              MRPString<10, ' ', MValAccept>("USER"), TrdPassword("secret"),
                                              mode);
                 });
         }},
        {"TrdAtrParticipant",
         {5, 17, 14, 5},
         std::string(8, ' ') + Key + D + D + "0" + D,
         {{0, "109", 3, 8}, {1, nullptr, 0, 12}, {3, "10003", 5, 11}, {4, "600", 3, 5}},
         [](const RecordCase& c)
         {
             CheckTrdRecords<TrdAtrParticipant, MTObjectClassFunctionWithLength<TrdAtrParticipant>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     TypeTrdAtrParticipantFlagSet flags;
                     // The length is passed by hand and must match the name, here 22 characters. A
                     // wrong count would give a different text, which need not match a member.
                     flags.SetCharArray("BasisOnCloseEODPricing", 22, true);
                     return TrdAtrParticipant(h, TrdFirmName("12345"), MemTblIdentifier(1, 2),
                                              MZString<15, MValAccept>("10.0.0.1"),
                                              MZString<256, MValAccept>("desk"), flags);
                 });
         }},
        {"TrdBoardLotItem",
         {5, 17, 14, 5},
         D + "E" + D + "0" + D + D + Key,
         {{0, "20011", 0, 0}, {3, nullptr, 0, 0}},
         [](const RecordCase& c)
         {
             CheckTrdRecords<TrdBoardLotItem, MTObjectClassFunction<TrdBoardLotItem>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     // The default price travels as the letter E. Here a real price and a negative
                     // integer take the place of the defaults.
                     return TrdBoardLotItem(h, MZString<50, MValAccept>("lots"), TypeTradingPrice(125000),
                                            TypeTrdInt32(-100), MZString<1000, MValAccept>("f"),
                                            MemTblIdentifier(1, 2));
                 });
         }},
        {"TrdCircuitBreakerTable",
         {4, 19, 17, 4},
         "0" + D + D + "0" + D + "0" + D + "0" + D + "?" + "0" + D + "0" + D + "?",
         {{0, "22", 0, 0}, {2, nullptr, 0, 0}, {8, "5295", 0, 0}},
         [](const RecordCase& c)
         {
             CheckTrdRecords<TrdCircuitBreakerTable, MTObjectClassFunction<TrdCircuitBreakerTable>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     TypeDrexInstrumentStatus status;
                     status.SetCharArray("S", 1, true);
                     TypeTrdCircuitBreakerActionSet flags;
                     flags.SetCharArray("All", 3, true);
                     // 4000000000 is above the signed 32-bit maximum of 2147483647, so this value
                     // would not survive a signed field.
                     return TrdCircuitBreakerTable(
                         h, TypeTrdUInt32(4000000000u), MZString<50, MValAccept>("cb"), TypeTrdUInt32(1),
                         TypeTrdUInt32(2), TypeTrdUInt32(3), status, flags, TypeTrdUInt32(5), status);
                 });
         }},
        {"TrdCircuitBreakerItem",
         {4, 31, 29, 4},
         "0" + D + "0" + D + "0" + D + "0" + D + "0" + D + "0" + D + "0" + D + "0" + D + "0" + D + "0" + D +
             "0" + D + "0" + D + "0" + D + "0" + D + "0" + D + "E" + D + "E" + D + "E" + D + "0" + D + "E" +
             D + "0" + D,
         {{0, "4527", 4, 10},
          {2, "828", 3, 10},
          {15, "2434", 4, 31},
          {16, "2435", 4, 26},
          {20, "4522", 4, 18}},
         [](const RecordCase& c)
         {
             CheckTrdRecords<TrdCircuitBreakerItem, MTObjectClassFunctionWithLength<TrdCircuitBreakerItem>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     TypeTrdCycleIdSet cycles;
                     cycles.SetCharArray("Front,Leaps", 11, true);
                     // Neighbouring fields get different values, so a shift by one field on the
                     // wire would show. Negative percents, the largest unsigned number and the
                     // special prices MarketBuy and MarketSell are included because they are the
                     // values most likely to be lost in a conversion.
                     return TrdCircuitBreakerItem(
                         h, TypeTrdUInt32(1), TypeTrdUInt32(2), cycles, TypeTrdUInt32(3), TypeTrdInt32(-4),
                         TypeTrdUInt32(5), TypeTrdUInt32(6), TypeTrdPercent(7), TypeTrdPercent(8),
                         TypeTrdPercent(9), TypeTrdPercent(10), TypeTrdPercent(11), TypeTrdPercent(-12),
                         TypeTrdUInt32(13), TypeTrdUInt32(14), TypeTradingPrice(15),
                         TypeTradingPrice(TypeTradingPrice::MarketBuy),
                         TypeTradingPrice(TypeTradingPrice::MarketSell), TypeTrdPercent(19),
                         TypeTradingPrice(-20), TypeTrdUInt32(4294967295u));
                 });
         }},
        {"TrdContractAndPriceAdjustment",
         {4, 19, 17, 4},
         // EffectiveDate, today, travels as its seconds since 1970.
         D + D + D + "S" + "0" + D + "E" + D + "0" + D + "0" + D +
             std::to_string(MDate().GetValue() / 1000000000) + D,
         {{0, "311", 3, 16}, {3, "1369", 4, 19}, {8, "827", 3, 13}},
         [](const RecordCase& c)
         {
             CheckTrdRecords<TrdContractAndPriceAdjustment,
                             MTObjectClassFunctionWithLength<TrdContractAndPriceAdjustment>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     TypeTrdCorporateActionType type;
                     type.SetCharArray("M", 1, true);
                     // Uses the lowest 32-bit number and a fixed date, so this record does not
                     // depend on the day of the run, unlike the default one.
                     return TrdContractAndPriceAdjustment(
                         h, MZString<30, MValAccept>("UND"), MZString<20, MValAlphaNumeric>("REF-1.A"),
                         MZString<256, MValAccept>("merger"), type, MFloat<3, 0ll>(1500),
                         TypeTradingPrice(-25000), MFloat<3, 0ll>(2000), TypeTrdInt32(INT32_MIN),
                         MDate(0, true));
                 });
         }},
        {"TrdCpu",
         {4, 17, 15, 4},
         D + "?0" + D + "0 0" + D,
         {{0, "20041", 5, 4}, {3, nullptr, 0, 5}, {4, nullptr, 0, 12}, {6, "600", 3, 8}},
         [](const RecordCase& c)
         {
             // The default wire text reads in field order: an empty name, the state ?, the group
             // state 0, an empty text, the flag 0, a blank character and an empty flag mask. Only
             // the two texts and the mask have a delimiter.
             CheckTrdRecords<TrdCpu, MTObjectClassFunctionWithLength<TrdCpu>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     TypeDrexCpuState state;
                     state.SetCharArray("F", 1, true);
                     TypeTrdCpuFlagSet flags;
                     flags.SetCharArray("All", 3, true);
                     return TrdCpu(h, MZString<50, MValAccept>("cpu1"), state, TypeDrexGroupState(10),
                                   MZString<1000, MValAccept>("x"), MBool(true), MChar('S'), flags);
                 });
         }},
        {"TrdExchange",
         {4, 21, 19, 4},
         "M0" + D + "0" + D + "0" + D + "0" + D + "0" + D + "0" + D + D + D + "E" + D + "0" + D,
         {{0, "724", 3, 2}, {9, "2844", 4, 26}, {10, "2845", 4, 31}},
         [](const RecordCase& c)
         {
             CheckTrdRecords<TrdExchange, MTObjectClassFunctionWithLength<TrdExchange>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     TypeTrdExchangeId id;
                     id.SetCharArray("T", 1, true);
                     TypeTrdExchangeFlagSet flags;
                     flags.SetCharArray("RiskLimitsEnabled,RealTimeAlertEnabled", 38, true);
                     // The three numbers of the same type, 1, 2 and 3, stand next to each other
                     // and differ, so swapping them on the wire would show.
                     return TrdExchange(h, id, flags, MFloat<3, 0ll>(1), MFloat<3, 0ll>(2), MFloat<3, 0ll>(3),
                                        TypeTrdUInt32(4), TypeTrdUInt32(4294967295u),
                                        MZString<50, MValAccept>("cal"), MZString<50, MValAccept>("day"),
                                        TypeTradingPrice(5), MFloat<3, 0ll>(6));
                 });
         }},
        {"TrdExpiryDateCreationItem",
         {4, 18, 16, 4},
         "",
         {{0, "9149", 4, 10}, {1, "453", 3, 26}, {7, "2818", 4, 19}},
         [](const RecordCase& c)
         {
             CheckTrdRecords<TrdExpiryDateCreationItem,
                             MTObjectClassFunctionWithLength<TrdExpiryDateCreationItem>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     TypeTrdCycleIdSet cycles;
                     cycles.SetCharArray("Quarterly", 9, true);
                     // Dates are given in nanoseconds: a number of whole days times
                     // 86400000000000. The ll suffix keeps the product in 64 bits. The time point
                     // at the end stops at 250 milliseconds, within what the wire carries.
                     return TrdExpiryDateCreationItem(h, TypeTrdUInt32(1), TypeTrdUInt32(2),
                                                      MDateWithNullTime(19675 * 86400000000000ll, true),
                                                      MDate(19676 * 86400000000000ll, true), MDate(0, true),
                                                      cycles, MDate(86400000000000, true),
                                                      MDateTime(1700000000250000000, true));
                 });
         }},
        {"TrdFeGateway",
         {4, 17, 15, 4},
         "",
         {{0, "6227", 4, 4}, {1, "10003", 5, 11}, {5, "123", 3, 15}, {6, "2330", 4, 14}},
         [](const RecordCase& c)
         {
             CheckTrdRecords<TrdFeGateway, MTObjectClassFunctionWithLength<TrdFeGateway>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     TypeTrdOpeningDaysSet days;
                     days.SetCharArray("Monday,Friday", 13, true);
                     // One time is set and the other is the null time, so both forms make the trip
                     // within the same record.
                     return TrdFeGateway(h, MZString<64, MValAccept>("gw"),
                                         MZString<256, MValAccept>("front"),
                                         TrdIpService("a-very-long-service-name"), TrdIpService("080"),
                                         MTime(34200000000000, true), MTime(-1000000000, false), days);
                 });
         }},
        {"TrdFirmUnit",
         {4, 14, 12, 4},
         "0" + D + std::string(8 + 24 + 8, ' '),
         {{0, "4526", 0, 0}, {3, "5568", 0, 0}},
         [](const RecordCase& c)
         {
             CheckTrdRecords<TrdFirmUnit, MTObjectClassFunction<TrdFirmUnit>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     // The three padded texts are 8, 24 and 8 characters wide. They give the 40
                     // blanks in the default wire text, with no delimiter between them.
                     return TrdFirmUnit(h, TypeTrdUInt32(9), TrdFirmName("0123"),
                                        MRPString<24, ' ', MValAccept>("unit"),
                                        MRPString<8, ' ', MValAccept>("M1"));
                 });
         }},
        {"TrdFirm",
         {4, 24, 22, 4},
         std::string(8, ' ') + "0" + D + D + "0" + D + "M" + std::string(8, ' ') + "0" + D + "0" + D + "0" +
             D + "0" + D + "N" + "2328" + D + "1316124912" + D + D,
         {{0, "20041", 5, 4}, {9, "5572", 4, 39}, {12, "6555", 4, 22}, {13, "5068", 4, 11}},
         [](const RecordCase& c)
         {
             CheckTrdRecords<TrdFirm, MTObjectClassFunctionWithLength<TrdFirm>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     TypeDrexTradingPrivilegeSet privileges;
                     privileges.SetCharArray("A,Z", 3, true);
                     TypeTrdFirmFlagsSet flags;
                     flags.SetCharArray("Test", 4, true);
                     TypeDrexAccountTypeSet accounts;
                     accounts.SetCharArray("Insider Client", 14, true);
                     TypeTrdRiskLimitAction action;
                     action.SetCharArray("W", 1, true);
                     TypeTrdExchangeId exchange;
                     exchange.SetCharArray("T", 1, true);
                     // The negative integers and the negative limit check that the sign is
                     // carried, and the privileges hold two members so that the mask has more than
                     // one bit.
                     return TrdFirm(h, TrdFirmName("12345"), privileges, MZString<128, MValAccept>("firm"),
                                    TypeDrexLanguage(1), MZString<1000, MValAccept>("fl"), exchange,
                                    MRPString<8, ' ', MValAccept>("MEM"), TypeTrdInt32(-1), flags, accounts,
                                    TypeTrdInt32(7), action, TypeTrdNetExposureLimit(-5000),
                                    MZString<50, MValAccept>("crd"));
                 });
         }},
        {"TrdFlexCreation",
         {4, 23, 21, 4},
         "",
         {{0, "231", 3, 10}, {11, "347", 3, 38}, {12, "1842", 4, 13}},
         [](const RecordCase& c)
         {
             CheckTrdRecords<TrdFlexCreation, MTObjectClassFunctionWithLength<TrdFlexCreation>>(
                 c,
                 [](const TrdBaseObject& h)
                 {
                     TypeTrdDurationMode mode;
                     mode.SetCharArray("E", 1, true);
                     TypeTrdFlexOptionTypeSet options;
                     options.SetCharArray("EuropeanOption", 14, true);
                     TypeTrdDeliveryTypeSet delivery;
                     delivery.SetCharArray("All", 3, true);
                     // The two pattern texts have the same type and different content, so reading
                     // one into the other would be noticed.
                     return TrdFlexCreation(h, TypeTrdUInt32(1), MZString<50, MValAccept>("flex"),
                                            TypeTradingPrice(500), TypeTrdInt32(10), mode, TypeTrdInt32(3),
                                            options, delivery, MZString<1024, MValAccept>("C*"),
                                            MZString<1024, MValAccept>("X*"),
                                            TypeTradingPrice(TypeTradingPrice::MarketBuy), TypeTrdInt32(-2),
                                            TypeTrdMessageFamily(6));
                 });
         }},
    };
    for (const RecordCase& c : cases)
        c.run(c);
}

TEST(TrdRecords, PasswordIsMaskedInEveryTextForm)
{
    TrdAllocationUser user;
    user.Password = "secret";
    const std::string description = Describe(user);
    EXPECT_EQ(description.find("secret"), std::string::npos);
    EXPECT_NE(description.find(TrdPassword::kMask), std::string::npos);
    ReadDescription(user, description);
    // The description holds the mask in place of the password. Reading it back must leave the
    // stored password alone, or saving an edited description would replace the password with the
    // mask.
    EXPECT_STREQ(user.Password.GetString(), "secret");

    const auto text = [](const TrdPassword& password)
    {
        uint64_t length = 0;
        bool terminated = false;
        const char* chars = password.GetCharArray(length, terminated);
        return std::string(chars, length);
    };
    EXPECT_EQ(text(user.Password), TrdPassword::kMask);
    // The mask is the same for a longer password, so the shown text does not reveal the length.
    EXPECT_EQ(text(TrdPassword("a much longer password")), TrdPassword::kMask);
    // Setting the mask text means no change, while another text, as in the next step, replaces the
    // password. A password equal to the mask can therefore not be set this way.
    user.Password.SetCharArray(TrdPassword::kMask, std::strlen(TrdPassword::kMask), true);
    EXPECT_STREQ(user.Password.GetString(), "secret");
    user.Password.SetCharArray("other", 5, true);
    EXPECT_STREQ(user.Password.GetString(), "other");

    // The temporary function object creates the column, and the unique_ptr owns it. The column
    // reads the password through the address given here.
    std::unique_ptr<MInterface> column(MTObjectFunction<TrdPassword>(&user.Password).GetInterface());
    uint64_t length = 0;
    const char* cell = column->Get(nullptr, length);
    EXPECT_EQ(std::string(cell, length), TrdPassword::kMask);

    // The wire carries the password itself.
    EXPECT_NE(WriteWire(user).find("other"), std::string::npos);

    // Equality over the text only.
    TrdAllocationUser other(user);
    // The text other takes five characters and its terminator sits at index 5, so these bytes lie
    // behind the end of the text and must not affect equality.
    std::memcpy(other.Password.GetBuffer() + 6, "xyz", 3);
    EXPECT_EQ(other, user);
    // The padded user name is compared over its whole width of ten, so a difference in the last
    // character counts even after blanks.
    other.UserName.Assign("USER     X", 10);
    user.UserName.Assign("USER      ", 10);
    EXPECT_NE(other, user);
}

TEST(TrdRecords, FeGatewayFields)
{
    TrdFeGateway gateway;
    EXPECT_EQ(gateway.InputPort.GetString(), "0");
    EXPECT_EQ(gateway.OutputPort.GetString(), "0");
    EXPECT_TRUE(gateway.ScheduleStartTime.IsValid());
    // 34200000000000 nanoseconds are 34200 seconds, or 9.5 hours, which the description further
    // down shows as 09:30.
    gateway.ScheduleStartTime = MTime(34200000000000, true);
    gateway.ScheduleEndTime = MTime(-1000000000, false);
    gateway.OpeningDaysSet.SetCharArray("Monday,Friday", 13, true);
    const std::string wire = OwnWireTrdRecords(gateway);
    // The first two delimiters are the empty name and description, followed by the two ports. The
    // dash belongs to the schedule times and is not the sign of the number behind it: 17 is the
    // mask of the two days, 1 + 16.
    EXPECT_EQ(wire, D + D + "0" + D + "0" + D + "34200" + D + "0" + D + "-" + "17" + D);

    TrdFeGateway copy(gateway);
    EXPECT_EQ(copy, gateway);
    // A trailing blank is part of a service name, so this port differs from the default 0.
    copy.InputPort = TrdIpService("0 ");
    EXPECT_NE(copy, gateway);
    copy = gateway;
    copy.ScheduleStartTime = MTime(34200000000000, false);
    // The second argument of the time plays no part in equality when the nanoseconds agree.
    EXPECT_EQ(copy, gateway);
    EXPECT_NE(Describe(gateway).find("09:30:00.000"), std::string::npos);
    EXPECT_NE(Describe(gateway).find("Monday,Friday"), std::string::npos);
}

TEST(TrdRecords, FieldFormsOnTheWire)
{
    // Participant flags read as 7 keep bits 0 and 1.
    TrdAtrParticipant participant;
    std::string message = "7" + D;
    {
        // The format works on the buffer of message, so the inner block ends its life before
        // message gets a new text for the next field.
        MMsgFormat format(message.data(), static_cast<int32_t>(message.size()), false);
        participant.Flags.SetMsgFormat(format);
    }
    EXPECT_EQ(participant.Flags.Get(), 3u);

    // Privileges of bits 0 and 26 read from the wire hold "A" alone.
    TrdFirm firm;
    message = std::to_string(1 | (1 << 26)) + D;
    {
        MMsgFormat format(message.data(), static_cast<int32_t>(message.size()), false);
        firm.TradingPrivileges.SetMsgFormat(format);
    }
    uint64_t length = 0;
    bool terminated = false;
    const char* text = firm.TradingPrivileges.GetCharArray(length, terminated);
    EXPECT_EQ(std::string(text, length), "A");
    // Bit 26 lies outside the privileges and is dropped on reading. The stored mask is 1, so the
    // bit would not return when the record is written again.
    EXPECT_EQ(firm.TradingPrivileges.Get(), 1);

    // Firm flags accept any 32-bit mask.
    message = "4294967295" + D;
    {
        MMsgFormat format(message.data(), static_cast<int32_t>(message.size()), false);
        firm.FirmFlags.SetMsgFormat(format);
    }
    // All 32 bits stay, in contrast to the two sets above, which drop bits without a member.
    EXPECT_EQ(firm.FirmFlags.Get(), 4294967295u);

    // A group state travels as '0' plus its index.
    TrdCpu cpu = Default<TrdCpu>();
    cpu.FrozenCpuGroupState = TypeDrexGroupState(10);
    // Position 0 is the delimiter of the empty name, so the three characters are the CPU state,
    // the group state and the delimiter of the next, empty text. Index 10 gives character 48 + 10
    // = 58, a colon.
    EXPECT_EQ(OwnWireTrdRecords(cpu).substr(1, 3), "?:" + D);
    cpu.FrozenCpuGroupState = TypeDrexGroupState(51);
    // 48 + 51 = 99 is the letter c. One character is enough for the index, and no delimiter
    // follows it.
    EXPECT_EQ(OwnWireTrdRecords(cpu).substr(1, 3), "?c" + D);

    // The null time of day reads 00:00:00.000.
    EXPECT_EQ(MTime(-1000000000, false).GetText(':', ':'), "00:00:00.000");
}
