#pragma once

#include "ColumnFilter.h"
#include "Form.h"
#include "ListView.h"
#include "StdCtrls.h"

#include <string>

// Messages the value panels send to the filter dialog (WM_APP + n, synchronously).
constexpr UINT WM_FILTER_VALUE_CHECKED = WM_APP + 1;
constexpr UINT WM_FILTER_VALUE_CHANGED = WM_APP + 2;
constexpr UINT WM_FILTER_MIN_VALUE_CHANGED = WM_APP + 3;
constexpr UINT WM_FILTER_MAX_VALUE_CHANGED = WM_APP + 4;
constexpr UINT WM_FILTER_MIN_VALUE_INCLUDED = WM_APP + 5;
constexpr UINT WM_FILTER_MAX_VALUE_INCLUDED = WM_APP + 6;
constexpr UINT WM_FILTER_IS_LIKE_VALUE_CHANGED = WM_APP + 7;
constexpr UINT WM_FILTER_ACCEPT_NULL_VALUE = WM_APP + 8;
constexpr UINT WM_FILTER_COLUMN_SELECTED = WM_APP + 9;
constexpr UINT WM_FILTER_SEARCH_OPERATOR = WM_APP + 10;

// The hidden form that holds the value panels of the filter dialog: one value, a range, a
// check list of values, a like mask and the columns to compare with. The filter dialog moves
// one panel at a time into its own host panel; every edit in a panel is reported to the
// receiver window while notifications are on.
class TFilterToolsForm : public TForm
{
    Q_OBJECT
public:
    TFilterToolsForm(QWidget* owner, HWND receiver);

    void StopNotification() { mNotifying = false; }
    void ResumeNotification() { mNotifying = true; }
    bool IsNotifying() const { return mNotifying; }
    // Puts the panel that suits the operator into the host; false when none does.
    bool UpdateFilterValuesPanel(OperatorId op, QWidget* host, bool compareWithColumn, bool deltaTime);
    // Takes every panel back, so none shows in the filter dialog.
    void ResetFilterValuesPanel();
    // Empty when the like mask is valid, else the message.
    std::string ValidateIsLikeValue(const std::string& mask) const;

    TPanel* ValuePanel;
    TLabel* ValueLabel;
    TEdit* ValueEdit;
    TCheckBox* AcceptNullValueCheckBox;
    TRadioGroup* mpSearchOperatorRadioGroup;
    TLabel* NoteStaticText1;
    TLabel* NoteStaticText2;
    TLabel* NoteStaticText3;
    TPanel* RangePanel;
    TLabel* MinValueLabel;
    TLabel* MaxValueLabel;
    TEdit* MinValueEdit;
    TEdit* MaxValueEdit;
    TCheckBox* MinValueIncludedCheckBox;
    TCheckBox* MaxValueIncludedCheckBox;
    TListView* ValueCheckListBox;
    TPanel* IsLikeValuePanel;
    TLabel* IsLikeValueLabel;
    TEdit* IsLikeValueEdit;
    TListBox* ColumnListBox;

private:
    void Notify(UINT message, WPARAM wParam);
    void Place(QWidget* panel, QWidget* host);

    HWND mReceiver;
    bool mNotifying = true;
};
