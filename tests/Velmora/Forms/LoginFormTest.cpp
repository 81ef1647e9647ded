#include "../../Platform/Gui/PickerTyping.h"
#include "../../Platform/Gui/QtTestApplication.h"
#include "../SessionFixture.h"

#include "ScriptedPromptResponder.h"
#include "TVLXLoginForm.h"
#include "WindowDateTools.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string DateText(TDateTime date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.DecodeDate(year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

// Spins the event loop until the condition holds (at most 5 s).
// Waits for the condition up to 30 s, so that a loaded machine (a sanitizer build beside the
// suite) still sees it come.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition() && std::chrono::steady_clock::now() < end)
        QTest::qWait(10);
    return condition();
}

const char* const kCredentialsMessage = "You have to provide valid user name and password";
const char* const kDateMessage =
    "In order to see historical data you have to select a valid date in the past";

class LoginFormTest : public SessionFixture
{
protected:
    ScriptedPromptResponder responder;
    VlxTestServer server;
    QTimer pump;

    void SetUp() override
    {
        SessionFixture::SetUp();
        WriteIni(std::to_string(server.Port()), std::to_string(server.Port()));
        MakeSession();
        // The main window's timer pumps the session while a dialog runs.
        QObject::connect(&pump, &QTimer::timeout, [this]() { session->Process(); });
        pump.start(5);
    }
    void TearDown() override
    {
        pump.stop();
        SessionFixture::TearDown();
    }

    // Runs the dialog through the prompt interface with the script inside its modal loop.
    int RunDialog(bool live, const std::function<void(TVLXLoginForm&)>& script)
    {
        responder.AnswerModal(
            [&](ModalDialog& dialog)
            {
                auto& form = dynamic_cast<TVLXLoginForm&>(dialog);
                QTimer::singleShot(0, &form, [&form, &script]() { script(form); });
                return dialog.RunModal();
            });
        return TVLXLoginForm::Execute(nullptr, *session, live);
    }

    static bool WaitForOK(TVLXLoginForm& form)
    {
        return WaitFor(
            [&form]()
            {
                form.OKAction->Update();
                return form.OKButton->isEnabled();
            });
    }

    // Texts of the message boxes from the given one on.
    std::vector<std::string> BoxTexts(std::size_t from = 0) const
    {
        std::vector<std::string> texts;
        const std::vector<MessageBoxRequest>& boxes = responder.MessageBoxes();
        for (std::size_t i = from; i < boxes.size(); ++i)
        {
            const MessageBoxRequest& box = boxes[i];
            EXPECT_EQ(box.caption, "Login validation");
            EXPECT_EQ(box.flags, MB_OK | MB_ICONERROR);
            texts.push_back(box.text);
        }
        return texts;
    }
};
} // namespace

TEST_F(LoginFormTest, ShowsItsKindAndValidatesTheEntry)
{
    struct Case
    {
        bool live;
        const char* user;
        const char* password;
        int dayOffset;
        const char* message; // nullptr: valid
    };
    const Case cases[] = {
        {true, "", "secret", 0, kCredentialsMessage},
        {true, "alice", "", 0, kCredentialsMessage},
        {false, "", "", 1, kCredentialsMessage},
        {true, "alice", "secret", 1, nullptr},  // a live login never checks the date
        {false, "alice", "secret", 0, nullptr}, // today is accepted
        {false, "alice", "secret", -30, nullptr},
        {false, "alice", "secret", 1, kDateMessage},
    };
    for (const Case& c : cases)
    {
        TVLXLoginForm form(nullptr, *session, c.live);
        form.show();
        EXPECT_EQ(form.Caption(), c.live ? "Login Information" : "Historical Login Information");
        EXPECT_EQ(form.DatePicker->isEnabled(), !c.live);
        EXPECT_EQ(form.DateLabel->isEnabled(), !c.live);
        EXPECT_EQ(DateText(form.DatePicker->Date()), DateText(GetVCLCurrentDate()));
        form.UserNameEdit->SetText(c.user);
        form.PasswordEdit->SetText(c.password);
        form.DatePicker->SetDate(TDateTime(GetVCLCurrentDate().DatePart().Val() + c.dayOffset));
        const std::size_t before = responder.MessageBoxes().size();
        EXPECT_EQ(form.ValidateEntry(), c.message == nullptr) << c.user << "/" << c.dayOffset;
        EXPECT_EQ(BoxTexts(before),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

// The historical date takes typed digits into the section under the caret, while the weekday's
// name before the day grows and shrinks with the day typed; a section corrected with Backspace,
// Delete or a selection gives the date typed.
TEST_F(LoginFormTest, TypedDigitsGiveTheHistoricalDate)
{
    const QLocale before;
    QLocale::setDefault(QLocale::c()); // as the application sets it
    struct Case
    {
        const char* script; // as PlayIntoPicker plays it, from "Thursday, 17 December 2020"
        const char* date;
        bool valid;
    };
    const Case cases[] = {
        {"|17 16", "20201216", true},
        {"|17 20", "20201220", true},
        {"|17 28", "20201228", true},
        {"|17 30", "20201230", true},
        {"|17 10", "20201210", true},
        {"|17 25", "20201225", true},
        {"|17 3", "20201203", true},
        {"|17 0512", "20201205", true},
        {"|December 2", "20200217", true},
        {"|2020 2019", "20191217", true},
        {"|17 01012030", "20300101", false},
        // Corrections: Backspace, Delete, a selection, typing over it.
        {"17| <BS> 6", "20201216", true},
        {"[17] <Del> 28", "20201228", true},
        {"[17] <BS> 28", "20201228", true},
        {"|17 <Del> 09", "20201209", true},
        {"17| <S-Left> 6", "20201216", true},
        {"December| <BS> 6", "20200617", true},
        // A full month highlights the year: Backspace takes that off, and a digit alone is no year.
        {"December| <BS> 06 <BS> 5", "20200617", true},
        {"2020| <BS> <BS> 19", "20191217", true},
        {"<C-a> <Del> 01062020", "20200601", true},
        {"<C-a> 01062030", "20300601", false},
    };
    for (const Case& c : cases)
    {
        TVLXLoginForm form(nullptr, *session, false);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.UserNameEdit->SetText("alice");
        form.PasswordEdit->SetText("secret");
        ASSERT_TRUE(form.DatePicker->SetDate(TDateTime::EncodeDate(2020, 12, 17)));
        form.DatePicker->setFocus();
        PlayIntoPicker(form.DatePicker, c.script);
        QTest::keyClick(form.DatePicker, Qt::Key_Tab);
        EXPECT_EQ(DateText(form.DatePicker->Date()), c.date) << c.script;
        EXPECT_EQ(form.DatePicker->findChild<QLineEdit*>()->text(),
                  QLocale().toString(form.DatePicker->date(), QLocale::LongFormat))
            << c.script;
        EXPECT_EQ(form.ValidateEntry(), c.valid) << c.script;
    }
    QLocale::setDefault(before);
}

// The historical date holds only the days the login's date type holds: a year beyond them is
// refused where it is typed, with the dialog's message, and the date typed before stays.
TEST_F(LoginFormTest, ADayTheDateTypeCannotHoldIsRefusedWhereItIsTyped)
{
    const QLocale before;
    QLocale::setDefault(QLocale::c()); // as the application sets it
    TVLXLoginForm form(nullptr, *session, false);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.DatePicker->MinDate(), GetFirstMDateDay());
    EXPECT_EQ(form.DatePicker->MaxDate(), GetLastMDateDay());
    EXPECT_EQ(DateText(GetFirstMDateDay()), "19700101"); // the tests run at UTC
    EXPECT_EQ(DateText(GetLastMDateDay()), "20380101");
    const struct
    {
        const char* script; // from Thursday, 17 December 2020
        const char* date;
        bool refused;
    } cases[] = {
        {"|2020 1969", "20201217", true},  {"|2020 1950", "20201217", true},
        {"|2020 1901", "20201217", true},  {"|2020 1900", "20201217", true},
        {"|2020 0999", "20201217", true},  {"|2020 0100", "20201217", true},
        {"|2020 0001", "20201217", true},  {"|2020 2039", "20201217", true},
        {"|2020 1970", "19701217", false}, {"|17 01 <BS> 01 2038", "20380101", false},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(form.DatePicker->SetDate(TDateTime::EncodeDate(2020, 12, 17)));
        form.DatePicker->setFocus();
        const std::size_t boxes = responder.MessageBoxes().size();
        PlayIntoPicker(form.DatePicker, c.script);
        QApplication::processEvents();
        EXPECT_EQ(DateText(form.DatePicker->Date()), c.date) << c.script;
        EXPECT_EQ(form.DatePicker->findChild<QLineEdit*>()->text(),
                  QLocale().toString(form.DatePicker->date(), QLocale::LongFormat))
            << c.script;
        EXPECT_EQ(BoxTexts(boxes),
                  c.refused ? std::vector<std::string>{kDateMessage} : std::vector<std::string>{})
            << c.script;
    }
    QLocale::setDefault(before);
}

// Enter, Alt+K and a click on OK while the year is half typed do not log in: the dialog stays and
// shows the date the login would use; after a refused year too, the login carries the date shown.
TEST_F(LoginFormTest, AConfirmationWithAHalfTypedDateShowsTheDateFirst)
{
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    VlxTestServer loginServer;
    loginServer.Accept().Expect("RS");
    loginServer.Start();
    WriteIni(std::to_string(loginServer.Port()), std::to_string(loginServer.Port()));
    MakeSession();
    std::vector<std::string> failures;
    const std::size_t boxesBefore = responder.MessageBoxes().size();
    const int result = RunDialog(
        false,
        [&](TVLXLoginForm& form)
        {
            WaitFor([&]() { return session->IsConnected(false); });
            QTest::keyClicks(form.PasswordEdit, "secret");
            form.UserNameEdit->SetText("bob");
            if (!WaitForOK(form) || !form.DatePicker->SetDate(TDateTime::EncodeDate(2020, 12, 17)))
            {
                failures.push_back("not ready");
                return;
            }
            const std::function<void()> confirmations[] = {
                [&]() { QTest::keyClick(form.DatePicker, Qt::Key_Return); },
                [&]() { QTest::keyClick(form.DatePicker, Qt::Key_K, Qt::AltModifier); },
                [&]() { QTest::mouseClick(form.OKButton, Qt::LeftButton); },
            };
            for (const char* script : {"|2020 20", "|2020 201", "|17 0", "|17 <Del>"})
                for (const auto& confirm : confirmations)
                {
                    form.DatePicker->setFocus();
                    PlayIntoPicker(form.DatePicker, script);
                    confirm();
                    // A mnemonic clicks a moment later.
                    if (!WaitForButtonsUp(&form) || !form.isVisible() ||
                        form.DatePicker->findChild<QLineEdit*>()->text() != "Thursday, 17 December 2020" ||
                        DateText(form.DatePicker->Date()) != "20201217")
                        failures.push_back(script);
                }
            // A refused year: the message, and the date shown stays the one used.
            form.DatePicker->setFocus();
            PlayIntoPicker(form.DatePicker, "|2020 1969");
            QApplication::processEvents();
            QTest::keyClick(form.DatePicker, Qt::Key_Return);
        });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(BoxTexts(boxesBefore), std::vector<std::string>{kDateMessage});
    ASSERT_TRUE(WaitFor([&]() { return loginServer.ScriptDone(); }));
    ASSERT_TRUE(loginServer.Finish()) << loginServer.Error();
    const std::vector<std::string> received = loginServer.ReceivedOn(1);
    ASSERT_EQ(received.size(), 1u);
    const auto request = VlxTestServer::ParseLoginRequest(received[0]);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->loginDate, "020201217");
    QLocale::setDefault(before);
}

TEST_F(LoginFormTest, EditLimitsAndHiddenPassword)
{
    TVLXLoginForm form(nullptr, *session, true);
    form.show();
    EXPECT_EQ(form.UserNameEdit->Text(), ""); // no login yet in this run
    QTest::keyClicks(form.UserNameEdit, "abcdefghijkl");
    EXPECT_EQ(form.UserNameEdit->Text(), "abcdefghij");
    QTest::keyClicks(form.PasswordEdit, "secret");
    EXPECT_EQ(form.PasswordEdit->Text(), "secret");
    EXPECT_EQ(form.PasswordEdit->displayText(), "******");
    QTest::keyClicks(form.PasswordEdit, std::string(50, 'p').c_str());
    EXPECT_EQ(form.PasswordEdit->Text().size(), 40u);
    EXPECT_EQ(form.UserNameLabel->FocusControl(), form.UserNameEdit);
    EXPECT_EQ(form.PasswordLabel->FocusControl(), form.PasswordEdit);
    EXPECT_EQ(form.DateLabel->FocusControl(), form.DatePicker);
    // Typed credentials but no connection: OK stays disabled.
    session->CancelConnect();
    form.OKAction->Update();
    EXPECT_FALSE(form.OKAction->Enabled());
    EXPECT_FALSE(form.OKButton->isEnabled());
}

// Through the dialog against the test server: OK waits for an edit and the connection, a failed
// validation keeps the dialog open, and the login request carries the padded user id, the
// date and the password's digest only.
TEST_F(LoginFormTest, LogsInThroughTheDialog)
{
    for (const bool live : {true, false})
    {
        SCOPED_TRACE(live ? "live" : "historical");
        VlxTestServer loginServer;
        loginServer.Accept().Expect("RS");
        loginServer.Start();
        WriteIni(std::to_string(loginServer.Port()), std::to_string(loginServer.Port()));
        MakeSession();
        const std::size_t boxesBefore = responder.MessageBoxes().size();
        bool okBeforeEdit = true;
        bool openAfterRefusal = false;
        const int result = RunDialog(live,
                                     [&](TVLXLoginForm& form)
                                     {
                                         WaitFor([&]() { return session->IsConnected(live); });
                                         form.OKAction->Update();
                                         okBeforeEdit = form.OKButton->isEnabled();
                                         QTest::keyClicks(form.PasswordEdit, "secret");
                                         if (!WaitForOK(form))
                                             return;
                                         // Only a password: refused, the dialog stays open.
                                         QTest::mouseClick(form.OKButton, Qt::LeftButton);
                                         openAfterRefusal = form.isVisible();
                                         QTest::keyClicks(form.UserNameEdit, "bob");
                                         QTest::keyClick(form.UserNameEdit, Qt::Key_Return);
                                     });
        EXPECT_EQ(result, mrOk);
        EXPECT_FALSE(okBeforeEdit);
        EXPECT_TRUE(openAfterRefusal);
        EXPECT_EQ(BoxTexts(boxesBefore), std::vector<std::string>{kCredentialsMessage});
        ASSERT_TRUE(WaitFor([&]() { return loginServer.ScriptDone(); })); // the pump sends meanwhile
        ASSERT_TRUE(loginServer.Finish()) << loginServer.Error();
        const std::vector<std::string> received = loginServer.ReceivedOn(1);
        ASSERT_FALSE(received.empty());
        const auto request = VlxTestServer::ParseLoginRequest(received[0]);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->userId, "bob       ");
        EXPECT_EQ(request->loginDate, "0" + DateText(GetVCLCurrentDate()));
        EXPECT_EQ(request->passwordDigest.size(), 12u);
        EXPECT_EQ(request->passwordDigest.back(), '=');
        EXPECT_EQ(loginServer.ReceivedBytes().find("secret"), std::string::npos);
        EXPECT_EQ(session->IsConnected(live), true);

        // Opened again, it shows the last user id, an empty password and OK disabled.
        TVLXLoginForm again(nullptr, *session, live);
        again.show();
        EXPECT_EQ(again.UserNameEdit->Text(), "bob");
        EXPECT_EQ(again.PasswordEdit->Text(), "");
        again.OKAction->Update();
        EXPECT_FALSE(again.OKButton->isEnabled());
        // The password takes the typing; back in the name, a new name replaces the old one.
        again.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
        EXPECT_EQ(QApplication::focusWidget(), again.PasswordEdit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), again.UserNameEdit);
        QTest::keyClicks(again.UserNameEdit, "ABC");
        EXPECT_EQ(again.UserNameEdit->Text(), "ABC");
    }
}

// The dialog says which server it tries, and then which it is connected to: a first host that
// does not answer, then the live one.
TEST_F(LoginFormTest, NamesTheServerItTries)
{
    // A full accept queue: a connect to it is never answered.
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(silent, 0);
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 8; ++i)
    {
        fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        ::connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    const std::string silentPort = std::to_string(ntohs(address.sin_port));
    server.Accept(15000);
    server.Start();
    WriteIni(silentPort + ", " + std::to_string(server.Port()), std::to_string(server.Port()),
             "127.0.0.1, 127.0.0.1");
    MakeSession();
    std::string trying;
    std::string connected;
    RunDialog(true,
              [&](TVLXLoginForm& form)
              {
                  WaitFor(
                      [&]()
                      {
                          const std::string text = form.ConnectionLabel->Caption();
                          if (text.rfind("Connecting to", 0) == 0 && trying.empty())
                              trying = text;
                          return session->IsConnected(true);
                      });
                  form.OKAction->Update();
                  connected = form.ConnectionLabel->Caption();
                  // Whole on the dialog: its width holds the text, wrapped at most to its two lines.
                  EXPECT_GE(form.ConnectionLabel->height(),
                            form.ConnectionLabel->heightForWidth(form.ConnectionLabel->width()));
                  QTest::keyClick(&form, Qt::Key_Escape);
              });
    EXPECT_EQ(trying, "Connecting to 127.0.0.1, port " + silentPort + " - server 1 of 2...");
    EXPECT_EQ(connected,
              "Connected to 127.0.0.1, port " + std::to_string(server.Port()) + " - server 2 of 2");
    for (int filler : fillers)
        ::close(filler);
    ::close(silent);
    server.Finish();
}

// A dialog without a remembered user starts in the name.
TEST_F(LoginFormTest, WithoutARememberedUserTheNameTakesTheTyping)
{
    TVLXLoginForm form(nullptr, *session, true);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.UserNameEdit);
}

TEST_F(LoginFormTest, CancelLeavesBothConnectionsInactive)
{
    server.Accept();
    server.Start();
    bool connected = false;
    const int result = RunDialog(true,
                                 [&](TVLXLoginForm& form)
                                 {
                                     connected = WaitFor([&]() { return session->IsConnected(true); });
                                     QTest::keyClick(&form, Qt::Key_Escape);
                                 });
    EXPECT_TRUE(connected);
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(WaitFor([&]() { return !session->IsConnected(true) && !session->IsConnected(false); }));
    EXPECT_EQ(server.Connections(), 1);
    server.Finish();
}
