#pragma once
// Rows and expected-text helpers of the clearing report tests.

#include "BroadcastTradeAllocation.h"

#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>

namespace reporttest
{
inline constexpr int64_t kNano = 1000000000;
// 2021-03-05 14:05:09 and 2021-06-18 00:00:00 UTC; the tests run with TZ=UTC.
inline constexpr int64_t kExecution = 1614953109;
inline constexpr int64_t kDelivery = 1623974400;

// Expands "{n}" into n blanks, so that expected lines can be written as the column tables read.
inline std::string Blanks(const std::string& pattern)
{
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] != '{')
        {
            text += pattern[i];
            continue;
        }
        const std::size_t end = pattern.find('}', i);
        text.append(std::stoul(pattern.substr(i + 1, end - i - 1)), ' ');
        i = end;
    }
    return text;
}

// Puts the text into a text field as it is, without the fill rules of typed firm codes.
template <class Field> void Set(Field& field, const char* text)
{
    field.Assign(text, std::strlen(text));
}

// Row 5:101: an accepted Allocation of firm ABC123 without give-up.
inline BroadcastTradeAllocation Row()
{
    BroadcastTradeAllocation row(BaseKey(5, 101));
    row.ClearingType.Set(0);
    row.AllocationType.Set(4);
    row.ClearingStatus.Set(2);
    Set(row.FirmIdentification, "ABC123");
    Set(row.OppositeFirmIdentification, "XYZ456");
    Set(row.TraderIdentification, "00712345");
    row.ExecutionDateTime.SetValue(kExecution * kNano + 876000000);
    Set(row.ClassSymbol, "AB");
    row.DeliveryDate.SetValue(kDelivery * kNano);
    row.CallPutCode.Set(0);
    row.StrikePrice = 125000;
    row.Verb.Set(0);
    row.OriginalVolume = 150;
    row.AllocationPrice = 125000000;
    Set(row.ClientAccountNumber, "ACC1");
    Set(row.OrderNumber, "4711");
    row.PostingAction.Set(0);
    return row;
}

inline BroadcastTradeAllocation GiveUpRow()
{
    BroadcastTradeAllocation row = Row();
    row.ClearingType.Set(1);
    Set(row.GiveUpFirm, "XYZ456");
    Set(row.ClientAccountNumber, "@123456");
    return row;
}
// What work() returns when run with files limited to bytes, SIGXFSZ ignored, so that a
// write past the limit fails.
template <class Work> auto WithFileSizeLimit(rlim_t bytes, Work work)
{
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const auto result = work();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    return result;
}
} // namespace reporttest
