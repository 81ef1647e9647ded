// The trade, market and instrument reference records, checked through one table of traits:
// defaults, equality, copies, walk shapes and the wire and description round trips.

#include "../RecordChecks.h"
#include "../ValueTypeForms.h"
#include "AccountInformation.h"
#include "ClearingFirmId.h"
#include "InstrumentClass.h"
#include "InstrumentSystemFlag.h"
#include "IsinGroup.h"
#include "MarketEvent.h"
#include "ReferentialInstrument.h"
#include "Trade.h"
#include "TradingInstrument.h"
#include "TransactionLeg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

namespace
{
// Raw date values count nanoseconds, hence the factor of a thousand million for one second.
constexpr int64_t kSecond = 1000000000LL;
// 1797379200 is 20803 times 86400, so the value falls on a day boundary. Day relies on that to
// produce dates without a time of day.
constexpr int64_t kDayReferenceRecords = 1797379200LL * kSecond; // 2026-12-16, a UTC midnight

// Seconds count from the reference midnight, so Time(100) is 00:01:40 that day. A fixed base keeps
// the samples the same from run to run.
MDateTime Time(int64_t seconds)
{
    return MDateTime(kDayReferenceRecords + seconds * kSecond, true);
}
// Whole days before or after the reference date; a negative count is fine, and Day(-1) gives
// 2026-12-15.
MDate Day(int64_t days)
{
    return MDate(kDayReferenceRecords + days * 86400 * kSecond, true);
}

// Fills the header of a sample.
template <class R> void Header(R& r, int32_t identifier)
{
    // Sets the header values that a walk visits. DataIndex is left at its default because it is
    // not walked and would not survive a round trip. Each sample passes its own identifier.
    r.BaseKey = BaseKey(3, identifier);
    r.CreationDate = Time(100);
    r.UpdateSession = TypeUpdateSession(4);
}

// Writes a byte behind the terminator of a zero-terminated text shorter than N - 1.
template <uint64_t N, class V> void Scribble(MZString<N, V>& text)
{
    // Equality has to overlook this byte and copies have to carry it; EqualityAndCopies checks
    // both.
    text.GetBuffer()[N - 1] = 'Z';
}
// Reads the very byte that Scribble writes, the last of the buffer, so the two must keep using the
// same index.
template <uint64_t N, class V> char BehindTerminator(const MZString<N, V>& text)
{
    return text.GetString()[N - 1];
}

// Counts what a walk offers: value fields (AddFunction) and frames (ClassStart); declines
// the attributes named mDecline.
class ShapeFormat : public MObjectFormat
{
public:
    explicit ShapeFormat(std::string decline = "") : MObjectFormat(true, true), mDecline(std::move(decline))
    {
    }
    void ClassStart(MObjectClassFunction& descriptor) override
    {
        ++mFrames;
        mStack.push_back({&descriptor, 0});
    }
    // Steps past the attribute whether or not it is declined. The default empty name declines
    // nothing, since it equals no real attribute name, and a given name is declined in every frame
    // where it occurs.
    bool ClassAttribute() override
    {
        auto& [descriptor, index] = mStack.back();
        return mDecline != descriptor->GetAttribut(index++);
    }
    // An attribute that opens a frame is counted in mFrames through ClassStart and not here, so a
    // key adds one frame and two fields.
    void AddFunction(MObjectFunction&) override { ++mFields; }
    void ClassEnd() override { mStack.pop_back(); }
    void LoopStart(MObjectClassFunction&) override {}
    bool LoopItem() override { return true; }
    void LoopEnd() override {}

    std::string mDecline;
    // Must be empty again after a walk; WalkShape uses that to show that every frame opened was
    // also closed.
    std::vector<std::pair<MObjectClassFunction*, uint64_t>> mStack;
    int mFrames = 0;
    int mFields = 0;
};

// The general template has no body, so a record type without its own specialisation does not
// compile. A specialisation supplies the expected walk counts, one attribute to decline (or null),
// a filled sample and the checks of its defaults. It also supplies three changes: FlipValidity and
// Scribble must leave the record equal, ChangeFill must make it unequal. Behind reads back what
// Scribble wrote.
template <class R> struct Traits;

template <> struct Traits<AccountInformation>
{
    // The 29 attributes already include the six keys once, and each key walks as two values, so it
    // adds one more. With the header's 4 values the sum is 39.
    static constexpr int kFields = 4 + 29 + 6 * 1; // six keys of two parts
    // Two frames for the header and its key, one for the record itself and one for each of its six
    // keys.
    static constexpr int kFrames = 2 + 1 + 6;
    static constexpr const char* kKey = "TraderBaseKey";
    static AccountInformation Sample()
    {
        // Gives a value to each of the 29 attributes, so that a field dropped or swapped on the
        // wire shows up as a difference. An attribute added to the record needs a line here and a
        // new kFields.
        AccountInformation r;
        Header(r, 11);
        r.Volume = 40;
        r.AccountType.Set(3);
        r.PostingAction.Set(1);
        r.HedgeSpec.Set(2);
        r.ClientAccountNumber = "CLIENT-1";
        r.SubClearingNo = 6;
        r.ClearingStatus.Set(8);
        r.ErrorDescription = "none";
        r.ClearingFirm = "CF7";
        r.TraderIdentification = "0ABCDXY";
        r.FirmIdentification = TypeFirmIdentification("0123");
        r.TradeLegBaseKey = BaseKey(1, 2);
        r.OrderDateTime = Time(200);
        r.Verb.Set(1);
        r.ClearingType.Set(2);
        r.OriginalVolume = 50;
        r.TraderBaseKey = BaseKey(3, 4);
        r.CancelSequence = BaseKey(5, 6);
        r.PreviousAccount = BaseKey(7, 8);
        r.AllocationKeyBaseKey = BaseKey(9, 10);
        r.OrderNumber = "ORD-9";
        r.OrderType.Set(19);
        r.SubAccount = "SB";
        r.CMTA = "CMT";
        r.GiveUpFirmBaseKey = BaseKey(11, 12);
        r.UserId = "someone";
        r.CancelUserId = "other";
        r.ClientOwnerData = "OID#MEMO";
        r.TransactionFlagSet = TypeTransactionFlagSet(3u);
        return r;
    }
    static void Defaults(const AccountInformation& r)
    {
        EXPECT_EQ(std::string(r.SubAccount.GetBuffer(), 3), "   ");
        EXPECT_EQ(std::string(r.CMTA.GetBuffer(), 5), "     ");
        // Forms wants a non-const reference, hence the cast; the calls that follow only read.
        // Chars and the plain Desc drop the blanks, whereas Desc(true) and the wire keep all five.
        auto& cmta = const_cast<TypeCMTA&>(r.CMTA);
        EXPECT_EQ(Forms(cmta).Chars(), "");
        EXPECT_EQ(Forms(cmta).Desc(), "");
        EXPECT_EQ(Forms(cmta).Desc(true), "     ");
        EXPECT_EQ(Forms(cmta).Wire(), "     ");
        EXPECT_TRUE(r.OrderDateTime.IsValid());
        EXPECT_EQ(Forms(const_cast<TypeOrderType&>(r.OrderType)).Cell(), "Unknown");
        EXPECT_EQ(r.TransactionFlagSet.Get(), 0u);
    }
    static void FlipValidity(AccountInformation& r)
    {
        // Writes the same raw value back with the flag cleared, so validity is the only thing that
        // changes.
        r.OrderDateTime.SetRaw(r.OrderDateTime.GetValue(), false);
    }
    // The leading :: is needed: inside this struct the name Scribble means the member, which hides
    // the template outside.
    static void Scribble(AccountInformation& r) { ::Scribble(r.ClientAccountNumber); }
    static char Behind(const AccountInformation& r) { return BehindTerminator(r.ClientAccountNumber); }
    // Puts a zero byte where the sample has its first filling blank. Both read as "CMT" to a
    // person, but fixed-width texts compare over their whole width, so the records differ.
    static void ChangeFill(AccountInformation& r) { r.CMTA.Assign("CMT\0", 4); }
};

template <> struct Traits<Trade>
{
    // 4 header values and 20 attributes, one of which is a key and counts twice.
    static constexpr int kFields = 25;
    static constexpr int kFrames = 4;
    static constexpr const char* kKey = "InstrumentSystemBaseKey";
    static Trade Sample()
    {
        Trade r;
        Header(r, 12);
        r.Volume = 90;
        r.Price = 123500;
        r.ExecutionDateTime = Time(300);
        r.SettlementTerm.Set(2);
        r.TradeStatus.Set(1);
        r.CancellationDateTime = Time(400);
        r.ExchangeForPhysicals = true;
        r.TradeType.Set(15);
        r.TradingNo = "TRADING-NO";
        r.ClearingDateTime = Time(500);
        r.OpeningTradeFlag = true;
        r.CompositionType.Set(3);
        r.PartOfNbLegs = 2;
        r.InstrumentSystemBaseKey = BaseKey(5, 7);
        r.DeltaOrdersSeconds = 12;
        r.SummaryIndicator.Set(3);
        r.DeltaClose = -99;
        r.TradeMarker = TypeTradeMarker('B');
        r.NBBOBid = 10000;
        r.NBBOAsk = 20000;
        return r;
    }
    static void Defaults(const Trade& r)
    {
        EXPECT_TRUE(r.ExecutionDateTime.IsValid() && r.CancellationDateTime.IsValid() &&
                    r.ClearingDateTime.IsValid());
        EXPECT_EQ(std::string(r.TradingNo.GetBuffer(), 20), std::string(20, ' '));
        EXPECT_EQ(r.TradeMarker.Get(), '0');
        EXPECT_EQ(r.SettlementTerm.Get(), 0);
    }
    static void FlipValidity(Trade& r) { r.ClearingDateTime.SetRaw(r.ClearingDateTime.GetValue(), false); }
    // The trade's only text is fixed-width, so there is no terminator to write behind. Behind
    // returns a constant to match, which lets the copy check hold for this type.
    static void Scribble(Trade&) {}
    static char Behind(const Trade&) { return 'Z'; }
    // The length of 11 takes in the zero byte after the ten letters; a plain string assignment
    // would stop before it and fill with blanks.
    static void ChangeFill(Trade& r) { r.TradingNo.Assign("TRADING-NO\0", 11); }
};

template <> struct Traits<TransactionLeg>
{
    // 4 header values, nine plain attributes and six keys of two parts: 4 + 9 + 12 = 25.
    static constexpr int kFields = 25;
    static constexpr int kFrames = 2 + 1 + 6;
    static constexpr const char* kKey = "TradeBaseKey";
    static TransactionLeg Sample()
    {
        TransactionLeg r;
        Header(r, 13);
        r.ErrorDescription = "bad leg";
        r.ClearingStatus.Set(3);
        r.TransactionLegType.Set(1);
        r.Volume = 17;
        r.Price = 123400;
        r.ClearingNo = 77;
        r.ExecutionDateTime = Time(600);
        r.AllocationType.Set(4);
        r.ExchangeForPhysicals = true;
        r.TradeLegBaseKey = BaseKey(1, 1);
        r.TradeBaseKey = BaseKey(2, 2);
        r.IsClearedAtBaseKey = BaseKey(3, 3);
        r.TradingInstrumentBaseKey = BaseKey(4, 4);
        r.ExecutingSeller = BaseKey(5, 5);
        r.ExecutingBuyer = BaseKey(6, 6);
        return r;
    }
    static void Defaults(const TransactionLeg& r)
    {
        EXPECT_EQ(r.TransactionLegType.Get(), 0);
        EXPECT_EQ(r.ClearingStatus.Get(), 0);
        EXPECT_TRUE(r.ExecutionDateTime.IsValid());
        EXPECT_EQ(r.ExecutingBuyer.GetString(), "0:0");
    }
    static void FlipValidity(TransactionLeg& r)
    {
        r.ExecutionDateTime.SetRaw(r.ExecutionDateTime.GetValue(), false);
    }
    static void Scribble(TransactionLeg& r) { ::Scribble(r.ErrorDescription); }
    static char Behind(const TransactionLeg& r) { return BehindTerminator(r.ErrorDescription); }
    // The leg has no fixed-width text: a change of the price's last digit.
    static void ChangeFill(TransactionLeg& r) { r.Price = 123401; }
};

template <> struct Traits<ClearingFirmId>
{
    static constexpr int kFields = 4 + 8;
    static constexpr int kFrames = 4;
    static constexpr const char* kKey = "FirmBaseKey";
    static ClearingFirmId Sample()
    {
        ClearingFirmId r;
        Header(r, 14);
        r.FirmBaseKey = BaseKey(8, 9);
        r.ClassModel.Set(8);
        r.SubAccount = "S1";
        // Stored as "007", since the mask is filled with zeros on the left. ChangeFill then
        // assigns "70", stored as "070": the same digits in other places have to count as
        // different.
        r.FirmMask = "7";
        r.ProIdMask = "ABC";
        r.FirmIdMask = "D";
        r.ClientIdMask = "EF";
        return r;
    }
    static void Defaults(const ClearingFirmId& r)
    {
        EXPECT_EQ(std::string(r.FirmMask.GetBuffer(), 3), "000");
        EXPECT_EQ(Forms(const_cast<TypeFirmMask&>(r.FirmMask)).Chars(), "");
        EXPECT_EQ(std::string(r.SubAccount.GetBuffer(), 3), "   ");
        EXPECT_STREQ(r.ClientIdMask.c_str(), "");
    }
    // The only date is the header's CreationDate, and the shared test already flips that one.
    static void FlipValidity(ClearingFirmId&) {}
    static void Scribble(ClearingFirmId& r) { ::Scribble(r.FirmIdMask); }
    static char Behind(const ClearingFirmId& r) { return BehindTerminator(r.FirmIdMask); }
    static void ChangeFill(ClearingFirmId& r) { r.FirmMask = "70"; }
};

template <> struct Traits<MarketEvent>
{
    static constexpr int kFields = 4 + 4;
    static constexpr int kFrames = 3;
    // The event holds no key apart from the one in its header, so the declining half of WalkShape
    // is skipped for it.
    static constexpr const char* kKey = nullptr;
    static MarketEvent Sample()
    {
        MarketEvent r;
        Header(r, 15);
        r.Timestamp = "123456";
        // Goes through Forms to write the key as text. "0001" is a known key; an unknown one would
        // be replaced by "0000" and the sample would no longer differ from the default.
        Forms(r.ErrorCode).SetChars("0001");
        r.ErrorDescription = "halted";
        r.ExternalSymbol = "EXT";
        return r;
    }
    static void Defaults(const MarketEvent& r)
    {
        EXPECT_EQ(std::string(r.Timestamp.GetBuffer(), 6), "      ");
        EXPECT_EQ(std::string(r.ErrorCode.GetKey(), 4), "0000");
        EXPECT_EQ(Forms(const_cast<TypeWispErrorCode&>(r.ErrorCode)).Cell(), "No Error");
        EXPECT_EQ(std::string(r.ErrorDescription.GetBuffer(), 100), std::string(100, ' '));
    }
    static void FlipValidity(MarketEvent&) {}
    static void Scribble(MarketEvent& r) { ::Scribble(r.ExternalSymbol); }
    static char Behind(const MarketEvent& r) { return BehindTerminator(r.ExternalSymbol); }
    static void ChangeFill(MarketEvent& r) { r.ErrorDescription.Assign("halted\0", 7); }
};

template <> struct Traits<TradingInstrument>
{
    // Header 4, base record 15, two plain fields of its own, and four keys of two parts.
    static constexpr int kFields = 4 + 15 + 2 + 8;
    // The base record's attributes are walked in a frame of their own between the header's and the
    // record's, which is the extra 1 compared with Trade or AccountInformation.
    static constexpr int kFrames = 2 + 1 + 1 + 4;
    static constexpr const char* kKey = "SettlementBaseKey";
    static TradingInstrument Sample()
    {
        TradingInstrument r;
        Header(r, 16);
        r.ActivationDate = Time(1);
        r.ExpirationDate = Time(2);
        r.NominalValue = 5;
        r.ExpiryDate = Time(3);
        r.DeliveryDate = Day(30);
        r.StrikePrice = 1250000;
        r.Tick = 50;
        r.CallPutCode.Set(1);
        r.ContractSize = 100;
        r.CompositionType.Set(2);
        r.TradingInstrumentType.Set(7);
        r.InstrumentSymbol1 = "SYM1";
        r.InstrumentSymbol2 = "SYM2";
        r.InstrumentSymbol3 = "SYM3";
        r.InstrumentSymbol4 = "ABCDEFG";
        r.OpenInterest = 1000;
        r.InstrumentDescription = "an option";
        r.HasUnderlyingBaseKey = BaseKey(1, 2);
        r.InstrumentClassBaseKey = BaseKey(3, 4);
        r.SettlementBaseKey = BaseKey(5, 6);
        r.ReferentialLastChangeBaseKey = BaseKey(7, 8);
        return r;
    }
    static void Defaults(const TradingInstrument& r)
    {
        EXPECT_EQ(Forms(const_cast<TypeCallPutCode&>(r.CallPutCode)).Cell(), "Call");
        EXPECT_EQ(Forms(const_cast<TypeCompositionType&>(r.CompositionType)).Cell(), "NotComposite");
        EXPECT_EQ(Forms(const_cast<TypeTradingInstrumentType&>(r.TradingInstrumentType)).Cell(), "Option");
        EXPECT_TRUE(r.DeliveryDate.IsValid());
        EXPECT_STREQ(r.InstrumentSymbol4.c_str(), "");
        EXPECT_EQ(r.ReferentialLastChangeBaseKey.GetString(), "0:0");
    }
    static void FlipValidity(TradingInstrument& r)
    {
        r.DeliveryDate.SetRaw(r.DeliveryDate.GetValue(), false);
    }
    static void Scribble(TradingInstrument& r) { ::Scribble(r.InstrumentDescription); }
    static char Behind(const TradingInstrument& r) { return BehindTerminator(r.InstrumentDescription); }
    // The sample's text fields here are zero-terminated, so a changed key part, 6 to 7, stands in
    // for the change of fill.
    static void ChangeFill(TradingInstrument& r) { r.SettlementBaseKey.Identifier = 7; }
};

template <> struct Traits<InstrumentClass>
{
    // 4 header values, twelve plain attributes and four keys of two parts: 4 + 12 + 8 = 24.
    static constexpr int kFields = 24;
    static constexpr int kFrames = 7;
    static constexpr const char* kKey = "ClassGroup";
    static InstrumentClass Sample()
    {
        InstrumentClass r;
        Header(r, 17);
        r.Symbol = "CLS";
        r.Description = "a class";
        r.MonthCode = "FGH";
        r.SettlementPriceType.Set(2);
        r.DefaultContractSize = 100;
        r.StrikePriceGroup = BaseKey(1, 2);
        r.ClassGroup = BaseKey(3, 4);
        r.AllocationType.Set(1);
        // The largest value the field accepts; one more would be refused when the wire text is
        // read back.
        r.ClassFormat = 256;
        r.IsClearedAt = BaseKey(5, 6);
        r.ClassModel.Set(2);
        r.UnderlyingRatio = 1500;
        r.UnderlyingSymbol = "UNDER";
        r.FirstActiveDate = Day(-1);
        r.LastActiveDate = Day(365);
        r.DefaultIsinGroupBaseKey = BaseKey(7, 8);
        return r;
    }
    static void Defaults(const InstrumentClass& r)
    {
        EXPECT_EQ(Forms(const_cast<TypeMonthCode&>(r.MonthCode)).Chars(), "");
        // This text is filled with '$' and not with blanks. Chars hides the filling, so the raw
        // buffer is checked as well.
        EXPECT_EQ(std::string(r.MonthCode.GetBuffer(), 24), std::string(24, '$'));
        EXPECT_TRUE(r.FirstActiveDate.IsValid() && r.LastActiveDate.IsValid());
        EXPECT_EQ(r.ClassFormat.Get(), 0);
    }
    static void FlipValidity(InstrumentClass& r)
    {
        r.LastActiveDate.SetRaw(r.LastActiveDate.GetValue(), false);
    }
    static void Scribble(InstrumentClass& r) { ::Scribble(r.Description); }
    static char Behind(const InstrumentClass& r) { return BehindTerminator(r.Description); }
    // Puts a blank in the fourth place, where the sample has the filling '$'. For this type a
    // blank is content, so the records must differ.
    static void ChangeFill(InstrumentClass& r) { r.MonthCode.Assign("FGH ", 4); }
};

template <> struct Traits<InstrumentSystem>
{
    // 4 header values, eight plain attributes and four keys of two parts. InstrumentSystemFlag's
    // counts and the declining branch of WalkShape both build on this 20 and the 7 below, so the
    // three places change together.
    static constexpr int kFields = 20;
    static constexpr int kFrames = 7;
    static constexpr const char* kKey = "DailySummaryBaseKey";
    static InstrumentSystem Sample()
    {
        InstrumentSystem r;
        Header(r, 18);
        r.ActivationDate = Time(10);
        r.ExpirationDate = Time(20);
        r.MarketState1.Set(1);
        r.MarketState2.Set(3);
        r.GroupSymbol = "GRP";
        r.NextReferencePrice = 99000;
        r.InstrumentSystemRep1 = "ABCDEFGH";
        r.InstrumentSystemRep2 = "TRADE SYMBOL";
        r.TradingSystemBaseKey = BaseKey(1, 1);
        r.TradingInstrumentBaseKey = BaseKey(2, 2);
        r.DailySummaryBaseKey = BaseKey(3, 3);
        r.DailySummaryPreviousBaseKey = BaseKey(4, 4);
        return r;
    }
    static void Defaults(const InstrumentSystem& r)
    {
        EXPECT_EQ(Forms(const_cast<TypeMarketState1&>(r.MarketState1)).Wire(), "0");
        EXPECT_EQ(Forms(const_cast<TypeMarketState2&>(r.MarketState2)).Cell(), "Reserved");
        EXPECT_EQ(std::string(r.GroupSymbol.GetBuffer(), 5), "     ");
        EXPECT_TRUE(r.ActivationDate.IsValid() && r.ExpirationDate.IsValid());
    }
    static void FlipValidity(InstrumentSystem& r)
    {
        r.ExpirationDate.SetRaw(r.ExpirationDate.GetValue(), false);
    }
    static void Scribble(InstrumentSystem& r) { ::Scribble(r.InstrumentSystemRep2); }
    static char Behind(const InstrumentSystem& r) { return BehindTerminator(r.InstrumentSystemRep2); }
    static void ChangeFill(InstrumentSystem& r) { r.GroupSymbol.Assign("GRP\0", 4); }
};

template <> struct Traits<InstrumentSystemFlag>
{
    // The embedded system's 20 values plus the flag; in the same way the frames are its 7 plus
    // one. The record has no header of its own.
    static constexpr int kFields = 21;
    static constexpr int kFrames = 8;
    // Names the whole embedded record instead of a key, which WalkShape treats as a special case.
    static constexpr const char* kKey = "InstrumentSystem";
    static InstrumentSystemFlag Sample()
    {
        return InstrumentSystemFlag(MBool(true), Traits<InstrumentSystem>::Sample());
    }
    static void Defaults(const InstrumentSystemFlag& r)
    {
        EXPECT_FALSE(r.Flag);
        Traits<InstrumentSystem>::Defaults(r.InstrumentSystem);
        // The shared Defaults test looks at headers only in types derived from BaseBusiness, so
        // the embedded record's unwalked header word is checked here.
        EXPECT_EQ(r.InstrumentSystem.DataIndex, -1);
    }
    static void FlipValidity(InstrumentSystemFlag& r)
    {
        Traits<InstrumentSystem>::FlipValidity(r.InstrumentSystem);
    }
    static void Scribble(InstrumentSystemFlag& r) { Traits<InstrumentSystem>::Scribble(r.InstrumentSystem); }
    static char Behind(const InstrumentSystemFlag& r)
    {
        return Traits<InstrumentSystem>::Behind(r.InstrumentSystem);
    }
    static void ChangeFill(InstrumentSystemFlag& r)
    {
        Traits<InstrumentSystem>::ChangeFill(r.InstrumentSystem);
    }
};

template <> struct Traits<ReferentialInstrument>
{
    static constexpr int kFields = 60;
    static constexpr int kFrames = 2 + 1 + 1 + 2;
    static constexpr const char* kKey = "PreviousReferentialBaseKey";
    static ReferentialInstrument Sample()
    {
        ReferentialInstrument r;
        // Assigns through a reference to the base part. The header, with identifier 16, and the 15
        // base attributes come from the TradingInstrument sample; that sample's own fields and
        // keys are left behind.
        static_cast<BaseTradingInstrument&>(r) = Traits<TradingInstrument>::Sample();
        r.UnderlyingPriceType.Set(1);
        r.NetChangeExpression.Set(1);
        r.LimitRange = 12;
        r.Currency.Set(2);
        r.MinimumQuantity = 1;
        r.MaximumQuantity = 500;
        r.SettleIndicator.Set(2);
        r.StrikePriceCode = MChar('E');
        r.StrikeCurrency.Set(1);
        r.OptionType.Set(1);
        r.BoardLotType = MChar('B');
        r.AddDate = Day(1);
        r.DeleteDate = Day(2);
        r.TradingSystemUpdateRequired = true;
        r.PreviousReferentialBaseKey = BaseKey(1, 2);
        r.TradingInstrumentBaseKey = BaseKey(3, 4);
        r.DefaultDateValidity.Set(1);
        r.SettleDate = Day(3);
        r.MinimumTickIncrement = 9999;
        r.PriceDisplayFormat = "P2";
        r.NumberDisplayedDecimal = 4;
        r.TickTableIndex = "T1";
        r.HighLimit = 200000;
        r.LowLimit = -100;
        r.CreditClass = "C";
        r.CreditDelta = 7;
        r.MarginRate = 999999;
        r.MarketFlowIdentificator = "MF";
        r.BookDepth = 5;
        r.MatchingAlgorithm.Set(2);
        r.GroupSymbol = "GRP";
        r.ISIN = "CA1234567AB9";
        r.SettlementPriceType.Set(1);
        r.BoardLotQuantity = 100;
        r.StrategyQuantityType.Set(1);
        r.DeltaStrategyPercentage = 5000;
        r.StrategyType = "ST";
        r.MemberCreator = TypeFirmIdentification("0999");
        r.TraderCreator = "0TRADER";
        return r;
    }
    static void Defaults(const ReferentialInstrument& r)
    {
        // The one quantity that does not start at zero: a new record has a board lot of 1.
        EXPECT_EQ(r.BoardLotQuantity.Get(), 1);
        EXPECT_EQ(std::string(r.ISIN.GetBuffer(), 12), std::string(12, ' '));
        EXPECT_EQ(std::string(r.GroupSymbol.GetBuffer(), 5), "     ");
        EXPECT_EQ(std::string(r.PriceDisplayFormat.GetBuffer(), 2), "  ");
        EXPECT_EQ(r.StrikePriceCode.Get(), ' ');
        EXPECT_EQ(r.BoardLotType.Get(), ' ');
        EXPECT_TRUE(r.AddDate.IsValid() && r.DeleteDate.IsValid() && r.SettleDate.IsValid());
        EXPECT_FALSE(r.TradingSystemUpdateRequired);
        EXPECT_EQ(Forms(const_cast<TypeOptionType&>(r.OptionType)).Cell(), "AmericanOption");
        EXPECT_EQ(Forms(const_cast<TypeDefaultDateValidity&>(r.DefaultDateValidity)).Cell(), "Expiration");
    }
    static void FlipValidity(ReferentialInstrument& r)
    {
        r.SettleDate.SetRaw(r.SettleDate.GetValue(), false);
    }
    static void Scribble(ReferentialInstrument& r) { ::Scribble(r.CreditClass); }
    static char Behind(const ReferentialInstrument& r) { return BehindTerminator(r.CreditClass); }
    static void ChangeFill(ReferentialInstrument& r) { r.GroupSymbol.Assign("GRP\0", 4); }
};

template <> struct Traits<IsinGroup>
{
    static constexpr int kFields = 4 + 4;
    static constexpr int kFrames = 3;
    static constexpr const char* kKey = nullptr;
    static IsinGroup Sample()
    {
        IsinGroup r;
        Header(r, 19);
        r.Symbol = "GROUP";
        // Stored as "00Z9", because the number is filled with zeros on the left up to four
        // characters.
        r.LastIsinNo = "Z9";
        r.InstrGroupSymbol = "IG";
        r.NscSystem = "NSC";
        return r;
    }
    static void Defaults(const IsinGroup& r)
    {
        EXPECT_EQ(std::string(r.LastIsinNo.GetBuffer(), 4), "0000");
        // Four zeros show as an empty cell; the stored characters are visible only through
        // Desc(true).
        EXPECT_EQ(Forms(const_cast<TypeLastIsinNo&>(r.LastIsinNo)).Cell(), "");
        EXPECT_EQ(Forms(const_cast<TypeLastIsinNo&>(r.LastIsinNo)).Desc(true), "0000");
        EXPECT_EQ(std::string(r.InstrGroupSymbol.GetBuffer(), 5), "     ");
        EXPECT_STREQ(r.NscSystem.c_str(), "");
    }
    static void FlipValidity(IsinGroup&) {}
    static void Scribble(IsinGroup& r) { ::Scribble(r.Symbol); }
    static char Behind(const IsinGroup& r) { return BehindTerminator(r.Symbol); }
    // The third character is a blank, as in the sample; the zero byte in the fourth place is what
    // makes the difference.
    static void ChangeFill(IsinGroup& r) { r.InstrGroupSymbol.Assign("IG \0", 4); }
};

// Selects the header checks at compile time. False for InstrumentSystemFlag, whose header sits
// inside the embedded system.
template <class R> constexpr bool kHasHeader = std::is_base_of_v<BaseBusiness, R>;
// False for MarketEvent alone, which leaves it out of the comparison between static and object
// paths.
template <class R> constexpr bool kHasTitles = !std::is_same_v<R, MarketEvent>;
} // namespace

// Holds no state; it exists so that the typed tests below have a suite to be repeated for.
template <class R> class ReferenceRecord : public ::testing::Test
{
};
using ReferenceRecordTypes =
    ::testing::Types<AccountInformation, Trade, TransactionLeg, ClearingFirmId, MarketEvent,
                     TradingInstrument, InstrumentClass, InstrumentSystem, InstrumentSystemFlag,
                     ReferentialInstrument, IsinGroup>;
// Each of the four tests runs once for each of the eleven types, 44 runs in all. A new record
// joins by a Traits specialisation and an entry in the list above.
TYPED_TEST_SUITE(ReferenceRecord, ReferenceRecordTypes);

TYPED_TEST(ReferenceRecord, Defaults)
{
    const TypeParam r;
    // Has to be if constexpr: for a type without the header members the block must be discarded,
    // as a plain if would still need them to compile.
    if constexpr (kHasHeader<TypeParam>)
    {
        EXPECT_EQ(r.BaseKey.GetString(), "0:0");
        EXPECT_EQ(r.UpdateSession.mValue, 0);
        EXPECT_EQ(r.DataIndex, -1);
        EXPECT_TRUE(r.CreationDate.IsValid());
    }
    Traits<TypeParam>::Defaults(r);
}

TYPED_TEST(ReferenceRecord, EqualityAndCopies)
{
    // Stays unchanged as the yardstick, while copy is altered step by step in ways that equality
    // has to overlook.
    const TypeParam sample = Traits<TypeParam>::Sample();
    TypeParam copy = sample;
    EXPECT_TRUE(copy == sample);
    EXPECT_FALSE(copy != sample);

    // Validity flags, the unwalked header word and bytes behind terminators take no part.
    if constexpr (kHasHeader<TypeParam>)
    {
        copy.CreationDate.SetRaw(copy.CreationDate.GetValue(), false);
        copy.DataIndex = 5;
    }
    Traits<TypeParam>::FlipValidity(copy);
    Traits<TypeParam>::Scribble(copy);
    EXPECT_EQ(copy, sample);

    // Copies carry whole buffers.
    const TypeParam copied(copy);
    TypeParam assigned;
    assigned = copy;
    // Equality cannot show whether this byte was copied, since it ignores it, so the byte is read
    // directly. Construction and assignment are checked apart because they are separate
    // operations.
    EXPECT_EQ(Traits<TypeParam>::Behind(copied), Traits<TypeParam>::Behind(copy));
    EXPECT_EQ(Traits<TypeParam>::Behind(assigned), Traits<TypeParam>::Behind(copy));
    if constexpr (kHasHeader<TypeParam>)
    {
        // The index takes no part in equality but still travels with a copy: 5 arrives instead of
        // the default -1.
        EXPECT_EQ(copied.DataIndex, 5);
    }

    // Fixed-width fill counts.
    TypeParam filled = sample;
    // Starts from a fresh copy of the sample, so the changed fill is the only difference left to
    // find.
    Traits<TypeParam>::ChangeFill(filled);
    EXPECT_NE(filled, sample);
}

TYPED_TEST(ReferenceRecord, WalkShape)
{
    TypeParam r = Traits<TypeParam>::Sample();
    ShapeFormat all;
    r.ObjectIterator(all);
    EXPECT_EQ(all.mFields, Traits<TypeParam>::kFields);
    EXPECT_EQ(all.mFrames, Traits<TypeParam>::kFrames);
    EXPECT_TRUE(all.mStack.empty());
    if constexpr (kHasTitles<TypeParam>)
    {
        // The walk that needs no object has to name the same paths as the walk over a real one;
        // otherwise titles and values would not line up.
        EXPECT_EQ(StaticPaths<TypeParam>(), ObjectPaths(r));
    }

    // A declined key (or embedded record) gets no frame.
    if (const char* key = Traits<TypeParam>::kKey)
    {
        ShapeFormat declining(key);
        r.ObjectIterator(declining);
        // Declining a plain key takes away one frame and two values: AccountInformation drops from
        // 9 frames to 8 and from 39 fields to 37. Declining the embedded system takes away all of
        // its 7 frames and 20 values, which leaves one frame and the flag.
        const int nested = std::string(key) == "InstrumentSystem" ? 7 : 1;
        EXPECT_EQ(declining.mFrames, Traits<TypeParam>::kFrames - nested);
        EXPECT_EQ(declining.mFields, Traits<TypeParam>::kFields - (nested == 1 ? 2 : 20));
        EXPECT_TRUE(declining.mStack.empty());
    }
}

TYPED_TEST(ReferenceRecord, WireAndDescriptionRoundTrips)
{
    TypeParam a = Traits<TypeParam>::Sample();
    const std::string wire = WriteWire(a);
    TypeParam back;
    ReadWire(back, wire);
    EXPECT_EQ(back, a);
    // Equality overlooks validity flags and bytes behind terminators, so the record read back is
    // written again and the two texts are compared as a second, independent check.
    EXPECT_EQ(WriteWire(back), wire);

    TypeParam fromText;
    // The same trip through the readable description. The text is printed on failure, since the
    // record alone would not show which field was lost.
    ReadDescription(fromText, Describe(a));
    EXPECT_EQ(fromText, a) << Describe(a);
}
