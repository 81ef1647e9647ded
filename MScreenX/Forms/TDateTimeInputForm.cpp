/*
 * Asks for a date, a time or both and gives the answer back as text in the caller's string.
 * FormShow enables the pickers that the kind calls for and loads them; a change in one sets
 * mModified, which enables OK. OK confirms the typed text, validates the pickers into mToday and
 * mTimeOfDay, and writes the string when mError stays empty. A failed check clears mMayClose,
 * which makes FormCloseQuery refuse the close that follows.
 */
#include "TDateTimeInputForm.h"

#include "ActionButton.h"
#include "EntryValidation.h"
#include "WindowDateTools.h"

#include <QLocale>

// value is kept as a reference and must outlive the form; the other arguments are copied. Any kind
// other than date or time is treated as both.
TDateTimeInputForm::TDateTimeInputForm(QWidget* owner, std::string& value, EditInterfaceType kind,
                                       const std::string& title, const MDateTime& latest)
    : TForm(owner, "TDateTimeInputForm"), mToday(GetCurrentDate()), mLatest(latest),
      mTimeOfDay(GetCurrentMTime()), mValue(value), mTitle(title), mKind(kind)
{
    setObjectName("DateTimeInputForm");
    SetCaption("Date and/or Time Selection");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(363, 140);

    ActionList = new TActionList(this, "ActionList");
    OKAction = new TAction(ActionList, "OKAction");
    OKAction->SetCaption("O&K");
    OKAction->OnExecute = [this](TAction* a) { OKActionExecute(a); };
    OKAction->OnUpdate = [this](TAction* a) { OKActionUpdate(a); };

    ColumnTitleLabel = new TLabel(this, "ColumnTitleLabel");
    ColumnTitleLabel->setGeometry(16, 12, 330, 16);
    Bevel = new TBevel(this, "Bevel");
    Bevel->setGeometry(8, 32, 347, 64);
    DateLabel = new TLabel(this, "DateLabel", "&Date");
    DateLabel->setGeometry(16, 42, 60, 16);
    DatePicker = new TDateTimePicker(this, "DatePicker", TDateTimePicker::dtkDate);
    DatePicker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    DatePicker->setGeometry(16, 60, 200, 24);
    // A date typed past the latest is refused where it is typed, never answered as another.
    DatePicker->OnRefused = [this]() { Report(LabelCaption(DateLabel) + " - " + InvalidEntryText<MDate>()); };
    DateLabel->SetFocusControl(DatePicker);
    TimeLabel = new TLabel(this, "TimeLabel", "&Time");
    TimeLabel->setGeometry(228, 42, 60, 16);
    TimePicker = new TDateTimePicker(this, "TimePicker", TDateTimePicker::dtkTime);
    TimePicker->setGeometry(228, 60, 118, 24);
    TimeLabel->SetFocusControl(TimePicker);
    // Qt emits this signal for values set by code as well as by the user, which is why FormShow
    // has to clear mModified after loading.
    connect(DatePicker, &QDateTimeEdit::dateTimeChanged, this, [this] { DatePickerChange(); });
    connect(TimePicker, &QDateTimeEdit::dateTimeChanged, this, [this] { TimePickerChange(); });

    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->setGeometry(200, 106, 75, 25);
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(280, 106, 75, 25);
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

void TDateTimeInputForm::SetDateTime()
{
    // Left unset on purpose, as both branches below assign it: the current moment for an empty
    // text, otherwise the caller's text converted.
    MDateTime moment(MDateTime::NoInit);
    if (mValue.empty())
        moment = GetCurrentDateTime();
    else
        moment = mValue.c_str();
    // A picker that the kind does not use is not loaded.
    if (mKind != EditInterfaceTime)
        DatePicker->SetDate(GetVCLDate(moment));
    if (mKind != EditInterfaceDate)
        TimePicker->SetTime(GetVCLTime(moment));
}

void TDateTimeInputForm::FormShow()
{
    ColumnTitleLabel->SetCaption(mTitle);
    DateLabel->setEnabled(mKind != EditInterfaceTime);
    DatePicker->setEnabled(mKind != EditInterfaceTime);
    TimeLabel->setEnabled(mKind != EditInterfaceDate);
    TimePicker->setEnabled(mKind != EditInterfaceDate);
    SetDateTime();
    // The date part of mLatest becomes the picker's upper limit; its time of day is not used.
    DatePicker->SetMaxDate(GetVCLDate(mLatest));
    // Loading is no change of the user's.
    mModified = false;
    ActionList->UpdateActions();
}

void TDateTimeInputForm::DatePickerChange()
{
    mModified = true;
    ActionList->UpdateActions();
}

void TDateTimeInputForm::TimePickerChange()
{
    mModified = true;
    ActionList->UpdateActions();
}

void TDateTimeInputForm::OKActionUpdate(TAction* action)
{
    // With an empty value the pickers show the present moment, yet it cannot be accepted until one
    // of them changes.
    action->SetEnabled(mModified);
}

bool TDateTimeInputForm::ValidateDate(bool required)
{
    // The result speaks for mError as a whole, so an error left by an earlier check gives false
    // here even though no date is examined.
    if (mKind == EditInterfaceTime)
        return mError.empty();
    // A date the date type cannot hold (one before 1970) is refused rather than answered as another.
    ValidateDateTimePickerEntry(mToday, DatePicker, nullptr, DateLabel, "You have to provide valid date",
                                mError, required);
    return mError.empty();
}

bool TDateTimeInputForm::ValidateTime(bool required)
{
    // For a date-only dialog the check is skipped and the result again depends on what mError
    // already holds.
    if (mKind != EditInterfaceDate)
        ValidateDateTimePickerEntry(mTimeOfDay, nullptr, TimePicker, TimeLabel,
                                    "You have to provide valid time", mError, required);
    return mError.empty();
}

std::string TDateTimeInputForm::DateText() const
{
    // A date value of 0 gives an empty text only while the global flag is on; otherwise it is
    // formatted like other dates.
    if (MGlobalTime::msMFEmptyDateTime && mToday.GetValue() == 0)
        return std::string();
    return mToday.GetText('/', ':');
}

void TDateTimeInputForm::Report(const std::string& error)
{
    Prompt::MessageBox(error, "Date and Time Input  - Data Validation", MB_OK | MB_ICONERROR);
}

void TDateTimeInputForm::OKActionExecute(TAction*)
{
    // A date or time half typed shows the value it gives first.
    const bool dateSeen = DatePicker->Confirm();
    const bool timeSeen = TimePicker->Confirm();
    if (!dateSeen || !timeSeen)
    {
        mMayClose = false;
        return;
    }
    std::string result;
    if (mKind != EditInterfaceTime)
        ValidateDate(true);
    // The time is checked only after the date has passed, so the user meets one message at a time.
    // If the time then fails, result stays empty, but mError is set and the caller's text is not
    // touched.
    if (mError.empty())
    {
        if (mKind == EditInterfaceDate)
            result = DateText();
        else if (ValidateTime(true))
            result = mKind == EditInterfaceTime ? mTimeOfDay.GetString(':', true)
                                                : DateText() + " " + mTimeOfDay.GetString(':', true);
    }
    if (!mError.empty())
    {
        Report(mError);
        // Must be emptied after reporting: both checks judge by mError, so a leftover text would
        // make the next OK fail even with good entries.
        mError.clear();
        // The close that follows the OK button is refused: the dialog keeps the user's entries.
        mMayClose = false;
        return;
    }
    // The single place where the caller's text is written, reached after the checks for this kind
    // have passed. A date and time might read 2024/03/05 14:30:00.000.
    mValue = result;
    mMayClose = true;
}

void TDateTimeInputForm::FormCloseQuery(bool& canClose)
{
    canClose = mMayClose;
    // A refusal lasts for one close attempt. Resetting the flag lets the next attempt through,
    // unless OK fails again.
    mMayClose = true;
}

void TDateTimeInputForm::CancelButtonClick()
{
    // Lifts a refusal left by a failed OK, so cancelling is not held back by it.
    mMayClose = true;
}
