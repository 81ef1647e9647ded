#pragma once

#include "ClientWindowMessages.h"
#include "InterfaceView.h"

// The kind of a data window.
enum ChildType : int
{
    ChildTradeAllocation = 0,
    ChildAgreement = 1,
    ChildAllocationKey = 2,
    ChildCommandHistory = 3
};

// The edit mode of a dialog or command: 0 create, 1 create as a copy, 2 modify, 4 delete.
enum EditBOMode : int
{
    EditBOCreate = 0,
    EditBOCopy = 1,
    EditBOModify = 2,
    EditBOUnused = 3,
    EditBODelete = 4
};

// The session's record of a registered data window: its kind, its data source (not owned)
// and whether it still needs a full load of the stored items of its kind.
struct VLXClientData
{
    ChildType mChildType = ChildTradeAllocation;
    InterfaceView* mView = nullptr;
    bool mFullLoad = true;
};
