/*
 * Checks where Prompt sends message boxes, file choosers and modal dialogs. With no responder
 * installed, the first two come back unanswered and a dialog runs itself. While a
 * ScriptedPromptResponder lives, it records each request and answers it from its script.
 * FakeDialog counts its own runs, which tells the two routes apart.
 */
#include "Prompt.h"
#include "ScriptedPromptResponder.h"

#include <gtest/gtest.h>

namespace
{
struct FakeDialog : ModalDialog
{
    std::string field;
    int ran = 0;
    std::string DialogName() const override { return "TVLXLoginForm"; }
    int RunModal() override
    {
        ++ran;
        return IDOK;
    }
};
} // namespace

TEST(Prompt, WithoutResponderNothingIsAnsweredButDialogsRunThemselves)
{
    // A responder still installed by an earlier test would answer the calls below, so the test
    // stops here.
    ASSERT_EQ(Prompt::GetResponder(), nullptr);
    EXPECT_EQ(Prompt::MessageBox("text", "Server Message", MB_OK | MB_ICONINFORMATION), IDNONE);
    EXPECT_FALSE(Prompt::ChooseFile(FileChooserRequest{}).has_value());
    FakeDialog dialog;
    EXPECT_EQ(Prompt::ShowModal(dialog), IDOK);
    EXPECT_EQ(dialog.ran, 1);
}

TEST(Prompt, ScriptedResponderRecordsAndAnswersInOrder)
{
    FakeDialog dialog;
    {
        ScriptedPromptResponder responder;
        responder.AnswerMessageBox(IDCANCEL);
        responder.AnswerFile(std::string("/tmp/a.wrk"));
        responder.AnswerModal(
            [](ModalDialog& d)
            {
                // The cast holds because this test shows no dialog but the FakeDialog above.
                static_cast<FakeDialog&>(d).field = "USER01";
                return static_cast<int>(IDOK);
            });

        EXPECT_EQ(Prompt::MessageBox("Refused <b>", "Login Validation", MB_OK | MB_ICONERROR), IDCANCEL);
        // Only one box answer was scripted, so this second box gets the fallback.
        EXPECT_EQ(Prompt::MessageBox("second", "Server Message", MB_ICONINFORMATION), IDOK);
        ASSERT_EQ(responder.MessageBoxes().size(), 2u);
        EXPECT_EQ(responder.MessageBoxes()[0].text, "Refused <b>");
        EXPECT_EQ(responder.MessageBoxes()[0].caption, "Login Validation");
        // The flags also carry the buttons; the mask leaves the icon bits alone to compare.
        EXPECT_EQ(responder.MessageBoxes()[0].flags & MB_ICONMASK, unsigned{MB_ICONERROR});

        FileChooserRequest request;
        request.kind = FileChooserRequest::Kind::Save;
        request.title = "Save Workspace As";
        EXPECT_EQ(Prompt::ChooseFile(request), std::optional<std::string>("/tmp/a.wrk"));
        EXPECT_FALSE(Prompt::ChooseFile(request).has_value());
        EXPECT_EQ(responder.FileRequests().at(1).title, "Save Workspace As");

        EXPECT_EQ(Prompt::ShowModal(dialog), IDOK);
        EXPECT_EQ(dialog.field, "USER01");
        EXPECT_EQ(Prompt::ShowModal(dialog), IDCANCEL);
        // Both answers came from the responder, one scripted and one fallback, so RunModal was not
        // called.
        EXPECT_EQ(dialog.ran, 0);
        EXPECT_EQ(responder.ModalDialogs(), (std::vector<std::string>{"TVLXLoginForm", "TVLXLoginForm"}));
    }
    EXPECT_EQ(Prompt::GetResponder(), nullptr);
}
