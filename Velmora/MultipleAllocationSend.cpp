/*
 * Splits the quantities of the dialog's rows over the selected trades and sends one command for
 * each part. SendRows walks the rows in order and takes each quantity from the first trade that
 * has volume left, lowering that trade's AllocationVolume as it goes. The trades' volumes are thus
 * the state that carries over from one row to the next. The Save functions only write diagnostic
 * lines, before and between these steps.
 */
#include "MultipleAllocationSend.h"

#include "AllocationCommands.h"

#include <string>

int64_t AllocationVolumes::LeftToAllocate(int64_t total, const std::vector<GridEntry>& rows)
{
    int64_t left = total < 0 ? 0 : total;
    // Held at 0 after each row: a total of 100 with new rows of 80 and 50 goes to 20 and then to
    // 0.
    for (const GridEntry& row : rows)
        if (row.IsNew == 1)
        {
            left -= row.NewAllocation.Volume.Get();
            if (left < 0)
                left = 0;
        }
    return left;
}

namespace MultipleAllocationSend
{
void SaveSelectedTrades(LoggerBase& log, const std::vector<SBroadcastTradeAllocation>& trades)
{
    // Returns before any text is built, so an inactive log costs nothing per trade.
    if (!log.IsActive())
        return;
    log.LogError("Selected trades in MultipleAllocationsForm");
    for (const SBroadcastTradeAllocation& trade : trades)
        log.LogError("Trade(" + trade.BaseKey.GetString() + ") -- Type(" +
                     TypeClearingType::Name(trade.ClearingType.Get()) + ") -- Product(" +
                     trade.TradeSymbol.GetString() + ") -- Allocation Volume(" +
                     std::to_string(trade.AllocationVolume.Get()) + ")");
}

// The marker only tells the calling places apart in the log. A trade index of -1 means that no
// trade is chosen yet.
void SaveCustomData(LoggerBase& log, int32_t marker, int32_t row, int32_t trade, int64_t quantity,
                    int64_t tradeVolume)
{
    if (!log.IsActive())
        return;
    log.LogError("MultipleAllocationsForm line(" + std::to_string(marker) + ") -- GridData index(" +
                 std::to_string(row) + ") -- SelectedTrades index(" + std::to_string(trade) +
                 ") -- CmdVolume(" + std::to_string(quantity) + ") -- SelTrade AllocVolume(" +
                 std::to_string(tradeVolume) + ")");
}

// The caller's trades are changed in place: after the call they hold what is left of them, also
// when the result is false.
bool SendRows(WindowSession& session, HWND owner, std::vector<SBroadcastTradeAllocation>& trades,
              const std::vector<GridEntry>& rows, std::vector<Part>* sent)
{
    LoggerBase& log = session.GetLogger();
    SaveSelectedTrades(log, trades);
    // No box between the commands: the refusals are shown together once all is sent.
    WindowSession::CommandBatch batch(session);
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        const int32_t rowIndex = static_cast<int32_t>(r);
        // A row with no quantity skips the loop and sends nothing.
        int64_t q = rows[r].NewAllocation.Volume.Get();
        SaveCustomData(log, 768, rowIndex, -1, q, 0);
        while (q > 0)
        {
            SaveCustomData(log, 771, rowIndex, -1, q, 0);
            // The search starts at the first trade each time; trades used up by earlier parts or
            // rows hold 0 and are passed over.
            std::size_t t = 0;
            for (; t < trades.size(); ++t)
            {
                const int64_t remaining = trades[t].AllocationVolume.Get();
                SaveCustomData(log, 776, rowIndex, static_cast<int32_t>(t), q, remaining);
                if (remaining > 0)
                    break;
            }
            if (t == trades.size())
            {
                log.LogError(
                    "MultipleAllocationsForm: no selected trade has volume left for GridData index(" +
                    std::to_string(rowIndex) + ") -- CmdVolume(" + std::to_string(q) + ")");
                // Parts sent before this point stay sent, so the batch is finished here as well
                // before the early return.
                batch.Finish(owner);
                return false;
            }
            SBroadcastTradeAllocation& trade = trades[t];
            // A fresh copy for each part, as volume, previous key and class model differ from
            // trade to trade.
            CommandNewAllocation command = rows[r].NewAllocation;
            const int32_t sequence = session.GetNextClientSequenceNumber();
            const int64_t remaining = trade.AllocationVolume.Get();
            SaveCustomData(log, 788, rowIndex, static_cast<int32_t>(t), q, remaining);
            int64_t part;
            // With trades of 100 and 80, a row of 150 sends 100 from the first and 50 from the
            // second, which leaves 30 for the next row.
            if (q > remaining)
            {
                part = remaining;
                q -= remaining;
                trade.AllocationVolume = 0;
            }
            else
            {
                part = q;
                trade.AllocationVolume = static_cast<int32_t>(remaining - q);
                q = 0;
            }
            command.Volume = static_cast<int32_t>(part);
            command.PreviousAllocationBaseKey = trade.BaseKey;
            command.ClassModel = trade.ClassModel;
            SaveCustomData(log, 818, rowIndex, static_cast<int32_t>(t), q, trade.AllocationVolume.Get());
            AllocationCommands::Send(session, owner, command, AllocationCommands::Description(trade, part),
                                     sequence);
            if (sent)
                sent->push_back(Part{r, t, static_cast<int32_t>(part)});
        }
    }
    batch.Finish(owner);
    return true;
}
} // namespace MultipleAllocationSend
