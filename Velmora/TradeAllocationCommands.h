#pragma once
// The allocation operations of the trade-allocation window over what they need of it: the
// displayed rows, their selection and rules, the current row, the quick-id choice. The
// window implements TradeAllocationRows; the operations ask through the prompt and send
// through the session.

#include "AllocationCommands.h"
#include "SBroadcastTradeAllocation.h"
#include "WindowSession.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TradeAllocationRows
{
public:
    virtual HWND WindowHandle() const = 0;
    // Displayed data rows (the grid's rows less the title row).
    virtual int32_t DisplayedRowCount() const = 0;
    virtual const SBroadcastTradeAllocation& DisplayedRow(int32_t row) const = 0;
    virtual bool IsRowSelected(int32_t row) const = 0;
    virtual bool CanAllocate(int32_t row) const = 0;
    virtual bool CanDeleteAllocation(int32_t row) const = 0;
    // The trade of a key as it stands now (the session's stored row); null when none is held.
    virtual const SBroadcastTradeAllocation* CurrentTrade(const BaseKey& key) const = 0;
    // Whether the trade as it stands now still passes the row rule of the command: that of
    // CanAllocate, of the give-back, or of CanDeleteAllocation. The rights of the session are
    // the gate's, at the send.
    enum class Command
    {
        Allocate,
        GiveBack,
        Delete,
    };
    virtual bool StillAllows(const SBroadcastTradeAllocation& trade, Command command) const = 0;
    // The current data row, -1 when there is none.
    virtual int32_t CurrentRow() const = 0;
    virtual bool IsActiveSelection() const = 0;
    virtual void ResetActiveSelection() = 0;
    virtual int64_t GetTotalAllocatedVolume() const = 0;
    // The single-choice list of quick ids under the caption; nothing when cancelled.
    virtual std::optional<std::string> ChooseQuickId(const std::vector<std::string>& quickIds,
                                                     const std::string& caption) = 0;

protected:
    ~TradeAllocationRows() = default;
};

class TradeAllocationCommands
{
public:
    TradeAllocationCommands(TradeAllocationRows& rows, WindowSession& session)
        : mRows(rows), mSession(session)
    {
    }

    // Each asks its confirmation first; Cancel sends nothing and keeps the selection. The rows
    // are fixed by key when the question is asked: each of them, as it stands at its send, gets
    // one command or one refusal with its history line, whatever the window shows by then, and
    // no row that arrived later gets one. A multiple command opens no box between its commands:
    // its refusals are summed up in one box at its end. A row whose earlier command still awaits
    // its answer is left out of a multiple command, and its confirmation says how many were; a
    // single command on such a row is refused at once, without the question.
    void AcceptAllocation();
    void AcceptGiveBack();
    void AcceptAllAllocation();
    void AcceptAllAllocationWithQuickId();
    void DeleteAllocationActionExecute();
    void DeleteAllAllocation();

    // One command for the trade of the key as it stands now, or its refusal (with its history
    // line) when the trade is no longer held or no longer passes the command's rule; returns
    // its sequence number.
    int32_t AllocateTrade(const BaseKey& trade, bool giveBack, const AllocationKey& key);
    int32_t CancelAllocation(const BaseKey& trade);
    // The same for the trade of a displayed row.
    int32_t DefaultAllocation(int32_t row, bool giveBack, const AllocationKey& key);
    int32_t DeleteAllocation(int32_t row);

    // The line of a confirmation for the rows left out of a multiple command ("trades" or
    // "allocations"): how many, and why; empty when none is.
    static std::string LeftOutText(std::size_t leftOut, const char* rows);

private:
    // The keys of the counted rows (all displayed rows, or the selected ones while a selection
    // is active) that pass the rule, in displayed order, less those whose earlier command awaits
    // its answer: how many of those, and their volume.
    struct Counted
    {
        std::vector<BaseKey> keys;
        std::size_t leftOut = 0;
        int64_t leftOutVolume = 0;
    };
    bool Confirm(const std::string& text, const std::string& caption) const;
    Counted CountedKeys(bool (TradeAllocationRows::*rule)(int32_t) const) const;
    // When every counted row is left out: says so in a box under the caption (the introduction,
    // how many and why, and that nothing is left) and returns true; nothing is sent.
    bool AllLeftOut(const Counted& counted, const std::string& intro, const char* rows,
                    const char* nothingLeft, const std::string& caption) const;
    // Whether the current row's trade awaits the answer to an earlier command.
    bool Awaits(const BaseKey& key) const { return mSession.AwaitingAnswer(key) != 0; }
    void AcceptOne(bool giveBack);
    void AcceptAll(const std::vector<BaseKey>& trades, const AllocationKey& key);
    void EndAll();
    int32_t Refuse(EditBOMode mode, std::string_view description, const std::string& reason,
                   const BaseKey& trade);
    const char* SelectedOrDisplayed() const;

    TradeAllocationRows& mRows;
    WindowSession& mSession;
};
