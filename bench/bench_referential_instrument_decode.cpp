// LIBS: BaseObjects Platform
// Decodes referential-instrument wire bodies (60 fields) into one reused record and, in the
// same run, trade-allocation bodies with the trade-allocation download's decode; reports
// fields per second of each and the size of every reference record.

#include "AccountInformation.h"
#include "ClearingFirmId.h"
#include "InstrumentClass.h"
#include "InstrumentSystemFlag.h"
#include "IsinGroup.h"
#include "MMsgFormat.h"
#include "MarketEvent.h"
#include "ReferentialInstrument.h"
#include "Trade.h"
#include "TradeAllocationRows.h"
#include "TradingInstrument.h"
#include "TransactionLeg.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
// A filled referential instrument i: every text set, numbers, dates and keys varying.
ReferentialInstrument MakeReferential(int32_t i)
{
    // Large enough for the symbol text written below, which has 14 characters.
    char text[64];
    ReferentialInstrument r;
    // The second key parts start at 2000, 1000 and 3000 for the record, its previous version and
    // its trading instrument, each plus i, so within one record the three differ.
    r.BaseKey = BaseKey(9, 2000 + i);
    r.CreationDate = At(1797400000000 + i);
    r.UpdateSession = 3;
    r.ActivationDate = At(1797300000000 + i);
    r.ExpirationDate = At(1797500000000 + i);
    r.NominalValue = 1000000;
    r.ExpiryDate = At(1797600000000 + i);
    // The int64_t matters: the product is about 1.8e18, which fits 64 bits but would overflow a
    // 32-bit int.
    r.DeliveryDate.SetValue(int64_t{1797379200} * 1000000000);
    // The remainders here and below vary the values from record to record but keep them in a
    // narrow range, whatever the count.
    r.StrikePrice = 1250000 + i % 100;
    r.Tick = 50;
    r.CallPutCode.Set(static_cast<unsigned char>(i % 2));
    r.ContractSize = 100;
    r.CompositionType.Set(static_cast<unsigned char>(i % 4));
    r.TradingInstrumentType.Set(static_cast<unsigned char>(i % 8));
    // Numbers repeat after 5000 records: 7 and 5007 both give "QPX 00007 C125".
    std::snprintf(text, sizeof text, "QPX %05d C125", i % 5000);
    r.InstrumentSymbol1 = text;
    r.InstrumentSymbol2 = text;
    r.InstrumentSymbol3 = "QPX";
    r.InstrumentSymbol4 = "QPXAB";
    r.UnderlyingPriceType.Set(static_cast<unsigned char>(i % 2));
    r.NetChangeExpression.Set(1);
    r.LimitRange = 20000 + i % 50;
    r.Currency.Set(static_cast<unsigned char>(i % 3));
    r.MinimumQuantity = 1;
    r.MaximumQuantity = 10000 + i % 100;
    r.SettleIndicator.Set(1);
    r.StrikePriceCode = MChar('E');
    r.StrikeCurrency.Set(2);
    r.OptionType.Set(1);
    r.BoardLotType = MChar('B');
    r.AddDate.SetValue(int64_t{1797379200} * 1000000000);
    r.DeleteDate.SetValue(int64_t{1797465600} * 1000000000);
    r.TradingSystemUpdateRequired = i % 2 == 0;
    r.PreviousReferentialBaseKey = BaseKey(9, 1000 + i);
    r.TradingInstrumentBaseKey = BaseKey(4, 3000 + i);
    r.DefaultDateValidity.Set(1);
    r.SettleDate.SetValue(int64_t{1797552000} * 1000000000);
    r.MinimumTickIncrement = 5;
    r.PriceDisplayFormat = "P2";
    r.NumberDisplayedDecimal = 4;
    r.TickTableIndex = "T1";
    r.HighLimit = 2000000 + i % 1000;
    r.LowLimit = 100;
    r.CreditClass = "CC";
    r.CreditDelta = 7500;
    r.MarginRate = 15000;
    r.MarketFlowIdentificator = "MF";
    r.BookDepth = 5;
    r.MatchingAlgorithm.Set(2);
    r.GroupSymbol = "QPX";
    r.ISIN = "CA1234567AB9";
    r.SettlementPriceType.Set(1);
    r.BoardLotQuantity = 100;
    r.StrategyQuantityType.Set(1);
    r.DeltaStrategyPercentage = 5000;
    r.StrategyType = "ST";
    r.MemberCreator = TypeFirmIdentification("0123");
    r.TraderCreator = "0ABCDXY";
    return r;
}

using ReferentialDownload = TDownload<ReferentialInstrument, MakeReferential>;

// Decodes every body of a download into one reused record, as the trade-allocation
// download's decode does.
template <class Record, class Bodies, Record (*Make)(int32_t)> void BM_Decode(benchmark::State& state)
{
    // Has to be at least 1, because the final check builds the record count - 1.
    const int32_t count = static_cast<int32_t>(state.range(0));
    // All bodies are encoded here, before the timed loop, so only decoding is measured.
    Bodies download(count);
    // Kept across bodies and iterations, so each decode overwrites the fields of the one before
    // and no record is constructed inside the loop.
    Record record;
    MMsgFormat reader(nullptr, 0, false);
    for (auto _ : state)
    {
        for (const auto& [offset, length] : download.mBodies)
        {
            // Points the one reader at the next body inside the shared byte buffer; nothing is
            // allocated per body by this loop itself.
            reader.Initialize(download.mBytes.data() + offset, length);
            // The record's own field walk does the decoding: the reader passed to it supplies each
            // field's value from the body.
            record.ObjectIterator(reader);
        }
        benchmark::DoNotOptimize(record);
    }
    // The record holds the last body read.
    if (!(record == Make(count - 1)))
        state.SkipWithError("decoded record differs");
    // Taken from one sample record, which stands for all of them, since the rate below multiplies
    // it by the number of records.
    const int64_t fields = FieldsOf(Make(0));
    // With 20 iterations over 100,000 bodies this is 2,000,000 records; at 60 fields each the
    // field counter starts from 120,000,000 before it is divided by time.
    const double records = static_cast<double>(state.iterations() * state.range(0));
    state.counters["records/s"] = benchmark::Counter(records, benchmark::Counter::kIsRate);
    // No real or manual time is asked for in the registrations, so the library divides these rates
    // by CPU time.
    state.counters["fields/s"] =
        benchmark::Counter(records * static_cast<double>(fields), benchmark::Counter::kIsRate);
    state.counters["fields/record"] = static_cast<double>(fields);
}

// Download and MakeRow must belong together, as the last decoded record is compared with what
// MakeRow returns for the last index. The same goes for the referential pair below.
void BM_TradeAllocationDecode(benchmark::State& state)
{
    BM_Decode<BroadcastTradeAllocation, Download, MakeRow>(state);
}
BENCHMARK(BM_TradeAllocationDecode)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReferentialInstrumentDecode(benchmark::State& state)
{
    BM_Decode<ReferentialInstrument, ReferentialDownload, MakeReferential>(state);
}
// The argument is the number of bodies, the same as for the trade allocations, so that the two
// rates come from equally long runs of records.
BENCHMARK(BM_ReferentialInstrumentDecode)->Arg(100000)->Unit(benchmark::kMillisecond);

// The size of every reference record, as counters of one pass.
void BM_RecordSizes(benchmark::State& state)
{
    // The loop has no work to time, but the library expects each benchmark to run through its
    // state.
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
    // sizeof gives the fixed size of a record with its padding; memory a member might hold
    // elsewhere would not show here.
    state.counters["AccountInformation"] = sizeof(AccountInformation);
    state.counters["Trade"] = sizeof(Trade);
    state.counters["TransactionLeg"] = sizeof(TransactionLeg);
    state.counters["ClearingFirmId"] = sizeof(ClearingFirmId);
    state.counters["MarketEvent"] = sizeof(MarketEvent);
    state.counters["BaseTradingInstrument"] = sizeof(BaseTradingInstrument);
    state.counters["TradingInstrument"] = sizeof(TradingInstrument);
    state.counters["InstrumentClass"] = sizeof(InstrumentClass);
    state.counters["InstrumentSystem"] = sizeof(InstrumentSystem);
    state.counters["InstrumentSystemFlag"] = sizeof(InstrumentSystemFlag);
    state.counters["ReferentialInstrument"] = sizeof(ReferentialInstrument);
    state.counters["IsinGroup"] = sizeof(IsinGroup);
    state.counters["BroadcastTradeAllocation"] = sizeof(BroadcastTradeAllocation);
}
// The sizes are compile-time constants, so repeating the pass would add nothing.
BENCHMARK(BM_RecordSizes)->Iterations(1);
} // namespace
