// LIBS: TrdObjects BaseObjects Platform
// Decodes trading-system instrument and group wire bodies into one reused record and, in the
// same run, trade-allocation bodies with the trade-allocation download's decode; reports fields
// per second of each, the ratio of each record's rate to the trade allocation's, and the
// sizes of the records.

#include "MMsgFormat.h"
#include "TradeAllocationRows.h"
#include "TrdGroup.h"
#include "TrdInstrument.h"
#include "TrdMatchClearingInfo.h"
#include "TrdNotification.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace
{
// Passed to a record's field list macro, which applies it to the fields in turn. An application
// yields a leading comma and an empty value of the field's type, so the list becomes the
// constructor arguments that follow the header. The name is ignored, and a field added to the list
// needs no change here.
#define TRD_DEFAULT_ARG(type, name, ...)                                                                     \
    , M_FIELD_TYPE(type) {}

// The header of record i.
TrdBaseObject Header(int32_t i)
{
    TrdBaseObject header;
    // The two identifiers differ from record to record but their ranges overlap: record 4000 has
    // 5000 here, which is also the UniqueIdKey number of record 0.
    header.MemTblIdentifier = MemTblIdentifier(3, 1000 + i);
    header.UniqueIdKey = MemTblIdentifier(3, 5000 + i);
    header.CreationDate = At(1797400000000 + i);
    header.UpdateDate = At(1797400005000 + i);
    header.UpdateUserName = "loader";
    // 1797379200 seconds is 20803 * 86400, a whole number of days on the scale Day() uses. The
    // 64-bit factor is needed because the product is far beyond 32 bits.
    header.LastActiveDate.SetValue(int64_t{1797379200} * 1000000000);
    return header;
}

// Turns a day count into nanoseconds, in 64 bits from the first multiplication on: Day(20800) is
// 1797120000 seconds, or 1797120000000000000. Counts above 106751 would overflow.
MDate Day(int64_t day)
{
    return MDate(day * 86400 * int64_t{1000000000}, true);
}

// A filled instrument i: a strategy of four legs with texts, prices, dates and numbers set.
TrdInstrument MakeInstrument(int32_t i)
{
    char text[64];
    // No comma after Header(i), because the macro supplies it. The values set below depend on i
    // alone: BM_Decode builds the last record a second time and compares it with the decoded one.
    TrdInstrument r(Header(i) TRDINSTRUMENT_FIELDS(TRD_DEFAULT_ARG));
    // Nine padded digits keep the text at 12 characters: record 42 gives CA000000042X.
    std::snprintf(text, sizeof text, "CA%09dX", i);
    r.Isin = text;
    std::snprintf(text, sizeof text, "QPX %05d C125", i % 5000);
    r.ExternalSymbol = text;
    r.Sico = "QPX123";
    r.ActiveStatus = MBool(true);
    r.Status.Set('S');
    r.BoardLotQuantity = 100;
    r.MinimumQuantity = 1;
    r.MaximumQuantity = 10000 + i % 100;
    r.HighLimit = 2000000 + i % 1000;
    r.LowLimit = 100;
    r.ReferencePrice = 1250000 + i % 100;
    r.TickPrice = 50;
    r.ActivationDate = MDateWithNullTime(Day(20800).GetValue(), true);
    r.ExpirationDate = MDateWithNullTime(Day(20900).GetValue(), true);
    for (int leg = 0; leg < 4; ++leg)
    {
        // Four numbers per instrument keep the leg codes distinct across records: instrument 10
        // gets 40 to 43. The weights alternate 1, -1, 1, -1.
        std::snprintf(text, sizeof text, "CA%09dL", i * 4 + leg);
        r.Legs[leg] = text;
        r.Weights[leg] = leg % 2 ? -1 : 1;
    }
    r.GroupName = "QP";
    r.ClassSymbol = "QPX";
    r.InstrumentType.Set('S');
    r.StrikePrice = 1250000;
    r.StrikePriceCode = MChar('E');
    r.SettlementDate = Day(20901);
    r.MarketFlowIndicator = "FP";
    r.SymbolDate = Day(20900);
    r.ContractSize = 100;
    r.FirstActiveDate = Day(20800);
    r.UnderlyingSymbol = "QPX";
    r.CallPutCode.Set('C');
    r.StrategyType.Set('C');
    r.UnderlyingIsin = "CA0000000001";
    r.StrategyLegsDetails = "4 legs: C125 P125 C130 P130";
    r.GroupMemId = MemTblIdentifier(3, 77);
    r.LastRfqTime = At(1797410000000 + i);
    r.NormalStateDateTime = At(1797410001000 + i);
    r.ClassMemId = MemTblIdentifier(3, 78);
    r.ActiveLevel = 1;
    r.OpenInterest = i % 500;
    r.StrategyCode.SetCharArray("20", 2, true);
    r.CurrentCycleId.Set('Q');
    r.Currency.Set('C');
    r.ProcessingFlags.Set(static_cast<uint32_t>(i % 8));
    r.CBControlPrice = 1250000;
    r.SpreadMultiplierTrading.SetCharArray("12", 2, true);
    r.SpecialistTrader = "0ABCDXYZ";
    // Larger than 32 bits can hold, so the decode also has to carry a wide number.
    r.NetPresentValue = 15000000000 + i;
    // Just the first element of this array and of the dates below is filled; further elements keep
    // their default.
    r.PreviousForwardRates[0] = 250000000;
    r.PreviousForwardRateDates[0] = Day(20799);
    r.NotificationDescCode.SetCharArray("0012", 4, true);
    r.AssociatedSico = "QPX124";
    r.OpeningPrice = 1250000 + i % 77;
    r.LastTradingDateTime = At(1797600000000);
    return r;
}

// A filled group i.
TrdGroup MakeGroup(int32_t i)
{
    char text[64];
    TrdGroup r(Header(i) TRDGROUP_FIELDS(TRD_DEFAULT_ARG));
    std::snprintf(text, sizeof text, "%02d", i % 100);
    r.Name = text;
    r.SystemRulesName = "Default rules";
    // Cycles through the values 0 to 51, so record 60 gets 8.
    r.CurrentState = TypeDrexGroupState(static_cast<unsigned char>(i % 52));
    r.CpuName = "cpu-1";
    r.DayScheduleName = "Regular day";
    r.Description = "Options on QPX";
    r.UnderlyingSymbol = "QPX";
    r.ClassFormat = 7;
    r.MaxNbTrades = 100000;
    r.MinTradeVolume = 1;
    r.Flags.Set(static_cast<uint32_t>(i % 4096));
    r.LastIsin = "CA0000012345";
    r.SystemRulesMemId = MemTblIdentifier(3, 11);
    r.CpuMemId = MemTblIdentifier(3, 12);
    r.DayScheduleMemId = MemTblIdentifier(3, 13);
    r.OpeningMMProtK = 250000;
    r.StrategyGroup = "QS";
    r.IsinCountry.SetCharArray("CA", 2, true);
    r.ClassSymbol = "QPX";
    r.UnderlyingPrice = 1234500 + i % 100;
    r.UnderlyingIssuerName = "QPX Corp";
    r.UnderlyingExternalIsin = "CA0000000001";
    r.CallPutCodeSet.Set(6);
    r.MMPMaximumTradedVolume = 5000;
    r.DefaultContractSize = 100;
    r.PositionLimit = 250000;
    r.MasterGroupId = "QM";
    r.UnderlyingEventSet.Set(3);
    r.NumberHistoricDays = 20;
    r.TOPMaximumTradedValueLimit = 1000000000;
    r.ReferenceCycleIdSet.Set(5);
    r.UnderlyingPriceUpdateDateTime = At(1797410000000 + i);
    r.UnderlyingLastSale = 1234100;
    r.UnderlyingLastSaleUpdateDateTime = At(1797410002000 + i);
    r.LastInstrumentCreationDateTime = At(1797300000000);
    r.NextTradingDays[0] = Day(20801);
    r.NextTradingDays[1] = Day(20802);
    r.ExternalPrice = 1234000;
    r.RepoRateSpreadValidationKey = static_cast<uint32_t>(i);
    return r;
}
#undef TRD_DEFAULT_ARG

using InstrumentDownload = TDownload<TrdInstrument, MakeInstrument>;
using GroupDownload = TDownload<TrdGroup, MakeGroup>;

// Fields per second of the trade-allocation decode in this run: the baseline of the ratios.
double sTradeAllocationRate = 0;

// Decodes every body of a download into one reused record; reports records and fields per
// second and, for the trading-system records, their rate over the trade allocation's.
template <class Record, class Bodies, Record (*Make)(int32_t)>
void BM_Decode(benchmark::State& state, bool baseline)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    Bodies download(count);
    // Starts as a complete record because decoding overwrites it in place; reusing it keeps
    // construction out of the loop.
    Record record = Make(0);
    MMsgFormat reader(nullptr, 0, false);
    // The library works out its rate counters after this function has returned, so the ratio needs
    // its own clock. This one measures wall time, while the library's rates use CPU time unless
    // told otherwise.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        for (const auto& [offset, length] : download.mBodies)
        {
            // The bodies share one buffer and are found by offset and length. The reader is
            // pointed at the next one, and the record's own field walk then takes the values from
            // it.
            reader.Initialize(download.mBytes.data() + offset, length);
            record.ObjectIterator(reader);
        }
        benchmark::DoNotOptimize(record);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The record holds the last body read.
    if (!(record == Make(count - 1)))
        state.SkipWithError("decoded record differs");
    // Counted on record 0 and taken to hold for the whole download.
    const int64_t fields = FieldsOf(Make(0));
    const double records = static_cast<double>(state.iterations() * state.range(0));
    state.counters["records/s"] = benchmark::Counter(records, benchmark::Counter::kIsRate);
    state.counters["fields/s"] =
        benchmark::Counter(records * static_cast<double>(fields), benchmark::Counter::kIsRate);
    state.counters["fields/record"] = static_cast<double>(fields);
    // With 10 iterations over 100000 bodies of 50 fields, 50000000 fields in 2 seconds give
    // 25000000. The baseline run stores this figure, and a repeated run replaces it. If the
    // baseline was filtered out, the stored rate stays 0 and the ratio is left out instead of
    // dividing by zero.
    const double rate = records * static_cast<double>(fields) / seconds;
    if (baseline)
        sTradeAllocationRate = rate;
    else if (sTradeAllocationRate > 0)
        state.counters["vs_trade_allocation"] = rate / sTradeAllocationRate;
}

void BM_TradeAllocationDecode(benchmark::State& state)
{
    BM_Decode<BroadcastTradeAllocation, Download, MakeRow>(state, true);
}
// Registered ahead of the two record benchmarks, because they need its rate when they finish. The
// same body count is used for the three.
BENCHMARK(BM_TradeAllocationDecode)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TrdInstrumentDecode(benchmark::State& state)
{
    BM_Decode<TrdInstrument, InstrumentDownload, MakeInstrument>(state, false);
}
BENCHMARK(BM_TrdInstrumentDecode)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TrdGroupDecode(benchmark::State& state)
{
    BM_Decode<TrdGroup, GroupDownload, MakeGroup>(state, false);
}
BENCHMARK(BM_TrdGroupDecode)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RecordSizes(benchmark::State& state)
{
    // The loop has to run for the library to accept the benchmark, but its time means nothing; the
    // sizes are compile-time constants, so one iteration is enough.
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
    state.counters["TrdInstrument"] = sizeof(TrdInstrument);
    state.counters["TrdGroup"] = sizeof(TrdGroup);
    state.counters["TrdNotification"] = sizeof(TrdNotification);
    state.counters["TrdMatchClearingInfo"] = sizeof(TrdMatchClearingInfo);
    state.counters["BroadcastTradeAllocation"] = sizeof(BroadcastTradeAllocation);
}
BENCHMARK(BM_RecordSizes)->Iterations(1);
} // namespace
