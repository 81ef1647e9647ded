#pragma once
// The send road of the multiple-allocation dialog: every row's quantity is taken from the
// selected trades in their order, each giving what it has left, and every part goes as one
// new allocation against its trade. Diagnostic lines go to the activity log.

#include "GridEntry.h"
#include "SBroadcastTradeAllocation.h"
#include "WindowSession.h"

#include <cstdint>
#include <vector>

namespace MultipleAllocationSend
{
// One part of a row: the row, the trade it is taken from and the quantity.
struct Part
{
    std::size_t row;
    std::size_t trade;
    int32_t quantity;
};

// Writes "Selected trades in MultipleAllocationsForm" and one line per trade.
void SaveSelectedTrades(LoggerBase& log, const std::vector<SBroadcastTradeAllocation>& trades);
// "MultipleAllocationsForm line(..) -- GridData index(..) -- SelectedTrades index(..) --
// CmdVolume(..) -- SelTrade AllocVolume(..)".
void SaveCustomData(LoggerBase& log, int32_t marker, int32_t row, int32_t trade, int64_t quantity,
                    int64_t tradeVolume);

// Sends every row's parts, consuming the trades' remaining volumes. When a row still has
// quantity and no trade has volume left, an error entry is logged and nothing further is sent
// (false). The parts sent are appended to sent when given.
bool SendRows(WindowSession& session, HWND owner, std::vector<SBroadcastTradeAllocation>& trades,
              const std::vector<GridEntry>& rows, std::vector<Part>* sent = nullptr);
} // namespace MultipleAllocationSend
