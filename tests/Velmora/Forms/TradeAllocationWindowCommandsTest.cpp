// The allocation actions of the trade-allocation window: the commands go out through the
// session, the dialogs open through the prompt interface.

#include "BroadcastTradeAllocationUpdate.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "StoreTestSupport.h"
#include "TListSingleSelectionForm.h"
#include "TMultipleAllocationsForm.h"
#include "TTradeAllocationGridForm.h"
#include "VLXInterfaceViews.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace
{
BroadcastTradeAllocation WindowTrade(int32_t id, int32_t volume)
{
    BroadcastTradeAllocation row(BaseKey(5, id));
    row.TradeIdentifier = 100 + id;
    row.AllocationSymbol = ("T" + std::to_string(id)).c_str();
    row.ClearingType.Set(2);   // Trade
    row.AllocationType.Set(4); // multiple allocation
    row.AllocationVolume = volume;
    row.OriginalVolume = volume;
    row.FirmIdentification = TypeFirmIdentification("0042");
    return row;
}

class TradeAllocationWindowCommandsTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        MakeSession();
        LogIn(*session, "2");
        for (int32_t id = 1; id <= 3; ++id)
            Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage, WireBody(WindowTrade(id, 10 * id)));
        config.Section = "1";
        titles = std::make_unique<TitleManager>(GetDefaultTitles(ChildTradeAllocation), "TradeTitles");
        window = std::make_unique<TTradeAllocationGridForm>(
            nullptr, NewInterfaceView(ChildTradeAllocation).release(), *session, titles.get(), colours,
            &config, ChildTradeAllocation);
        session->UpdateClientData();
    }
    void TearDown() override
    {
        window.reset();
        SessionFixture::TearDown();
    }
    std::vector<std::string> Descriptions()
    {
        FakeView<CommandHistory> view;
        RecordingWindow history("History");
        session->RegisterClient(history.Id());
        session->RegisterClientData(history.Id(), &view, ChildCommandHistory);
        session->UpdateClientData();
        session->RemoveClient(history.Id());
        std::vector<std::string> texts;
        for (const CommandHistory& line : view.mRows)
            texts.push_back(line.Description.GetString());
        return texts;
    }

    ScriptedPromptResponder responder;
    BaseGridConfig config;
    ClearingTypeManager colours;
    std::unique_ptr<TitleManager> titles;
    std::unique_ptr<TTradeAllocationGridForm> window;
};
} // namespace

TEST_F(TradeAllocationWindowCommandsTest, ActionsSendCommandsAndOpenDialogs)
{
    window->BusinessObjectGrid->SetRow(2);
    const std::string current = window->GetDetailsText(1).empty() ? "" : "row";
    ASSERT_EQ(current, "row");
    window->AcceptAllocationAction->Update();
    ASSERT_TRUE(window->AcceptAllocationAction->Execute());
    // The question, then the refusal: the session has no connection here.
    ASSERT_EQ(responder.MessageBoxes().size(), 2u);
    EXPECT_EQ(responder.MessageBoxes()[1].caption, "Command Refused");
    const std::string caption = responder.MessageBoxes()[0].caption;
    EXPECT_EQ(Descriptions(), std::vector<std::string>{caption});

    // Accept All over the three rows; the quick-id list closed without a choice sends nothing.
    window->AcceptAllDisplayedAction->Update();
    ASSERT_TRUE(window->AcceptAllDisplayedAction->Execute());
    EXPECT_EQ(Descriptions().size(), 4u);
    window->AcceptAllWithQuickIdAction->Update();
    window->AcceptAllWithQuickIdAction->Execute();
    EXPECT_EQ(Descriptions().size(), 4u);

    // The dialogs open modally through the prompt interface.
    window->NewAllocationAction->Update();
    ASSERT_TRUE(window->NewAllocationAction->Execute());
    ASSERT_FALSE(responder.ModalDialogs().empty());
    EXPECT_EQ(responder.ModalDialogs().back(), "TAllocationsForm");
    window->AcceptAllWithAllocationActionExecute(nullptr);
    EXPECT_EQ(responder.ModalDialogs().back(), "TMultipleAllocationsForm");
    EXPECT_EQ(Descriptions().size(), 4u);
}

// Accept All with Allocation takes the rows its rule counts: with no row selected, every
// displayed allocatable row, so that the dialog it enables is never empty.
TEST_F(TradeAllocationWindowCommandsTest, AcceptAllWithAllocationTakesTheRowsItsRuleCounts)
{
    for (int32_t id = 1; id <= 3; ++id)
    {
        BroadcastTradeAllocation row = WindowTrade(id, 10 * id);
        row.AllocationSymbol = "T"; // rows that agree
        Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage, WireBody(row));
    }
    session->UpdateClientData();
    window->AcceptAllWithAllocationAction->Update();
    ASSERT_TRUE(window->AcceptAllWithAllocationAction->Enabled());
    std::size_t rows = 0;
    responder.AnswerModal(
        [&](ModalDialog& dialog)
        {
            rows = dynamic_cast<TMultipleAllocationsForm&>(dialog).SelectedTrades.size();
            return IDCANCEL;
        });
    window->AcceptAllWithAllocationActionExecute(nullptr);
    EXPECT_EQ(rows, 3u);
}

// Accept All with QuickId by keyboard alone: Down chooses the first quick id and Return confirms
// it; every trade is allocated with that key.
TEST_F(TradeAllocationWindowCommandsTest, QuickIdChosenByKeyboardAllocates)
{
    AllocationKey key(TypeQuickId("MAPL-CLIENT1"), BaseKey(1, 3), TypeClassModel());
    key.BaseKey = BaseKey(3, 1);
    key.ClientAccountNumber = "KEYACC";
    Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(key), 6);
    std::string chosen;
    responder.AnswerModal(
        [&chosen](ModalDialog& dialog)
        {
            auto& form = dynamic_cast<TListSingleSelectionForm&>(dialog);
            QTimer::singleShot(0, &form,
                               [&form, &chosen]
                               {
                                   form.SourceListBox->setFocus();
                                   QTest::keyClick(form.SourceListBox, Qt::Key_Down);
                                   chosen = form.SourceListBox->Item(form.SourceListBox->ItemIndex());
                                   QTest::keyClick(form.SourceListBox, Qt::Key_Return);
                                   // A dialog that ignored Return is closed here, unconfirmed.
                                   if (form.isVisible())
                                       form.CancelButton->click();
                               });
            return dialog.RunModal();
        });
    window->AcceptAllWithQuickIdAction->Update();
    window->AcceptAllWithQuickIdAction->Execute();
    EXPECT_EQ(chosen, "MAPL-CLIENT1");
    EXPECT_EQ(Descriptions().size(), 3u);
}

// Accept All takes the rows displayed when it asks: a trade allocated by another desk while the
// question is open is checked as the session now holds it and refused with its line, and a
// trade that arrived meanwhile gets nothing.
TEST_F(TradeAllocationWindowCommandsTest, AcceptAllChecksEachConfirmedTradeAsItStandsAtItsSend)
{
    PromptResponder* scripted = Prompt::SetResponder(&prompt);
    prompt.onBox = [this]
    {
        if (prompt.Boxes().back().caption.rfind("Multiple Allocation", 0) != 0)
            return;
        BroadcastTradeAllocation allocated = WindowTrade(2, 0);
        allocated.ClearingStatus.Set(2); // Accepted
        Deliver(*session, &VLXEventManager::ProcessUpdateBTAMessage,
                WireBody(BroadcastTradeAllocationUpdate(allocated)));
        Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage, WireBody(WindowTrade(4, 40)));
        session->UpdateClientData();
    };
    window->AcceptAllDisplayedAction->Update();
    ASSERT_TRUE(window->AcceptAllDisplayedAction->Execute());
    prompt.onBox = nullptr;
    Prompt::SetResponder(scripted);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"T1 - 10", "T2 - 0", "T3 - 30"}));
    ASSERT_GE(prompt.Boxes().size(), 2u);
    EXPECT_EQ(prompt.Boxes().back().caption, "Command Refused");
    EXPECT_NE(prompt.Boxes().back().text.find("can no longer be allocated"), std::string::npos)
        << prompt.Boxes().back().text;
}
