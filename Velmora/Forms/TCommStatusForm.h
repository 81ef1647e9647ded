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
    // The counter is the session's own, read again on clearing: errors that arrive while the
    // window is open may push shown ones out.
    void SetDroppedCount(const uint64_t& dropped) { mDropped = &dropped; }
    void SetDroppedCount(const uint64_t&&) = delete;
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
    const uint64_t* mDropped = nullptr;
    // What the window listed: that many errors from the front, counted when the session had
    // dropped mDroppedWhenShown; only these are cleared.
    std::size_t mShownCount = 0;
    uint64_t mDroppedWhenShown = 0;
};
