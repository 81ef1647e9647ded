// LIBS: MLib
// Writes and reads a record of 40 mixed fields to and from wire text.

#include "BaseKey.h"
#include "MBool.h"
#include "MFloat.h"
#include "MIntX.h"
#include "MMsgFormat.h"
#include "MRPString.h"
#include "MRecord.h"
#include "MZString.h"
#include "TInt64.h"

#include <benchmark/benchmark.h>

namespace
{
using Long = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
using Price = MFloat<4, 0>;
using Text8 = MZString<8, MValAccept>;
using Text20 = MZString<20, MValAccept>;
using Padded5 = MRPString<5, ' ', MValAccept>;
using Int64 = TInt64<int64_t, 9223372036854775807ll, -9223372036854775807ll, 0ll>;

// 40 wire fields: 4 keys (8 numbers), 8 integers, 6 prices, 8 short texts, 4 long
// texts, 4 padded texts, 2 booleans.
// clang-format off
#define BENCH_FIELDS(X)                                                                                      \
    X((BaseKey), K1)                                                                                         \
    X((BaseKey), K2) X((BaseKey), K3) X((BaseKey), K4) X((Long), I1) X((Long), I2) X((Long), I3)             \
        X((Long), I4) X((Long), I5) X((Long), I6) X((Int64), I7) X((Int64), I8) X((Price), P1)               \
            X((Price), P2) X((Price), P3) X((Price), P4) X((Price), P5) X((Price), P6) X((Text8), S1)        \
                X((Text8), S2) X((Text8), S3) X((Text8), S4) X((Text8), S5) X((Text8), S6) X((Text8), S7)    \
                    X((Text8), S8) X((Text20), L1) X((Text20), L2) X((Text20), L3) X((Text20), L4)           \
                        X((Padded5), R1) X((Padded5), R2) X((Padded5), R3) X((Padded5), R4) X((MBool), B1)   \
                            X((MBool), B2)
// clang-format on
struct BenchRecord
{
    // Both macros take the same list, so a new field is added once in BENCH_FIELDS. kFields and
    // the values in MakeRecord have to be kept in step by hand.
    M_RECORD_FIELDS(BENCH_FIELDS)
    M_RECORD_WALKS(BenchRecord, BENCH_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};
// BENCH_FIELDS has 36 entries, but each of the 4 keys counts as two numbers: 8 + 8 + 6 + 8 + 4 + 4
// + 2 = 40. It only scales the fields/s counters; the walk does not use it.
constexpr int kFields = 40;

// Mixes ordinary values with edges: a zero key, the largest int32_t, negative numbers, empty
// texts, and a padded text that fills its five characters next to shorter ones.
BenchRecord MakeRecord()
{
    BenchRecord r;
    r.K1 = BaseKey(3, 170001);
    r.K2 = BaseKey(3, 42);
    r.K3 = BaseKey(12, 2000000000);
    r.K4 = BaseKey(0, 0);
    r.I1 = 5;
    r.I2 = -123456;
    r.I3 = 2147483647;
    r.I4 = 77;
    r.I5 = 10000;
    r.I6 = -1;
    // Needs more than 32 bits, so the 64-bit field is exercised beyond the range of the Long
    // fields.
    r.I7 = 1234567890123ll;
    r.I8 = -99;
    r.P1 = 1234567;
    r.P2 = -50000;
    r.P3 = 0;
    r.P4 = 99990000;
    r.P5 = 12;
    r.P6 = 7777777777ll;
    for (Text8* s : {&r.S1, &r.S2, &r.S3, &r.S4, &r.S5, &r.S6, &r.S7, &r.S8})
        *s = "FIRM01";
    r.L1 = "ACCOUNT-0000123";
    r.L2 = "ORDER 77";
    r.L3 = "";
    r.L4 = "SYMBOLXYZ2026";
    r.R1 = "AB";
    r.R2 = "CMTA1";
    r.R3 = "";
    r.R4 = "Z";
    r.B1 = true;
    r.B2 = false;
    return r;
}

void BM_WriteRecord(benchmark::State& state)
{
    BenchRecord record = MakeRecord();
    char buffer[4096];
    MMsgFormat writer(buffer, sizeof buffer, true);
    for (auto _ : state)
    {
        // Inside the loop so that each iteration encodes the record from a fresh start.
        writer.Reset();
        record.ObjectIterator(writer);
        benchmark::DoNotOptimize(buffer);
    }
    // kIsRate divides the total by the measured time: 1,000,000 iterations in 0.5 seconds report
    // 80 million fields per second.
    state.counters["fields/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFields, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteRecord);

// Encodes the record once before timing, then decodes the same bytes repeatedly. Both directions
// go through ObjectIterator; the last constructor argument is true for the writer and false for
// the reader.
void BM_ReadRecord(benchmark::State& state)
{
    BenchRecord record = MakeRecord();
    char buffer[4096];
    MMsgFormat writer(buffer, sizeof buffer, true);
    record.ObjectIterator(writer);
    // The reader is given the length actually written, not the 4096 bytes of the buffer, whose
    // remainder is uninitialized.
    const int32_t length = static_cast<int32_t>(writer.GetBufferLen());
    BenchRecord target;
    MMsgFormat reader(buffer, length, false);
    for (auto _ : state)
    {
        reader.Reset();
        target.ObjectIterator(reader);
        benchmark::DoNotOptimize(target);
    }
    // Compares after the loop, so the check costs no measured time. It sees the result of the last
    // pass only, and a mismatch marks the run as failed instead of letting a rate for a wrong
    // decode stand.
    if (!(target == record))
        state.SkipWithError("read back differs");
    state.counters["fields/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFields, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadRecord);
} // namespace
