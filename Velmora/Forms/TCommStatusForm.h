#pragma once

#include "Form.h"
#include "MGUIPublishError.h"
#include "StdCtrls.h"

#include <cstdint>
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
    // The session keeps only its newest errors; the window says how many older ones it dropped.
    void SetDroppedCount(uint64_t dropped) { mDropped = dropped; }
    static std::string DroppedLine(uint64_t dropped);
    // An error as the window lists it: a blank between the severity's "]" and the message.
    static std::string ShownLine(const std::string& error);

    TMemo* StatusMemo;
    TButton* CopyToClipboardButton;
    TButton* ClearExitButton;
    TButton* CancelButton;

private:
    void FormShow();
    void CopyToClipboardButtonClick();
    void ClearExitButtonClick();

    std::vector<GUIErrorDetails>& mErrors;
    uint64_t mDropped = 0;
};
