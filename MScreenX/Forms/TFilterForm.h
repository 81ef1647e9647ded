#pragma once

#include "Actions.h"
#include "ColumnFilter.h"
#include "FilterEditing.h"
#include "Form.h"
#include "InterfaceView.h"
#include "StdCtrls.h"
#include "TitleManager.h"

#include <functional>
#include <string>
#include <unordered_set>

class InterfaceContainer;
class TFilterToolsForm;

// The dialog "Filter Definition Form": the whole filter set of a data window, per column its
// operator and values, negation, column comparison and delta to now, the negation of the whole
// filter and the alert settings. It edits a copy and hands it back on a valid OK only; Cancel
// leaves the window's filter set and negation as they were.
class TFilterForm : public TForm
{
    Q_OBJECT
public:
    TFilterForm(QWidget* owner, InterfaceView* view, TitleManager* titles, bool alertsAllowed);
    ~TFilterForm() override;

    // The form whose panels the dialog shows; it must outlive the dialog.
    void SetFilterTools(TFilterToolsForm* tools) { mTools = tools; }
    // An optional source of the "=" value lists in place of the data source's own (not owned).
    void SetInterfaceContainer(InterfaceContainer* container) { mContainer = container; }

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void ColumnCheckListBoxClick();
    void ColumnCheckListBoxClickCheck(int index);
    void BoolOperatorsRadioGroupClick();
    void NegationCheckBoxClick();
    void CompareWithColumnValueCheckBoxClick();
    void DeltaNowMinusTimeValueCheckBoxClick();
    void EnableSoundAlertCheckBoxClick();
    void EnablePopupAlertCheckboxClick();
    void ChooseSoundAlertFilenameButtonClick();
    void ClearAllFiltersActionExecute(TAction*);
    void FilterNegationActionExecute(TAction*);
    void OKActionExecute(TAction*);
    void CancelButtonClick();
    bool ValidateFilterData();

    const FilterData& GetWorkingCopy() const { return mWorking; }
    bool IsModified() const { return mModified; }

    TLabel* ColumnLabel;
    TCheckListBox* ColumnCheckListBox;
    TRadioGroup* BoolOperatorsRadioGroup;
    TPanel* FilterValuesPanel;
    TCheckBox* NegationCheckBox;
    TCheckBox* CompareWithColumnValueCheckBox;
    TCheckBox* DeltaNowMinusTimeValueCheckBox;
    TBevel* Bevel2;
    TCheckBox* FilterNegationCheckBox;
    TBevel* Bevel1;
    TGroupBox* AlertsGroupBox;
    TCheckBox* EnableSoundAlertCheckBox;
    TLabel* SoundFilenameLabel;
    TEdit* SoundAlertFilenameEdit;
    TButton* ChooseSoundAlertFilenameButton;
    TCheckBox* EnablePopupAlertCheckbox;
    TLabel* WarningMessageLabel;
    TEdit* PopupAlertMessageEdit;
    TButton* ClearAllFiltersButton;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OKAction;
    TAction* ClearAllFiltersAction;
    TAction* FilterNegationAction;

private:
    // The working filter of the selected column, or null.
    ColumnFilter* SelectedFilter();
    std::string DefaultTitle(const std::string& title) const;
    std::string UserTitle(const std::string& field) const;
    void ShowColumnData(const std::string& field);
    void ResetColumnData();
    void FillValueList(const ColumnFilter& filter);
    std::unordered_set<std::string> PresentValues(const ColumnFilter& entry) const;
    void HideAlertsControls();
    void ResetAlertData();
    void EnableOperation(int op, bool enabled);
    void EnableAllOperations();
    EditInterfaceType KindOf(const std::string& field) const;
    void ShowError(const std::string& text, QWidget* focus);

    // The value panels' messages.
    // Applies a change to the selected column's filter (none: nothing) and sets modified.
    LRESULT ChangeSelected(const std::function<void(ColumnFilter&)>& change);

    bool CanOK() const { return mModified; }
    bool CanClearAll() const;
    bool CanNegate() const { return !mWorking.empty(); }

    TFilterToolsForm* mTools = nullptr;
    InterfaceContainer* mContainer = nullptr;
    InterfaceView* mView;
    TitleManager* mTitles;
    FilterData& mValueLists;
    bool mModified = false;
    bool mMayClose = true;
    bool mReacting = false;
    bool mAlertsAllowed;
    bool mAlertsHidden = false;
    FilterData* mWindowFilter;
    FilterData mWorking;
};
