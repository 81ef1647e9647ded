/*
 * Builds one fully populated trade-allocation row from fixed values and returns it by value, so
 * each caller owns a copy it can change without affecting other tests. The key goes in through the
 * constructor, and the remaining fields are then assigned one by one, coded fields by index or
 * letter. Repeated calls fill the row alike, which lets a test compare a changed row with a fresh
 * one. A field added to the row needs a line here too, or it stays at its default.
 */
#pragma once
// A trade-allocation row for the tests of the row and of the messages that change it.

#include "BroadcastTradeAllocation.h"
#include "MessageTestSupport.h"

#include <cstdint>
#include <string>

// A row with every field away from its default; date-times in whole milliseconds.
inline BroadcastTradeAllocation FilledTradeAllocation()
{
    BroadcastTradeAllocation r(BaseKey(5, 77));
    // The date-times set through At differ by one millisecond, so swapped fields show up in a
    // comparison.
    r.CreationDate = messagetest::At(1700000000001);
    r.UpdateSession = 6;
    r.StrikePrice = 1234500;
    r.CallPutCode.Set(1);
    r.ClassModel.Set(2);
    // The 64-bit first factor matters: the product, about 1.8e18, fits in int64_t but would
    // overflow a 32-bit int.
    r.DeliveryDate.SetValue(int64_t{1797379200} * 1000000000);
    r.TradeSymbol = "TRD SYM";
    r.AllocationSymbol = "ALLOC SYM";
    r.TradeVolume = 100;
    r.TradePrice = 123400;
    r.ExecutionDateTime = messagetest::At(1700000000002);
    r.TradeStatus.Set(1);
    r.CancellationDateTime = messagetest::At(1700000000003);
    r.TradeType.Set(15);
    r.TradingNo = "TN-1";
    r.PartOfNbLegs = 2;
    r.DeltaOrdersSeconds = 30;
    r.AllocationPrice = 123400000;
    r.ClearingNo = 4;
    r.AllocationType.Set(4);
    r.ExchangeForPhysicals = true;
    r.ClassSymbol = "ABC";
    r.UnderlyingSymbol = "UNDER";
    r.AllocationVolume = 60;
    r.AccountType.Set(4);
    r.PostingAction.Set(1);
    r.HedgeSpec.Set(3);
    r.ClientAccountNumber = TypeClientAccountNumber(std::string("ACC 1"));
    r.SubClearingNo = 7;
    r.ClearingStatus.Set(8);
    r.ErrorDescription = "error text";
    r.TradeIdentifier = 11;
    r.PreviousAllocationIdentifier = 12;
    r.QuickId = "QK";
    r.ClearingFirm = "CF1";
    r.TraderIdentification = "0ABCDXY";
    r.FirmIdentification = TypeFirmIdentification("0123");
    r.OppositeTraderIdentification = "0EFGHZW";
    r.OppositeFirmIdentification = TypeFirmIdentification("0456");
    r.OrderDateTime = messagetest::At(1700000000004);
    r.Verb.Set(1);
    r.ClearingType.Set(1);
    r.OriginalVolume = 60;
    r.CancelSequence = BaseKey(9, 10);
    r.OrderNumber = "ORD1";
    // Index 19 is the last of the 20 order types and travels as a letter, not a digit.
    r.OrderType.Set(19);
    r.GiveUpFirm = TypeFirmIdentification("0789");
    r.SubAccount = "SA";
    r.StrikePriceCode = MChar('K');
    r.SummaryIndicator.Set(3);
    r.Sico = "SICO1";
    r.NBBOBidPrice = 10;
    r.NBBOAskPrice = 20;
    r.TradeMarker.Set('A');
    r.UserId = "user";
    r.CancelUserId = "canceller";
    r.DeltaClose = 5;
    r.CMTA = "CM";
    r.ClientOwnerData = "ORDER#MEMO";
    r.StrategyVerb.Set(2);
    r.StrategyTradeNumber = "42";
    r.MatchNumber = "M1";
    r.NumberInMatch = 3;
    r.AllocationSico = "AS";
    r.UniqueTradeId = "99";
    r.Exposed.Set('Y');
    r.TradeMatchType.Set('S');
    r.StrategyOrderType.Set('O');
    r.StrategyTradeType.Set('R');
    r.AllocationPriceType.Set(2);
    r.AllocationGroupName = "G-1";
    r.AllocationGroupPricingAlgo.Set('W');
    // One more than AllocationPrice, so that the two prices cannot be mistaken for each other.
    r.OriginalPrice = 123400001;
    r.TransactionFlags.Set(3);
    return r;
}
