/*
 * Keeps a check list, its label and two optional buttons in step with two running counts: the
 * enabled rows, and the ticked rows among them. The base class works on the list and the counts;
 * the event class adds the buttons and handles a click by changing the count, refreshing the
 * buttons from it and setting the caller's changed flag, in that order. Init has to come first,
 * because it stores the list and fills it.
 */
#include "CheckListBoxManager.h"

#include <QPalette>

namespace
{
// Changes only the text colour, not whether the row is enabled. An index outside the list gives a
// null item and is skipped; the empty brush drops the row's own colour again.
void Grey(TCheckListBox* list, int index, bool grey)
{
    if (QListWidgetItem* item = list->item(index))
        item->setForeground(grey ? list->palette().brush(QPalette::Disabled, QPalette::Text) : QBrush());
}
} // namespace

// The list must not be null here. With rows A, B and C, B disabled, and A and B ticked, the
// enabled count rises by 2 and the ticked count by 1, although two rows show a tick.
void CheckListBoxManager::Init(std::set<std::string> ticked, TCheckListBox* list, TLabel* label)
{
    mList = list;
    mLabel = label;
    for (const std::string& text : Items)
    {
        const int index = mList->AddItem(text);
        const bool disabled = DisabledItems.count(text) != 0;
        if (disabled)
        {
            mList->SetItemEnabled(index, false);
            Grey(mList, index, true);
        }
        else
            ++mEnabledCount;
        if (ticked.count(text))
        {
            mList->SetChecked(index, true);
            if (!disabled)
                ++mTickedCount;
        }
    }
}

// Starts the enabled count over but adds to the ticked count, so Update has to zero that one
// first. A disabled row is not unticked: a tick it already had stays even when the new set lacks
// it.
void CheckListBoxManager::Refill(const std::set<std::string>& ticked)
{
    mEnabledCount = 0;
    for (int i = 0; i < mList->count(); ++i)
    {
        const std::string text = mList->Item(i);
        const bool disabled = DisabledItems.count(text) != 0;
        mList->SetItemEnabled(i, !disabled);
        Grey(mList, i, disabled);
        if (!disabled)
        {
            mList->SetChecked(i, false);
            ++mEnabledCount;
        }
        if (ticked.count(text))
        {
            mList->SetChecked(i, true);
            if (!disabled)
                ++mTickedCount;
        }
    }
}

// Rows are judged by the present content of DisabledItems, so a change to that set shows in the
// list after this call.
void CheckListBoxManager::Update(const std::set<std::string>& ticked)
{
    if (mList == nullptr)
        return;
    mTickedCount = 0;
    for (int i = 0; i < mList->count(); ++i)
    {
        const bool disabled = DisabledItems.count(mList->Item(i)) != 0;
        Grey(mList, i, disabled);
        if (!disabled)
            mList->SetChecked(i, false);
    }
    UpdateButtons();
    Refill(ticked);
    UpdateButtons();
}

// Unticks disabled rows as well, unlike ResetAll, which leaves their ticks alone.
void CheckListBoxManager::Clear()
{
    if (mList == nullptr)
        return;
    mTickedCount = 0;
    for (int i = 0; i < mList->count(); ++i)
    {
        mList->SetChecked(i, false);
        Grey(mList, i, DisabledItems.count(mList->Item(i)) != 0);
    }
    UpdateButtons();
}

// Rebuilds a member set and returns a reference to it, so the next call changes what an earlier
// caller still refers to. Disabled rows are included when ticked, rows with equal text give one
// entry, and without a list the set is empty.
const std::set<std::string>& CheckListBoxManager::GetCheckedItems()
{
    mResultItems.clear();
    for (int i = 0; mList && i < mList->count(); ++i)
        if (mList->Checked(i))
            mResultItems.insert(mList->Item(i));
    return mResultItems;
}

void CheckListBoxManager::SelectAll()
{
    for (int i = 0; mList && i < mList->count(); ++i)
        if (mList->ItemEnabled(i))
            mList->SetChecked(i, true);
    mTickedCount = mEnabledCount;
}

void CheckListBoxManager::ResetAll()
{
    for (int i = 0; mList && i < mList->count(); ++i)
        if (mList->ItemEnabled(i))
            mList->SetChecked(i, false);
    mTickedCount = 0;
}

// Expects the list to have changed the tick already: a row that is now ticked adds one, a row that
// is now unticked takes one off.
void CheckListBoxManager::OnClickCheck(int index)
{
    if (mList == nullptr || index < 0 || index >= mList->count() || !mList->ItemEnabled(index))
        return;
    mTickedCount += mList->Checked(index) ? 1 : -1;
}

int CheckListBoxManager::IndexOf(const std::string& text) const
{
    for (int i = 0; mList && i < mList->count(); ++i)
        if (mList->Item(i) == text)
            return i;
    return -1;
}

void CheckListBoxManager::CheckItem(const std::string& text)
{
    const int index = IndexOf(text);
    if (index < 0)
        return;
    mList->SetChecked(index, true);
    if (mList->ItemEnabled(index))
        ++mTickedCount;
}

void CheckListBoxManager::UnCheckItem(const std::string& text)
{
    const int index = IndexOf(text);
    if (index < 0)
        return;
    mList->SetChecked(index, false);
    if (mList->ItemEnabled(index))
        --mTickedCount;
}

void CheckListBoxManager::EnableItem(const std::string& text)
{
    if (const int index = IndexOf(text); index >= 0)
        mList->SetItemEnabled(index, true);
}

void CheckListBoxManager::DisableItem(const std::string& text)
{
    if (const int index = IndexOf(text); index >= 0)
        mList->SetItemEnabled(index, false);
}

void CheckListBoxManager::EnableGUI(bool enable)
{
    if (enable)
        Enable();
    else
        Disable();
}

void CheckListBoxManager::Enable()
{
    if (mLabel)
        mLabel->setEnabled(true);
    if (mList)
        mList->setEnabled(true);
}

void CheckListBoxManager::Disable()
{
    if (mLabel)
        mLabel->setEnabled(false);
    if (mList)
        mList->setEnabled(false);
}

void CheckListBoxManager::Hide()
{
    if (mLabel)
        mLabel->hide();
    if (mList)
        mList->hide();
}

void CheckListBoxEventManager::Init(std::set<std::string> ticked, TCheckListBox* list, TLabel* label,
                                    QPushButton* selectAllButton, QPushButton* resetAllButton, bool* changed,
                                    bool connect)
{
    mSelectAllButton = selectAllButton;
    mResetAllButton = resetAllButton;
    mChanged = changed;
    // Must run before the connections below, which use the list it stores as their context.
    CheckListBoxManager::Init(std::move(ticked), list, label);
    // Without connect the buttons are remembered but neither wired nor refreshed, and clicks reach
    // this object only if the caller passes them on.
    if (!connect)
        return;
    // With the list as context, the connection ends when the list is destroyed. The lambda holds
    // this, so the manager must stay alive as long as the list and the button can still send
    // clicks.
    if (mSelectAllButton)
        QObject::connect(mSelectAllButton, &QPushButton::clicked, mList,
                         [this]() { SelectAllButtonClick(); });
    if (mResetAllButton)
        QObject::connect(mResetAllButton, &QPushButton::clicked, mList, [this]() { ResetAllButtonClick(); });
    mList->OnClickCheck = [this](int index) { CLBClickCheck(index); };
    UpdateButtons();
}

// With 3 enabled rows, 3 ticks leave only the reset button on, no tick leaves only the select
// button on, and 1 tick leaves both on.
void CheckListBoxEventManager::UpdateButtons()
{
    if (mSelectAllButton)
        mSelectAllButton->setEnabled(mTickedCount < mEnabledCount);
    if (mResetAllButton)
        mResetAllButton->setEnabled(mTickedCount > 0);
}

// Enable switches both buttons on whatever the counts say, so UpdateButtons has to follow and turn
// off a button that has nothing to do.
void CheckListBoxEventManager::EnableGUI(bool enable)
{
    if (enable)
    {
        Enable();
        UpdateButtons();
    }
    else
        Disable();
}

void CheckListBoxEventManager::Enable()
{
    CheckListBoxManager::Enable();
    if (mSelectAllButton)
        mSelectAllButton->setEnabled(true);
    if (mResetAllButton)
        mResetAllButton->setEnabled(true);
}

void CheckListBoxEventManager::Disable()
{
    CheckListBoxManager::Disable();
    if (mSelectAllButton)
        mSelectAllButton->setEnabled(false);
    if (mResetAllButton)
        mResetAllButton->setEnabled(false);
}

void CheckListBoxEventManager::Hide()
{
    CheckListBoxManager::Hide();
    if (mSelectAllButton)
        mSelectAllButton->hide();
    if (mResetAllButton)
        mResetAllButton->hide();
}

// The flag belongs to the caller and may be null. It is only set here, so clearing it is up to the
// caller.
void CheckListBoxEventManager::Changed()
{
    if (mChanged)
        *mChanged = true;
}

// The count must be updated before the buttons, which are set from it.
void CheckListBoxEventManager::CLBClickCheck(int index)
{
    OnClickCheck(index);
    UpdateButtons();
    Changed();
}

void CheckListBoxEventManager::SelectAllButtonClick()
{
    SelectAll();
    UpdateButtons();
    Changed();
}

void CheckListBoxEventManager::ResetAllButtonClick()
{
    ResetAll();
    UpdateButtons();
    Changed();
}
