#pragma once
// The main window against the test server: the program's folder with its application ini, the
// window layer, a scripted prompt, and the login through the dialog.

#include "../SessionFixture.h"

#include "CommandHistory.h"
#include "MdiHost.h"
#include "ScriptedPromptResponder.h"
#include "TMainForm.h"
#include "TVLXGridForm.h"
#include "TVLXLoginForm.h"
#include "WindowLayer.h"

#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

// Spins the event loop until the condition holds (at most timeoutMs).
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    for (int waited = 0; waited < timeoutMs && !condition(); waited += 10)
        QTest::qWait(10);
    return condition();
}

class MainFormFixture : public SessionFixture
{
protected:
    ScriptedPromptResponder responder;
    VlxTestServer server;
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        SessionFixture::SetUp();
        WindowLayer::Install();
    }
    void TearDown() override
    {
        form.reset();
        QTest::qWait(20); // frames freed later go now
        WindowLayer::Uninstall();
        SessionFixture::TearDown();
    }

    // The application ini naming the test server, with extra lines for section VelmoraConfig.
    void Open(const std::string& extra = "")
    {
        WriteIni(std::to_string(server.Port()), std::to_string(server.Port()), "127.0.0.1", "127.0.0.1",
                 extra);
        form = std::make_unique<TMainForm>(nullptr);
        form->show();
    }

    // Answers the next login dialog with the user id and password once OK may be pressed;
    // without a user id the dialog is cancelled once its connection is up.
    void AnswerLogin(const std::string& user, const std::string& password, bool* opened = nullptr,
                     bool* live = nullptr)
    {
        responder.AnswerModal(
            [this, user, password, opened, live](ModalDialog& dialog)
            {
                auto& login = dynamic_cast<TVLXLoginForm&>(dialog);
                if (opened)
                    *opened = true;
                if (live)
                    *live = login.Caption() == "Login Information";
                QTimer::singleShot(0, &login,
                                   [&login, user, password]()
                                   {
                                       if (user.empty())
                                       {
                                           QTest::keyClick(&login, Qt::Key_Escape);
                                           return;
                                       }
                                       QTest::keyClicks(login.UserNameEdit, user.c_str());
                                       QTest::keyClicks(login.PasswordEdit, password.c_str());
                                       WaitUntil(
                                           [&login]()
                                           {
                                               login.OKAction->Update();
                                               return login.OKButton->isEnabled();
                                           });
                                       QTest::mouseClick(login.OKButton, Qt::LeftButton);
                                   });
                return dialog.RunModal();
            });
    }

    // Logs in through the dialog and waits for the first ready tick to have run.
    // The wait covers the day's download: a large day under a sanitizer on a loaded machine needs more.
    bool LogInThroughDialog(const std::string& user = "USER01", int timeoutMs = 10000)
    {
        AnswerLogin(user, "secret");
        form->LoginAction->Execute();
        return WaitUntil([this]()
                         { return form->GetEventManager().IsReady() && !form->ReloadUserSettingsPending(); },
                         timeoutMs);
    }

    static int DataRows(TVLXGridForm* window)
    {
        return window->IsValidData() ? window->BusinessObjectGrid->RowCount() - 1 : 0;
    }
    // The text of a column (by default title) in a data row (from 0).
    static std::string Cell(TVLXGridForm* window, const std::string& title, int row)
    {
        InterfaceView* view = window->GetDataSource();
        const int64_t column = view->get_ColumnIndex(title);
        uint64_t length = 0;
        const char* text =
            view->get_Value(static_cast<uint64_t>(column), static_cast<uint64_t>(row) + 1, length);
        return std::string(text, length);
    }
};
