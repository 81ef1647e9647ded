/*
 * Edits a set of times of day in a modal dialog. The user's input goes from the pickers and the
 * frequency fields, turned into seconds, to mModel, which holds the working set; after a change
 * FillList rebuilds the visible list from it. Each action handler ends with an update of the
 * actions, except OK, so that the buttons follow the model and the selected row. OK passes the
 * caller's set to the model and notes in mMayClose whether the form may close, which
 * FormCloseQuery then reads.
 */
#include "TScheduleCSVExportForm.h"

#include "ActionButton.h"
#include "ComCtrls.h"
#include "EntryValidation.h"

#include <QTime>

namespace
{
// Qt hands a group's font down to its children, so the labels and check boxes inside turn bold as
// well; TimeOfDay undoes this for the pickers.
TGroupBox* BoldGroup(QWidget* parent, const std::string& name, const std::string& caption)
{
    auto* group = new TGroupBox(parent, name, caption);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    return group;
}

TDateTimePicker* TimeOfDay(QWidget* parent, const std::string& name)
{
    auto* picker = new TDateTimePicker(parent, name, TDateTimePicker::dtkTime);
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The group's bold caption is not the picker's font.
    QFont font = picker->font();
    // Setting the weight explicitly, even to normal, stops the picker from inheriting the group's
    // bold.
    font.setBold(false);
    picker->setFont(font);
    return picker;
}
} // namespace

// The caller's set is kept by reference for OKActionExecute and must outlive the form.
TScheduleCSVExportForm::TScheduleCSVExportForm(QWidget* owner, std::set<std::string>& schedule,
                                               const std::string& windowTitle)
    : TForm(owner, "TScheduleCSVExportForm"), mSchedule(schedule), mWindowTitle(windowTitle), mModel(schedule)
{
    setObjectName("ScheduleCSVExportForm");
    SetCaption("Schedule CSV Export Form");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(420, 330);

    ActionList = new TActionList(this, "ActionList");
    // Builds an action that runs a member function of this form and is enabled at each update.
    // Actions that depend on the form's state get their own OnUpdate after this call, which
    // replaces the default.
    const auto action = [this](const std::string& name, const std::string& caption,
                               void (TScheduleCSVExportForm::*run)(TAction*))
    {
        auto* a = new TAction(ActionList, name);
        a->SetCaption(caption);
        a->OnExecute = [this, run](TAction* self) { (this->*run)(self); };
        a->OnUpdate = [](TAction* self) { self->SetEnabled(true); };
        return a;
    };
    AddSingleScheduleAction =
        action("AddSingleScheduleAction", "&Add", &TScheduleCSVExportForm::AddSingleScheduleActionExecute);
    AddMultipleSchedulesAction = action("AddMultipleSchedulesAction", "A&dd",
                                        &TScheduleCSVExportForm::AddMultipleSchedulesActionExecute);
    RemoveScheduleAction =
        action("RemoveScheduleAction", "&Remove", &TScheduleCSVExportForm::RemoveScheduleActionExecute);
    // The list box is created further down. The lambda reads the pointer only when it runs, so no
    // update of the actions may happen before the list box exists.
    RemoveScheduleAction->OnUpdate = [this](TAction* a) { a->SetEnabled(ScheduleListBox->ItemIndex() >= 0); };
    RemoveAllSchedulesAction = action("RemoveAllSchedulesAction", "Re&move All",
                                      &TScheduleCSVExportForm::RemoveAllSchedulesActionExecute);
    RemoveAllSchedulesAction->OnUpdate = [this](TAction* a) { a->SetEnabled(mModel.RemoveAllEnabled()); };
    OKAction = action("OKAction", "O&K", &TScheduleCSVExportForm::OKActionExecute);
    OKAction->OnUpdate = [this](TAction* a) { a->SetEnabled(mModel.OKEnabled()); };

    auto* single = BoldGroup(this, "SingleScheduleGroupBox", "Single Schedule");
    single->setGeometry(8, 4, 200, 80);
    auto* timeLabel = new TLabel(single, "TimeLabel", "&Time");
    timeLabel->setGeometry(10, 22, 80, 16);
    TimePicker = TimeOfDay(single, "TimePicker");
    TimePicker->setGeometry(10, 40, 100, 22);
    timeLabel->SetFocusControl(TimePicker);
    AddSingleButton = ActionButton(single, "AddSingleButton", AddSingleScheduleAction);
    AddSingleButton->setGeometry(118, 39, 72, 25);

    auto* multiple = BoldGroup(this, "MultipleSchedulesGroupBox", "Multiple Schedules");
    multiple->setGeometry(8, 90, 200, 200);
    auto* startLabel = new TLabel(multiple, "StartingTimeLabel", "Starti&ng Time");
    startLabel->setGeometry(10, 20, 90, 16);
    StartingTimePicker = TimeOfDay(multiple, "StartingTimePicker");
    StartingTimePicker->setGeometry(10, 38, 90, 22);
    startLabel->SetFocusControl(StartingTimePicker);
    auto* endLabel = new TLabel(multiple, "EndingTimeLabel", "&EndingTime");
    endLabel->setGeometry(104, 20, 90, 16);
    EndingTimePicker = TimeOfDay(multiple, "EndingTimePicker");
    EndingTimePicker->setGeometry(104, 38, 90, 22);
    endLabel->SetFocusControl(EndingTimePicker);
    // One check box a line: side by side their captions do not fit the group.
    StartIncludedCheckBox = new TCheckBox(multiple, "StartIncludedCheckBox", "Start Incl&uded");
    StartIncludedCheckBox->setGeometry(10, 64, 180, 20);
    EndIncludedCheckBox = new TCheckBox(multiple, "EndIncludedCheckBox", "End &Included");
    EndIncludedCheckBox->setGeometry(10, 84, 180, 20);
    auto* repeatLabel = new TLabel(multiple, "RepeatLabel", "Repeat e&very");
    repeatLabel->setGeometry(10, 108, 90, 16);
    FrequencyEdit = new TEdit(multiple, "FrequencyEdit");
    FrequencyEdit->setGeometry(10, 126, 50, 22);
    repeatLabel->SetFocusControl(FrequencyEdit);
    FrequencyUpDown = new TUpDown(multiple, "FrequencyUpDown");
    FrequencyUpDown->setGeometry(60, 126, 16, 22);
    FrequencyUpDown->SetAssociate(FrequencyEdit);
    connect(FrequencyUpDown->UpButton(), &QAbstractButton::clicked, this,
            [this] { FrequencyUpDown->Step(1); });
    connect(FrequencyUpDown->DownButton(), &QAbstractButton::clicked, this,
            [this] { FrequencyUpDown->Step(-1); });
    // Qt sends editingFinished on Enter or when the field loses the focus, not at each key, so a
    // number half typed is left alone.
    connect(FrequencyEdit, &QLineEdit::editingFinished, this, [this] { FrequencyEditExit(); });
    FrequencyUnitComboBox = new TComboBox(multiple, "FrequencyUnitComboBox");
    FrequencyUnitComboBox->setGeometry(84, 126, 100, 22);
    connect(FrequencyUnitComboBox, &QComboBox::currentIndexChanged, this,
            [this] { FrequencyUnitComboBoxChange(); });
    AddMultipleButton = ActionButton(multiple, "AddMultipleButton", AddMultipleSchedulesAction);
    AddMultipleButton->setGeometry(112, 164, 72, 25);

    auto* schedules = new TGroupBox(this, "SchedulesGroupBox", "&Schedules");
    schedules->setGeometry(216, 4, 196, 286);
    // The schedule's times in order, through the list's model: up to one for every second.
    ScheduleListBox = new TListView(schedules, "ScheduleListBox");
    ScheduleListBox->setGeometry(10, 20, 176, 196);
    // Remove depends on the current row, so its state is worked out again whenever the row
    // changes.
    connect(ScheduleListBox, &TListView::currentRowChanged, this, [this] { ActionList->UpdateActions(); });
    RemoveButton = ActionButton(schedules, "RemoveButton", RemoveScheduleAction);
    RemoveButton->setGeometry(10, 224, 84, 25);
    RemoveAllButton = ActionButton(schedules, "RemoveAllButton", RemoveAllSchedulesAction);
    RemoveAllButton->setGeometry(102, 224, 84, 25);

    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->setGeometry(256, 298, 75, 25);
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(337, 298, 75, 25);
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    ActionList->UpdateActions();
}

// Gives the whole seconds since midnight and drops the milliseconds: 01:30:05 becomes 3600 + 1800
// + 5 = 5405.
int32_t TScheduleCSVExportForm::Seconds(const TDateTimePicker* picker)
{
    int hour = 0, minute = 0, second = 0, msec = 0;
    picker->Time().DecodeTime(hour, minute, second, msec);
    return hour * 3600 + minute * 60 + second;
}

// Starts all three pickers at the same current time, read once, so that they cannot differ by a
// second.
void TScheduleCSVExportForm::FormShow()
{
    const TDateTime now = FromQTime(QTime::currentTime());
    TimePicker->SetTime(now);
    StartingTimePicker->SetTime(now);
    EndingTimePicker->SetTime(now);
    {
        // Filling the combo box and choosing "hour" would change its index and run
        // FrequencyUnitComboBoxChange on the way. The signals are held back for this block, and
        // SetFrequencyRange is called once below, when the unit is settled.
        const QSignalBlocker block(FrequencyUnitComboBox);
        FrequencyUnitComboBox->SetItems({"hour", "minute", "second"});
        SelectComboBoxItem(FrequencyUnitComboBox, "hour");
    }
    SetFrequencyRange();
    FillList(-1);
    SetCaption("Schedule CSV Export Form - " + mWindowTitle);
    ActionList->UpdateActions();
}

// Hours may run from 1 to 12, minutes and seconds from 1 to 120. The position goes back to 1 with
// each change of unit, so a 90 set for minutes is not carried over to hours.
void TScheduleCSVExportForm::SetFrequencyRange()
{
    const std::string unit = FrequencyUnitComboBox->Text();
    FrequencyUpDown->SetLimits(1, unit == "hour" ? 12 : 120);
    FrequencyUpDown->SetPosition(1);
}

void TScheduleCSVExportForm::FrequencyUnitComboBoxChange()
{
    SetFrequencyRange();
}

void TScheduleCSVExportForm::FrequencyEditExit()
{
    // What was typed becomes the position when it is a number within the limits.
    bool ok = false;
    const int typed = QString::fromLatin1(FrequencyEdit->Text().c_str()).trimmed().toInt(&ok);
    // Text that is no number, such as an empty field, leaves the position as it was.
    FrequencyUpDown->SetPosition(ok ? typed : FrequencyUpDown->Position());
}

// The set yields its texts in ascending order, so a row of the list is also the position of that
// time in the model's set. RemoveScheduleActionExecute relies on this, so the list must be
// refilled after every change to the model.
void TScheduleCSVExportForm::FillList(int index)
{
    const std::set<std::string>& schedule = mModel.GetSchedule();
    ScheduleListBox->SetItems(std::vector<std::string>(schedule.begin(), schedule.end()));
    ScheduleListBox->SetItemIndex(index);
}

void TScheduleCSVExportForm::AddSingleScheduleActionExecute(TAction*)
{
    // A time half typed shows the time it gives first.
    if (!TimePicker->Confirm())
        return;
    // The list is rebuilt, and its selection dropped, only when the model reports a change.
    if (mModel.AddSingle(ScheduleCSVExportModel::FormatTime(Seconds(TimePicker))))
        FillList(-1);
    ActionList->UpdateActions();
}

void TScheduleCSVExportForm::AddMultipleSchedulesActionExecute(TAction*)
{
    // Both pickers are confirmed before either result is tested. Joined in one condition, a failed
    // start would skip the ending time, and that picker would not be confirmed until the next try.
    const bool startSeen = StartingTimePicker->Confirm();
    const bool endSeen = EndingTimePicker->Confirm();
    if (!startSeen || !endSeen)
        return;
    // The action can be run by its shortcut while the cursor is still in the frequency field,
    // before editingFinished has been sent. The typed number is taken over here so that the series
    // uses it.
    FrequencyEditExit();
    const std::string unit = FrequencyUnitComboBox->Text();
    // The model gets the interval in seconds, like the two times: 15 with "minute" is passed as 15
    // * 60 = 900, and 2 with "hour" as 7200.
    const int32_t factor = unit == "hour" ? 3600 : unit == "minute" ? 60 : 1;
    if (mModel.AddMultiple(Seconds(StartingTimePicker), Seconds(EndingTimePicker),
                           FrequencyUpDown->Position() * factor, StartIncludedCheckBox->Checked(),
                           EndIncludedCheckBox->Checked()))
        FillList(-1);
    ActionList->UpdateActions();
}

void TScheduleCSVExportForm::RemoveScheduleActionExecute(TAction*)
{
    // The model is given the selected row and returns the row to select next, which FillList
    // applies to the rebuilt list.
    FillList(mModel.Remove(ScheduleListBox->ItemIndex()));
    ActionList->UpdateActions();
}

void TScheduleCSVExportForm::RemoveAllSchedulesActionExecute(TAction*)
{
    mModel.RemoveAll();
    FillList(-1);
    ActionList->UpdateActions();
}

void TScheduleCSVExportForm::OKActionExecute(TAction*)
{
    // The result must be stored before the button's modal result closes the form, because
    // FormCloseQuery decides by it.
    mMayClose = mModel.OK(mSchedule);
}

void TScheduleCSVExportForm::FormCloseQuery(bool& canClose)
{
    canClose = mMayClose;
    // A refusal holds for one attempt only. After an OK that the model turned down, canClose is
    // false and the form stays open; the flag is then true again, so that Cancel can close it.
    mMayClose = true;
}
