/*
 * Declares the flat interface through which loaded code commands a grid window: direct calls
 * first, then Execute entries, many of them with an Update entry beside them. An Execute entry
 * does not consult the enabling rule, so a caller that wants it respected runs the Update entry on
 * an action first and looks at the result. Apart from BaseGrid_IsChildClosed the functions return
 * void, and text results come back through reference parameters.
 */
#pragma once
// The functions the executable exports for code loaded into the process: each drives one data
// window, passed first, on the GUI thread. Execute entries take the sender and ignore it; update
// entries set the given action's Enabled by the window's rule for that command.

#include <cstddef>
#include <string>

// Forward declarations are enough because these types appear only behind pointers, so a caller can
// compile against this header without the form's own.
class BaseIniFile;
class TAction;
class TBaseGridForm;

extern "C"
{
    void BaseGrid_RefreshScreen(TBaseGridForm* window);
    // The strings are non-const references, so a caller needs std::string variables; a literal
    // does not bind to them.
    void BaseGrid_GotoRow(TBaseGridForm* window, std::string& field, std::string& value);
    void BaseGrid_DynamicLink(TBaseGridForm* window, std::string& filteredColumn, std::string& sourceCaption,
                              std::string& sourceColumn);
    void BaseGrid_SaveWindowConfigData(TBaseGridForm* window, BaseIniFile* ini, std::string& section);
    // The one entry that takes a string by value, so a literal or a temporary works here.
    void BaseGrid_SaveWindowConfigData1(TBaseGridForm* window, BaseIniFile* ini, int index,
                                        std::string fileName);
    void BaseGrid_SaveWindowAsTemplate(TBaseGridForm* window, BaseIniFile* ini);
    void BaseGrid_GetChildSection(TBaseGridForm* window, std::string& section);
    void BaseGrid_GetConfigFileName(TBaseGridForm* window, std::string& fileName);
    bool BaseGrid_IsChildClosed(TBaseGridForm* window);
    // The sender may be null, here and in the other Execute entries.
    void BaseGrid_PrintActionExecute(TBaseGridForm* window, void* sender);
    // The answer is stored in the action and not returned, so an Update entry needs a real action
    // to write to.
    void BaseGrid_PrintActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_ExportActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_ExportActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_SortActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_SortActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_FilterActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_FilterActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_HideColumnsActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_HideColumnsActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_EditColumnPropertiesActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_EditColumnPropertiesActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_SearchActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_SearchColumnActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_SearchActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_EditWindowTitleActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_SetQuickFilterActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_SetQuickFilterActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_SetHavingFilterActionExecute(TBaseGridForm* window, void* sender, std::string& values);
    void BaseGrid_SetGreaterQuickFilterActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_SetGreaterQuickFilterActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_SetLowerQuickFilterActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_SetLowerQuickFilterActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_SetFilterNegationActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_SetFilterNegationActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_RemoveColumnFilterActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_RemoveColumnFilterActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_SetQuickSortAscActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_SetQuickSortAscActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_SetQuickSortDescActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_SetQuickSortDescActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_RemoveColumnSortActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_RemoveColumnSortActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_HideOneColumnActionExecute(TBaseGridForm* window, void* sender);
    void BaseGrid_HideOneColumnActionUpdate(TBaseGridForm* window, TAction* action);
    void BaseGrid_GridOptionsActionExecute(TBaseGridForm* window, void* sender);
}

// The exported names by ordinal (index + 1).
inline constexpr std::size_t kBaseGridExportCount = 45;
// The extern gives this const array external linkage, so its single definition in the source file
// serves all users. The fixed size makes the compiler refuse a 46th name while the count is 45,
// but a missing name would only leave a null pointer at the end, so change the table and the count
// together. BaseGrid_GotoRow, at index 1, has ordinal 2.
extern const char* const kBaseGridExportNames[kBaseGridExportCount];
