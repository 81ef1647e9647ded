// The row of a trade side built from its reference records.

#include "AccountInformation.h"
#include "BroadcastTradeAllocation.h"
#include "InstrumentClass.h"
#include "InstrumentSystem.h"
#include "MessageTestSupport.h"
#include "Trade.h"
#include "TradingInstrument.h"
#include "TransactionLeg.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using messagetest::At;

// CMTA, UserId and TransactionFlagSet are filled on purpose: the first test expects the row to
// keep its defaults there, which would prove nothing if the account were empty. Volume 40 and
// OriginalVolume 50 differ from the trade's 90, so each volume in the row can be traced to its
// source.
AccountInformation SampleAccount()
{
    AccountInformation a;
    a.Volume = 40;
    a.AccountType.Set(3);
    a.PostingAction.Set(1);
    a.HedgeSpec.Set(2);
    a.ClientAccountNumber = "CLIENT-1";
    a.SubClearingNo = 6;
    a.ClearingStatus.Set(2);
    a.ErrorDescription = "none";
    a.ClearingFirm = "CF7";
    a.TraderIdentification = "0ABCDXY";
    a.FirmIdentification = TypeFirmIdentification("0123");
    a.OrderDateTime = At(1700000000500);
    a.Verb.Set(1);
    a.ClearingType.Set(2);
    a.OriginalVolume = 50;
    a.PreviousAccount = ::BaseKey(8, 81);
    a.OrderNumber = "ORD-9";
    a.OrderType.Set(5);
    a.SubAccount = "SB";
    a.CMTA = "CMTA1";
    a.UserId = "someone";
    a.TransactionFlagSet = TypeTransactionFlagSet(3u);
    a.ClientOwnerData = "OID#MEMO";
    return a;
}

// The fourth symbol has more than four characters because the strike price code is taken from its
// fifth.
TradingInstrument SampleInstrument()
{
    TradingInstrument i;
    i.StrikePrice = 1250000;
    i.CallPutCode.Set(1);
    i.InstrumentSymbol1 = "SYM1";
    i.InstrumentSymbol4 = "ABCDEFG";
    return i;
}

// The price differs from the trade's 123500 by 100, which tells the allocation price, taken from
// the leg, from the trade price.
TransactionLeg SampleLeg()
{
    TransactionLeg l;
    l.Price = 123400;
    l.ClearingNo = 77;
    l.AllocationType.Set(4);
    l.ExchangeForPhysicals = true;
    return l;
}

// DeltaClose, TradeMarker and the two NBBO prices are set to values other than the row's defaults,
// to show that the builder does not copy them.
Trade SampleTrade()
{
    Trade t;
    t.Volume = 90;
    t.Price = 123500;
    t.ExecutionDateTime = At(1700000000600);
    t.TradeStatus.Set(1);
    t.CancellationDateTime = At(1700000000700);
    t.TradeType.Set(3);
    t.TradingNo = "TRADING-NO";
    t.PartOfNbLegs = 2;
    t.DeltaOrdersSeconds = 12;
    t.SummaryIndicator.Set(2);
    t.DeltaClose = 99;
    t.TradeMarker = TypeTradeMarker('B');
    t.NBBOBid = 10000;
    t.NBBOAsk = 20000;
    return t;
}

InstrumentClass SampleClass()
{
    InstrumentClass c(TypeClassSymbol("CLS"));
    c.ClassModel.Set(2);
    c.UnderlyingSymbol = "UNDER";
    return c;
}

// The second representation ends up as the row's TradeSymbol; the first one feeds Sico.
InstrumentSystem SampleSystem()
{
    InstrumentSystem s(TypeSymbol30("REP1"), ::BaseKey(1, 1));
    s.InstrumentSystemRep2 = "TRADE SYMBOL";
    return s;
}

// Holds by value the records that one row is built from. Each test makes its own Side and may
// change single records before calling Build, so no change leaks into another case.
struct Side
{
    AccountInformation account = SampleAccount();
    AccountInformation opposite;
    TradingInstrument instrument = SampleInstrument();
    TransactionLeg leg = SampleLeg();
    Trade trade = SampleTrade();
    InstrumentClass instrumentClass = SampleClass();
    InstrumentSystem system = SampleSystem();

    Side()
    {
        // The row takes its header, including DataIndex, from the account. The leg's key 8:70
        // below supplies only the trade identifier.
        account.BaseKey = ::BaseKey(8, 90);
        account.CreationDate = At(1700000000100);
        account.UpdateSession = 8;
        account.DataIndex = 12;
        opposite.TraderIdentification = "0EFGHZW";
        opposite.FirmIdentification = TypeFirmIdentification("0456");
        leg.BaseKey = ::BaseKey(8, 70);
        // The product is about 1.8e18, which fits in 64 bits but not in 32, hence the ll suffix.
        // The flag false marks the date as not valid, and the row must carry that over with the
        // value.
        instrument.DeliveryDate.SetRaw(1797379200ll * 1000000000, false);
    }
    // Passes the records in the order the constructor expects, with a fixed quick id. The firm is
    // optional: a null pointer leaves GiveUpFirm empty.
    BroadcastTradeAllocation Build(const Firm* giveUpFirm = nullptr) const
    {
        return BroadcastTradeAllocation(account, opposite, instrument, leg, trade, instrumentClass, system,
                                        TypeQuickId("QK9"), giveUpFirm);
    }
};
} // namespace

TEST(BroadcastTradeAllocationBuilder, CopiesTheSideAndKeepsDefaultsElsewhere)
{
    const Side side;
    const BroadcastTradeAllocation row = side.Build();
    // Session and identifier come from the account's key, not from the leg's 8:70.
    EXPECT_EQ(row.BaseKey.GetString(), "8:90");
    EXPECT_EQ(row.CreationDate.GetValue(), side.account.CreationDate.GetValue());
    EXPECT_EQ(row.UpdateSession.mValue, 8);
    EXPECT_EQ(row.DataIndex, 12);

    EXPECT_EQ(row.StrikePrice.Get(), 1250000);
    EXPECT_EQ(row.CallPutCode.Get(), 1);
    EXPECT_EQ(row.DeliveryDate.GetValue(), 1797379200ll * 1000000000);
    EXPECT_FALSE(row.DeliveryDate.IsValid()); // with its validity flag
    EXPECT_EQ(row.ClassModel.Get(), 2);
    EXPECT_STREQ(row.TradeSymbol.c_str(), "TRADE SYMBOL");
    // Two symbols from two records: this one is the instrument's first symbol, the one above is
    // the system's second representation.
    EXPECT_STREQ(row.AllocationSymbol.c_str(), "SYM1");
    EXPECT_EQ(row.TradeVolume.mValue, 90);
    EXPECT_EQ(row.TradePrice.Get(), 123500);
    EXPECT_EQ(row.ExecutionDateTime.GetValue(), side.trade.ExecutionDateTime.GetValue());
    EXPECT_EQ(row.TradeStatus.Get(), 1);
    EXPECT_EQ(row.CancellationDateTime.GetValue(), side.trade.CancellationDateTime.GetValue());
    EXPECT_EQ(row.TradeType.Get(), 3);
    EXPECT_EQ(row.TradingNo.GetString(), "TRADING-NO");
    EXPECT_EQ(row.PartOfNbLegs.mValue, 2);
    EXPECT_EQ(row.DeltaOrdersSeconds.mValue, 12);
    EXPECT_EQ(row.SummaryIndicator.Get(), 2);
    EXPECT_EQ(row.ClearingNo.mValue, 77);
    EXPECT_EQ(row.AllocationType.Get(), 4);
    EXPECT_TRUE(row.ExchangeForPhysicals);
    EXPECT_STREQ(row.ClassSymbol.c_str(), "CLS");
    EXPECT_STREQ(row.UnderlyingSymbol.c_str(), "UNDER");
    EXPECT_EQ(row.AllocationVolume.mValue, 40);
    EXPECT_EQ(row.AccountType.Get(), 3);
    EXPECT_EQ(row.PostingAction.Get(), 1);
    EXPECT_EQ(row.HedgeSpec.Get(), 2);
    EXPECT_STREQ(row.ClientAccountNumber.c_str(), "CLIENT-1");
    EXPECT_EQ(row.SubClearingNo.mValue, 6);
    EXPECT_EQ(row.ClearingStatus.Get(), 2);
    EXPECT_STREQ(row.ErrorDescription.c_str(), "none");
    // The identifier part of the leg's key 8:70, not anything from the Trade record.
    EXPECT_EQ(row.TradeIdentifier.mValue, 70);
    // The identifier part of the account's PreviousAccount, 8:81; the session is not kept in this
    // field.
    EXPECT_EQ(row.PreviousAllocationIdentifier.mValue, 81);
    EXPECT_STREQ(row.QuickId.c_str(), "QK9");
    EXPECT_STREQ(row.ClearingFirm.c_str(), "CF7");
    EXPECT_STREQ(row.TraderIdentification.c_str(), "0ABCDXY");
    EXPECT_STREQ(row.FirmIdentification.c_str(), "0123");
    // Trader and firm are the two fields the sample sets on the opposite account, and they land in
    // the row's Opposite fields. The row's own trader and firm come from the first account.
    EXPECT_STREQ(row.OppositeTraderIdentification.c_str(), "0EFGHZW");
    EXPECT_STREQ(row.OppositeFirmIdentification.c_str(), "0456");
    EXPECT_EQ(row.OrderDateTime.GetValue(), side.account.OrderDateTime.GetValue());
    EXPECT_EQ(row.Verb.Get(), 1);
    EXPECT_EQ(row.ClearingType.Get(), 2);
    EXPECT_EQ(row.OriginalVolume.mValue, 50);
    EXPECT_STREQ(row.OrderNumber.c_str(), "ORD-9");
    EXPECT_EQ(row.OrderType.Get(), 5);
    EXPECT_EQ(row.SubAccount.GetString(), "SB");
    EXPECT_STREQ(row.ClientOwnerData.c_str(), "OID#MEMO");

    // Not taken over, though the records have fields of these names.
    const BroadcastTradeAllocation defaults;
    EXPECT_EQ(row.CMTA, defaults.CMTA);
    EXPECT_STREQ(row.UserId.c_str(), "");
    EXPECT_STREQ(row.CancelUserId.c_str(), "");
    EXPECT_EQ(row.TransactionFlags.Get(), 0u);
    EXPECT_EQ(row.DeltaClose.Get(), 0);
    EXPECT_EQ(row.TradeMarker.Get(), '0');
    // The trade holds 10000 and 20000, so copying either of them would make the sum differ from 0.
    EXPECT_EQ(row.NBBOBidPrice.Get() + row.NBBOAskPrice.Get(), 0);
    EXPECT_EQ(row.StrategyTradeNumber, defaults.StrategyTradeNumber);
    EXPECT_EQ(row.UniqueTradeId, defaults.UniqueTradeId);
    EXPECT_EQ(row.AllocationSico, defaults.AllocationSico);
    EXPECT_EQ(row.TradeMatchType.Get(), 'R');

    // The leg's price with 7 decimals.
    EXPECT_EQ(row.AllocationPrice.Get(), 123400000);
    EXPECT_EQ(row.OriginalPrice.Get(), 123400000);
}

TEST(BroadcastTradeAllocationBuilder, GiveUpFirm)
{
    const Side side;
    EXPECT_STREQ(side.Build().GiveUpFirm.c_str(), "");
    const Firm firm(TypeFirmIdentification("0789"));
    // The give-up firm is the symbol of the firm passed in, here the one built from 0789.
    EXPECT_EQ(side.Build(&firm).GiveUpFirm, firm.Symbol);
}

TEST(BroadcastTradeAllocationBuilder, StrikePriceCodeAndSico)
{
    struct CodeCase
    {
        unsigned char classModel;
        const char* symbol4;
        char code;
    };
    // Class models 2 and 7 take the fifth character of the fourth symbol: ABCDE gives E and
    // ABCDXYZ gives X. A symbol with fewer than five characters gives a blank, and so do models 0
    // and 1 even when a fifth character exists.
    for (const CodeCase& c :
         {CodeCase{2, "ABCD", ' '}, CodeCase{2, "ABCDE", 'E'}, CodeCase{7, "ABCDXYZ", 'X'},
          CodeCase{7, "", ' '}, CodeCase{1, "ABCDE", ' '}, CodeCase{0, "ABCDEFG", ' '}})
    {
        Side side;
        side.instrumentClass.ClassModel.Set(c.classModel);
        side.instrument.InstrumentSymbol4 = c.symbol4;
        // The cast prints the class model as a number; an unsigned char would be printed as a
        // character.
        EXPECT_EQ(side.Build().StrikePriceCode.Get(), c.code) << int(c.classModel) << " " << c.symbol4;
    }
    struct SicoCase
    {
        const char* rep1;
        const char* sico; // 6 characters
    };
    // Sico has exactly six places: ABC is filled up with three blanks, ABCDEFGH loses its last two
    // characters, and an empty text gives six blanks.
    for (const SicoCase& c : {SicoCase{"ABC", "ABC   "}, SicoCase{"ABCDEF", "ABCDEF"},
                              SicoCase{"ABCDEFGH", "ABCDEF"}, SicoCase{"", "      "}})
    {
        Side side;
        side.system.InstrumentSystemRep1 = c.rep1;
        const BroadcastTradeAllocation row = side.Build();
        // The explicit length brings the trailing blanks into the comparison.
        EXPECT_EQ(std::string(row.Sico.GetBuffer(), 6), c.sico) << c.rep1;
    }
}
