// Behaviour particular to single reference records: the account's allocation-key rule, the
// key constructors, market-event codes and times, tag tables and the enumerations'
// orderings.

#include "../RecordChecks.h"
#include "../ValueTypeForms.h"
#include "AccountInformation.h"
#include "ClearingFirmId.h"
#include "InstrumentClass.h"
#include "InstrumentSystemFlag.h"
#include "IsinGroup.h"
#include "MException.h"
#include "MTitleFormat.h"
#include "MarketEvent.h"
#include "ReferentialInstrument.h"
#include "Trade.h"
#include "TradingInstrument.h"
#include "TransactionLeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A format declining the attributes named in mDecline, recording frames and fields as
// "[" for a frame start, "]" for its end and the attribute name for a field.
class TraceFormat : public MObjectFormat
{
public:
    explicit TraceFormat(std::vector<std::string> decline)
        : MObjectFormat(true, true), mDecline(std::move(decline))
    {
    }
    // Each frame gets its own attribute cursor, starting at 0. A key's frame opened in the middle
    // of a record therefore leaves the record's position alone, and the walk resumes there once
    // the key's frame is popped.
    void ClassStart(MObjectClassFunction& descriptor) override
    {
        mTrace.push_back("[");
        mStack.push_back({&descriptor, 0});
    }
    bool ClassAttribute() override
    {
        auto& [descriptor, index] = mStack.back();
        // The index moves on before the decision is made, so a declined attribute is passed over
        // and the next call gets the one after it. The name stays in mName because AddFunction is
        // not told which attribute it is recording.
        mName = descriptor->GetAttribut(index++);
        return std::find(mDecline.begin(), mDecline.end(), mName) == mDecline.end();
    }
    // Depends on the ClassAttribute call just before it having set mName. An attribute that opens
    // a frame never gets here itself, so a key appears in the trace as "[ Session Identifier ]"
    // without the key's own name.
    void AddFunction(MObjectFunction&) override { mTrace.push_back(mName); }
    void ClassEnd() override
    {
        mTrace.push_back("]");
        mStack.pop_back();
    }
    void LoopStart(MObjectClassFunction&) override {}
    bool LoopItem() override { return true; }
    void LoopEnd() override {}

    std::vector<std::string> mDecline;
    // One entry per open frame: the descriptor, which is borrowed and not owned, and the index of
    // the next attribute to offer. The innermost frame is at the back.
    std::vector<std::pair<MObjectClassFunction*, uint64_t>> mStack;
    std::vector<std::string> mTrace;
    std::string mName;
};

// Every item is followed by a blank, the last one too, so expected strings end with a blank. A
// count reaching past the end is cut off, and a start at the end gives an empty string.
std::string Joined(const std::vector<std::string>& items, std::size_t from, std::size_t count)
{
    std::string out;
    for (std::size_t i = from; i < from + count && i < items.size(); ++i)
        out += items[i] + " ";
    return out;
}

// Runs the action and hands back the text of the MException it raises, or an empty string when it
// raises nothing. An exception of another type is not caught here and fails the test through the
// framework.
std::string RaisedText(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const MException& e)
    {
        return e.mText;
    }
    return "";
}
} // namespace

// The constructor's argument becomes the record's own key; the other fields keep their defaults.
// Trade and ClearingFirmId have constructors that put a key argument in a different field.
TEST(AccountInformation, KeyConstructor)
{
    const AccountInformation a(BaseKey(4, 9));
    EXPECT_EQ(a.BaseKey.GetString(), "4:9");
    EXPECT_TRUE(a.CreationDate.IsValid());
    EXPECT_TRUE(a.OrderDateTime.IsValid());
    EXPECT_EQ(a.DataIndex, -1);
    EXPECT_STREQ(a.ClientAccountNumber.c_str(), "");
    // Fixed-width texts are filled with blanks up to their width, so the buffer is compared over
    // its full length, 3 here and 5 for CMTA, instead of as a C string.
    EXPECT_EQ(std::string(a.SubAccount.GetBuffer(), 3), "   ");
    EXPECT_EQ(std::string(a.CMTA.GetBuffer(), 5), "     ");
    EXPECT_EQ(a.Volume.Get(), 0);
    EXPECT_EQ(a.GiveUpFirmBaseKey.GetString(), "0:0");
}

TEST(AccountInformation, AdjustWithAllocationKey)
{
    struct Case
    {
        const char* keyAccount;
        const char* result;
    };
    // The key's account number replaces the account's unless the whole text is one of the single
    // characters "*", "!" or "?". "**" is copied, so the first character alone does not decide,
    // and an empty number is copied too and wipes out "OWN".
    for (const Case& c : {Case{"*", "OWN"}, Case{"!", "OWN"}, Case{"?", "OWN"}, Case{"**", "**"},
                          Case{"A", "A"}, Case{"", ""}})
    {
        AccountInformation account;
        account.ClientAccountNumber = "OWN";
        AllocationKey key;
        key.ClientAccountNumber = c.keyAccount;
        account.AdjustWithAllocationKey(key);
        EXPECT_STREQ(account.ClientAccountNumber.c_str(), c.result) << c.keyAccount;
    }

    // Every override flag clear: the give-up firm, sub-account and key's key still change,
    // to 0:0 and blanks too.
    AccountInformation account;
    // The account starts with values that differ from the key's, so a field copied against its
    // flag shows up: type 2 against 4, posting action 1 against 0, hedge 3 against 1.
    account.GiveUpFirmBaseKey = BaseKey(1, 2);
    account.SubAccount = "XYZ";
    account.AllocationKeyBaseKey = BaseKey(3, 4);
    account.AccountType.Set(2);
    account.PostingAction.Set(1);
    account.HedgeSpec.Set(3);
    account.Volume = 70;
    const AccountInformation before = account;
    AllocationKey key;
    key.AccountType.Set(4);
    key.PostingAction.Set(0);
    key.HedgeSpecCode.Set(1);
    account.AdjustWithAllocationKey(key);
    EXPECT_EQ(account.GiveUpFirmBaseKey.GetString(), "0:0");
    EXPECT_EQ(std::string(account.SubAccount.GetBuffer(), 3), "   ");
    EXPECT_EQ(account.AllocationKeyBaseKey.GetString(), "0:0");
    EXPECT_EQ(account.AccountType.Get(), 2);
    EXPECT_EQ(account.PostingAction.Get(), 1);
    EXPECT_EQ(account.HedgeSpec.Get(), 3);
    EXPECT_EQ(account.Volume.Get(), 70);
    EXPECT_EQ(account.BaseKey, before.BaseKey);

    // Second round on the same account. The key still holds type 4, posting action 0 and hedge
    // code 1 from the first round, and only now do the flags let them through.
    key.BaseKey = BaseKey(8, 80);
    key.GiveUpFirmBaseKey = BaseKey(9, 90);
    key.SubAccount = "SUB";
    key.OverrideAccountType = true;
    key.OverridePostingAction = true;
    key.OverrideHedgeSpecCode = true;
    account.AdjustWithAllocationKey(key);
    // The field takes the key record's own BaseKey, so the account remembers which allocation key
    // was applied to it last.
    EXPECT_EQ(account.AllocationKeyBaseKey.GetString(), "8:80");
    EXPECT_EQ(account.GiveUpFirmBaseKey.GetString(), "9:90");
    EXPECT_EQ(account.SubAccount.GetString(), "SUB");
    EXPECT_EQ(account.AccountType.Get(), 4);
    // With its flag set, a zero is copied like any other value: 1 becomes 0. The flag alone
    // decides, not whether the key's value differs from the default.
    EXPECT_EQ(account.PostingAction.Get(), 0);
    EXPECT_EQ(account.HedgeSpec.Get(), 1);
}

TEST(Trade, KeyConstructorAndSettlementTerm)
{
    const Trade t(TypeTradingNo("ABCD"), BaseKey(5, 7));
    // The key argument lands in InstrumentSystemBaseKey; the trade's own key stays 0:0 until
    // someone assigns it.
    EXPECT_EQ(t.BaseKey.GetString(), "0:0");
    EXPECT_EQ(std::string(t.TradingNo.GetBuffer(), 20), "ABCD" + std::string(16, ' '));
    EXPECT_EQ(t.InstrumentSystemBaseKey.GetString(), "5:7");
    EXPECT_EQ(t.Volume.Get(), 0);

    TypeSettlementTerm term;
    Forms(term).SetChars("TradeDelivery");
    EXPECT_EQ(term.Get(), 2);
    EXPECT_EQ(Forms(term).Wire(), "2");
    // Names match by exact case. The term held 2 before this call, so the 0 that follows shows
    // that an unknown name resets the value instead of leaving the old one in place.
    Forms(term).SetChars("tradedelivery");
    EXPECT_EQ(term.Get(), 0);
    EXPECT_EQ(Forms(term).Validate("tradedelivery"), "Invalid enum [tradedelivery]");
    // The wire form takes a code that has no name. 3 is kept and compares equal to another 3, but
    // its text is empty, so writing that text back would not restore the code.
    Forms(term).ReadWire("3");
    EXPECT_EQ(term.Get(), 3);
    EXPECT_EQ(Forms(term).Chars(), "");
    TypeSettlementTerm other(static_cast<unsigned char>(3));
    EXPECT_EQ(term, other);
}

TEST(TransactionLeg, LegType)
{
    TypeTransactionLegType type;
    Forms(type).SetChars("TradeLeg");
    EXPECT_EQ(Forms(type).Wire(), "1");
    Forms(type).SetChars("tradeleg");
    EXPECT_EQ(type.Get(), 0);
    EXPECT_EQ(Forms(type).Validate("tradeleg"), "Invalid enum [tradeleg]");
    // Code 2 has no name among the leg types, so the wire read accepts it and the cell stays
    // empty.
    Forms(type).ReadWire("2");
    EXPECT_EQ(Forms(type).Cell(), "");
}

TEST(ClearingFirmId, MasksAndKeyConstructor)
{
    const ClearingFirmId id(BaseKey(2, 3), TypeClassModel(static_cast<unsigned char>(5)),
                            TypeSubAccount("AB"));
    // As with Trade, the key argument goes into a reference, FirmBaseKey here, and not into the
    // record's own key.
    EXPECT_EQ(id.FirmBaseKey.GetString(), "2:3");
    EXPECT_EQ(id.ClassModel.Get(), 5);
    EXPECT_EQ(std::string(id.FirmMask.GetBuffer(), 3), "000");
    EXPECT_TRUE(id.CreationDate.IsValid());

    // The mask is three characters wide, filled with zeros on the left and cut on the right: "5"
    // becomes "005", "70" becomes "070", and "1234" loses its last digit.
    TypeFirmMask mask;
    const std::pair<const char*, const char*> cases[] = {
        {"5", "005"}, {"1234", "123"}, {"", "000"}, {"70", "070"}};
    for (const auto& [text, stored] : cases)
    {
        Forms(mask).SetChars(text);
        EXPECT_EQ(std::string(mask.GetBuffer(), 3), stored) << text;
    }
    // A mask of nothing but zeros counts as unset in the Chars form and comes out empty, while
    // Desc(true) shows what is stored.
    Forms(mask).SetChars("000");
    EXPECT_EQ(Forms(mask).Chars(), "");
    EXPECT_EQ(Forms(mask).Desc(true), "000");
    // A fixed-width field has no delimiter on the wire, so fewer characters than its width raise
    // an error rather than being filled up.
    EXPECT_EQ(RaisedText([&] { Forms(mask).ReadWire("12"); }), "Message is too short");

    TypeText3 pro;
    Forms(pro).SetChars("ABCD");
    EXPECT_STREQ(pro.c_str(), "ABC");
    // The read consumes the field up to and including its delimiter, 4 + 1 = 5 characters,
    // although only three fit in the text. Returning 3 would make the next field start in the
    // middle of this one.
    EXPECT_EQ(Forms(pro).ReadWire("ABCD" + kDelim + "X"), 5);
    EXPECT_STREQ(pro.c_str(), "ABC");
}

TEST(MarketEvent, TimestampForms)
{
    MTimeText6 t;
    Forms(t).SetChars("1234");
    EXPECT_EQ(std::string(t.GetBuffer(), 6), "1234  ");
    // Only the Chars form drops the blanks on the right; Cell and both Desc forms show all six
    // characters.
    EXPECT_EQ(Forms(t).Chars(), "1234");
    EXPECT_EQ(Forms(t).Cell(), "1234  ");
    EXPECT_EQ(Forms(t).Desc(), "1234  ");
    EXPECT_EQ(Forms(t).Desc(true), "1234  ");
    Forms(t).SetChars("12345678");
    EXPECT_EQ(std::string(t.GetBuffer(), 6), "123456");
    EXPECT_EQ(Forms(t).Validate(nullptr), "No argument specified!");
    // Validation refuses a null pointer but does not look for digits, so "ab" passes.
    EXPECT_EQ(Forms(t).Validate("ab"), "");
    EXPECT_EQ(Forms(t).Column()->GetMaxInputLength(), 6u);
    EXPECT_EQ(RaisedText([&] { Forms(t).ReadWire("12345"); }), "Message is too short");
    // The failed read left the earlier value untouched: the length is checked before anything is
    // stored.
    EXPECT_EQ(std::string(t.GetBuffer(), 6), "123456");
}

TEST(MarketEvent, TimestampFilters)
{
    MTimeText6 before, blank, exact, nine, ten;
    before = "115959";
    exact = "120000";
    nine = "090000";
    ten = "100000";
    const auto column = Forms(before).Column();
    // Columns find their value relative to the start of a row. Each value here is its own row, so
    // binding the column to one of them makes it work for the others as well.
    column->SetOffSet(&before);
    // The filter text is written with colons while the stored time has none. "12:00:00" has to
    // match a stored "120000" exactly, which the less-than and less-or-equal checks on that value
    // pin down from both sides.
    EXPECT_TRUE(column->IsLessThan(&before, "12:00:00"));
    // A blank time counts as earlier than any real one, since a blank sorts before the digits.
    EXPECT_TRUE(column->IsLessThan(&blank, "12:00:00"));
    EXPECT_FALSE(column->IsLessThan(&exact, "12:00:00"));
    EXPECT_TRUE(column->IsLessOrEqual(&exact, "12:00:00"));
    // The stored times have no fraction, and a filter ending in ".000" still meets them exactly.
    // Both values sit on the limits, so the two flags decide alone: both true lets them in, both
    // false keeps them out.
    EXPECT_TRUE(column->IsBetween(&nine, "09:00:00.000", "10:00:00.000", true, true));
    EXPECT_TRUE(column->IsBetween(&ten, "09:00:00.000", "10:00:00.000", true, true));
    EXPECT_FALSE(column->IsBetween(&nine, "09:00:00.000", "10:00:00.000", false, false));
    EXPECT_FALSE(column->IsBetween(&ten, "09:00:00.000", "10:00:00.000", false, false));
    EXPECT_TRUE(column->Smaller(&blank, &nine));
}

TEST(MarketEvent, ErrorCode)
{
    TypeWispErrorCode code;
    // A write takes either the description or the four-character key. Any other text, including a
    // description in the wrong case, falls back to "0000".
    const std::pair<const char*, const char*> writes[] = {
        {"No Error", "0000"}, {"0001", "0001"}, {"ABCD", "0000"}, {"no error", "0000"}};
    for (const auto& [text, key] : writes)
    {
        Forms(code).SetChars(text);
        EXPECT_EQ(std::string(code.GetKey(), 4), key) << text;
    }
    // Validation is narrower than writing: it wants the description, so the key "0001" is refused
    // here although SetChars stores it.
    EXPECT_EQ(Forms(code).Validate("0001"), "Invalid value!");
    EXPECT_EQ(Forms(code).Validate("User Identification is not correct"), "");
    EXPECT_EQ(Forms(code).Desc(true), "0000]-->[No Error");

    MarketEvent a, b;
    std::string body = WriteWire(a);
    // The search begins 109 characters before the end of the wire text, so that an earlier run of
    // four zeros is not mistaken for the error code.
    const std::size_t at = body.find("0000", body.size() - 100 - 4 - 4 - 1);
    ASSERT_NE(at, std::string::npos);
    body.replace(at, 4, "ABCD");
    ReadWire(a, body);
    // An unknown key read from the wire is kept as it came, unlike one passed to SetChars. Only
    // its display falls back to "No Error", so the displayed text does not tell the two states
    // apart.
    EXPECT_EQ(std::string(a.ErrorCode.GetKey(), 4), "ABCD");
    EXPECT_EQ(Forms(a.ErrorCode).Cell(), "No Error");
    EXPECT_EQ(Forms(a.ErrorCode).Chars(), "No Error");
    b = a;
    EXPECT_EQ(a, b);
}

TEST(BaseTradingInstrument, Tables)
{
    for (uint64_t i = 0; i < 15; ++i)
    {
        ASSERT_NE(BaseTradingInstrument::GetAttribut(i), nullptr);
        // Fourteen of the fifteen attributes carry a tag. The one at index 12 has a null entry, so
        // code that goes through the tags must test for null inside the table as well as behind
        // it.
        EXPECT_EQ(BaseTradingInstrument::GetTag(i) == nullptr, i == 12) << i;
    }
    EXPECT_STREQ(BaseTradingInstrument::GetTag(0), "6055");
    EXPECT_STREQ(BaseTradingInstrument::GetTag(14), "6149");
    // The entry after the last attribute is an empty string in both tables, and indices beyond it
    // give null, however large.
    EXPECT_STREQ(BaseTradingInstrument::GetAttribut(15), "");
    EXPECT_STREQ(BaseTradingInstrument::GetTag(15), "");
    EXPECT_EQ(BaseTradingInstrument::GetAttribut(16), nullptr);
    EXPECT_EQ(BaseTradingInstrument::GetTag(1000), nullptr);

    const BaseTradingInstrument symbol(TypeSymbol30("SYM"));
    EXPECT_STREQ(symbol.InstrumentSymbol1.c_str(), "SYM");
    EXPECT_TRUE(symbol.ExpiryDate.IsValid());
}

TEST(TradingInstrument, TablesAndKeyFrames)
{
    // None of the six attributes has a tag. Unlike the base table, this one goes straight from the
    // last name at index 5 to null, with no empty entry between.
    for (uint64_t i = 0; i < 6; ++i)
        EXPECT_EQ(TradingInstrument::GetTag(i), nullptr);
    EXPECT_STREQ(TradingInstrument::GetAttribut(5), "ReferentialLastChangeBaseKey");
    EXPECT_EQ(TradingInstrument::GetAttribut(6), nullptr);

    TradingInstrument r;
    TraceFormat declined({"SettlementBaseKey"});
    r.ObjectIterator(declined);
    // Declining "Session" acts in every frame that has such an attribute. The four keys keep their
    // frames and lose one part each.
    TraceFormat partial({"Session"});
    r.ObjectIterator(partial);
    // Header frame, base frame, then the record's frame.
    const auto& t = partial.mTrace;
    const std::size_t own = std::find(t.begin(), t.end(), "OpenInterest") - t.begin();
    // The expected text has 15 items: two fields, four keys of three items and the closing
    // bracket. Asking for 16 shows that nothing follows the record's frame, and the single closing
    // bracket shows that the base frame was closed earlier and does not enclose this one.
    EXPECT_EQ(
        Joined(t, own, 16),
        "OpenInterest InstrumentDescription [ Identifier ] [ Identifier ] [ Identifier ] [ Identifier ] ] ");
    const auto& d = declined.mTrace;
    const std::size_t start = std::find(d.begin(), d.end(), "OpenInterest") - d.begin();
    EXPECT_EQ(Joined(d, start, 15), "OpenInterest InstrumentDescription [ Session Identifier ] [ Session "
                                    "Identifier ] [ Session Identifier ] ] ");

    TradingInstrument a, b;
    b = a;
    b.SettlementBaseKey.Identifier = 1;
    EXPECT_NE(a, b);
}

TEST(InstrumentClass, SymbolAndTypes)
{
    const InstrumentClass c(TypeClassSymbol("ABC"));
    EXPECT_STREQ(c.Symbol.c_str(), "ABC");
    TypeClassSymbol symbol;
    EXPECT_EQ(Forms(symbol).Validate("Letters"), "");
    EXPECT_EQ(Forms(symbol).Validate(""), "");
    // The symbol takes letters only, so a digit and a blank are both refused, while an empty text
    // passes.
    EXPECT_EQ(Forms(symbol).Validate("AB1"), "Invalid character in string");
    EXPECT_EQ(Forms(symbol).Validate("A B"), "Invalid character in string");

    InstrumentClass r;
    // Text input is limited to the range: 300 is stored as 256. The wire read further down refuses
    // the same 300 with an exception, so the two paths must not be expected to agree.
    Forms(r.ClassFormat).SetChars("300");
    EXPECT_EQ(r.ClassFormat.Get(), 256);
    std::string body = WriteWire(r);
    // ClassFormat is the field after AllocationType's single character.
    const std::string text = "256" + kDelim;
    const std::size_t at = body.find(text);
    ASSERT_NE(at, std::string::npos);
    body.replace(at, text.size(), "300" + kDelim);
    InstrumentClass back;
    EXPECT_EQ(RaisedText([&] { ReadWire(back, body); }), "Out of bounds integer value(0 <= 300 <= 256)");
}

TEST(InstrumentSystem, RepresentationConstructorAndStates)
{
    const InstrumentSystem s(TypeSymbol30("REP1"), BaseKey(6, 7));
    EXPECT_STREQ(s.InstrumentSystemRep1.c_str(), "REP1");
    EXPECT_STREQ(s.InstrumentSystemRep2.c_str(), "");
    EXPECT_EQ(s.TradingSystemBaseKey.GetString(), "6:7");
    EXPECT_EQ(s.TradingInstrumentBaseKey.GetString(), "0:0");
    EXPECT_TRUE(s.ActivationDate.IsValid() && s.ExpirationDate.IsValid());

    TypeMarketState2 state;
    Forms(state).SetChars("Frozen");
    EXPECT_EQ(Forms(state).Wire(), "2");
    Forms(state).SetChars("frozen");
    EXPECT_EQ(state.Get(), 0);

    InstrumentSystem a, b;
    b = a;
    // Both texts end up as the same five characters once filled with blanks, so a blank typed at
    // the end makes no difference to equality.
    a.GroupSymbol = "AB";
    b.GroupSymbol = "AB ";
    EXPECT_EQ(a, b);
}

TEST(InstrumentSystemFlag, FlagAndSystem)
{
    const InstrumentSystem system(TypeSymbol30("REP"), BaseKey(1, 1));
    // The constructor without a flag leaves it false; both embed a copy of the same system, so the
    // two records differ in the flag alone.
    const InstrumentSystemFlag set(MBool(true), system), clear(system);
    EXPECT_FALSE(clear.Flag);
    EXPECT_EQ(clear.InstrumentSystem, system);
    EXPECT_NE(set, clear);
    InstrumentSystemFlag other(MBool(true), system);
    EXPECT_EQ(set, other);
    other.InstrumentSystem.InstrumentSystemRep2 = "X";
    EXPECT_NE(set, other);

    TraceFormat declined({"InstrumentSystem"});
    other.ObjectIterator(declined);
    // Ten items are requested and three come back, so declining the embedded record removes its
    // frame, header and keys along with it.
    EXPECT_EQ(Joined(declined.mTrace, 0, 10), "[ Flag ] ");
}

TEST(ReferentialInstrument, TablesTitlesAndConstructors)
{
    for (const char* untagged : {"LimitRange", "TradingSystemUpdateRequired", "PreviousReferentialBaseKey",
                                 "TradingInstrumentBaseKey", "GroupSymbol"})
    {
        uint64_t i = 0;
        // Looks the attribute up by name, so the check does not depend on its position. The loop
        // also ends on the null behind the table, and the assertion that follows stops the test
        // before such an index is used.
        while (ReferentialInstrument::GetAttribut(i) &&
               std::string(ReferentialInstrument::GetAttribut(i)) != untagged)
            ++i;
        ASSERT_NE(ReferentialInstrument::GetAttribut(i), nullptr) << untagged;
        EXPECT_EQ(ReferentialInstrument::GetTag(i), nullptr) << untagged;
    }
    int tagged = 0;
    for (uint64_t i = 0; i < 39; ++i)
        tagged += ReferentialInstrument::GetTag(i) != nullptr;
    // 39 attributes less the five untagged ones checked above.
    EXPECT_EQ(tagged, 34);
    EXPECT_STREQ(ReferentialInstrument::GetTag(3), "15");
    EXPECT_STREQ(ReferentialInstrument::GetTag(38), "6081");
    EXPECT_STREQ(ReferentialInstrument::GetAttribut(39), "");
    EXPECT_STREQ(ReferentialInstrument::GetTag(39), "");
    EXPECT_EQ(ReferentialInstrument::GetAttribut(40), nullptr);

    MTitleFormat titles;
    ReferentialInstrument::StaticIterator(titles);
    // The static walk needs no object. It yields 4 header values, 15 base attributes and 41 of the
    // record's own: 37 plain ones and two keys of two parts each.
    EXPECT_EQ(titles.get_Titles().size(), 60u);

    BaseTradingInstrument base;
    base.BaseKey = BaseKey(9, 9);
    base.UpdateSession = TypeUpdateSession(3);
    const ReferentialInstrument def;
    // The arguments are positional and many have similar types, so their order has to follow the
    // constructor exactly. The header travels in with the base record, as the 9:9 key shows.
    ReferentialInstrument built(
        base, def.UnderlyingPriceType, def.NetChangeExpression, def.LimitRange, def.Currency,
        def.MinimumQuantity, def.MaximumQuantity, def.SettleIndicator, def.StrikePriceCode,
        def.StrikeCurrency, def.OptionType, def.BoardLotType, def.AddDate, def.DeleteDate,
        def.TradingSystemUpdateRequired, def.PreviousReferentialBaseKey, def.TradingInstrumentBaseKey,
        def.DefaultDateValidity, def.SettleDate, def.MinimumTickIncrement, def.PriceDisplayFormat,
        def.NumberDisplayedDecimal, def.TickTableIndex, def.HighLimit, def.LowLimit, def.CreditClass,
        def.CreditDelta, def.MarginRate, def.MarketFlowIdentificator, def.BookDepth, def.MatchingAlgorithm,
        def.GroupSymbol, def.ISIN, def.SettlementPriceType, def.BoardLotQuantity, def.StrategyQuantityType,
        def.DeltaStrategyPercentage, def.StrategyType, def.MemberCreator, def.TraderCreator);
    EXPECT_EQ(built.BaseKey.GetString(), "9:9");
    EXPECT_EQ(built.UpdateSession.mValue, 3);
    EXPECT_EQ(built.BoardLotQuantity.Get(), 1);
}

TEST(ReferentialInstrument, EnumerationOrders)
{
    ReferentialInstrument rows[3];
    rows[0].Currency.Set(0); // CAD
    rows[1].Currency.Set(1); // USD
    rows[2].Currency.Set(2); // EUR
    const auto column = Forms(rows[0].Currency).Column();
    // The offset is taken from the row that owns the column's field; after that the column can
    // read the same field in the other rows.
    column->SetOffSet(&rows[0]);
    std::vector<ReferentialInstrument*> order = {&rows[1], &rows[0], &rows[2]};
    std::sort(order.begin(), order.end(),
              [&](ReferentialInstrument* a, ReferentialInstrument* b) { return column->Smaller(a, b); });
    std::string sorted;
    for (ReferentialInstrument* r : order)
        sorted += Forms(r->Currency).Cell() + " ";
    // Sorting goes by name, not by code: by code the order would be CAD 0, USD 1, EUR 2. The
    // filters agree with it, since USD has a lower code than EUR and still does not count as less.
    EXPECT_EQ(sorted, "CAD EUR USD ");
    EXPECT_TRUE(column->IsLessThan(&rows[0], "EUR"));
    EXPECT_FALSE(column->IsLessThan(&rows[1], "EUR"));
    EXPECT_FALSE(column->IsLessThan(&rows[2], "EUR"));

    rows[0].StrikeCurrency.Set(2);
    EXPECT_EQ(Forms(rows[0].StrikeCurrency).Desc(true), "2]-->[EUR");
    EXPECT_EQ(Forms(rows[0].StrikeCurrency).Desc(), "EUR");
    // The unknown lower-case name resets the currency to code 0, which is CAD and not a neutral
    // value. Validate is what tells the caller that the text was refused.
    Forms(rows[0].Currency).SetChars("usd");
    EXPECT_EQ(rows[0].Currency.Get(), 0);
    EXPECT_EQ(Forms(rows[0].Currency).Validate("usd"), "Invalid enum [usd]");
    Forms(rows[0].UnderlyingPriceType).ReadWire("2");
    EXPECT_EQ(Forms(rows[0].UnderlyingPriceType).Cell(), "");
    EXPECT_EQ(Forms(rows[0].UnderlyingPriceType).Wire(), "2");
}

TEST(IsinGroup, LastIsinNoAndConstructor)
{
    const IsinGroup g(TypeGroupSymbol("IG"));
    EXPECT_EQ(g.InstrGroupSymbol.GetString(), "IG");
    EXPECT_EQ(std::string(g.LastIsinNo.GetBuffer(), 4), "0000");
    EXPECT_EQ(g.BaseKey.GetString(), "0:0");

    TypeLastIsinNo n;
    // Digits and capital letters are allowed. The length is not judged, so "ABCDE" passes here
    // although a write keeps only its first four characters.
    const std::pair<const char*, const char*> checks[] = {{"00Z9", ""},
                                                          {"ABCDE", ""},
                                                          {"", ""},
                                                          {"00z9", "Invalid character in string"},
                                                          {"abcde", "Invalid character in string"},
                                                          {"A-1", "Invalid character in string"}};
    for (const auto& [text, message] : checks)
        EXPECT_EQ(Forms(n).Validate(text), message) << text;
    EXPECT_EQ(Forms(n).Validate(nullptr), "No argument specified!");
    // Writing fills with zeros on the left and cuts on the right, and does not check characters:
    // "z" is stored as "000z" even though validation refuses small letters.
    const std::pair<const char*, const char*> writes[] = {{"7", "0007"}, {"ABCDE", "ABCD"}, {"z", "000z"}};
    for (const auto& [text, stored] : writes)
    {
        Forms(n).SetChars(text);
        EXPECT_EQ(std::string(n.GetBuffer(), 4), stored) << text;
    }
    Forms(n).SetChars("7");
    // The cell drops the zeros put in front, so "0007" is displayed as "7".
    EXPECT_EQ(Forms(n).Cell(), "7");
    EXPECT_EQ(RaisedText([&] { Forms(n).ReadWire("123"); }), "Message is too short");
}
