/*
 * Forwards flat C-linkage calls to the methods of one grid window, so that code without the form's
 * class can drive it. The functions hold no state: they pass their arguments on, hand back a
 * result where there is one, and fill in fixed arguments where several commands share a form
 * method. The window pointer is used unchecked, so a caller must pass a window that is still
 * alive. The name table lists the functions in the order in which they are defined below it, and
 * its size is fixed by the header's count.
 */
#include "BaseGridExports.h"

#include "TBaseGridForm.h"

// The form's handlers run as they are, without the rule that enables their action.

const char* const kBaseGridExportNames[kBaseGridExportCount] = {
    "BaseGrid_RefreshScreen",
    "BaseGrid_GotoRow",
    "BaseGrid_DynamicLink",
    "BaseGrid_SaveWindowConfigData",
    "BaseGrid_SaveWindowConfigData1",
    "BaseGrid_SaveWindowAsTemplate",
    "BaseGrid_GetChildSection",
    "BaseGrid_GetConfigFileName",
    "BaseGrid_IsChildClosed",
    "BaseGrid_PrintActionExecute",
    "BaseGrid_PrintActionUpdate",
    "BaseGrid_ExportActionExecute",
    "BaseGrid_ExportActionUpdate",
    "BaseGrid_SortActionExecute",
    "BaseGrid_SortActionUpdate",
    "BaseGrid_FilterActionExecute",
    "BaseGrid_FilterActionUpdate",
    "BaseGrid_HideColumnsActionExecute",
    "BaseGrid_HideColumnsActionUpdate",
    "BaseGrid_EditColumnPropertiesActionExecute",
    "BaseGrid_EditColumnPropertiesActionUpdate",
    "BaseGrid_SearchActionExecute",
    "BaseGrid_SearchColumnActionExecute",
    "BaseGrid_SearchActionUpdate",
    "BaseGrid_EditWindowTitleActionExecute",
    "BaseGrid_SetQuickFilterActionExecute",
    "BaseGrid_SetQuickFilterActionUpdate",
    "BaseGrid_SetHavingFilterActionExecute",
    "BaseGrid_SetGreaterQuickFilterActionExecute",
    "BaseGrid_SetGreaterQuickFilterActionUpdate",
    "BaseGrid_SetLowerQuickFilterActionExecute",
    "BaseGrid_SetLowerQuickFilterActionUpdate",
    "BaseGrid_SetFilterNegationActionExecute",
    "BaseGrid_SetFilterNegationActionUpdate",
    "BaseGrid_RemoveColumnFilterActionExecute",
    "BaseGrid_RemoveColumnFilterActionUpdate",
    "BaseGrid_SetQuickSortAscActionExecute",
    "BaseGrid_SetQuickSortAscActionUpdate",
    "BaseGrid_SetQuickSortDescActionExecute",
    "BaseGrid_SetQuickSortDescActionUpdate",
    "BaseGrid_RemoveColumnSortActionExecute",
    "BaseGrid_RemoveColumnSortActionUpdate",
    "BaseGrid_HideOneColumnActionExecute",
    "BaseGrid_HideOneColumnActionUpdate",
    "BaseGrid_GridOptionsActionExecute",
};

// C linkage keeps the plain names that the table lists and rules out overloads, so each entry
// needs a name of its own. The parameters are still C++ types: the caller and the executable must
// agree on the layout of std::string.
extern "C"
{
    void BaseGrid_RefreshScreen(TBaseGridForm* window)
    {
        window->RefreshScreen();
    }
    // Field and value are the caller's own strings, handed on without a copy being made here.
    void BaseGrid_GotoRow(TBaseGridForm* window, std::string& field, std::string& value)
    {
        window->GotoRow(field, value);
    }
    void BaseGrid_DynamicLink(TBaseGridForm* window, std::string& filteredColumn, std::string& sourceCaption,
                              std::string& sourceColumn)
    {
        window->DynamicLink(filteredColumn, sourceCaption, sourceColumn);
    }
    // The ini is dereferenced, so it must not be null. The section name that the form returns
    // replaces whatever the caller's string held.
    void BaseGrid_SaveWindowConfigData(TBaseGridForm* window, BaseIniFile* ini, std::string& section)
    {
        section = window->SaveWindowConfigData(*ini);
    }
    // Calls the same form method with an index and a file name, and hands no section name back.
    // The file name arrives as a copy, so the caller's string stays as it was.
    void BaseGrid_SaveWindowConfigData1(TBaseGridForm* window, BaseIniFile* ini, int index,
                                        std::string fileName)
    {
        window->SaveWindowConfigData(*ini, index, fileName);
    }
    void BaseGrid_SaveWindowAsTemplate(TBaseGridForm* window, BaseIniFile* ini)
    {
        window->SaveWindowAsTemplate(*ini);
    }
    // The assignment may allocate memory on this side that the caller's string frees later, so
    // both sides must share one heap. The same holds for the other entries that fill a string.
    void BaseGrid_GetChildSection(TBaseGridForm* window, std::string& section)
    {
        section = window->GetChildSection();
    }
    void BaseGrid_GetConfigFileName(TBaseGridForm* window, std::string& fileName)
    {
        fileName = window->GetConfigFileName();
    }
    bool BaseGrid_IsChildClosed(TBaseGridForm* window)
    {
        return window->IsChildClosed();
    }
    // Calls the print method itself, where the export, sort and filter entries below go through
    // the form's ActionExecute handlers. The unnamed pointer is the sender.
    void BaseGrid_PrintActionExecute(TBaseGridForm* window, void*)
    {
        window->PrintBOData();
    }
    void BaseGrid_PrintActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->PrintActionUpdate(action);
    }
    // The form's handler gets a null sender whatever the caller passed; the other entries that
    // call an ActionExecute handler do the same.
    void BaseGrid_ExportActionExecute(TBaseGridForm* window, void*)
    {
        window->ExportActionExecute(nullptr);
    }
    void BaseGrid_ExportActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->ExportActionUpdate(action);
    }
    void BaseGrid_SortActionExecute(TBaseGridForm* window, void*)
    {
        window->SortActionExecute(nullptr);
    }
    void BaseGrid_SortActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->SortActionUpdate(action);
    }
    void BaseGrid_FilterActionExecute(TBaseGridForm* window, void*)
    {
        window->FilterActionExecute(nullptr);
    }
    void BaseGrid_FilterActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->FilterActionUpdate(action);
    }
    void BaseGrid_HideColumnsActionExecute(TBaseGridForm* window, void*)
    {
        window->HideColumnsActionExecute(nullptr);
    }
    void BaseGrid_HideColumnsActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->HideColumnsActionUpdate(action);
    }
    void BaseGrid_EditColumnPropertiesActionExecute(TBaseGridForm* window, void*)
    {
        window->EditColumnPropertiesActionExecute(nullptr);
    }
    void BaseGrid_EditColumnPropertiesActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->EditColumnPropertiesActionUpdate(action);
    }
    void BaseGrid_SearchActionExecute(TBaseGridForm* window, void*)
    {
        window->SearchActionExecute(nullptr);
    }
    // The exports hold one search rule, BaseGrid_SearchActionUpdate; the column search has no
    // update entry of its own.
    void BaseGrid_SearchColumnActionExecute(TBaseGridForm* window, void*)
    {
        window->SearchColumnActionExecute(nullptr);
    }
    void BaseGrid_SearchActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->SearchActionUpdate(action);
    }
    // No update entry goes with this command, so a caller finds no enabling rule for it among the
    // exports.
    void BaseGrid_EditWindowTitleActionExecute(TBaseGridForm* window, void*)
    {
        window->EditWindowTitleActionExecute(nullptr);
    }
    // The operator tells the three quick filter commands apart: equality here, the two bounds
    // below. It sits in a local variable, so a change the form might make to its argument would
    // end with this call.
    void BaseGrid_SetQuickFilterActionExecute(TBaseGridForm* window, void*)
    {
        OperatorId op = OperatorEqual;
        window->SetQuickFilter(op);
    }
    void BaseGrid_SetQuickFilterActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->SetQuickFilterActionUpdate(action);
    }
    // The value list comes from the caller, while the quick filters pass the form nothing but an
    // operator.
    void BaseGrid_SetHavingFilterActionExecute(TBaseGridForm* window, void*, std::string& values)
    {
        window->SetHavingFilter(OperatorHaving, values);
    }
    // Despite the "Greater" in the name the operator is ">=", so with a bound of 10 the value 10
    // itself passes.
    void BaseGrid_SetGreaterQuickFilterActionExecute(TBaseGridForm* window, void*)
    {
        OperatorId op = OperatorGreaterOrEqual;
        window->SetQuickFilter(op);
    }
    // The equality, greater and lower quick filters share one rule, so a change to the form's
    // SetQuickFilterActionUpdate reaches three exported entries.
    void BaseGrid_SetGreaterQuickFilterActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->SetQuickFilterActionUpdate(action);
    }
    // The counterpart with "<=": the bound is included here too.
    void BaseGrid_SetLowerQuickFilterActionExecute(TBaseGridForm* window, void*)
    {
        OperatorId op = OperatorLessOrEqual;
        window->SetQuickFilter(op);
    }
    void BaseGrid_SetLowerQuickFilterActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->SetQuickFilterActionUpdate(action);
    }
    void BaseGrid_SetFilterNegationActionExecute(TBaseGridForm* window, void*)
    {
        window->SetFilterNegationActionExecute(nullptr);
    }
    void BaseGrid_SetFilterNegationActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->SetFilterNegationActionUpdate(action);
    }
    void BaseGrid_RemoveColumnFilterActionExecute(TBaseGridForm* window, void*)
    {
        window->RemoveColumnFilterActionExecute(nullptr);
    }
    void BaseGrid_RemoveColumnFilterActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->RemoveColumnFilterActionUpdate(action);
    }
    // The flag means ascending; the descending entry passes false to the same form method.
    void BaseGrid_SetQuickSortAscActionExecute(TBaseGridForm* window, void*)
    {
        window->SetQuickSort(true);
    }
    // Both quick sorts use the rule of the general sort command, so a change to SortActionUpdate
    // reaches that command and these two alike.
    void BaseGrid_SetQuickSortAscActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->SortActionUpdate(action);
    }
    void BaseGrid_SetQuickSortDescActionExecute(TBaseGridForm* window, void*)
    {
        window->SetQuickSort(false);
    }
    void BaseGrid_SetQuickSortDescActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->SortActionUpdate(action);
    }
    void BaseGrid_RemoveColumnSortActionExecute(TBaseGridForm* window, void*)
    {
        window->RemoveColumnSortActionExecute(nullptr);
    }
    void BaseGrid_RemoveColumnSortActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->RemoveColumnSortActionUpdate(action);
    }
    void BaseGrid_HideOneColumnActionExecute(TBaseGridForm* window, void*)
    {
        window->HideOneColumnActionExecute(nullptr);
    }
    void BaseGrid_HideOneColumnActionUpdate(TBaseGridForm* window, TAction* action)
    {
        window->HideOneColumnActionUpdate(action);
    }
    // As the last name in the table this has ordinal 45. A function appended after it would get 46
    // and leave the existing ordinals alone, while one inserted earlier would shift those behind
    // it.
    void BaseGrid_GridOptionsActionExecute(TBaseGridForm* window, void*)
    {
        window->GridOptionsActionExecute(nullptr);
    }
}
