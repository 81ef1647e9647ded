/*
 * Checks the grid views that show session data, both on their own and fed by a live session. The
 * session-driven test delivers agreement messages to the session, and UpdateClientData then makes
 * it post WM_VLX_NEW_DATA to a registered window. That window's handler pulls the pending rows
 * into its view, so a view changes only after both steps. The other tests build views directly and
 * look at titles, column counts and row keys.
 */
#include "StoreTestSupport.h"

#include "RecordingWindow.h"
#include "SAgreement.h"
#include "VLXInterfaceViews.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
Agreement MakeAgreementInterfaceViews(int32_t id)
{
    Agreement agreement(BaseKey(1, id), BaseKey(1, id + 100), TypeClassModel());
    // Replaces the key given to the constructor, so agreements built with the same id share key
    // (2, id); a second delivery or a delete finds the first one through it.
    agreement.BaseKey = BaseKey(2, id);
    return agreement;
}

// A data window of a kind: its data source pulls the pending rows when the session says so.
struct DataWindow
{
    DataWindow(VLXEventManager& session, ChildType type) : mView(NewInterfaceView(type))
    {
        // The handler is set before registration so that no message sent from then on is missed.
        // It captures this, so the object must stay where it was built.
        mWindow.SetHandler(
            [&session, this, type](const RecordingWindow::Message& message) -> LRESULT
            {
                if (message.message == WM_VLX_NEW_DATA)
                    PullPendingRows(session, *mView, type);
                return 0;
            });
        session.RegisterClient(mWindow.Id());
        session.RegisterClientData(mWindow.Id(), mView.get(), type);
    }
    std::vector<int32_t> Identifiers() const
    {
        std::vector<int32_t> ids;
        // Leaves out the view's last row, which holds no agreement. Writing row + 1 on the left
        // keeps an unsigned count of 0 from wrapping.
        for (uint64_t row = 0; row + 1 < mView->get_NbRow(); ++row)
            ids.push_back(mView->GetDataKey(row).Identifier.Get());
        return ids;
    }
    RecordingWindow mWindow;
    std::unique_ptr<InterfaceView> mView;
};

class InterfaceViews : public StoreFixture
{
protected:
    void AddAgreement(int32_t id)
    {
        Deliver(*session, &VLXEventManager::ProcessAgreementMessage,
                WireBody(MakeAgreementInterfaceViews(id)), 5);
    }
};
} // namespace

TEST(InterfaceViewKinds, TitlesEndWithTheDisplayFieldsAndDumpFilesAreNamedByType)
{
    struct Kind
    {
        ChildType type;
        const char* lastButOne;
        const char* last;
        const char* dump;
    };
    const Kind kinds[] = {
        {ChildTradeAllocation, "ClientOrderId", "ClientMemo", "SBroadcastTradeAllocation.dump"},
        {ChildAgreement, "FirmSymbol", "SourceFirmSymbol", "SAgreement.dump"},
        {ChildAllocationKey, "FirmSymbol", "GiveUpFirmSymbol", "SAllocationKey.dump"},
        {ChildCommandHistory, "ErrorMessage", "Description", "CommandHistory.dump"},
    };
    for (const Kind& kind : kinds)
    {
        const std::vector<std::string> titles = GetDefaultTitles(kind.type);
        // Stops the test here on a shorter list, since size() - 2 would wrap around.
        ASSERT_GE(titles.size(), 2u);
        EXPECT_EQ(titles[titles.size() - 2], kind.lastButOne);
        EXPECT_EQ(titles.back(), kind.last);
        const std::unique_ptr<InterfaceView> view = NewInterfaceView(kind.type);
        EXPECT_EQ(view->get_ColumnCount(), titles.size() + 1);
    }
    EXPECT_EQ(NewInterfaceView(static_cast<ChildType>(7)), nullptr);
}

TEST(InterfaceViewKinds, CommandHistoryLinesAreKeyedBySequenceNumber)
{
    TInterfaceView<CommandHistory> view("CommandHistory");
    CommandHistory first;
    first.SequenceNumber = 12;
    CommandHistory negative;
    negative.SequenceNumber = -5;
    view.AddDataCopy(first);
    view.AddDataCopy(negative);
    EXPECT_EQ(view.GetDataKey(0).Identifier.Get(), 12);
    // A negative sequence number is not carried into the key: -5 gives 0, 0.
    EXPECT_EQ(view.GetDataKey(1).Session.Get(), 0);
    EXPECT_EQ(view.GetDataKey(1).Identifier.Get(), 0);
}

TEST_F(InterfaceViews, NewWindowGetsItsFullLoadFollowsChangesAndIsEmptiedBeforeTheStore)
{
    for (int32_t id : {3, 1, 2})
        AddAgreement(id);
    // Flushes the three additions while no window is registered, so the rows seen below come from
    // the full load.
    session->UpdateClientData();
    DataWindow window(*session, ChildAgreement);
    session->UpdateClientData();
    EXPECT_EQ(window.Identifiers(), (std::vector<int32_t>{1, 2, 3}));

    AddAgreement(7);
    // Agreement 2 is already there, so it must not appear twice.
    AddAgreement(2);
    Deliver(*session, &VLXEventManager::ProcessDeleteAgreement, WireBody(MakeAgreementInterfaceViews(1)), 42);
    session->UpdateClientData();
    EXPECT_EQ(window.Identifiers(), (std::vector<int32_t>{2, 3, 7}));
    // Three agreements plus the extra last row.
    EXPECT_EQ(window.mView->get_NbAllRow(), 4u);

    // The session's ClearAllData empties the window's data source before its stores.
    window.mWindow.SetHandler(
        [&](const RecordingWindow::Message&) -> LRESULT
        {
            // Runs only if a message arrives during the clearing, hence the same check after the
            // call.
            EXPECT_EQ(window.mView->get_NbAllRow(), 1u);
            return 0;
        });
    session->ClearAllData();
    EXPECT_EQ(window.mView->get_NbAllRow(), 1u);
}
