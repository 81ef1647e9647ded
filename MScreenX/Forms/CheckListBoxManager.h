#pragma once

#include "StdCtrls.h"

#include <set>
#include <string>
#include <vector>

// Drives a check-list box with named items, some of them disabled, and keeps the counts of
// enabled and ticked items. The controls are not owned.
class CheckListBoxManager
{
public:
    CheckListBoxManager() = default;
    virtual ~CheckListBoxManager() = default;
    CheckListBoxManager(const CheckListBoxManager&) = delete;
    CheckListBoxManager& operator=(const CheckListBoxManager&) = delete;

    // Filled by the owner before Init.
    std::vector<std::string> Items;
    std::set<std::string> DisabledItems;

    // Fills the list: disabled items greyed and disabled, the items of the set ticked.
    void Init(std::set<std::string> ticked, TCheckListBox* list, TLabel* label);
    // Ticks exactly the items of the set again.
    void Update(const std::set<std::string>& ticked);
    void Clear();
    const std::set<std::string>& GetCheckedItems();
    void SelectAll();
    void ResetAll();
    bool CanSelectAll() const { return mTickedCount < mEnabledCount; }
    bool CanResetAll() const { return mTickedCount > 0; }
    // After the user's click on an item's check box.
    void OnClickCheck(int index);
    void CheckItem(const std::string& text);
    void UnCheckItem(const std::string& text);
    void EnableItem(const std::string& text);
    void DisableItem(const std::string& text);
    int EnabledCount() const { return mEnabledCount; }
    int TickedCount() const { return mTickedCount; }

    virtual void UpdateButtons() {}
    virtual void EnableGUI(bool enable);
    virtual void Enable();
    virtual void Disable();
    virtual void Hide();

protected:
    int IndexOf(const std::string& text) const;
    // Shows every item's state from scratch, ticking those of the set.
    void Refill(const std::set<std::string>& ticked);

    TCheckListBox* mList = nullptr;
    TLabel* mLabel = nullptr;
    QPushButton* mSelectAllButton = nullptr;
    QPushButton* mResetAllButton = nullptr;
    std::set<std::string> mResultItems;
    int mEnabledCount = 0;
    int mTickedCount = 0;
};

// The manager with a select-all and a reset-all button whose states follow the counts; it marks
// the owner's changed flag after every user action.
class CheckListBoxEventManager : public CheckListBoxManager
{
public:
    void Init(std::set<std::string> ticked, TCheckListBox* list, TLabel* label, QPushButton* selectAllButton,
              QPushButton* resetAllButton, bool* changed, bool connect);

    void UpdateButtons() override;
    void EnableGUI(bool enable) override;
    void Enable() override;
    void Disable() override;
    void Hide() override;

    void CLBClickCheck(int index);
    void SelectAllButtonClick();
    void ResetAllButtonClick();

private:
    void Changed();
    bool* mChanged = nullptr;
};
