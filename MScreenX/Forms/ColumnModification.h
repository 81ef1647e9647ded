#pragma once

#include <string>
#include <vector>

class TAction;
class TBaseGridForm;

// Modify Column Values and Copy Column Values of a data window, on the grid's current column.
// TBaseGridForm::ModifyColumns and its hooks are defined with them.

// The enabling rule of ModifyColumnsAction: without a data source the state stays as it is;
// otherwise enabled when the window has a column-access list that allows the current column's
// field title, its data is valid and CanModifyColumns allows the field.
void ModifyColumnsActionUpdate(TBaseGridForm& form, TAction* action);

// The distinct display texts of the current column's displayed rows, each followed by ";", on
// the clipboard.
void CopyColumnValues(TBaseGridForm& form);
// The same text without the clipboard.
std::string CurrentColumnValuesText(TBaseGridForm& form);

// The members a set cell holds: none for the none-text, every member for the all-text, else the
// pieces between separators (a trailing separator adds no empty piece).
std::vector<std::string> SetCellSelection(const std::string& cell, const std::vector<std::string>& members,
                                          char separator, const std::string& noneText,
                                          const std::string& allText);
