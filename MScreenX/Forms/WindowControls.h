#pragma once

#include "StdCtrls.h"

// Window tools that act on controls.
namespace WindowTools
{
enum MoveDirection
{
    MoveUp = -1,
    MoveDown = 1,
};

// Swaps the selected item with its neighbour in the direction (check marks move with the texts
// in a check list) and selects it; false without a selection or with fewer than two items.
bool MoveListItem(TListBox* list, MoveDirection direction);
// Disables every input control below the parent; Cancel buttons and string grids without
// editing stay as they are, bevels and group boxes stay enabled.
void SetAllControlAsReadOnly(QWidget* parent);
// Shows or hides every control below the parent and the parent itself.
void SetVisibilityForAllControls(QWidget* parent, bool visible);
} // namespace WindowTools
