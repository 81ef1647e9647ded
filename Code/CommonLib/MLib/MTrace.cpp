/*
 * Turns a comma-separated setting text into a bit mask and output options, and turns the current
 * state back into such a text. MTrace_SetParameters parses first, then stores the level and the
 * mask, and passes the options on last. IsTraced answers from those two stored values alone, while
 * GetTraceLevelString also reads the output settings.
 */
#include "MTrace.h"

#include "AToI.h"
#include "MError.h"
#include "MIntX.h"
#include "MStringUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

namespace
{
// Source text and lines of the records of the setting parser.
constexpr const char* kTraceSource = "Code/CommonLib/MLib/MTrace";
constexpr uint32_t kLineSkipped = 462;
constexpr uint32_t kLineValidNames = 463;
constexpr uint32_t kLineFileAndForceFile = 473;

constexpr uint64_t Symbol(uint32_t family, uint32_t mask)
{
    // The family is widened before the shift, because shifting a 32-bit value by 32 is undefined.
    return (static_cast<uint64_t>(family) << 32) | mask;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares unequal, so no length check is needed here.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The item's value after a keyword, as written.
std::string Rest(const std::string& item, size_t keywordLength)
{
    return item.substr(keywordLength);
}
} // namespace

const MTraceSymbol TraceSymbols[22] = {
    {"DICT1", Symbol(1, 0x8)},        {"DICT2", Symbol(1, 0x10)},     {"DICT3", Symbol(1, 0x18)},
    {"IN1", Symbol(2, 0x20)},         {"IN2", Symbol(2, 0x40)},       {"IN3", Symbol(2, 0x60)},
    {"OUT1", Symbol(3, 0x80)},        {"OUT2", Symbol(3, 0x100)},     {"OUT3", Symbol(3, 0x180)},
    {"BD1", Symbol(4, 0x200)},        {"BD2", Symbol(4, 0x400)},      {"BD3", Symbol(4, 0x600)},
    {"COM1", Symbol(5, 0x800)},       {"COM2", Symbol(5, 0x1000)},    {"COM3", Symbol(5, 0x1800)},
    {"MEMTBL1", Symbol(6, 0x2000)},   {"MEMTBL2", Symbol(6, 0x4000)}, {"MEMTBL3", Symbol(6, 0x6000)},
    {"SCHEDULE1", Symbol(7, 0x8000)}, {"PERF1", Symbol(8, 0x10000)},  {"PERF2", Symbol(8, 0x20000)},
    {"PERF3", Symbol(8, 0x30000)},
};

std::ostream* tttt = &std::cout;

int32_t MTrace::mTraceLevel = 0;
int32_t MTrace::mTraceLevelBitTrace = 0;
const uint32_t MTrace::mTraceBit[MTrace::kFamilyCount] = {0x7,    0x18,   0x60,   0x180,  0x600,
                                                          0x1800, 0x6000, 0x8000, 0x30000};
// Static storage is zeroed before this initializer runs, so the function returns false when the
// variable is absent or not exactly "Yes".
bool MTrace::mTestNoRegression = MTrace::InitFlagTestNoRegression();
bool MTrace::mChangeOutputOnChangeLog = false;
MTraceMsg MTrace::mTraceMsg(true);

bool MTrace::InitFlagTestNoRegression()
{
    const char* value = std::getenv("TestNoRegression");
    if (value != nullptr && std::strcmp(value, "Yes") == 0)
    {
        mTestNoRegression = true;
        std::fputs("TestNoRegression is active \n", stdout);
        std::fflush(stdout);
    }
    return mTestNoRegression;
}

bool MTrace::IsTraced(int family, int depth)
{
    // Family 0 is the general level and is refused here; a level of 0 switches off every category,
    // whatever its bits.
    if (mTraceLevel <= 0 || family < 1 || family >= kFamilyCount || depth < 1 || depth > 3)
        return false;
    const uint32_t bits = mTraceBit[family] & static_cast<uint32_t>(mTraceLevelBitTrace);
    // The depth masks of a family are its lowest bit times 1, 2 and 3.
    const uint32_t lowest = mTraceBit[family] & (~mTraceBit[family] + 1);
    // Family 2 has mask 0x60 and lowest bit 0x20, so depth 2 needs 0x40 and is met by IN2 or IN3.
    // The cap serves family 7, whose single bit 0x8000 then answers for all three depths.
    const uint32_t wanted = std::min(lowest * static_cast<uint32_t>(depth), mTraceBit[family]);
    return bits >= wanted;
}

int32_t MTrace::ParseTraceLevel(const char* text, Parameters& parameters)
{
    parameters.mFileName.clear();
    parameters.mPipeTemplate.clear();
    parameters.mSwitchDelay = MTimeDuration::msNull;
    parameters.mMaxSize = 0;

    std::vector<std::string> items;
    Split(items, text != nullptr ? text : "", ',');
    uint32_t mask = 0;
    for (const std::string& item : items)
    {
        // Only this upper-case copy is matched against names and keywords; values are cut from the
        // untouched item, so file names keep their case.
        std::string upper = item.substr(0, mTraceInputMaxLength);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

        const MTraceSymbol* symbol =
            std::find_if(std::begin(TraceSymbols), std::end(TraceSymbols),
                         [&upper](const MTraceSymbol& entry) { return upper == entry.mName; });
        if (symbol != std::end(TraceSymbols))
        {
            // Masks are combined with OR, so "IN1,IN2" gives 0x60, the same as "IN3".
            mask |= symbol->Mask();
            continue;
        }
        // Each minimum length is the keyword plus one character, so a bare "FILE:" is not taken as
        // a file option and falls through to the later branches.
        const size_t length = upper.size();
        if (length >= 6 && StartsWith(upper, "FILE:"))
            parameters.mFileName = Rest(item, 5);
        else if (length >= 11 && StartsWith(upper, "FORCEFILE:"))
            parameters.mForceFileName = Rest(item, 10);
        else if (length >= 6 && StartsWith(upper, "PIPE:"))
            parameters.mPipeTemplate = Rest(item, 5);
        else if (length >= 8 && StartsWith(upper, "SWITCH:"))
            parameters.mSwitchDelay = Rest(item, 7).c_str();
        else if (length >= 9 && StartsWith(upper, "MAXSIZE:"))
        {
            // An optional sign, then the digits; the sign reads as a zero digit.
            const std::string value = Rest(item, 8);
            int32_t megabytes = 0;
            AToIBase<10>::GetUnsigned(megabytes, value.data(), value.size());
            // Negating in unsigned arithmetic avoids signed overflow.
            if (!value.empty() && value[0] == '-')
                megabytes = static_cast<int32_t>(0u - static_cast<uint32_t>(megabytes));
            parameters.mMaxSize = megabytes;
        }
        else if (length == 23 && upper == "CHANGEOUTPUTONCHANGELOG")
            mChangeOutputOnChangeLog = true;
        else if (length == 16 && upper == "TESTNOREGRESSION")
            mTestNoRegression = true;
        else if (MIntX<uint32_t, 4294967295u, 0u, 0u>::Validate(item.c_str()) == nullptr)
        {
            uint32_t value = 0;
            AToIBase<10>::GetUnsigned(value, item.data(), item.size());
            // A plain number supplies raw mask bits: 34 is 0x22, which means level 2 together with
            // IN1.
            mask |= value;
        }
        else
        {
            // An unrecognised item adds no bits and parsing goes on; the two records name the item
            // and list the accepted category names.
            std::string names;
            for (const MTraceSymbol& entry : TraceSymbols)
                names.append(entry.mName).push_back(',');
            MError(kTraceSource, kLineSkipped, ERROR_LEVEL_INFO, "Skipped invalid trace level '%s'",
                   item.c_str());
            MError(kTraceSource, kLineValidNames, ERROR_LEVEL_INFO, "trace level valid: %s", names.c_str());
        }
    }
    // A category alone traces at level 1.
    if (mask != 0 && (mask & mTraceBit[0]) == 0)
        mask += 1;
    // Testing after the loop catches the pair in either order.
    if (!parameters.mFileName.empty() && !parameters.mForceFileName.empty())
    {
        MError(kTraceSource, kLineFileAndForceFile, ERROR_LEVEL_CRITICAL,
               "Cannot use FILE: and FORCEFILE: at the same time");
        std::exit(1);
    }
    return static_cast<int32_t>(mask);
}

std::string MTrace::GetTraceLevelString()
{
    std::string text;
    if (mTraceLevel != 0)
        text.append(std::to_string(mTraceLevel)).push_back(',');
    const uint32_t whole = static_cast<uint32_t>(mTraceLevelBitTrace);
    for (const MTraceSymbol& entry : TraceSymbols)
    {
        // The family's bits must equal the entry's mask, so 0x60 is written as IN3 alone and not
        // also as IN1 and IN2.
        if ((mTraceBit[entry.Family()] & whole) == entry.Mask())
            text.append(entry.mName).push_back(',');
    }
    auto option = [&text](const char* keyword, const std::string& value)
    {
        // Level and category names already end in a comma, while an option does not, so the
        // separator is added only after an option.
        if (!text.empty() && text.back() != ',')
            text.push_back(',');
        text.append(keyword).append(value);
    };
    if (TracePipeTemplate[0] != '\0')
        option("PIPE:", TracePipeTemplate);
    if (SwitchByPeriod())
        option("SWITCH:", msTraceSwitchDelay.GetString(':', true));
    // The size is held in bytes and written in megabytes: 3145728 gives 3.
    if (TraceMaxFileSize != 0)
        option("MAXSIZE:", std::to_string(TraceMaxFileSize >> 20));
    if (TraceFileName[0] != '\0')
        option("FILE:", TraceFileName);
    return text;
}

void MTrace_SetParameters(const char* text)
{
    MTrace::Parameters parameters;
    const int32_t mask = MTrace::ParseTraceLevel(text, parameters);
    // "IN2" parses to 0x41, so the level becomes 1 while the mask keeps both parts.
    MTrace::mTraceLevel = mask & 0x7;
    MTrace::mTraceLevelBitTrace = mask;
    // "FILE:x" alone yields mask 0, so its options are dropped and the current output stays;
    // keyword flags were already set during parsing.
    if (MTrace::mTraceLevel > 0)
        MTrace::SetParameters(parameters);
}
