// The store, the window feed and the command tracking of a session logged in to a test server
// on 127.0.0.1: the initial download, the broadcasts after it, and commands with their
// responses.

#include "StoreTestSupport.h"

#include "RecordCommands.h"
#include "SBroadcastTradeAllocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr UINT kNewData = WM_APP + 1;
const std::string kFE(1, '\xFE');
// A creation date the wire form carries exactly (milliseconds).
constexpr int64_t kCreated = 1797379200250000000;

MDate DateOf(const char* yyyymmdd)
{
    MDate date(MDate::NoInit);
    date = yyyymmdd;
    return date;
}

Firm MakeFirm(int32_t id, const char* symbol)
{
    Firm firm{TypeFirmIdentification(symbol)};
    firm.BaseKey = BaseKey(1, id);
    return firm;
}

Agreement MakeAgreement(int32_t id)
{
    Agreement agreement(BaseKey(1, 10), BaseKey(1, 11), TypeClassModel());
    agreement.BaseKey = BaseKey(3, id);
    agreement.CreationDate.SetValue(kCreated);
    agreement.ManualAllocation = true;
    agreement.ClassModel.Set(2);
    return agreement;
}

BroadcastTradeAllocation MakeTrade(int32_t id, int32_t volume)
{
    BroadcastTradeAllocation row(BaseKey(5, id));
    row.TradeIdentifier = 100 + id;
    row.AllocationVolume = volume;
    return row;
}

// A data window: counts WM_APP+1 and, while handling it, pulls the pending rows of its kind.
template <class T> struct FedWindow
{
    FedWindow(VLXEventManager& session, ChildType type) : mSession(session)
    {
        session.RegisterClient(mWindow.Id());
        session.RegisterClientData(mWindow.Id(), &mView, type);
        mWindow.SetHandler(
            [this, type](const RecordingWindow::Message& message)
            {
                if (message.message != kNewData)
                    return LRESULT(0);
                ++mNewData;
                if (type == ChildTradeAllocation)
                    for (const auto& row : mSession.GetTradesToUpdate())
                        mPulled.push_back(row.BaseKey.GetString() + " " + std::to_string(row.AllocationVolume.Get()));
                for (const auto& row : mSession.GetAgreementsToUpdate())
                    mPulled.push_back("agreement " + row.BaseKey.GetString());
                if (type == ChildAgreement)
                    for (const auto& row : mSession.GetAgreementsToDelete())
                        mPulled.push_back("deleted " + row.BaseKey.GetString());
                return LRESULT(0);
            });
    }
    std::vector<std::string> Loaded() const
    {
        std::vector<std::string> keys;
        for (const auto& row : mView.mRows)
            keys.push_back(row.BaseKey.GetString());
        return keys;
    }
    VLXEventManager& mSession;
    RecordingWindow mWindow;
    FakeView<T> mView;
    int mNewData = 0;
    std::vector<std::string> mPulled;
};

// Notes what is pending when the initial download ends.
class PendingAtStartupEnd : public StartupProgress
{
public:
    PendingAtStartupEnd(VLXEventManager& session, std::size_t& pending) : mSession(session), mPending(pending) {}
    void Update() override {}
    void CloseAfterStartup() override
    {
        mPending = mSession.GetTradesToUpdate().size() + mSession.GetAgreementsToUpdate().size() +
                   mSession.GetAllocationKeysToUpdate().size();
    }

private:
    VLXEventManager& mSession;
    std::size_t& mPending;
};

class SessionStoreEndToEnd : public SessionFixture
{
protected:
    VlxTestServer server;

    void LogInAsAlice()
    {
        WriteIni(std::to_string(server.Port()), std::to_string(server.Port()));
        MakeSession();
        session->Connect(true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
        session->Login("alice", "secret", DateOf("20240305"), true);
    }
};
} // namespace

// The download fills the stores without queuing; the windows get it by their full load. The
// broadcasts after it are queued once each, and what has no row is dropped.
TEST_F(SessionStoreEndToEnd, DownloadThenBroadcasts)
{
    BroadcastTradeAllocation changed = MakeTrade(2, 7);
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(4, "0042", "2"))
        .Send(VlxTestServer::Business(1, 18, WireBody(MakeFirm(1, "0042"))))
        .Send(VlxTestServer::Business(2, 5, WireBody(MakeAgreement(1))))
        .Send(VlxTestServer::Business(3, 11, WireBody(MakeTrade(1, 3))))
        .Send(VlxTestServer::Business(4, 11, WireBody(MakeTrade(2, 4))))
        .Pause(300)
        .Send(VlxTestServer::Business(5, 11, WireBody(changed)))
        .Send(VlxTestServer::Business(6, 42, WireBody(MakeAgreement(1))))
        .Send(VlxTestServer::Business(7, 43, WireBody(MakeAgreement(8)))) // no such key
        .Send(VlxTestServer::ServerText(8, "end"));
    server.Start();
    LogInAsAlice();
    FedWindow<SBroadcastTradeAllocation> trades(*session, ChildTradeAllocation);
    FedWindow<SAgreement> agreements(*session, ChildAgreement);
    std::size_t pendingAtStartupEnd = 99;
    session->SetStartupProgressFactory([&](int32_t)
                                       { return std::make_unique<PendingAtStartupEnd>(*session, pendingAtStartupEnd); });

    ASSERT_TRUE(PumpUntil([&] { return prompt.Boxes().size() == 1; }));
    session->UpdateClientData();
    ASSERT_TRUE(server.Finish()) << server.Error();

    EXPECT_EQ(pendingAtStartupEnd, 0u);
    EXPECT_EQ(trades.Loaded(), (std::vector<std::string>{"5:1", "5:2"}));
    EXPECT_EQ(agreements.Loaded(), (std::vector<std::string>{"3:1"}));
    EXPECT_EQ(trades.mPulled, (std::vector<std::string>{"5:2 7"}));
    EXPECT_EQ(agreements.mPulled, (std::vector<std::string>{"deleted 3:1"}));

    EXPECT_STREQ(session->GetFirmSymbol(BaseKey(1, 1)).GetString(), "0042");
    EXPECT_EQ(session->GetUserFirmBaseKey().GetString(), "1:1");
    std::vector<TypeFirmIdentification> firms;
    session->GetAgreementFirmList(firms);
    EXPECT_TRUE(firms.empty());
    BroadcastTradeAllocation giveUp;
    std::vector<SBroadcastTradeAllocation> history;
    session->FindRelatedRecordsForGroupPriceMsg(BaseKey(5, 2), false, history);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].AllocationVolume.Get(), 7);
    EXPECT_EQ(history[0].TradeIdentifier.Get(), 102);
}
