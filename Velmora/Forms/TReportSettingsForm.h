#pragma once

#include "Actions.h"
#include "Form.h"
#include "ListView.h"
#include "ScheduleData.h"
#include "StdCtrls.h"

#include <string>

// The dialog that edits the user's report settings and schedule: class model, layout,
// generation of scheduled reports, report directory and report times (one at a time or as a
// series). The settings change only on a confirmed OK.
class TReportSettingsForm : public TForm
{
    Q_OBJECT
public:
    TReportSettingsForm(QWidget* owner, ScheduleData& schedule);

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void CancelButtonClick();
    void FrequencyUnitComboBoxChange();
    void RadioGroupClick();
    void AddScheduleActionExecute(TAction*);
    void AddSchedulesActionExecute(TAction*);
    void AddSchedulesActionUpdate(TAction* action);
    void RemoveActionExecute(TAction*);
    void RemoveActionUpdate(TAction* action);
    void RemoveAllActionExecute(TAction*);
    void RemoveAllActionUpdate(TAction* action);
    void OKActionExecute(TAction*);
    void OKActionUpdate(TAction* action);

    // Fills the frequency list for the selected unit.
    void ShowFrequencies();
    // Adds one "hhnnss" time unless the list holds it; true when it was new.
    bool AddSchedule(const std::string& time);
    // Adds the times of the seconds of the day that are set, in one pass over the list.
    void AddSchedules(const std::vector<bool>& seconds);
    // The directory the list shows; choosing another one is an edit.
    const std::string& GetDirectory() const { return mDirectory; }
    void ChangeDirectory(const std::string& directory);
    bool IsChanged() const { return mChanged; }

    TRadioGroup* ClassModelRadioGroup;
    TRadioGroup* FormatRadioGroup;
    TRadioGroup* GenerationRadioGroup;
    TLabel* ReportDirectoryLabel;
    TListBox* ReportDirectoryListBox;
    TDateTimePicker* ScheduleTimePicker;
    TDateTimePicker* StartTimePicker;
    TDateTimePicker* EndTimePicker;
    TComboBox* FrequencyComboBox;
    TComboBox* FrequencyUnitComboBox;
    TListView* ScheduleListBox;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* AddScheduleAction;
    TAction* AddSchedulesAction;
    TAction* RemoveAction;
    TAction* RemoveAllAction;
    TAction* OKAction;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The directory list: the path's folders from the root, then the subfolders of the
    // directory; activating an entry opens it.
    void FillDirectoryList();
    void DirectoryActivated(int index);
    // The frequency as a fraction of a day; false after the message when it is refused.
    bool FrequencyStep(double& step);
    void FrequencyError(const std::string& text);
    static std::string TimeText(const TDateTimePicker* picker);
    // Shows the times, ascending and each once, and remembers which seconds they hold.
    void ShowSchedule(std::vector<std::string> times);

    ScheduleData& mSchedule;
    std::string mDirectory;
    std::vector<std::string> mDirectoryPaths;
    // The seconds of the day the list holds: a time is looked up without searching the list.
    std::vector<bool> mListed;
    bool mChanged = false;
    bool mMayClose = true;
};
