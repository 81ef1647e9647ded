// The agreement and allocation-key windows with their dialogs, and the volume summary, driven
// offscreen over a logged-in session; dialogs run their modal loop, message boxes are answered
// through the prompt interface.

#include "../../Platform/Gui/QtTestApplication.h"
#include "FirmRulesTable.h"
#include "ScriptedPromptResponder.h"
#include "StoreTestSupport.h"
#include "TAgreementForm.h"
#include "TAgreementGridForm.h"
#include "TAllocationKeyForm.h"
#include "TAlocationKeyGridForm.h"
#include "TTradeAllocationGridForm.h"
#include "TVLXCommandHistoryGridForm.h"
#include "TVLXSummaryForm.h"
#include "TradeAllocationCommands.h"
#include "VLXInterfaceViews.h"

#include <QScreen>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace BusinessItemFormsTests
{
Firm FirmRow(int32_t id, const char* symbol)
{
    Firm firm{TypeFirmIdentification(symbol)};
    firm.BaseKey = BaseKey(1, id);
    return firm;
}

// Firms 0042 (the user's, key 1:42), 0010 and 0011.
Agreement AgreementRow(int32_t id, int32_t firm, bool exchange)
{
    Agreement agreement(BaseKey(1, firm), BaseKey(1, 11), TypeClassModel());
    agreement.BaseKey = BaseKey(3, id);
    agreement.ExchangeRecord = exchange;
    return agreement;
}

class BusinessItemForms : public SessionFixture
{
protected:
    void Start(const std::string& access, bool live = true)
    {
        MakeSession();
        if (!live)
            session->Login("USER01", "secret", MDate(), false); // no connection: only the kind is kept
        LogIn(*session, access);
        for (const Firm& firm : {FirmRow(42, "0042"), FirmRow(10, "0010"), FirmRow(11, "0011")})
            Deliver(*session, &VLXEventManager::ProcessFirmMessage, WireBody(firm), 5);
    }
    // A live session on the VLX test server, logged in as "alice" and ready.
    void LogInOver(VlxTestServer& server)
    {
        server.Start();
        WriteIni(std::to_string(server.Port()), std::to_string(server.Port()));
        MakeSession();
        session->Connect(true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
        MDate day(MDate::NoInit);
        day = "20240305";
        session->Login("alice", "secret", day, true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    }
    template <class Window> std::unique_ptr<Window> Open(ChildType kind)
    {
        config.ConfigFile = dir / "w.ini";
        config.Section = std::to_string(static_cast<int>(kind));
        titles = std::make_unique<TitleManager>(GetDefaultTitles(kind), "Titles");
        auto window = std::make_unique<Window>(nullptr, NewInterfaceView(kind).release(), *session,
                                               titles.get(), colours, &config, kind);
        session->UpdateClientData();
        return window;
    }
    // The command history as a history window opened now loads it.
    std::vector<CommandHistory> History()
    {
        TVLXGridForm history(nullptr, NewInterfaceView(ChildCommandHistory).release(), *session, nullptr,
                             colours, &historyConfig, ChildCommandHistory);
        session->UpdateClientData();
        std::vector<CommandHistory> lines;
        auto* view = dynamic_cast<TInterfaceViewBase<CommandHistory>*>(history.GetDataSource());
        for (uint64_t r = 0; view && r + 1 < view->get_NbRow(); ++r)
            lines.push_back(*view->GetRecord(r));
        history.Close();
        return lines;
    }
    // Runs the next modal dialog with the script inside its modal loop.
    template <class Dialog> void Script(std::function<void(Dialog&)> script)
    {
        prompts.AnswerModal(
            [script](ModalDialog& dialog)
            {
                auto& form = dynamic_cast<Dialog&>(dialog);
                QTimer::singleShot(0, &form, [&form, script] { script(form); });
                return dialog.RunModal();
            });
    }
    static void Pick(TComboBox* list, const std::string& item)
    {
        const int i = list->findText(QString::fromLatin1(item.c_str()));
        ASSERT_GE(i, 0) << item;
        list->setCurrentIndex(i);
    }
    static std::vector<std::string> Items(const TComboBox* list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i)
            items.push_back(list->Item(i));
        return items;
    }
    // Ends the session (its windows gone before) and the server's script: the frames received,
    // each checked for its start and a part of its record.
    void ExpectFramesAtTheEnd(VlxTestServer& server,
                              const std::vector<std::pair<std::string, std::string>>& frames)
    {
        session.reset();
        ASSERT_TRUE(server.Finish()) << server.Error();
        const std::vector<std::string> received = server.Received();
        ASSERT_EQ(received.size(), frames.size() + 1);
        for (std::size_t i = 0; i < frames.size(); ++i)
        {
            EXPECT_EQ(received[i + 1].substr(0, frames[i].first.size()), frames[i].first);
            EXPECT_NE(received[i + 1].find(frames[i].second), std::string::npos) << frames[i].first;
        }
    }
    std::vector<std::string> BoxCaptions() const
    {
        std::vector<std::string> captions;
        for (const MessageBoxRequest& box : prompts.MessageBoxes())
            captions.push_back(box.caption);
        return captions;
    }

    SessionTempDir dir;
    BaseGridConfig config;
    BaseGridConfig historyConfig;
    ClearingTypeManager colours;
    std::unique_ptr<TitleManager> titles;
    ScriptedPromptResponder prompts;
};

TEST_F(BusinessItemForms, AgreementRightsFollowTheSelectedRow)
{
    Start("2");
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(AgreementRow(1, 42, false)), 6);
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(AgreementRow(2, 42, true)), 7);
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(AgreementRow(3, 10, false)), 8);
    auto window = Open<TAgreementGridForm>(ChildAgreement);
    ASSERT_EQ(window->BusinessObjectGrid->RowCount(), 4);
    const bool expected[3][2] = {{true, true}, {true, false}, {false, false}}; // modify, delete
    for (int r = 0; r < 3; ++r)
    {
        window->BusinessObjectGrid->SetRow(r + 1);
        EXPECT_EQ(window->CanModifyAgreement(), expected[r][0]) << r;
        EXPECT_EQ(window->CanCopyRecord(r), expected[r][0]) << r;
        EXPECT_EQ(window->CanDeleteAgreement(), expected[r][1]) << r;
        window->ActionList->UpdateActions();
        EXPECT_EQ(window->DeleteAction->Enabled(), false) << "not connected";
    }
}

// A read-write user whose firm is not among the stored firms owns no agreement, one without a
// firm neither: nothing can be modified, copied or deleted.
TEST_F(BusinessItemForms, AReadWriteUserWhoseFirmIsUnknownOwnsNoAgreement)
{
    const struct
    {
        const char* name;
        const char* loginFirm;
        int32_t firm; // the second row's firm id
    } cases[] = {
        {"a firm the server never sent", "0042", 10},
        {"no firm, with a firm of a blank code stored", "", 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeSession();
        const std::string reply = VlxTestServer::LoginAccepted(0, c.loginFirm, "2");
        bool continueLoop = true;
        session->ProcessLoginResponse(reply.data(), reply.size(), continueLoop);
        for (const Firm& firm : {FirmRow(7, ""), FirmRow(10, "0010"), FirmRow(11, "0011")})
            Deliver(*session, &VLXEventManager::ProcessFirmMessage, WireBody(firm), 5);
        Agreement noFirm = AgreementRow(1, 10, false);
        noFirm.FirmBaseKey = BaseKey(0, 0);
        Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(noFirm), 6);
        Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(AgreementRow(2, c.firm, false)),
                7);
        auto window = Open<TAgreementGridForm>(ChildAgreement);
        ASSERT_EQ(window->BusinessObjectGrid->RowCount(), 3);
        for (int r = 1; r <= 2; ++r)
        {
            window->BusinessObjectGrid->SetRow(r);
            EXPECT_FALSE(window->CanModifyAgreement()) << r;
            EXPECT_FALSE(window->CanCopyRecord(r - 1)) << r;
            EXPECT_FALSE(window->CanDeleteAgreement()) << r;
        }
        window.reset();
        session.reset();
    }
}

// A create that is cancelled uses its number and sends nothing; the next create goes out with
// its history line; deletion asks first and draws its number only after Yes.
TEST_F(BusinessItemForms, AgreementCreateCancelAndDelete)
{
    Start("2");
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(AgreementRow(1, 42, false)), 6);
    session->StartLogging(dir / "activity.log");
    auto window = Open<TAgreementGridForm>(ChildAgreement);

    Script<TAgreementForm>([](TAgreementForm& form) { form.CancelButton->click(); });
    EXPECT_FALSE(window->NewBusinessObject(-1));
    EXPECT_EQ(session->GetClientSequenceNumber(), 1);
    EXPECT_TRUE(History().empty());

    std::vector<std::string> sourceItems;
    Script<TAgreementForm>(
        [&sourceItems](TAgreementForm& form)
        {
            EXPECT_EQ(form.Caption(), "Agreement - New Record Creation");
            EXPECT_FALSE(form.FirmComboBox->isEnabled());
            EXPECT_FALSE(form.ExchangeRecordCheckBox->isEnabled());
            EXPECT_EQ(form.FirmComboBox->Text(), "0042");
            EXPECT_EQ(form.ClassModelComboBox->Text(), "All");
            EXPECT_FALSE(form.OKButton->isEnabled());
            sourceItems = Items(form.SourceFirmComboBox);
            Pick(form.SourceFirmComboBox, "0010");
            EXPECT_TRUE(form.OKButton->isEnabled());
            form.OKButton->click();
        });
    EXPECT_TRUE(window->NewBusinessObject(-1));
    EXPECT_EQ(sourceItems, (std::vector<std::string>{"0010", "0011"}));
    // The question, then the refusal: the session has no connection here.
    ASSERT_EQ(prompts.MessageBoxes().size(), 2u);
    EXPECT_EQ(prompts.MessageBoxes()[1].caption, "Command Refused");
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Agreement Creation");
    EXPECT_EQ(prompts.MessageBoxes()[0].text,
              "You are about to create new record\nAgreement between: 0010 and "
              "0042\n\nPress OK button to proceed with the creation.");
    std::vector<CommandHistory> lines = History();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].SequenceNumber.Get(), 2);
    EXPECT_EQ(lines[0].CommandAction.Get(), ActionAdd);
    EXPECT_EQ(lines[0].BusinessItem.Get(), BusinessItemAgreement);
    EXPECT_EQ(lines[0].Description.GetString(), "Agreement between: 0010 and 0042");
    // Not connected: the line fails and the command is not logged as sent.
    EXPECT_EQ(lines[0].CommandStatus.Get(), ActionStatusFailed);

    prompts.AnswerMessageBox(IDNO);
    EXPECT_TRUE(window->DeleteBusinessObjectRecord(0));
    EXPECT_EQ(session->GetClientSequenceNumber(), 2);
    EXPECT_EQ(prompts.MessageBoxes().back().caption, "Agreement Deletion");
    EXPECT_EQ(prompts.MessageBoxes().back().flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(
        prompts.MessageBoxes().back().text,
        "You are about to delete currently selected record\nAgreement between: 0011 and 0042\n\nAre you "
        "sure you want to continue ?");
    prompts.AnswerMessageBox(IDYES);
    EXPECT_TRUE(window->DeleteBusinessObjectRecord(0));
    EXPECT_EQ(session->GetClientSequenceNumber(), 3);
    lines = History();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].CommandAction.Get(), ActionDelete);
    EXPECT_EQ(lines[1].SequenceNumber.Get(), 3);

    session->StopLogging();
    std::ifstream in(dir / "activity.log", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(log.find("CommandUpdateAgreement sent"), std::string::npos);
}

// A failed check shows its message and keeps the dialog open for one close attempt; Cancel then
// closes at once. Duplicates differ only in their flags.
TEST_F(BusinessItemForms, AgreementDialogChecksAndRefusedClose)
{
    Start("3");
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(AgreementRow(1, 10, false)), 6);
    TAgreementForm form(nullptr, *session);
    SAgreement agreement;
    form.SetData(agreement, EditBOCreate);
    bool stillOpen = false;
    Script<TAgreementForm>(
        [&stillOpen](TAgreementForm& f)
        {
            EXPECT_TRUE(f.FirmComboBox->isEnabled());
            EXPECT_TRUE(f.ExchangeRecordCheckBox->isEnabled());
            f.ManualAllocationCheckBox->click();
            f.OKButton->click(); // no firm
            EXPECT_EQ(f.ErrorText(), "You have to select a firm in order to create valid agreement");
            EXPECT_TRUE(f.FirmComboBox->hasFocus() || QApplication::focusWidget() == nullptr);
            Pick(f.FirmComboBox, "0010");
            Pick(f.SourceFirmComboBox, "0011");
            f.ExchangeRecordCheckBox->click(); // a duplicate whatever its flags
            f.OKButton->click();
            EXPECT_EQ(f.ErrorText(), "Agreement is already defined.");
            stillOpen = f.isVisible();
            f.CancelButton->click();
        });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(BoxCaptions(),
              (std::vector<std::string>{"Agreement - Data Validation", "Agreement - Data Validation"}));
    EXPECT_EQ(prompts.MessageBoxes()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONERROR));
}

TEST_F(BusinessItemForms, AgreementModifyKeepsFirmsAndStartsDisabled)
{
    Start("2");
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(AgreementRow(1, 42, false)), 6);
    auto window = Open<TAgreementGridForm>(ChildAgreement);
    Script<TAgreementForm>(
        [](TAgreementForm& f)
        {
            EXPECT_EQ(f.Caption(), "Agreement - Editing");
            EXPECT_FALSE(f.OKButton->isEnabled());
            EXPECT_FALSE(f.SourceFirmComboBox->isEnabled());
            Pick(f.ClassModelComboBox, "Index");
            f.OKButton->click();
            EXPECT_EQ(f.ErrorText(), "");
            if (f.isVisible())
                f.CancelButton->click();
        });
    EXPECT_TRUE(window->EditBusinessObjectRecord(0));
    const std::vector<CommandHistory> lines = History();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].CommandAction.Get(), ActionUpdate);
    ASSERT_GE(prompts.MessageBoxes().size(), 2u);
    EXPECT_EQ(prompts.MessageBoxes().back().caption, "Command Refused"); // no connection here
    EXPECT_EQ(prompts.MessageBoxes().end()[-2].caption, "Agreement Modification");
}

// Editing an agreement whose firm or source firm is not one of the lists' (a firm the session
// does not know, or none): the lists are fixed while editing, so the message says what the user
// can do instead of asking for a choice the dialog does not offer.
TEST_F(BusinessItemForms, EditingAnAgreementWithoutAValidFirmSaysWhatToDo)
{
    struct Case
    {
        const char* name;
        const char* access;
        int32_t firm, source; // firm ids; 99 is unknown, 0 none
        std::string message;
    };
    const std::string firmText =
        "This agreement names no valid firm.\nThe firm cannot be changed while editing.\n"
        "Press Cancel, delete it and create it again with a firm.";
    const std::string sourceText =
        "This agreement names no valid source firm.\nThe source firm cannot be changed while editing.\n"
        "Press Cancel, delete it and create it again with a source firm.";
    const Case cases[] = {
        {"SuperUser, no firm", "3", 0, 11, firmText},
        {"SuperUser, unknown firm", "3", 99, 11, firmText},
        {"SuperUser, unknown source firm", "3", 10, 99, sourceText},
        {"ReadWrite, unknown source firm", "2", 42, 99, sourceText},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Start(c.access);
        Agreement row(BaseKey(1, c.firm), BaseKey(1, c.source), TypeClassModel());
        if (c.firm == 0)
            row.FirmBaseKey = BaseKey(0, 0);
        row.BaseKey = BaseKey(3, 1);
        Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(row), 6);
        auto window = Open<TAgreementGridForm>(ChildAgreement);
        const std::size_t boxes = prompts.MessageBoxes().size();
        bool cancelFocused = false;
        Script<TAgreementForm>(
            [&](TAgreementForm& f)
            {
                EXPECT_FALSE(f.FirmComboBox->isEnabled());
                EXPECT_FALSE(f.SourceFirmComboBox->isEnabled());
                Pick(f.ClassModelComboBox, "Index");
                f.OKButton->click();
                EXPECT_EQ(f.ErrorText(), c.message);
                cancelFocused = f.CancelButton->hasFocus() || QApplication::focusWidget() == nullptr;
                if (f.isVisible())
                    f.CancelButton->click();
            });
        EXPECT_FALSE(window->EditBusinessObjectRecord(0));
        ASSERT_EQ(prompts.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(prompts.MessageBoxes().back().text, c.message);
        EXPECT_EQ(prompts.MessageBoxes().back().caption, "Agreement - Data Validation");
        EXPECT_TRUE(cancelFocused);
        window.reset();
        session.reset();
    }
}

SAllocationKey KeyRow(int32_t giveUpSession, const char* giveUpSymbol)
{
    SAllocationKey key;
    key.BaseKey = BaseKey(4, 1);
    key.QuickId = "QK";
    key.FirmBaseKey = BaseKey(1, 42);
    key.FirmSymbol = TypeFirmIdentification("0042");
    key.GiveUpFirmBaseKey = BaseKey(giveUpSession, 0);
    key.GiveUpFirmSymbol = TypeFirmIdentification(giveUpSymbol);
    return key;
}

// The give-up list: "<none>" first, "< * >" only for a shown wildcard key, never the own firm;
// the wildcard, and a give-up firm that is not stored, are kept unless another is picked.
TEST_F(BusinessItemForms, KeyDialogGiveUpList)
{
    Start("2");
    struct Case
    {
        EditBOMode mode;
        int32_t session;
        const char* symbol;
        std::vector<std::string> items;
        const char* selected;
        const char* stored;
    };
    const std::vector<std::string> plain = {"<none>", "0010", "0011"};
    const std::vector<std::string> wild = {"<none>", "< * >", "0010", "0011"};
    const Case cases[] = {
        {EditBOModify, 999, "000*", wild, "< * >", "000*"},
        {EditBOCopy, 999, "000*", wild, "< * >", "000*"},
        {EditBOCreate, 999, "000*", plain, "<none>", "00000000"},
        {EditBOCopy, 0, "9999", plain, "<none>", "00000000"},
        {EditBOModify, 1, "0010", plain, "0010", "0010"},
        // A give-up firm that is not stored is neither dropped nor changed without the user.
        {EditBOModify, 77, "0077", plain, "", "0077"},
        {EditBOCopy, 77, "0077", plain, "", "0077"},
    };
    for (const Case& c : cases)
    {
        TAllocationKeyForm form(nullptr, *session);
        const SAllocationKey key = KeyRow(c.session, c.symbol);
        form.SetData(&key, c.mode);
        form.FormShow();
        EXPECT_EQ(Items(form.GiveUpFirmComboBox), c.items) << c.mode;
        EXPECT_EQ(form.GiveUpFirmComboBox->Text(), c.selected) << c.mode;
        EXPECT_EQ(form.GetData().GiveUpFirmSymbol.GetString(), std::string(c.stored)) << c.mode;
        EXPECT_FALSE(form.OKButton->isEnabled());
    }
    char key = 'a';
    TAllocationKeyForm::CMTAEditKeyPress(nullptr, key);
    EXPECT_EQ(key, 0);
    for (char kept : {'\b', '*', '0', '9'})
    {
        key = kept;
        TAllocationKeyForm::CMTAEditKeyPress(nullptr, key);
        EXPECT_EQ(key, kept);
    }
}

// Create: quick id trimmed, sub account blank-filled; a cancelled confirmation keeps the dialog.
// Modify skips the firm checks, so a give-up equal to the firm passes.
TEST_F(BusinessItemForms, KeyWindowCreatesAndModifies)
{
    Start("2");
    Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(AllocationKey(KeyRow(1, "0010"))), 6);
    auto window = Open<TAlocationKeyGridForm>(ChildAllocationKey);
    ASSERT_EQ(window->BusinessObjectGrid->RowCount(), 2);

    prompts.AnswerMessageBox(IDCANCEL); // the first confirmation
    SAllocationKey created;
    Script<TAllocationKeyForm>(
        [&created](TAllocationKeyForm& f)
        {
            EXPECT_FALSE(f.FirmComboBox->isEnabled());
            EXPECT_FALSE(f.CMTAEdit->isEnabled());
            f.QuickIdEdit->setText("  NEWQ  ");
            f.SubAccountEdit->setText("A");
            Pick(f.GiveUpFirmComboBox, "0011");
            f.OKButton->click(); // cancelled confirmation: still open
            EXPECT_TRUE(f.isVisible());
            f.OKButton->click();
            EXPECT_EQ(f.ErrorText(), "");
            if (f.isVisible())
                f.CancelButton->click();
            created = f.GetData();
        });
    EXPECT_TRUE(window->NewBusinessObject(-1));
    EXPECT_EQ(std::string(created.SubAccount.GetBuffer(), 3), "A  ");
    EXPECT_EQ(created.GiveUpFirmSymbol.GetString(), std::string("0011"));
    std::vector<CommandHistory> lines = History();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Description.GetString(),
              "Allocation key on: Firm(0042) - QuickId(NEWQ) - Class Model(All)");
    EXPECT_EQ(lines[0].BusinessItem.Get(), BusinessItemAllocationKey);
    EXPECT_EQ(prompts.MessageBoxes()[0].text,
              "You are about to create new record\nAllocation Key: QuickId(NEWQ) - "
              "Class Model(All)\n\nPress OK button to proceed with the creation.");

    SAllocationKey sent;
    Script<TAllocationKeyForm>(
        [&sent](TAllocationKeyForm& f)
        {
            EXPECT_EQ(f.Caption(), "Allocation Key - Editing");
            EXPECT_FALSE(f.QuickIdEdit->isEnabled());
            // The stored give-up firm 1:0 is not stored: kept, nothing selected, until the user
            // picks one.
            EXPECT_EQ(f.GiveUpFirmComboBox->Text(), "");
            EXPECT_EQ(f.GetData().GiveUpFirmBaseKey, BaseKey(1, 0));
            Pick(f.GiveUpFirmComboBox, "0011");
            f.OKButton->click();
            EXPECT_EQ(f.ErrorText(), "");
            if (f.isVisible())
                f.CancelButton->click();
            sent = f.GetData();
        });
    EXPECT_TRUE(window->EditBusinessObjectRecord(0));
    EXPECT_EQ(std::string(sent.SubAccount.GetBuffer(), 3), "   ");
    EXPECT_EQ(sent.BaseKey, BaseKey(4, 1));
    EXPECT_EQ(sent.GiveUpFirmBaseKey, BaseKey(1, 11));
    EXPECT_EQ(History().back().CommandAction.Get(), ActionUpdate);

    // A key that is an exchange record: a read-write user cannot delete it.
    window->BusinessObjectGrid->SetRow(1);
    EXPECT_TRUE(window->CanDeleteAllocationKey());
    SAllocationKey exchange = KeyRow(1, "0010");
    exchange.ExchangeRecord = true;
    Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(AllocationKey(exchange)), 7);
    session->UpdateClientData();
    EXPECT_FALSE(window->CanDeleteAllocationKey());
    prompts.AnswerMessageBox(IDNO);
    const int32_t before = session->GetClientSequenceNumber();
    window->DeleteBusinessObjectRecord(0);
    EXPECT_EQ(session->GetClientSequenceNumber(), before);
    EXPECT_EQ(prompts.MessageBoxes().back().caption, "Allocation Key Deletion");
    EXPECT_EQ(
        prompts.MessageBoxes().back().text,
        "You are about to delete currently selected record\nAllocation key on: Firm(0042) - QuickId(QK) - "
        "Class Model(All)\n\nAre you sure you want to continue ?");
}

// Over the VLX test server: the window's deletion goes out as "SS" under the number it drew
// after Yes, the same number in the envelope, the row unchanged.
TEST_F(BusinessItemForms, AgreementDeletionOnTheWire)
{
    VlxTestServer server;
    server.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "0042", "2")).Expect("SS");
    ASSERT_NO_FATAL_FAILURE(LogInOver(server));
    Deliver(*session, &VLXEventManager::ProcessFirmMessage, WireBody(FirmRow(42, "0042")), 5);
    Agreement row = AgreementRow(1, 42, false);
    row.CreationDate.SetValue(1797379200250000000);
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(row), 6);
    auto window = Open<TAgreementGridForm>(ChildAgreement);
    prompts.AnswerMessageBox(IDYES);
    EXPECT_TRUE(window->DeleteBusinessObjectRecord(0));
    ASSERT_TRUE(PumpUntil([&] { return server.ScriptDone(); }));
    window.reset();
    session.reset();
    ASSERT_TRUE(server.Finish()) << server.Error();
    const std::string fe(1, '\xFE');
    std::string zeros;
    for (int i = 0; i < 6; ++i)
        zeros += "0" + fe;
    const std::vector<std::string> received = server.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], "SS000000001\x87"
                           "alice" +
                               fe + zeros + "000000000000000001" + "3" + fe + "1" + fe + "1797379200" + fe +
                               "250" + fe + "0" + fe + "1" + fe + "42" + fe + "1" + fe + "11" + fe + "000");
}

// Over the VLX test server: a SuperUser whose login named no firm creates an agreement and a key
// through the windows; each names the firm chosen in its dialog and goes out.
TEST_F(BusinessItemForms, SuperUserWithoutAFirmSendsTheChosenFirm)
{
    VlxTestServer server;
    server.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "", "3")).Expect("SS").Expect("SS");
    ASSERT_NO_FATAL_FAILURE(LogInOver(server));
    for (const Firm& firm : {FirmRow(10, "0010"), FirmRow(11, "0011")})
        Deliver(*session, &VLXEventManager::ProcessFirmMessage, WireBody(firm), 5);
    auto agreements = Open<TAgreementGridForm>(ChildAgreement);
    Script<TAgreementForm>(
        [](TAgreementForm& f)
        {
            Pick(f.FirmComboBox, "0010");
            Pick(f.SourceFirmComboBox, "0011");
            f.OKButton->click();
        });
    EXPECT_TRUE(agreements->NewBusinessObject(-1));
    auto keys = Open<TAlocationKeyGridForm>(ChildAllocationKey);
    Script<TAllocationKeyForm>(
        [](TAllocationKeyForm& f)
        {
            f.QuickIdEdit->setText("Q1");
            Pick(f.FirmComboBox, "0010");
            f.OKButton->click();
        });
    EXPECT_TRUE(keys->NewBusinessObject(-1));
    ASSERT_TRUE(PumpUntil([&] { return server.ScriptDone(); }));
    EXPECT_EQ(BoxCaptions(), (std::vector<std::string>{"Agreement Creation", "Allocation Key Creation"}));
    keys.reset();
    agreements.reset();
    const std::string fe(1, '\xFE');
    ExpectFramesAtTheEnd(server, {{"SS000000001\x86", fe + "1" + fe + "10" + fe + "1" + fe + "11" + fe},
                                  {"SS000000002\x89", "Q1" + fe + "1" + fe + "10" + fe}});
}

// Over the VLX test server: a SuperUser edits an agreement and an allocation key that name no
// firm; each dialog says to cancel, delete the record and create it again with a firm, and the
// delete goes out with the row as it is.
TEST_F(BusinessItemForms, TheAdviceForARecordWithoutAFirmWorks)
{
    VlxTestServer server;
    server.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "", "3")).Expect("SS").Expect("SS");
    ASSERT_NO_FATAL_FAILURE(LogInOver(server));
    for (const Firm& firm : {FirmRow(10, "0010"), FirmRow(11, "0011")})
        Deliver(*session, &VLXEventManager::ProcessFirmMessage, WireBody(firm), 5);
    Agreement agreement = AgreementRow(1, 10, false);
    agreement.FirmBaseKey = BaseKey(0, 0);
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(agreement), 6);
    SAllocationKey key = KeyRow(0, "00000000");
    key.FirmBaseKey = BaseKey(0, 0);
    key.FirmSymbol = TypeFirmIdentification();
    Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(AllocationKey(key)), 6);
    auto agreements = Open<TAgreementGridForm>(ChildAgreement);
    auto keys = Open<TAlocationKeyGridForm>(ChildAllocationKey);
    const auto advice = [](const char* record)
    {
        return std::string("This ") + record +
               " names no valid firm.\nThe firm cannot be changed while editing.\n"
               "Press Cancel, delete it and create it again with a firm.";
    };
    Script<TAgreementForm>(
        [](TAgreementForm& f)
        {
            Pick(f.ClassModelComboBox, "Index");
            f.OKButton->click();
            if (f.isVisible())
                f.CancelButton->click();
        });
    EXPECT_FALSE(agreements->EditBusinessObjectRecord(0));
    ASSERT_FALSE(prompts.MessageBoxes().empty());
    EXPECT_EQ(prompts.MessageBoxes().back().text, advice("agreement"));
    prompts.AnswerMessageBox(IDYES);
    EXPECT_TRUE(agreements->DeleteBusinessObjectRecord(0));

    Script<TAllocationKeyForm>(
        [](TAllocationKeyForm& f)
        {
            f.ClientAccountNumberEdit->setText("ACC");
            f.OKButton->click();
            if (f.isVisible())
                f.CancelButton->click();
        });
    EXPECT_FALSE(keys->EditBusinessObjectRecord(0));
    EXPECT_EQ(prompts.MessageBoxes().back().text, advice("allocation key"));
    EXPECT_EQ(prompts.MessageBoxes().back().caption, "Allocation Key - Data Validation");
    prompts.AnswerMessageBox(IDYES);
    EXPECT_TRUE(keys->DeleteBusinessObjectRecord(0));

    ASSERT_TRUE(PumpUntil([&] { return server.ScriptDone(); }));
    for (const CommandHistory& line : History())
        EXPECT_EQ(line.CommandStatus.Get(), ActionStatusSent) << line.Description.GetString();
    keys.reset();
    agreements.reset();
    // The rows as they are: agreement 3:1 and key 4:1.
    const std::string fe(1, '\xFE');
    ExpectFramesAtTheEnd(
        server, {{"SS000000002\x87", "3" + fe + "1" + fe}, {"SS000000004\x88", "4" + fe + "1" + fe}});
}

// Editing a record whose firm is not among the stored firms (none, or one the server never
// sent): the dialog gives its advice as it opens, with OK disabled, and again at OK after a
// change; nothing is sent. A record of stored firms opens without a word.
TEST_F(BusinessItemForms, ARecordWhoseFirmIsNotStoredGetsTheAdviceWhenItOpens)
{
    const auto advice = [](const std::string& record, const std::string& firm)
    {
        return "This " + record + " names no valid " + firm + ".\nThe " + firm +
               " cannot be changed while editing.\nPress Cancel, delete it and create it again with a " +
               firm + ".";
    };
    const struct
    {
        const char* name;
        bool key; // an allocation key, else an agreement
        const char* access;
        BaseKey firm, source;
        std::string message; // empty: a record that can be sent
    } cases[] = {
        {"agreement, SuperUser, no firm", false, "3", BaseKey(0, 0), BaseKey(1, 11),
         advice("agreement", "firm")},
        {"agreement, SuperUser, unknown firm", false, "3", BaseKey(26253, 99), BaseKey(1, 11),
         advice("agreement", "firm")},
        {"agreement, ReadWrite, unknown source firm", false, "2", BaseKey(1, 42), BaseKey(26253, 99),
         advice("agreement", "source firm")},
        {"agreement, SuperUser, stored firms", false, "3", BaseKey(1, 10), BaseKey(1, 11), ""},
        {"key, SuperUser, no firm", true, "3", BaseKey(0, 0), BaseKey(), advice("allocation key", "firm")},
        {"key, SuperUser, unknown firm", true, "3", BaseKey(26253, 99), BaseKey(),
         advice("allocation key", "firm")},
        {"key, SuperUser, stored firm", true, "3", BaseKey(1, 10), BaseKey(), ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Start(c.access);
        const std::string caption =
            c.key ? "Allocation Key - Data Validation" : "Agreement - Data Validation";
        std::size_t boxesAtOpen = 0;
        bool okEnabled = true;
        bool cancelFocused = false;
        std::string error;
        const std::size_t before = prompts.MessageBoxes().size();
        // Looks at the dialog once it is on the screen, then changes a field and presses OK.
        const auto look = [&](TForm& f, TButton* ok, TButton* cancel, const std::function<void()>& change,
                              const std::function<std::string()>& errorText)
        {
            (void)QTest::qWaitFor([&] { return prompts.MessageBoxes().size() > before; },
                                  c.message.empty() ? 200 : 5000);
            boxesAtOpen = prompts.MessageBoxes().size() - before;
            okEnabled = ok->isEnabled();
            cancelFocused = cancel->hasFocus() || QApplication::focusWidget() == nullptr;
            change();
            ok->click();
            error = errorText();
            if (f.isVisible())
                cancel->click();
        };
        bool sent = false;
        if (c.key)
        {
            SAllocationKey key = KeyRow(0, "00000000");
            key.FirmBaseKey = c.firm;
            Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(AllocationKey(key)), 6);
            auto keys = Open<TAlocationKeyGridForm>(ChildAllocationKey);
            Script<TAllocationKeyForm>(
                [&](TAllocationKeyForm& f)
                {
                    look(
                        f, f.OKButton, f.CancelButton, [&f] { f.ClientAccountNumberEdit->setText("ACC"); },
                        [&f] { return f.ErrorText(); });
                });
            sent = keys->EditBusinessObjectRecord(0);
        }
        else
        {
            Agreement row(c.firm, c.source, TypeClassModel());
            row.BaseKey = BaseKey(3, 1);
            Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(row), 6);
            auto agreements = Open<TAgreementGridForm>(ChildAgreement);
            Script<TAgreementForm>(
                [&](TAgreementForm& f)
                {
                    look(
                        f, f.OKButton, f.CancelButton, [&f] { Pick(f.ClassModelComboBox, "Index"); },
                        [&f] { return f.ErrorText(); });
                });
            sent = agreements->EditBusinessObjectRecord(0);
        }
        EXPECT_FALSE(okEnabled);
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(sent, c.message.empty());
        EXPECT_EQ(History().size(), c.message.empty() ? 1u : 0u);
        if (c.message.empty())
            EXPECT_EQ(boxesAtOpen, 0u);
        else
        {
            // The advice as the dialog opens, then at OK.
            std::vector<std::string> texts;
            for (std::size_t i = before; i < prompts.MessageBoxes().size(); ++i)
                texts.push_back(prompts.MessageBoxes()[i].caption + ": " + prompts.MessageBoxes()[i].text);
            EXPECT_EQ(texts, std::vector<std::string>(2, caption + ": " + c.message));
            EXPECT_EQ(boxesAtOpen, 1u);
            EXPECT_TRUE(cancelFocused);
        }
        session.reset();
    }
}

// The table of the firm rules through the windows and their dialogs, over the VLX test server:
// a key's edit and copy open the dialog, which advises as it opens when the key cannot go out
// and refuses its OK; a delete asks and goes through the gate; a give-back and an Accept All with
// a quick id ask and go through the trade window's commands. What goes out is what the table
// allows, and every refusal is said to the user.
TEST_F(BusinessItemForms, TheFirmRulesTableThroughTheDialogs)
{
    using namespace FirmRules;
    for (const char access : {'2', '3', '1'})
    {
        SCOPED_TRACE(std::string("access ") + access);
        VlxTestServer server;
        server.Accept()
            .Expect("RS")
            .Send(VlxTestServer::LoginAccepted(2, "0042", std::string(1, access)))
            .Send(VlxTestServer::Business(1, 18, WireBody(FirmRow(42, "0042"))))
            .Send(VlxTestServer::Business(2, 18, WireBody(FirmRow(43, "0043"))));
        ASSERT_NO_FATAL_FAILURE(LogInOver(server));
        // One stored key per case, quick id "K<n>", of the case's firm (for a quick id, of the
        // user's firm with the case's firm as give-up).
        const std::vector<Case> cases = [&]
        {
            std::vector<Case> mine;
            for (const Case& c : Cases())
                if (c.access == access)
                    mine.push_back(c);
            return mine;
        }();
        for (std::size_t i = 0; i < cases.size(); ++i)
        {
            SAllocationKey key;
            key.BaseKey = BaseKey(4, static_cast<int32_t>(i + 1));
            key.QuickId = ("K" + std::to_string(i + 1)).c_str();
            const bool quick = cases[i].action == Action::QuickId;
            key.FirmBaseKey = quick ? BaseKey(1, 42) : KeyOf(cases[i].firm);
            key.GiveUpFirmBaseKey = quick ? KeyOf(cases[i].firm) : BaseKey();
            Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(AllocationKey(key)), 6);
        }
        auto keys = Open<TAlocationKeyGridForm>(ChildAllocationKey);
        const auto rowOf = [&](int32_t id)
        {
            auto* view = dynamic_cast<TInterfaceViewBase<SAllocationKey>*>(keys->GetDataSource());
            for (uint64_t r = 0; view && r + 1 < view->get_NbRow(); ++r)
                if (view->GetRecord(r)->BaseKey == BaseKey(4, id))
                    return static_cast<int>(r);
            return -1;
        };
        for (std::size_t i = 0; i < cases.size(); ++i)
        {
            const Case& c = cases[i];
            SCOPED_TRACE(Describe(c));
            const int32_t id = static_cast<int32_t>(i + 1);
            const int row = rowOf(id);
            ASSERT_GE(row, 0);
            keys->BusinessObjectGrid->SetRow(row + 1);
            const std::size_t boxes = prompts.MessageBoxes().size();
            const std::size_t lines = History().size();
            std::size_t adviceAtOpen = 0;
            // A ReadOnly user's dialog has nothing to say about a key of the own firm (a copy of
            // another stored firm's key is one): the gate refuses it.
            const bool advised =
                !c.sent && !(access == '1' && (c.firm == FirmKind::Own || (c.action == Action::Copy &&
                                                                           c.firm == FirmKind::OtherStored)));
            const auto dialog = [&](TAllocationKeyForm& f)
            {
                (void)QTest::qWaitFor([&] { return prompts.MessageBoxes().size() > boxes; },
                                      advised ? 5000 : 50);
                adviceAtOpen = prompts.MessageBoxes().size() - boxes;
                if (f.QuickIdEdit->isEnabled())
                    f.QuickIdEdit->setText(QString::fromLatin1(("C" + std::to_string(id)).c_str()));
                f.ClientAccountNumberEdit->setText("ACC");
                f.OKButton->click();
                if (f.isVisible())
                    f.CancelButton->click();
            };
            switch (c.action)
            {
            case Action::Edit:
                if (access == '2')
                {
                    EXPECT_EQ(keys->CanEditBusinessObjectRecord(row), c.sent);
                }
                Script<TAllocationKeyForm>(dialog);
                keys->EditBusinessObjectRecord(row);
                break;
            case Action::Copy:
                Script<TAllocationKeyForm>(dialog);
                keys->NewBusinessObject(row);
                break;
            case Action::Delete:
                if (access == '2')
                {
                    EXPECT_EQ(keys->CanDeleteAllocationKey(), c.sent);
                }
                prompts.AnswerMessageBox(IDYES);
                keys->DeleteBusinessObjectRecord(row);
                break;
            case Action::GiveBack:
            case Action::QuickId:
            {
                SBroadcastTradeAllocation trade;
                trade.BaseKey = BaseKey(5, id);
                trade.AllocationVolume = 10;
                trade.AllocationSymbol = "T";
                trade.FirmIdentification = TypeFirmIdentification(CodeOf(c.firm));
                FirmRulesTrade rows(trade, keys->Handle(), true, "K" + std::to_string(id));
                TradeAllocationCommands commands(rows, *session);
                if (c.action == Action::GiveBack)
                    commands.AcceptGiveBack();
                else
                    commands.AcceptAllAllocationWithQuickId();
                break;
            }
            }
            session->Process(); // the user's action ends
            const std::vector<CommandHistory> now = History();
            const bool sent = now.size() == lines + 1 && now.back().CommandStatus.Get() == ActionStatusSent;
            EXPECT_EQ(sent, c.sent);
            if (c.sent)
                continue;
            // Refused: said to the user, as the dialog opens for an edit or a copy.
            bool told = false;
            for (std::size_t b = boxes; b < prompts.MessageBoxes().size(); ++b)
                told = told || prompts.MessageBoxes()[b].caption == "Command Refused" ||
                       prompts.MessageBoxes()[b].caption == "Allocation Key - Data Validation";
            EXPECT_TRUE(told);
            if (c.action == Action::Edit || c.action == Action::Copy)
            {
                EXPECT_EQ(adviceAtOpen, advised ? 1u : 0u);
            }
            // A give-back that cannot name its giving firm: the advice instead of the question.
            if (c.action == Action::GiveBack && access == '2')
            {
                EXPECT_EQ(prompts.MessageBoxes().size() - boxes, 1u);
            }
        }
        // Nothing of a refused command reached the server.
        std::size_t wanted = 0;
        for (const Case& c : cases)
            wanted += c.sent;
        ASSERT_TRUE(PumpUntil([&] { return server.Received().size() >= wanted + 1; }));
        PumpUntil([] { return false; }, 200);
        EXPECT_EQ(server.Received().size(), wanted + 1);
        keys.reset();
        session.reset();
        ASSERT_TRUE(server.Finish()) << server.Error();
    }
}

// On historical data nothing changes, even for a SuperUser.
TEST_F(BusinessItemForms, HistoricalDataChangesNothing)
{
    Start("3", false);
    Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(AgreementRow(1, 42, false)), 6);
    auto agreements = Open<TAgreementGridForm>(ChildAgreement);
    agreements->BusinessObjectGrid->SetRow(1);
    EXPECT_FALSE(agreements->CanEditBusinessObjectRecord(0));
    EXPECT_FALSE(agreements->CanDeleteAgreement());
    auto keys = Open<TAlocationKeyGridForm>(ChildAllocationKey);
    EXPECT_FALSE(keys->CanEditBusinessObjectRecord(0));
    EXPECT_FALSE(keys->CanDeleteAllocationKey());
}

TEST_F(BusinessItemForms, EveryWindowKindHasANameOfItsOwn)
{
    Start("3");
    std::vector<std::unique_ptr<TVLXGridForm>> windows;
    windows.push_back(Open<TTradeAllocationGridForm>(ChildTradeAllocation));
    windows.push_back(Open<TAgreementGridForm>(ChildAgreement));
    windows.push_back(Open<TAlocationKeyGridForm>(ChildAllocationKey));
    windows.push_back(Open<TVLXCommandHistoryGridForm>(ChildCommandHistory));
    const char* const names[] = {"TradeAllocationGridForm", "AgreementGridForm", "AlocationKeyGridForm",
                                 "VLXCommandHistoryGridForm"};
    for (std::size_t i = 0; i < windows.size(); ++i)
        EXPECT_EQ(windows[i]->objectName().toStdString(), names[i]);
}

// A SuperUser's new key is refused until a firm is chosen, then while the give-up firm is the
// firm; Cancel closes at once after the refusals.
TEST_F(BusinessItemForms, SuperUserKeyNeedsAFirmOtherThanTheGiveUp)
{
    Start("3");
    TAllocationKeyForm form(nullptr, *session);
    const SAllocationKey key = BusinessItemCommands::NewAllocationKey(*session);
    EXPECT_EQ(key.FirmSymbol.GetString(), std::string());
    form.SetData(&key, EditBOCreate);
    std::vector<std::string> errors;
    Script<TAllocationKeyForm>(
        [&errors](TAllocationKeyForm& f)
        {
            EXPECT_TRUE(f.FirmComboBox->isEnabled());
            EXPECT_TRUE(f.ExchangeRecordCheckBox->isEnabled());
            f.QuickIdEdit->setText("Q1");
            f.OKButton->click();
            errors.push_back(f.ErrorText());
            Pick(f.FirmComboBox, "0010");
            Pick(f.GiveUpFirmComboBox, "0010");
            f.OKButton->click();
            errors.push_back(f.ErrorText());
            f.CancelButton->click();
        });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "You have to select a firm in order to create valid allocation key",
                  "Give-up firm and firm have to be different in order to create valid allocation key"}));
    EXPECT_EQ(BoxCaptions(), (std::vector<std::string>{"Allocation Key - Data Validation",
                                                       "Allocation Key - Data Validation"}));
}

SBroadcastTradeAllocation SummaryTrade(int32_t id, unsigned verb, int32_t volume)
{
    SBroadcastTradeAllocation row;
    row.BaseKey = BaseKey(5, id);
    row.ClearingType.Set(2);
    row.Verb.Set(static_cast<unsigned char>(verb));
    row.OriginalVolume = volume;
    row.AllocationVolume = volume;
    return row;
}

TEST_F(BusinessItemForms, SummaryScopesAndRefresh)
{
    Start("2");
    TInterfaceView<SBroadcastTradeAllocation> view("SBroadcastTradeAllocation");
    view.AddDataCopy(SummaryTrade(1, 0, 2000000000));
    view.AddDataCopy(SummaryTrade(2, 0, 2000000000));
    TVLXSummaryForm form(nullptr, *session, &view);
    EXPECT_EQ(form.Caption(), "Summary Form");
    EXPECT_EQ(form.ScopeRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(form.SummaryGrid->ColCount(), 5);
    EXPECT_EQ(form.SummaryGrid->RowCount(), 4);
    EXPECT_EQ(form.GetCellValue(1, 3), "4000000000");
    EXPECT_EQ(form.GetCellValue(0, 3), "Trade");

    view.AddDataCopy(SummaryTrade(3, 1, 5));
    form.ScopeRadioGroup->SetItemIndex(2);
    form.ScopeRadioGroupClick();
    EXPECT_EQ(form.SummaryGrid->ColCount(), 9);
    EXPECT_EQ(form.GetCellValue(7, 0), "Original Volume - Sell");
    EXPECT_EQ(form.GetCellValue(7, 3), "0"); // a scope change does not recompute
    form.RefreshButton->click();
    EXPECT_EQ(form.GetCellValue(7, 3), "5");
    EXPECT_EQ(form.SummaryGrid->ColCount(), 9);
    form.show();
    QTest::qWait(10);
    // Every title can be read, "- Buy" and "- Sell" included, and the window widened for them.
    int columns = 0;
    for (int col = 0; col < form.SummaryGrid->ColCount(); ++col)
    {
        EXPECT_GT(form.SummaryGrid->ColWidth(col),
                  form.SummaryGrid->Canvas().TextWidth(form.GetCellValue(col, 0)) + 3);
        columns += form.SummaryGrid->ColWidth(col);
    }
    EXPECT_GE(form.width(), std::min(columns, form.screen()->availableGeometry().width() - 20));
    form.ScopeRadioGroup->SetItemIndex(0);
    form.ScopeRadioGroupClick();
    EXPECT_LT(form.width(), columns); // narrower again with five columns
    form.ExitButton->click();
    EXPECT_FALSE(form.isVisible());
}

// Opened with five columns and switched to both sets: the widened window stays on the screen,
// as it does when it narrows again.
TEST_F(BusinessItemForms, SummaryWidenedForBothStaysOnTheScreen)
{
    Start("2");
    TInterfaceView<SBroadcastTradeAllocation> view("SBroadcastTradeAllocation");
    TVLXSummaryForm form(nullptr, *session, &view);
    // A font small enough that five columns fit the test screen and nine do not.
    QFont small = form.font();
    small.setPixelSize(6);
    form.setFont(small);
    form.SummaryGrid->SetGridFont(small);
    form.show();
    QTest::qWait(10);
    const QRect screen = form.screen()->availableGeometry();
    const int narrow = form.frameGeometry().width();
    for (int scope : {2, 0, 2})
    {
        form.ScopeRadioGroup->SetItemIndex(scope);
        form.ScopeRadioGroupClick();
        QTest::qWait(10);
        EXPECT_TRUE(screen.contains(form.frameGeometry())) << scope;
    }
    EXPECT_GT(form.frameGeometry().width(), narrow);
    form.ExitButton->click();
}
} // namespace BusinessItemFormsTests
