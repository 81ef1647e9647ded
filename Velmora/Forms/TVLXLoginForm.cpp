/*
 * Asks for a user name, a password and, for historical data, a day, and logs in to the session
 * with them. The connection is started by the constructor, so it can come up while the user types;
 * OK stays disabled until the session is connected and a credential has been edited. OK confirms
 * the date, validates the entries and calls Login. Since the OK button also carries a modal
 * result, a failed check sets mMayClose to false and FormCloseQuery then refuses that one closing.
 * Execute runs the whole dialog and cancels the connection attempt unless it ends with OK.
 */
#include "TVLXLoginForm.h"

#include "ActionButton.h"

#include "MStringUtil.h"
#include "Prompt.h"
#include "VLXEventManager.h"
#include "WindowDateTools.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kUserNameLength = 10;
constexpr int kPasswordLength = 40;
const char* const kDateProblem =
    "In order to see historical data you have to select a valid date in the past";

// yyyymmdd of a date.
std::string DateText(TDateTime date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.DecodeDate(year, month, day);
    char text[16];
    // Fixed width with leading zeros makes text order the same as date order, which ValidateEntry
    // relies on: "20240109" sorts before "20240110". Without the padding, "2024110" for 10 January
    // would sort after "20231231" but could also stand for another day.
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

} // namespace

TVLXLoginForm::TVLXLoginForm(QWidget* owner, VLXEventManager& eventManager, bool live)
    : TForm(owner, "TVLXLoginForm"), mEventManager(eventManager), mLive(live)
{
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(348, 193);
    auto* layout = new QVBoxLayout(this);
    Bevel = new TBevel(this, "Bevel");
    auto* fields = new QGridLayout(Bevel);
    UserNameLabel = new TLabel(Bevel, "UserNameLabel", "&User Name");
    UserNameEdit = new TEdit(Bevel, "UserNameEdit");
    PasswordLabel = new TLabel(Bevel, "PasswordLabel", "&Password");
    PasswordEdit = new TEdit(Bevel, "PasswordEdit");
    PasswordEdit->setEchoMode(QLineEdit::Password);
    // The password character is '*' whatever the style's own.
    PasswordEdit->setStyleSheet("QLineEdit { lineedit-password-character: 42; }");
    DateLabel = new TLabel(Bevel, "DateLabel", "&Date");
    DatePicker = new TDateTimePicker(Bevel, "DatePicker");
    DatePicker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    // The days the login's date type holds; a day typed beyond them is refused, never sent as another.
    DatePicker->SetMinDate(GetFirstMDateDay());
    DatePicker->SetMaxDate(GetLastMDateDay());
    // A day outside the picker's range gets the same message as a date that fails ValidateEntry.
    DatePicker->OnRefused = [this]() { ShowProblem(kDateProblem); };
    UserNameLabel->SetFocusControl(UserNameEdit);
    PasswordLabel->SetFocusControl(PasswordEdit);
    DateLabel->SetFocusControl(DatePicker);
    fields->addWidget(UserNameLabel, 0, 0);
    fields->addWidget(UserNameEdit, 0, 1);
    fields->addWidget(PasswordLabel, 1, 0);
    fields->addWidget(PasswordEdit, 1, 1);
    fields->addWidget(DateLabel, 2, 0);
    fields->addWidget(DatePicker, 2, 1);
    ConnectionLabel = new TLabel(Bevel, "ConnectionLabel");
    ConnectionLabel->setWordWrap(true);
    // Two lines are kept for it, so that a long host name never moves the fields.
    ConnectionLabel->setMinimumHeight(2 * ConnectionLabel->fontMetrics().lineSpacing());
    ConnectionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fields->addWidget(ConnectionLabel, 3, 0, 1, 2);
    layout->addWidget(Bevel, 1);

    ActionList = new TActionList(this);
    OKAction = new TAction(ActionList, "OKAction");
    OKAction->SetCaption("O&K");
    OKAction->OnExecute = [this](TAction*) { OKActionExecute(); };
    OKAction->OnUpdate = [this](TAction*) { OKActionUpdate(); };
    // The button asks to close with mrOk in addition to running its action, so a failed check can
    // keep the dialog open only through mMayClose.
    OKButton = ActionButton(this, "OKButton", OKAction, mrOk);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->ModalResult = mrCancel;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    SetButtonModalResult(CancelButton, mrCancel);
    SetDefaultButton(OKButton);
    SetCancelButton(CancelButton);
    // textEdited comes only from the user's typing, not from text set by code. Filling in the
    // remembered name in FormShow therefore doesn't count as an edit and doesn't enable OK.
    connect(UserNameEdit, &QLineEdit::textEdited, this, [this]() { UserNameEditChange(); });
    connect(PasswordEdit, &QLineEdit::textEdited, this, [this]() { PasswordEditChange(); });
    OnShow = [this]() { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OKActionUpdate();

    // The chosen connection starts connecting while the dialog is open.
    mEventManager.Connect(mLive);
}

// The dialog lives on the stack for one call. Its constructor has already started connecting, so
// any result but mrOk has to call that off; after mrOk the connection is kept, because Login has
// been called on it.
int TVLXLoginForm::Execute(QWidget* owner, VLXEventManager& eventManager, bool live)
{
    TVLXLoginForm form(owner, eventManager, live);
    const int result = form.ShowModal();
    if (result != mrOk)
        eventManager.CancelConnect();
    return result;
}

void TVLXLoginForm::FormShow()
{
    UserNameEdit->SetText(TrimRightBlanks(mEventManager.GetUserId()));
    // Setting the limit after the text also cuts a remembered name that is too long: of 12
    // characters the first 10 stay.
    UserNameEdit->setMaxLength(kUserNameLength);
    PasswordEdit->setMaxLength(kPasswordLength);
    // Today is set in both modes. For a live login the picker is only disabled, and its date is
    // still the one passed to Login.
    DatePicker->SetDate(GetVCLCurrentDate().DatePart());
    DatePicker->setEnabled(!mLive);
    DateLabel->setEnabled(!mLive);
    SetCaption(mLive ? "Login Information" : "Historical Login Information");
    // Each showing starts unedited, so a remembered name alone can't enable OK; the user has to
    // type in one of the two fields first.
    mCredentialsEdited = false;
    // With a remembered user the password is what is left to type; the name is selected, so a
    // user who goes back to it types a new one in its place.
    if (UserNameEdit->text().isEmpty())
        UserNameEdit->setFocus();
    else
    {
        UserNameEdit->selectAll();
        PasswordEdit->setFocus();
    }
    OKActionUpdate();
}

void TVLXLoginForm::UserNameEditChange()
{
    mCredentialsEdited = true;
    OKActionUpdate();
}

void TVLXLoginForm::PasswordEditChange()
{
    mCredentialsEdited = true;
    OKActionUpdate();
}

// Runs on each edit and also as the action's update handler, so OK and the label can follow a
// connection that comes up or drops while nothing is typed.
void TVLXLoginForm::OKActionUpdate()
{
    OKAction->SetEnabled(mCredentialsEdited && mEventManager.IsConnected(mLive));
    ConnectionLabelUpdate();
}

void TVLXLoginForm::ConnectionLabelUpdate()
{
    // Filled by GetConnectionTarget and read only if that returns true; otherwise the text stays
    // empty and the label is blanked.
    VLXEventManager::ConnectionTarget target;
    std::string text;
    if (mEventManager.GetConnectionTarget(mLive, target))
    {
        // The port as the list gives it; a service name also with the number it stands for.
        std::string port = target.service;
        // A service "http" with port 80 reads "http (80)", while a service given as "80" equals
        // the number and stays "80". Port 0 means there is no number to add.
        if (target.port != 0 && port != std::to_string(target.port))
            port += " (" + std::to_string(target.port) + ")";
        text = (target.connected ? "Connected to " : "Connecting to ") + target.host + ", port " + port;
        // The position is added only when there is more than one server to try. The second of
        // three, not yet connected, reads "Connecting to alpha, port 80 - server 2 of 3...".
        if (target.count > 1)
            text += " - server " + std::to_string(target.position) + " of " + std::to_string(target.count);
        if (!target.connected)
            text += "...";
    }
    // This runs on each update of the action, so the label is touched only when its text has
    // changed.
    if (ConnectionLabel->Caption() != text)
    {
        ConnectionLabel->SetCaption(text);
        ConnectionLabel->update();
    }
}

// Reports the first problem found and returns false, or returns true without a message. The
// credentials are checked before the date, and the date only for a historical login, where it must
// not lie after today and must fit the login's date type.
bool TVLXLoginForm::ValidateEntry()
{
    const char* problem = nullptr;
    // Needed only to try the conversion; OKActionExecute converts the date again for the login.
    MDate date(MDate::NoInit);
    if (UserNameEdit->text().isEmpty() || PasswordEdit->text().isEmpty())
        problem = "You have to provide valid user name and password";
    else if (!mLive && (DateText(DatePicker->Date()) > DateText(GetVCLCurrentDate()) ||
                        !ToMDate(DatePicker->Date(), date)))
        problem = kDateProblem;
    if (problem == nullptr)
        return true;
    ShowProblem(problem);
    return false;
}

void TVLXLoginForm::ShowProblem(const char* problem)
{
    Prompt::MessageBox(problem, "Login validation", MB_OK | MB_ICONERROR, Handle());
}

// Confirm has to come before ValidateEntry: it settles a date still being typed, and the check
// then reads the picker's final date. If Confirm fails, ValidateEntry isn't run, so its message
// doesn't appear.
void TVLXLoginForm::OKActionExecute()
{
    // A date half typed shows the date it gives first.
    if (!DatePicker->Confirm() || !ValidateEntry())
    {
        // Stops the closing that the button's modal result asks for, so the user can correct the
        // entry.
        mMayClose = false;
        return;
    }
    MDate date(MDate::NoInit);
    // For a historical login ValidateEntry has just converted this same date successfully, so the
    // result isn't tested again.
    ToMDate(DatePicker->Date(), date);
    std::string password = FromQ(PasswordEdit->text());
    mEventManager.Login(FromQ(UserNameEdit->text()), password, date, mLive);
    // No copy of the password stays behind in the dialog.
    std::fill(password.begin(), password.end(), '\0');
    PasswordEdit->clear();
    mMayClose = true;
}

// The refusal holds for one attempt. After a failed OK, canClose becomes false and the flag goes
// back to true, so a following Cancel closes the dialog; without the reset the dialog could not be
// cancelled after a failed check.
void TVLXLoginForm::FormCloseQuery(bool& canClose)
{
    canClose = mMayClose;
    mMayClose = true;
}
