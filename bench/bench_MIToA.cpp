// LIBS: MLib
// Integer to decimal text: MIToA against std::to_chars and snprintf on the
// same values (small, 32-bit and 64-bit, signed, spread over every length).
#include "MIToA.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
// Must stay a power of two: the benchmarks wrap their index with & (kValueCount - 1), so 4096 &
// 4095 returns to 0.
constexpr size_t kValueCount = 4096;

// The generator is seeded anew in each call, so benchmarks with the same T and kind convert
// identical values in identical order.
template <class T> std::vector<T> Values(int kind)
{
    std::mt19937_64 random(1234);
    std::vector<T> values(kValueCount);
    for (T& value : values)
    {
        // For kinds other than 0, a shift drops up to 31 or 63 low bits to vary the magnitude, and
        // the sign comes from a further draw. The product is taken modulo 2^64 before the cast: 5
        // times -1 ends as -5 in int32_t, but as 18446744073709551611 in uint64_t.
        uint64_t bits = random();
        if (kind == 0)
            value = static_cast<T>(bits % 10000);
        else
            // Every digit count is equally likely; every other value negative.
            value =
                static_cast<T>((bits >> (random() % (sizeof(T) * 8))) * ((random() & 1) != 0 ? T(-1) : T(1)));
    }
    return values;
}

template <class T> void BM_MIToA(benchmark::State& state)
{
    // Filled before the timed loop, so generating the numbers is not measured.
    const std::vector<T> values = Values<T>(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state)
    {
        uint64_t length;
        const char* text = MIToA::GetWithDigit(values[i++ & (kValueCount - 1)], length);
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(length);
    }
}

template <class T> void BM_ToChars(benchmark::State& state)
{
    const std::vector<T> values = Values<T>(static_cast<int>(state.range(0)));
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, and snprintf adds a
    // terminator.
    char buffer[24];
    size_t i = 0;
    for (auto _ : state)
    {
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), values[i++ & (kValueCount - 1)]);
        benchmark::DoNotOptimize(result.ptr);
        benchmark::ClobberMemory();
    }
}

template <class T> void BM_Snprintf(benchmark::State& state)
{
    const std::vector<T> values = Values<T>(static_cast<int>(state.range(0)));
    char buffer[24];
    size_t i = 0;
    for (auto _ : state)
    {
        // The cast matches %lld for each signed T. A uint64_t above 9223372036854775807 would
        // print as negative, so this template suits signed types only.
        int length = std::snprintf(buffer, sizeof(buffer), "%lld",
                                   static_cast<long long>(values[i++ & (kValueCount - 1)]));
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
    }
}

// Zero-padded to 9 characters, as fixed-width message fields are.
void BM_MIToA_Get0Format(benchmark::State& state)
{
    const std::vector<int32_t> values = Values<int32_t>(1);
    size_t i = 0;
    for (auto _ : state)
    {
        // Set again in every iteration, so whatever the call may do to it cannot carry over into
        // the next one.
        uint64_t width = 9;
        const char* text = MIToA::Get0Format(values[i++ & (kValueCount - 1)], width);
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(width);
    }
}

void BM_Snprintf_Padded(benchmark::State& state)
{
    const std::vector<int32_t> values = Values<int32_t>(1);
    char buffer[24];
    size_t i = 0;
    for (auto _ : state)
    {
        // 9 is a minimum width that includes the sign: -5 prints as -00000005, while 2147483647
        // keeps all ten digits.
        int length = std::snprintf(buffer, sizeof(buffer), "%09d", values[i++ & (kValueCount - 1)]);
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
    }
}
} // namespace

// Argument: 0 small values (0 to 9999), 1 values of every length.
BENCHMARK(BM_MIToA<int32_t>)->Arg(0)->Arg(1);
BENCHMARK(BM_ToChars<int32_t>)->Arg(0)->Arg(1);
BENCHMARK(BM_Snprintf<int32_t>)->Arg(0)->Arg(1);
BENCHMARK(BM_MIToA<int64_t>)->Arg(1);
BENCHMARK(BM_ToChars<int64_t>)->Arg(1);
BENCHMARK(BM_Snprintf<int64_t>)->Arg(1);
BENCHMARK(BM_MIToA<uint64_t>)->Arg(1);
BENCHMARK(BM_ToChars<uint64_t>)->Arg(1);
BENCHMARK(BM_MIToA_Get0Format);
BENCHMARK(BM_Snprintf_Padded);
