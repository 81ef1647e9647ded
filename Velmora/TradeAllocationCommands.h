#pragma once
// The allocation operations of the trade-allocation window over what they need of it: the
// displayed rows, their selection and rules, the current row, the quick-id choice. The
// window implements TradeAllocationRows; the operations ask through the prompt and send
// through the session.

#include "AllocationCommands.h"
#include "SBroadcastTradeAllocation.h"
#include "WindowSession.h"

#include <cstdint>
#include <optional>
#include <string>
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

    // Each asks its confirmation first; Cancel sends nothing and keeps the selection.
    void AcceptAllocation();
    void AcceptGiveBack();
    void AcceptAllAllocation();
    void AcceptAllAllocationWithQuickId();
    void DeleteAllocationActionExecute();
    void DeleteAllAllocation();

    // One command for a displayed row; returns its sequence number.
    int32_t DefaultAllocation(int32_t row, bool giveBack, const AllocationKey& key);
    int32_t DeleteAllocation(int32_t row);

private:
    bool Confirm(const std::string& text, const std::string& caption) const;
    void AcceptAll(const AllocationKey& key);
    void EndAll();
    const char* SelectedOrDisplayed() const;

    TradeAllocationRows& mRows;
    WindowSession& mSession;
};
