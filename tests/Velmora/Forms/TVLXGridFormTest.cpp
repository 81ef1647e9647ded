/*
 * Runs the generic data window over a session fed with wire messages, and checks its rows,
 * caption, column widths, actions and repainting. Data takes two steps to reach the grid: a
 * message is delivered to the session, then UpdateClientData passes the changes on to the
 * registered windows. One fixture feeds a session directly; the other logs in through a test
 * server, so that connection, live data and access rights can vary.
 */
#include "TVLXGridForm.h"
#include "DesignScale.h"
#include "PaintCounter.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "StoreTestSupport.h"
#include "VLXInterfaceViews.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::string AllTextOf(InterfaceView& view, uint64_t field, uint64_t n)
{
    uint64_t length = 0;
    const char* text = view.get_AllDataValue(field, n, length);
    return std::string(text, length);
}

// The keys follow from the id: 3 gives (1, 3), (1, 103) and the record's own key (2, 3). Building
// the same id twice therefore names the same record, which the delete message relies on.
Agreement MakeAgreement(int32_t id)
{
    Agreement agreement(BaseKey(1, id), BaseKey(1, id + 100), TypeClassModel());
    agreement.BaseKey = BaseKey(2, id);
    return agreement;
}

class VLXGridFormTest : public StoreFixture
{
protected:
    // A test that opens a second window has to reset the first one beforehand, because assigning
    // titles here destroys the manager that the open window was given.
    void Open(ChildType kind = ChildAgreement, const std::string& section = "3")
    {
        config.ConfigFile = dir / "w.ini";
        config.Section = section;
        config.WindowTitle = "Data Window: 1";
        titles = std::make_unique<TitleManager>(GetDefaultTitles(kind), "AgreementTitles");
        window = std::make_unique<TVLXGridForm>(nullptr, NewInterfaceView(kind).release(), *session,
                                                titles.get(), colours, &config, kind);
    }
    void AddAgreement(int32_t id)
    {
        Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(MakeAgreement(id)), 5);
    }
    // Grid row 0 holds the titles, so it is left out of the count.
    int Rows() const { return window->BusinessObjectGrid->RowCount() - 1; }

    SessionTempDir dir;
    BaseGridConfig config;
    ClearingTypeManager colours;
    std::unique_ptr<TitleManager> titles;
    std::unique_ptr<TVLXGridForm> window;
};
} // namespace

TEST_F(VLXGridFormTest, FollowsTheSessionFeedFromItsFullLoadToClearing)
{
    AddAgreement(3);
    AddAgreement(1);
    // Passing the first two agreements on before the window exists makes it start from a full load
    // at the next update, rather than from two single changes.
    session->UpdateClientData();
    Open();
    session->UpdateClientData();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(window->Caption(), "Data Window: 1");
    AddAgreement(5);
    Deliver(*session, &VLXEventManager::ProcessDeleteAgreement, WireBody(MakeAgreement(1)), 42);
    session->UpdateClientData();
    // One record came and one went: 3 and 1 have become 3 and 5, so the count stays at 2 and data
    // row 1 is now agreement 5.
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(window->GetDataSource()->GetDataKey(1).Identifier.Get(), 5);
    session->ClearAllData();
    // get_NbAllRow counts the title row too, so 1 means that no record is left.
    EXPECT_EQ(window->GetDataSource()->get_NbAllRow(), 1u);
    EXPECT_EQ(window->Caption(), "Data Window: 1 - No data found");

    // Closing unregisters: the feed no longer reaches the window.
    EXPECT_TRUE(window->Close());
    EXPECT_TRUE(window->IsChildClosed());
}

TEST_F(VLXGridFormTest, WindowsWithoutSavedWidthsShowEveryTitleWhole)
{
    int dateTimes = 0;
    for (const ChildType kind :
         {ChildTradeAllocation, ChildAgreement, ChildAllocationKey, ChildCommandHistory})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        Open(kind);
        TDrawGrid& grid = *window->BusinessObjectGrid;
        const int offset = window->GetGridOption().GetCellLeftOffset();
        const int room = offset + window->SortMarkWidth();
        ASSERT_GT(grid.ColCount(), 2);
        for (int col = 1; col < grid.ColCount(); ++col)
        {
            const std::string title = window->GetCelValue(col, 0);
            EXPECT_GE(grid.ColWidth(col), grid.Canvas().TextWidth(title) + room) << title;
            EXPECT_GE(grid.ColWidth(col), grid.DefaultColWidth()) << title;
            // A date-time column holds a full value before any row arrives.
            if (window->GetEIType(col) == EditInterfaceDateTime)
            {
                ++dateTimes;
                EXPECT_GE(grid.ColWidth(col), grid.Canvas().TextWidth("2026/12/16 19:50:23.123") + offset)
                    << title;
            }
        }
        window.reset();
    }
    // Without this check the date-time branch could be skipped for every kind and the test would
    // still pass.
    EXPECT_GT(dateTimes, 0);
}

TEST_F(VLXGridFormTest, StatusTextWidthUserAndSavedEntries)
{
    AddAgreement(1);
    Open(ChildAgreement, "2");
    session->UpdateClientData();
    EXPECT_EQ(window->GetRecordStatusText(0), "");
    window->GetDataSource()->SetRecordEditState(RecordModified, 0, false);
    EXPECT_EQ(window->GetRecordStatusText(0), " - Modified");
    // The status text counts records from 0 while the cell counts grid rows from 1 below the
    // titles, so both calls concern the same record.
    EXPECT_EQ(window->GetCelValue(0, 1), "1 - Modified");
    EXPECT_EQ(window->GetRecordStatusText(9), "");

    // Designed pixels, scaled to the grid's font; the status column is half as wide again.
    window->BusinessObjectGrid->SetDefaultColWidth(75);
    window->SetFixedColumnWidth();
    const int scaled = DesignScale::Scaled(75, DesignScale::Ratio(window->BusinessObjectGrid->font()));
    EXPECT_EQ(window->BusinessObjectGrid->DefaultColWidth(), scaled);
    // Integer division drops the half: a ratio of 1 would give 75 * 3 / 2 = 112.
    EXPECT_EQ(window->BusinessObjectGrid->ColWidth(0), scaled * 3 / 2);

    BaseIniFile ini(dir / "saved.ini");
    window->SaveApplicationName(&ini);
    window->SaveChildId(&ini);
    EXPECT_EQ(ini.GetKeyValue("Application", "Name", ""), "Velmora.exe");
    EXPECT_EQ(ini.GetKeyValue("DataWindow", "2", ""), "1");
    EXPECT_EQ(window->GetChildId(), ChildAgreement);
    EXPECT_FALSE(window->CanSaveConfig());
}

TEST_F(VLXGridFormTest, CommandHistoryLinesStartWaitingOrSent)
{
    Open(ChildCommandHistory);
    for (const auto item : {BusinessItemTradeAllocation, BusinessItemAllocation, BusinessItemAgreement,
                            BusinessItemAllocationKey})
        window->LogCommandHistoryLine(EditBOModify, item, 10 + item, "line");
    session->UpdateClientData();
    // The history window of this client pulls nothing itself: read the lines through a full load.
    TInterfaceView<CommandHistory> lines("CommandHistory");
    // 9999 registers as a client of its own, so the new view gets the lines logged so far at the
    // next update.
    session->RegisterClient(9999);
    session->RegisterClientData(9999, &lines, ChildCommandHistory);
    session->UpdateClientData();
    // Row 0 is the title row, so four logged lines make five rows and the first line is row 1.
    ASSERT_EQ(lines.get_NbAllRow(), 5u);
    EXPECT_EQ(AllTextOf(lines, 4, 1), "Waiting");
    // The order of the items above matters: of the four, only the trade allocation, logged first,
    // starts as Waiting.
    for (uint64_t n = 2; n <= 4; ++n)
        EXPECT_EQ(AllTextOf(lines, 4, n), "Sent") << n;
    EXPECT_EQ(AllTextOf(lines, 2, 1), "Update");
}

TEST_F(VLXGridFormTest, UnsupportedActionsShowTheirBox)
{
    ScriptedPromptResponder prompts;
    Open();
    EXPECT_FALSE(window->NewBusinessObject(-1));
    EXPECT_FALSE(window->DeleteBusinessObjectRecord(0));
    ASSERT_EQ(prompts.MessageBoxes().size(), 2u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text,
              "You are about to execute not supported action for current business item");
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Unknown Business Item Behavior");
    EXPECT_EQ(prompts.MessageBoxes()[0].flags, MB_OK | MB_ICONERROR);
}

namespace
{
// A session logged in through the test server with an access mode, live or on a past date.
class ConnectedGridForm : public SessionFixture
{
protected:
    // The window goes first because it refers to the session, and the server finishes last, after
    // the base class has done its own teardown.
    void TearDown() override
    {
        window.reset();
        SessionFixture::TearDown();
        server.Finish();
    }
    void LogInAs(const std::string& access, bool live)
    {
        WriteIni(std::to_string(server.Port()), std::to_string(server.Port()));
        // The ports and the scripted exchange have to be in place before the session connects; the
        // scripted acceptance is what carries the access mode under test.
        server.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(0, "FIRM", access));
        server.Start();
        MakeSession();
        session->Connect(live);
        // Connect and Login only start an exchange; the answers arrive while events are pumped, so
        // each step waits for its result before the next begins.
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(live); }));
        MDate date;
        if (!live)
            date = "20261201";
        session->Login("U1", "secret", date, live);
        ASSERT_TRUE(PumpUntil([&] { return session->IsLoggedIn(); }));
        config.ConfigFile = dir / "w.ini";
        config.Section = "0";
        window = std::make_unique<TVLXGridForm>(nullptr, NewInterfaceView(ChildAgreement).release(), *session,
                                                nullptr, colours, &config, ChildAgreement);
    }
    VlxTestServer server;
    SessionTempDir dir;
    BaseGridConfig config;
    ClearingTypeManager colours;
    std::unique_ptr<TVLXGridForm> window;
};

struct AccessCase
{
    const char* access;
    bool live;
    bool enabled;
};
// Test names show the case, not the bytes of the structure.
void PrintTo(const AccessCase& c, std::ostream* out)
{
    *out << "access " << c.access << (c.live ? " live" : " historical");
}
class GenericActions : public ConnectedGridForm, public ::testing::WithParamInterface<AccessCase>
{
};
} // namespace

TEST_P(GenericActions, FollowConnectionLiveDataAndRights)
{
    LogInAs(GetParam().access, GetParam().live);
    EXPECT_EQ(window->GetUserName(), "U1");
    window->NewRowAction->Update();
    // Access 3 is enabled live and disabled on a past date, so the right alone does not decide; 1
    // and 4 are off even live.
    EXPECT_EQ(window->NewRowAction->Enabled(), GetParam().enabled);
    // Without rows, copying and deleting are off whatever the rights.
    window->CopyAction->Update();
    window->DeleteAction->Update();
    EXPECT_FALSE(window->CopyAction->Enabled());
    EXPECT_FALSE(window->DeleteAction->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Access, GenericActions,
                         ::testing::Values(AccessCase{"2", true, true}, AccessCase{"3", true, true},
                                           AccessCase{"3", false, false}, AccessCase{"1", true, false},
                                           AccessCase{"4", true, false}));

TEST_F(VLXGridFormTest, AShownWindowWithNothingHappeningDoesNotRepaint)
{
    for (int id = 1; id <= 300; ++id)
        AddAgreement(id);
    session->UpdateClientData();
    Open();
    session->UpdateClientData();
    ASSERT_EQ(Rows(), 300);
    // The counter is attached before the window is shown, so that the first paint cannot be missed
    // by the wait below.
    PaintCounter counter(window->BusinessObjectGrid->viewport());
    window->show();
    // The first paint, however late a busy machine makes it; then nothing more.
    ASSERT_TRUE(QTest::qWaitFor([&counter] { return counter.count > 0; }, 10000));
    QTest::qWait(50);
    // Zeroed after the first paint has settled, so whatever is counted during the next 300 ms is a
    // repaint without a cause.
    counter.count = 0;
    QTest::qWait(300);
    EXPECT_EQ(counter.count, 0);
    // A new row changes the row-number column, without painting from the paint.
    AddAgreement(301);
    session->UpdateClientData();
    EXPECT_EQ(window->BusinessObjectGrid->ColWidth(0), window->BusinessObjectGrid->DefaultColWidth() * 3 / 2);
    QTest::qWait(100);
    counter.count = 0;
    QTest::qWait(300);
    EXPECT_EQ(counter.count, 0);
}
