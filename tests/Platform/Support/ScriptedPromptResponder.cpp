/*
 * Takes the user's place in tests: it installs itself in Prompt and puts the previous responder
 * back when destroyed, so nested ones must end in reverse order. Each request is recorded first,
 * then answered from its queue.
 */
#include "ScriptedPromptResponder.h"

ScriptedPromptResponder::ScriptedPromptResponder() : mPrevious(Prompt::SetResponder(this)) {}

ScriptedPromptResponder::~ScriptedPromptResponder()
{
    Prompt::SetResponder(mPrevious);
}

int ScriptedPromptResponder::MessageBox(const MessageBoxRequest& request)
{
    mBoxes.push_back(request);
    if (mBoxAnswers.empty())
        return IDOK;
    const int answer = mBoxAnswers.front();
    mBoxAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPromptResponder::ChooseFile(const FileChooserRequest& request)
{
    mFiles.push_back(request);
    if (mFileAnswers.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(mFileAnswers.front());
    mFileAnswers.pop_front();
    return answer;
}

int ScriptedPromptResponder::ShowModal(ModalDialog& dialog)
{
    mModals.push_back(dialog.DialogName());
    if (mModalAnswers.empty())
        return IDCANCEL;
    // Taken off the queue before it runs, so an answer that shows another dialog meets the next
    // answer, not itself.
    ModalAnswer answer = std::move(mModalAnswers.front());
    mModalAnswers.pop_front();
    return answer(dialog);
}
