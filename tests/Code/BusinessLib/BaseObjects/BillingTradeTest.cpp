/*
 * Checks BillingTrade, a wide record mixing dates, prices, numbers, enumerations, fixed-width
 * texts and nested keys. SampleBillingTrade fills it with edge values such as a negative price, a
 * sequence number of -1 and an overlong sub-account, and most tests start from it. They cover
 * defaults, the validation of typed text, equality, and agreement between the object walk, the
 * static walk, the wire form and the description.
 */
#include "BillingTrade.h"
#include "../RecordChecks.h"
#include "../ValueTypeForms.h"

#include <gtest/gtest.h>

namespace
{
constexpr int64_t kDayBillingTrade = 1797379200LL * 1000000000; // 2026-12-16, a UTC midnight

BillingTrade SampleBillingTrade()
{
    BillingTrade t;
    t.BaseKey = BaseKey(7, 8);
    // 3723 seconds after midnight is 01:02:03, a time with no fraction of a second.
    t.CreationDate = MDateTime(kDayBillingTrade + 3723LL * 1000000000, true);
    t.UpdateSession = TypeUpdateSession(2);
    t.TradeStatus.Set(1);
    t.TradeDate = MDate(kDayBillingTrade, true);
    t.Price = 125000;
    t.ClearingNumber = BillingTrade::Number(11);
    // -1 is the lowest sequence number that validation accepts, so the round trips also cover the
    // negative end.
    t.SequenceNumber = BillingTrade::SequenceNumberType(-1);
    t.SubClearingNumber = BillingTrade::Number(12);
    t.ClearingInstrumentSymbol = "SYMBOL";
    t.InstrumentType.Set(7);
    t.TradingInstrumentBaseKey = BaseKey(1, 99);
    t.InputPrice = -500;
    // 86400 seconds is one day, which gives the midnight before the trade date.
    t.LastActivityDate = MDate(kDayBillingTrade - 86400LL * 1000000000, true);
    t.Quantity = BillingTrade::Number(100);
    t.InterExchangeCode = "IX";
    t.BuyerFirm = TypeFirmIdentification("0123");
    t.BuyerAccountType.Set(4);
    t.BuyerSubAccount = "AB";
    t.BuyerHedgeSpecCode.Set(3);
    t.BuyerBillingAccountType.Set(5);
    t.SellerFirm = TypeFirmIdentification("45678");
    t.SellerAccountType.Set(1);
    // Six characters for a field of four: only "ABCD" is stored, as the field text test confirms.
    t.SellerSubAccount = "ABCDEF";
    t.SellerHedgeSpecCode.Set(2);
    t.SellerBillingAccountType.Set(4);
    t.StartBaseKey = BaseKey(5, 6);
    return t;
}
} // namespace

TEST(BillingTrade, Defaults)
{
    BillingTrade t;
    uint64_t attributes = 0;
    // Counts names until the first null, so the list must have no gap before its end.
    while (BillingTrade::GetAttribut(attributes) != nullptr)
        ++attributes;
    EXPECT_EQ(attributes, 24u);
    EXPECT_EQ(Forms(t.TradeStatus).Cell(), "Active");
    EXPECT_TRUE(t.TradeDate.IsValid());
    EXPECT_EQ(t.TradeDate, t.LastActivityDate);
    EXPECT_EQ(t.Price.Get(), 0);
    EXPECT_EQ(t.SequenceNumber.mValue, 0);
    EXPECT_EQ(std::string(t.InterExchangeCode.GetBuffer(), 2), "  ");
    EXPECT_EQ(std::string(t.BuyerSubAccount.GetBuffer(), 4), "    ");
    EXPECT_EQ(t.StartBaseKey.GetString(), "0:0");
    EXPECT_EQ(t.DataIndex, -1);
    EXPECT_EQ(Forms(t.SellerBillingAccountType).Cell(), "Client");
}

TEST(BillingTrade, DateAndSequenceConstructor)
{
    // Five nanoseconds off midnight and marked invalid: the constructor must keep both as they
    // are, without rounding the value or repairing the flag.
    const MDate invalid(kDayBillingTrade + 5, false);
    BillingTrade t(invalid, BillingTrade::SequenceNumberType(17));
    EXPECT_EQ(t.TradeDate.GetValue(), kDayBillingTrade + 5);
    EXPECT_FALSE(t.TradeDate.IsValid());
    EXPECT_EQ(t.SequenceNumber.mValue, 17);
    EXPECT_EQ(t.Quantity.mValue, 0);
    EXPECT_EQ(Forms(t.SequenceNumber).Validate("-1"), "");
    // The accepted range runs from -1 to 2147483647. Just outside it, -2 and 2147483648 give the
    // range message, while empty and non-numeric texts each have a message of their own.
    EXPECT_EQ(Forms(t.SequenceNumber).Validate("-2"), "Value outside of the range!");
    EXPECT_EQ(Forms(t.SequenceNumber).Validate(""), "Invalid null value!");
    EXPECT_EQ(Forms(t.SequenceNumber).Validate("2147483648"), "Value outside of the range!");
    EXPECT_EQ(Forms(t.SequenceNumber).Validate("12a"), "Invalid numeric value!");
}

TEST(BillingTrade, FieldTexts)
{
    BillingTrade t = SampleBillingTrade();
    EXPECT_EQ(std::string(t.SellerSubAccount.GetBuffer(), 4), "ABCD");
    EXPECT_EQ(Forms(t.BuyerSubAccount).Cell(), "AB");
    // The known name is "FrequentTrader". Setting an unknown one does not keep the old value 5 but
    // falls back to 0; only Validate reports the error.
    Forms(t.BuyerBillingAccountType).SetCell("Frequent");
    EXPECT_EQ(t.BuyerBillingAccountType.Get(), 0);
    EXPECT_EQ(Forms(t.BuyerBillingAccountType).Validate("Frequent"), "Invalid enum [Frequent]");
    EXPECT_EQ(Forms(t.BuyerBillingAccountType).Validate("FrequentTrader"), "");
}

TEST(BillingTrade, EqualityAndCopies)
{
    BillingTrade a = SampleBillingTrade();
    a.DataIndex = 3;
    BillingTrade b = a;
    EXPECT_EQ(b.DataIndex, 3);
    EXPECT_EQ(a, b);
    b.TradeDate.SetRaw(a.TradeDate.GetValue(), !a.TradeDate.IsValid());
    b.DataIndex = 0;
    EXPECT_EQ(a, b);
    // The stored text was "AB" and two blanks. The X lands in the fourth byte, and unlike bytes
    // behind a NUL, those after a blank do count.
    b.BuyerSubAccount = "AB X";
    EXPECT_NE(a, b);
    b = a;
    b.StartBaseKey = BaseKey(5, 7);
    EXPECT_NE(a, b);

    BillingTrade fields(a.BaseKey, a.CreationDate, a.UpdateSession, a.TradeStatus, a.TradeDate, a.Price,
                        a.ClearingNumber, a.SequenceNumber, a.SubClearingNumber, a.ClearingInstrumentSymbol,
                        a.InstrumentType, a.TradingInstrumentBaseKey, a.InputPrice, a.LastActivityDate,
                        a.Quantity, a.InterExchangeCode, a.BuyerFirm, a.BuyerAccountType, a.BuyerSubAccount,
                        a.BuyerHedgeSpecCode, a.BuyerBillingAccountType, a.SellerFirm, a.SellerAccountType,
                        a.SellerSubAccount, a.SellerHedgeSpecCode, a.SellerBillingAccountType,
                        a.StartBaseKey);
    EXPECT_EQ(fields, a);
    // Passing the fields one by one gives an equal record but not the source's row index of 3.
    EXPECT_EQ(fields.DataIndex, -1);
}

TEST(BillingTrade, WalksWireAndDescription)
{
    BillingTrade a = SampleBillingTrade();
    const std::vector<std::string> paths = ObjectPaths(a);
    // The header gives four paths. The record has 24 attributes, but its two keys each give
    // Session and Identifier in place of one path: 22 + 2 * 2 = 26.
    ASSERT_EQ(paths.size(), 4u + 26u);
    EXPECT_EQ(paths[4], "TradeStatus");
    EXPECT_EQ(paths[12], "Session"); // TradingInstrumentBaseKey, nested
    EXPECT_EQ(paths.back(), "Identifier");
    EXPECT_EQ(StaticPaths<BillingTrade>(), paths);
    EXPECT_STREQ(BillingTrade::GetAttribut(23), "StartBaseKey");

    const std::string wire = WriteWire(a);
    BillingTrade back;
    ReadWire(back, wire);
    EXPECT_EQ(back, a);
    // Writing the copy again and comparing the bytes also catches differences that the equality
    // operator ignores.
    EXPECT_EQ(WriteWire(back), wire);

    BillingTrade fromText;
    ReadDescription(fromText, Describe(a));
    EXPECT_EQ(fromText, a) << Describe(a);
}
