/*
 * Helpers that reorder a list box and switch whole trees of controls. The two tree functions visit
 * direct children only and call themselves for each child that has children of its own, so a rule
 * for one control can be applied at every level.
 */
#include "WindowControls.h"

#include "DrawGrid.h"
#include "Form.h"

#include <algorithm>
#include <cstring>

namespace WindowTools
{
bool MoveListItem(TListBox* list, MoveDirection direction)
{
    if (list == nullptr || list->ItemIndex() < 0 || list->count() < 2)
        return false;
    const int from = list->ItemIndex();
    // The target is held inside the list: with 4 items, moving down from 3 gives clamp(4, 0, 3) =
    // 3, so the item swaps with itself and the result is still true.
    const int to = std::clamp(from + static_cast<int>(direction), 0, list->count() - 1);
    const std::string text = list->Item(from);
    list->SetItem(from, list->Item(to));
    list->SetItem(to, text);
    if (std::strcmp(list->metaObject()->className(), "TCheckListBox") == 0)
    {
        auto* checks = static_cast<TCheckListBox*>(list);
        const TCheckBoxState state = checks->State(from);
        // The first state is saved above, before this line overwrites it.
        checks->SetState(from, checks->State(to));
        checks->SetState(to, state);
    }
    list->SetItemIndex(to);
    return true;
}

void SetAllControlAsReadOnly(QWidget* parent)
{
    for (QWidget* control : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    {
        if (auto* button = qobject_cast<TButton*>(control); button && button->ModalResult == mrCancel)
            continue;
        if (auto* grid = qobject_cast<TStringGrid*>(control); grid && !grid->CanEdit())
            continue;
        if (!control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            SetAllControlAsReadOnly(control);
        // Qt disables children along with their parent, so bevels and group boxes stay enabled to
        // leave that choice to the controls inside them.
        control->setEnabled(qobject_cast<TBevel*>(control) != nullptr ||
                            qobject_cast<TGroupBox*>(control) != nullptr);
    }
}

void SetVisibilityForAllControls(QWidget* parent, bool visible)
{
    for (QWidget* control : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    {
        if (!control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            SetVisibilityForAllControls(control, visible);
        control->setVisible(visible);
    }
    parent->setVisible(visible);
}
} // namespace WindowTools
