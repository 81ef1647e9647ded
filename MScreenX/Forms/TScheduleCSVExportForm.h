#pragma once

#include "Actions.h"
#include "CSVExport.h"
#include "Form.h"
#include "ListView.h"
#include "StdCtrls.h"

#include <set>
#include <string>

// The dialog that edits a data window's CSV export schedule: single times, series of times
// between two times of day, removal. It works on a copy and hands it back on a confirmed OK.
class TScheduleCSVExportForm : public TForm
{
    Q_OBJECT
public:
    TScheduleCSVExportForm(QWidget* owner, std::set<std::string>& schedule, const std::string& windowTitle);

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void FrequencyUnitComboBoxChange();
    void FrequencyEditExit();
    void AddSingleScheduleActionExecute(TAction*);
    void AddMultipleSchedulesActionExecute(TAction*);
    void RemoveScheduleActionExecute(TAction*);
    void RemoveAllSchedulesActionExecute(TAction*);
    void OKActionExecute(TAction*);

    const std::set<std::string>& GetWorkingCopy() const { return mModel.GetSchedule(); }

    TDateTimePicker* TimePicker;
    TDateTimePicker* StartingTimePicker;
    TDateTimePicker* EndingTimePicker;
    TCheckBox* StartIncludedCheckBox;
    TCheckBox* EndIncludedCheckBox;
    TEdit* FrequencyEdit;
    TUpDown* FrequencyUpDown;
    TComboBox* FrequencyUnitComboBox;
    TListView* ScheduleListBox;
    TButton* AddSingleButton;
    TButton* AddMultipleButton;
    TButton* RemoveButton;
    TButton* RemoveAllButton;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* AddSingleScheduleAction;
    TAction* AddMultipleSchedulesAction;
    TAction* RemoveScheduleAction;
    TAction* RemoveAllSchedulesAction;
    TAction* OKAction;

private:
    // Seconds of the day of a picker's time.
    static int32_t Seconds(const TDateTimePicker* picker);
    // The list box from the working copy, selecting the item at index (-1: none).
    void FillList(int index);
    void SetFrequencyRange();

    std::set<std::string>& mSchedule;
    std::string mWindowTitle;
    ScheduleCSVExportModel mModel;
    bool mMayClose = true;
};
