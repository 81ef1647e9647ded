#pragma once

#include "Form.h"
#include "MGUIPublishError.h"
#include "StdCtrls.h"

#include <string>
#include <vector>

// Lists the errors the session has collected; they can be copied to the clipboard or cleared.
class TCommStatusForm : public TForm
{
    Q_OBJECT
public:
    TCommStatusForm(QWidget* owner, std::vector<GUIErrorDetails>& errors);

    // The errors' texts, one per line, without a line end after the last.
    static std::string JoinErrors(const std::vector<GUIErrorDetails>& errors);

    TMemo* StatusMemo;
    TButton* CopyToClipboardButton;
    TButton* ClearExitButton;
    TButton* CancelButton;

private:
    void FormShow();
    void CopyToClipboardButtonClick();
    void ClearExitButtonClick();

    std::vector<GUIErrorDetails>& mErrors;
};
