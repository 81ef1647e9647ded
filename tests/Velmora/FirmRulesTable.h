#pragma once
// The one table of the firm rules: for each access mode, each firm a record can name (the
// user's own, another stored firm, none, one that is not stored) and each action that sends,
// whether a command goes out. The session's gate and the windows' dialogs are run over it.

#include "BaseKey.h"
#include "TradeAllocationCommands.h"

#include <optional>
#include <string>
#include <vector>

namespace FirmRules
{
// Stored firms: the user's own 0042 (1:42) and another, 0043 (1:43). 26253:99 ("0099") is not
// stored.
enum class FirmKind
{
    Own,
    OtherStored,
    Zero,
    Unstored,
};
// edit, copy and delete of an allocation key of the firm; a give-back of a give-up whose
// giving firm is the firm; an allocation with a quick id whose key's give-up firm is the firm.
enum class Action
{
    Edit,
    Copy,
    Delete,
    GiveBack,
    QuickId,
};

inline BaseKey KeyOf(FirmKind firm)
{
    switch (firm)
    {
    case FirmKind::Own:
        return BaseKey(1, 42);
    case FirmKind::OtherStored:
        return BaseKey(1, 43);
    case FirmKind::Zero:
        return BaseKey(0, 0);
    case FirmKind::Unstored:
        break;
    }
    return BaseKey(26253, 99);
}
inline const char* CodeOf(FirmKind firm)
{
    switch (firm)
    {
    case FirmKind::Own:
        return "0042";
    case FirmKind::OtherStored:
        return "0043";
    case FirmKind::Zero:
        return "";
    case FirmKind::Unstored:
        break;
    }
    return "0099";
}
inline const char* NameOf(FirmKind firm)
{
    const char* names[] = {"own", "other stored", "0:0", "unstored"};
    return names[static_cast<int>(firm)];
}
inline const char* NameOf(Action action)
{
    const char* names[] = {"edit", "copy", "delete", "give-back", "quick id"};
    return names[static_cast<int>(action)];
}

struct Case
{
    char access;
    FirmKind firm;
    Action action;
    bool sent;
};

// Only ReadWrite and SuperUser send. ReadWrite: key commands for the own firm only (a copy of
// another stored firm's key becomes the own firm's), trades given back to stored firms, quick
// ids whose give-up is none or stored. SuperUser: any stored firm, and deletes of any row; no
// trade commands.
inline std::vector<Case> Cases()
{
    const FirmKind firms[] = {FirmKind::Own, FirmKind::OtherStored, FirmKind::Zero, FirmKind::Unstored};
    const Action actions[] = {Action::Edit, Action::Copy, Action::Delete, Action::GiveBack, Action::QuickId};
    std::vector<Case> cases;
    for (const char access : {'2', '3', '1', '4', '5'})
        for (const Action action : actions)
            for (const FirmKind firm : firms)
            {
                const bool stored = firm == FirmKind::Own || firm == FirmKind::OtherStored;
                bool sent = false;
                if (access == '2')
                    sent = action == Action::Edit || action == Action::Delete ? firm == FirmKind::Own
                           : action == Action::QuickId                        ? firm != FirmKind::Unstored
                                                                              : stored;
                else if (access == '3')
                    sent = action == Action::Delete ||
                           ((action == Action::Edit || action == Action::Copy) && stored);
                cases.push_back({access, firm, action, sent});
            }
    return cases;
}

inline std::string Describe(const Case& c)
{
    return std::string("access ") + c.access + ", " + NameOf(c.action) + ", firm " + NameOf(c.firm);
}
// One displayed trade row for the trade window's commands: selected or not, with the quick id
// the user picks (none: the choice is cancelled).
class FirmRulesTrade : public TradeAllocationRows
{
public:
    FirmRulesTrade(const SBroadcastTradeAllocation& row, HWND window, bool selected,
                   std::optional<std::string> quickId = std::nullopt)
        : mRow(row), mWindow(window), mSelected(selected), mQuickId(std::move(quickId))
    {
    }
    HWND WindowHandle() const override { return mWindow; }
    int32_t DisplayedRowCount() const override { return 1; }
    const SBroadcastTradeAllocation& DisplayedRow(int32_t) const override { return mRow; }
    bool IsRowSelected(int32_t) const override { return mSelected; }
    bool CanAllocate(int32_t) const override { return true; }
    bool CanDeleteAllocation(int32_t) const override { return true; }
    const SBroadcastTradeAllocation* CurrentTrade(const BaseKey& key) const override
    {
        return key == mRow.BaseKey ? &mRow : nullptr;
    }
    bool StillAllows(const SBroadcastTradeAllocation&, Command) const override { return true; }
    int32_t CurrentRow() const override { return 0; }
    bool IsActiveSelection() const override { return false; }
    void ResetActiveSelection() override {}
    int64_t GetTotalAllocatedVolume() const override { return mRow.AllocationVolume.Get(); }
    std::optional<std::string> ChooseQuickId(const std::vector<std::string>&, const std::string&) override
    {
        return mQuickId;
    }

private:
    SBroadcastTradeAllocation mRow;
    HWND mWindow;
    bool mSelected;
    std::optional<std::string> mQuickId;
};
} // namespace FirmRules
