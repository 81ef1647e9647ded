/*
 * Routes each user question to one process-wide responder pointer, with a fallback when none is
 * installed: an unanswered result for boxes and files, the dialog's own loop for modal dialogs.
 */
#include "Prompt.h"

namespace
{
PromptResponder*& Slot()
{
    static PromptResponder* responder = nullptr;
    return responder;
}
} // namespace

// Returning the old pointer lets a caller install a responder for a while and put the former one
// back afterwards.
PromptResponder* Prompt::SetResponder(PromptResponder* responder)
{
    PromptResponder* previous = Slot();
    Slot() = responder;
    return previous;
}

PromptResponder* Prompt::GetResponder()
{
    return Slot();
}

int Prompt::MessageBox(const MessageBoxRequest& request)
{
    PromptResponder* responder = Slot();
    return responder ? responder->MessageBox(request) : IDNONE;
}

// fileSystemText keeps its default of false here, so text that names files needs the request
// overload.
int Prompt::MessageBox(const std::string& text, const std::string& caption, unsigned flags, HWND owner)
{
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.flags = flags;
    return MessageBox(request);
}

std::optional<std::string> Prompt::ChooseFile(const FileChooserRequest& request)
{
    PromptResponder* responder = Slot();
    if (responder == nullptr)
        return std::nullopt;
    return responder->ChooseFile(request);
}

int Prompt::ShowModal(ModalDialog& dialog)
{
    PromptResponder* responder = Slot();
    return responder ? responder->ShowModal(dialog) : dialog.RunModal();
}
