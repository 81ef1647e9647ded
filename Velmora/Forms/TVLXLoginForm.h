#pragma once

#include "Actions.h"
#include "Form.h"
#include "StdCtrls.h"

class VLXEventManager;

// The login dialog, live or historical. Opening it activates the connection of its kind, and a
// line under the fields names the server it tries or is connected to; OK is available once a
// credential was typed and that connection is up, and hands the entry to the session, which sends
// the login request (the password leaves only as its digest).
class TVLXLoginForm : public TForm
{
    Q_OBJECT
public:
    TVLXLoginForm(QWidget* owner, VLXEventManager& eventManager, bool live);

    // Runs the dialog modally; any result but OK leaves both connections inactive.
    static int Execute(QWidget* owner, VLXEventManager& eventManager, bool live);

    // Checks the entry; the first problem is shown in a message box and gives false.
    bool ValidateEntry();

    TBevel* Bevel;
    TLabel* UserNameLabel;
    TEdit* UserNameEdit;
    TLabel* PasswordLabel;
    TEdit* PasswordEdit;
    TLabel* DateLabel;
    TDateTimePicker* DatePicker;
    // The server the dialog's connection is trying, or is connected to.
    TLabel* ConnectionLabel;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OKAction;

private:
    void FormShow();
    void OKActionExecute();
    void OKActionUpdate();
    void ConnectionLabelUpdate();
    void UserNameEditChange();
    void PasswordEditChange();
    void FormCloseQuery(bool& canClose);
    void ShowProblem(const char* problem);

    VLXEventManager& mEventManager;
    bool mLive;
    bool mCredentialsEdited = false;
    bool mMayClose = true;
};
