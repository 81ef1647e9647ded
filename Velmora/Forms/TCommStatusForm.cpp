/*
 * Shows the session's collected errors in a read-only memo and lets the user copy or clear them.
 * The form works directly on the session's vector through a reference, so that vector must outlive
 * it and may change while the window is open. FormShow records how many errors it listed and the
 * dropped count at that time; ClearExitButtonClick uses both to erase just what was listed.
 * SetDroppedCount has to be called before showing if the dropped line is to appear.
 */
#include "TCommStatusForm.h"

#include "Printers.h"
#include "WaitCursor.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

TCommStatusForm::TCommStatusForm(QWidget* owner, std::vector<GUIErrorDetails>& errors)
    : TForm(owner, "TCommStatusForm"), mErrors(errors)
{
    SetCaption("Communication Status Details");
    // The flags replace the whole set and name no minimize or maximize button, so the window
    // offers just its system menu and close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetBorderIcons(biSystemMenu);
    SetPosition(poOwnerFormCenter);
    SetClientSize(444, 304);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    StatusMemo = new TMemo(this, "StatusMemo");
    StatusMemo->setReadOnly(true);
    // A long line wraps at the window's edge instead of hiding behind a horizontal scroll.
    StatusMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    StatusMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    StatusMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StatusMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(StatusMemo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    CopyToClipboardButton = new TButton(this, "CopyToClipboardButton", "C&opy to Clipboard");
    ClearExitButton = new TButton(this, "ClearExitButton", "Clear and E&xit");
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    buttons->addWidget(CopyToClipboardButton);
    buttons->addStretch(1);
    buttons->addWidget(ClearExitButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(CopyToClipboardButton, &QAbstractButton::clicked, this,
            [this]() { CopyToClipboardButtonClick(); });
    // The list is emptied before the modal result closes the window.
    connect(ClearExitButton, &QAbstractButton::clicked, this, [this]() { ClearExitButtonClick(); });
    SetButtonModalResult(ClearExitButton, mrOk);
    SetButtonModalResult(CancelButton, mrCancel);
    SetDefaultButton(ClearExitButton);
    SetCancelButton(CancelButton);
    OnShow = [this]() { FormShow(); };
}

std::string TCommStatusForm::JoinErrors(const std::vector<GUIErrorDetails>& errors)
{
    std::string text;
    for (std::size_t i = 0; i < errors.size(); ++i)
    {
        // The separator goes before each text but the first, which leaves no line end after the
        // last; an empty list gives an empty string.
        if (i > 0)
            text += '\n';
        text += errors[i].GetError();
    }
    return text;
}

std::string TCommStatusForm::DroppedLine(uint64_t dropped)
{
    return "(" + std::to_string(dropped) + " older messages dropped)";
}

std::string TCommStatusForm::ShownLine(const std::string& error)
{
    // "<date-time> - [<severity>]<message>"
    const std::size_t open = error.find(" - [");
    // The search starts behind the four characters of " - [". In "10:00 - [E]Lost" open is 5, the
    // search begins at 9 and close is 10. Without an opening mark, npos is carried on to the test
    // below.
    const std::size_t close = open == std::string::npos ? open : error.find(']', open + 4);
    // The text stays as it is when there is no bracket pair, when nothing follows the "]", or when
    // a blank is already there. Otherwise "10:00 - [E]Lost" becomes "10:00 - [E] Lost".
    if (close == std::string::npos || close + 1 >= error.size() || error[close + 1] == ' ')
        return error;
    return error.substr(0, close + 1) + ' ' + error.substr(close + 1);
}

void TCommStatusForm::FormShow()
{
    // The window may grow, not shrink.
    setMinimumSize(size());
    // Both numbers are taken together, before the memo is filled, as the base from which clearing
    // later works out which listed errors are still in the vector.
    mShownCount = mErrors.size();
    mDroppedWhenShown = mDropped ? *mDropped : 0;
    std::vector<std::string> lines;
    // One place more than the errors, for the line about dropped messages.
    lines.reserve(mErrors.size() + 1);
    if (mDroppedWhenShown > 0)
        lines.push_back(DroppedLine(mDroppedWhenShown));
    for (const GUIErrorDetails& error : mErrors)
        lines.push_back(ShownLine(error.GetError()));
    StatusMemo->SetLines(lines);
}

void TCommStatusForm::CopyToClipboardButtonClick()
{
    WaitCursor wait;
    // Copies the vector as it is at the click, in the errors' own wording: without the added blank
    // and without the dropped line.
    ClipboardSetText(JoinErrors(mErrors));
}

void TCommStatusForm::ClearExitButtonClick()
{
    // Errors that arrived while the window was open were not seen: they stay for the next look.
    // The session appends at the end and drops from the front.
    const uint64_t droppedSince = (mDropped ? *mDropped : 0) - mDroppedWhenShown;
    // Errors dropped since showing were the oldest listed and are already gone. With 100 listed, 5
    // dropped then and 8 now, 3 have left and 97 are erased. If as many were dropped as were
    // listed, none is left to erase; testing first also keeps the subtraction from wrapping below
    // zero.
    std::size_t shown = droppedSince < mShownCount ? mShownCount - static_cast<std::size_t>(droppedSince) : 0;
    // Keeps the end of the erased range inside the vector should it hold fewer errors than the
    // counters suggest.
    shown = std::min(shown, mErrors.size());
    mErrors.erase(mErrors.begin(), mErrors.begin() + static_cast<std::ptrdiff_t>(shown));
    // A further call before the next showing then erases nothing.
    mShownCount = 0;
}
