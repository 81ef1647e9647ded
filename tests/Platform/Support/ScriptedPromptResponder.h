#pragma once

#include "Prompt.h"

#include <deque>
#include <functional>
#include <vector>

// A responder for tests: records every request and answers from scripts given beforehand.
// Installed for its lifetime; the responder that was installed before comes back afterwards.
class ScriptedPromptResponder : public PromptResponder
{
public:
    ScriptedPromptResponder();
    ~ScriptedPromptResponder() override;
    ScriptedPromptResponder(const ScriptedPromptResponder&) = delete;
    ScriptedPromptResponder& operator=(const ScriptedPromptResponder&) = delete;

    // Answers in order; when they run out, message boxes get IDOK, file choosers nothing and
    // modal dialogs IDCANCEL.
    void AnswerMessageBox(int answer) { mBoxAnswers.push_back(answer); }
    void AnswerFile(std::optional<std::string> path) { mFileAnswers.push_back(std::move(path)); }
    // A modal dialog answer may fill the dialog's fields before returning its modal result.
    using ModalAnswer = std::function<int(ModalDialog&)>;
    void AnswerModal(ModalAnswer answer) { mModalAnswers.push_back(std::move(answer)); }

    const std::vector<MessageBoxRequest>& MessageBoxes() const { return mBoxes; }
    const std::vector<FileChooserRequest>& FileRequests() const { return mFiles; }
    const std::vector<std::string>& ModalDialogs() const { return mModals; }

    int MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> ChooseFile(const FileChooserRequest& request) override;
    int ShowModal(ModalDialog& dialog) override;

private:
    PromptResponder* mPrevious;
    std::deque<int> mBoxAnswers;
    std::deque<std::optional<std::string>> mFileAnswers;
    std::deque<ModalAnswer> mModalAnswers;
    std::vector<MessageBoxRequest> mBoxes;
    std::vector<FileChooserRequest> mFiles;
    std::vector<std::string> mModals;
};
