/*
 * Tests links between data windows, where a column of one window is filtered by the value in the
 * current row of another. Windows with small fixed row sets are opened in one host and registered
 * with a shared session, which keeps the links. Moving the current row of a source publishes its
 * values, the dependents refilter, and their own dependents follow before the call returns. Tests
 * can therefore compare the displayed rows right after a selection, with no waiting. Sources are
 * looked up by caption among the registered windows, so the order in which windows are opened
 * matters. The last tests cover the link dialog and links that hold no value.
 */
#include "EventManager.h"
#include "MdiHost.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "TBaseGridForm.h"
#include "TDynamicFilterForm.h"
#include "TestFiles.h"
#include "ViewTestRecord.h"

#include <QImage>

#include <gtest/gtest.h>

#include <deque>
#include <tuple>

namespace
{
// A session reduced to its registry of windows and links.
class LinkSession : public EventManager
{
public:
    // The event handling does nothing here, so changes in the windows come only from the test's
    // own calls and from the link handling of the base class.
    bool InitEvents() override { return true; }
    void InitClientEvents(HWND) override {}
    void RemoveAllEvents() override {}
    void RemoveClientEvents(HWND) override {}
    void Process() override {}
    void PublishErrors() override {}
};

using LinkRow = std::tuple<int32_t, std::string, int32_t>;

// A data window that has the session's event manager, as the client's own windows do not.
class LinkedGrid : public TBaseGridForm
{
public:
    LinkedGrid(TitleManager* titles, BaseGridConfig* config, EventManager* events)
        : TBaseGridForm(nullptr, new RowView("ViewRow"), titles, config), mEvents(events)
    {
    }
    EventManager* GetEventManager() override { return mEvents; }
    // Takes the window out of the session when it closes, which is what makes the session drop its
    // links. A window opened without an event manager has nothing to leave.
    bool CanCloseChildForm() override
    {
        if (mEvents != nullptr)
            mEvents->RemoveClient(Handle());
        return true;
    }
    // Counts the request instead of loading anything, so the rows stay those that the test added.
    void UpdateClientData() override { ++mPulls; }
    // Counts the call and then does the real refresh, so a test can tell one refresh from several
    // with the same result.
    void RefreshGrid() override
    {
        ++mRefreshes;
        TBaseGridForm::RefreshGrid();
    }
    // The cast holds because the constructor hands the base class a RowView as its data source.
    RowView& View() { return *static_cast<RowView*>(GetDataSource()); }
    // The identifiers of the displayed rows, in grid order.
    std::vector<int32_t> Shown()
    {
        std::vector<int32_t> ids;
        if (!IsValidData())
            return ids;
        // Row 0 is the title row and is included in the row count, while data keys start at 0.
        // With three rows displayed the count is 4, and grid rows 1 to 3 read keys 0 to 2.
        for (uint64_t row = 1; row < View().get_NbRow(); ++row)
            ids.push_back(View().GetDataKey(row - 1).Identifier.Get());
        return ids;
    }
    // Makes a displayed row current, counted from 1 below the titles. The number is a grid
    // position and not an identifier, so a filter on the window changes which record it means.
    void Select(int row)
    {
        BusinessObjectGrid->SetCol(3);
        BusinessObjectGrid->SetRow(row);
    }

    // Not owned: it points to the fixture's session, or is null for a window opened without
    // events.
    EventManager* mEvents;
    int mPulls = 0;
    int mRefreshes = 0;
};

class LinkedFiltersTest : public ::testing::Test
{
protected:
    LinkedFiltersTest()
    {
        // Needed only for its column titles, from which the title manager shared by the windows is
        // built.
        RowView probe;
        titles = std::make_unique<TitleManager>(probe.GetTitleFormat().get_Titles(), "ViewTitles");
        host.resize(900, 700);
        host.show();
    }
    ~LinkedFiltersTest() override
    {
        // Walks a copy of the list, so the loop stays valid if deleting a child takes it out of
        // the host. Doing it in the destructor body means that the session, titles and
        // configurations still exist while the windows go.
        for (TForm* child : std::vector<TForm*>(host.Children()))
            delete child;
    }
    // Opens a window in the order the tests depend on: its configuration file is written first,
    // then the window is created, filled, hosted and registered, and only then sent its message.
    // Registration order decides which of two matching captions is found as a source.
    LinkedGrid* Open(const std::string& title, const std::vector<LinkRow>& rows, bool withEvents = true,
                     const std::string& ini = std::string())
    {
        configs.emplace_back();
        BaseGridConfig& config = configs.back();
        // The number of configurations so far gives each window its own file: w1.ini, w2.ini and
        // so on.
        config.ConfigFile = dir / ("w" + std::to_string(configs.size()) + ".ini");
        config.Section = "W";
        config.WindowTitle = title;
        if (!ini.empty())
            WriteFile(config.ConfigFile, ini);
        auto* window = new LinkedGrid(titles.get(), &config, withEvents ? &session : nullptr);
        for (const auto& [id, name, amount] : rows)
            window->View().AddDataCopy(ViewRow(id, name, amount));
        host.AddChild(window);
        if (withEvents)
            session.RegisterClient(window->Handle());
        // SendMessage returns only after the window has handled the message, so the caller gets a
        // window that is ready to be checked.
        SendMessage(window->Handle(), WM_APP + 1, 0, 0);
        return window;
    }

    TempDir dir;
    // A deque, because the windows keep pointers to their configurations, and adding one at the
    // end of a deque does not move the others as a vector might.
    std::deque<BaseGridConfig> configs;
    std::unique_ptr<TitleManager> titles;
    LinkSession session;
    TMdiHost host;
};

const std::vector<LinkRow> kSourceRows = {{1, "x", 10}, {2, "x", 20}, {3, "y", 10}};
// Holds each combination of x or y with 10 or 20 once. A link on the name alone leaves two rows,
// and links on both columns leave exactly one.
const std::vector<LinkRow> kDependentRows = {{1, "x", 10}, {2, "x", 20}, {3, "y", 10}, {4, "y", 20}};
const std::vector<LinkRow> kLastRows = {{1, "c", 10}, {2, "d", 20}, {3, "e", 20}};
} // namespace

TEST_F(LinkedFiltersTest, SelectionRefiltersDependentsDownTheChainBeforeItReturns)
{
    LinkedGrid* a = Open("Window: A", kSourceRows);
    LinkedGrid* b = Open("Window: B", kDependentRows);
    LinkedGrid* c = Open("Window: C", kLastRows);
    // Two linked columns of one source, and B the source of C.
    b->CreateDynFilter("Name", "Window: A", "Name");
    b->CreateDynFilter("Amount", "Window: A", "Amount");
    c->CreateDynFilter("Amount", "Window: B", "Amount");
    // A starts on its first row (x, 10), which leaves only row 1 in B. That row has amount 10, so
    // C keeps only its row 1.
    EXPECT_EQ(b->Shown(), std::vector<int32_t>{1});
    EXPECT_EQ(c->Shown(), std::vector<int32_t>{1});
    EXPECT_EQ(b->Caption(), "Window: B - LAF Active");

    a->Select(2); // x, 20: only the second linked column changes
    EXPECT_EQ(b->Shown(), std::vector<int32_t>{2});
    // B's remaining row now has amount 20, which two rows of C share. This shows that C follows
    // B's new current row and not the old one.
    EXPECT_EQ(c->Shown(), (std::vector<int32_t>{2, 3}));
    a->Select(3); // y, 10
    EXPECT_EQ(b->Shown(), std::vector<int32_t>{3});
    EXPECT_EQ(c->Shown(), std::vector<int32_t>{1});

    // The title cells of published columns are red in the source.
    std::vector<std::string> published;
    session.GetDynamicFilterColumns(a->Handle(), published);
    EXPECT_EQ(published, (std::vector<std::string>{"Name", "Amount"}));
    // Enlarged so that the title cells up to column 4 can be seen in the grabbed image.
    a->parentWidget()->resize(800, 400);
    a->BusinessObjectGrid->resize(780, 360);
    const QImage image = a->BusinessObjectGrid->viewport()->grab().toImage();
    for (int col : {2, 3, 4})
    {
        const QRect rect = a->BusinessObjectGrid->CellRect(col, 0);
        // Reads one pixel just inside the bottom left corner of the title cell, to get its
        // background. Columns 3 and 4 are Name and Amount; column 2 is not published and must not
        // be red.
        EXPECT_EQ(image.pixelColor(rect.left() + 1, rect.bottom() - 1) == QColor(255, 0, 0), col != 2) << col;
    }
}

TEST_F(LinkedFiltersTest, SourceWithoutPassingRowMakesDependentsFilterOnTheEmptyValue)
{
    LinkedGrid* a = Open("Window: A", kSourceRows);
    LinkedGrid* b = Open("Window: B", kDependentRows);
    b->CreateDynFilter("Name", "Window: A", "Name");
    ASSERT_EQ(b->Shown(), (std::vector<int32_t>{1, 2}));

    // No amount in A exceeds 1000, so A is left without a current row to publish from.
    a->View().GetFilter().Filters.push_back(Filter("Amount", OperatorGreater, "1000"));
    a->ApplyFilter();
    EXPECT_TRUE(b->Shown().empty());
    // The link still holds one value, the empty one. That is different from a link with no value,
    // which would hide nothing; here no name in B matches and B shows no rows.
    EXPECT_EQ(b->View().GetDynamicFilter().Filters[0].ValueList, StringVector{""});
    EXPECT_EQ(b->Caption(), "Window: B - LAF Active - No data found");

    // With an alert on its filter, the source keeps what it published.
    a->View().GetFilter().Filters.clear();
    a->ApplyFilter();
    // Puts A on (y, 10), so B shows rows 3 and 4 before the alert is turned on.
    a->Select(3);
    ASSERT_EQ(b->Shown(), (std::vector<int32_t>{3, 4}));
    a->View().GetFilter().Filters.push_back(Filter("Amount", OperatorGreater, "1000"));
    // The only difference from the first half of the test: the same filter empties A again, but B
    // stays on y.
    a->View().GetFilter().PopupAlertEnabled = true;
    a->ApplyFilter();
    EXPECT_EQ(b->Shown(), (std::vector<int32_t>{3, 4}));
}

TEST_F(LinkedFiltersTest, ClosingASourceDropsEveryLinkDownTheChainAndTheRestRefreshOnce)
{
    LinkedGrid* a = Open("Window: A", kSourceRows);
    LinkedGrid* d = Open("Window: D", kSourceRows);
    LinkedGrid* b = Open("Window: B", kDependentRows);
    LinkedGrid* c = Open("Window: C", kLastRows);
    // B depends on two sources and is itself the source of C, so closing A affects a link to
    // another window and a link further down.
    b->CreateDynFilter("Name", "Window: A", "Name");
    b->CreateDynFilter("Amount", "Window: D", "Amount");
    c->CreateDynFilter("Amount", "Window: B", "Amount");
    ASSERT_EQ(b->Shown(), std::vector<int32_t>{1});
    // Making the links has already refreshed the windows, so the counters start again from zero
    // here.
    for (LinkedGrid* window : {b, c, d})
        window->mRefreshes = 0;

    // Closing asks CanCloseChildForm, which removes A from the session; the links are dropped from
    // there.
    ASSERT_TRUE(a->Close());
    EXPECT_TRUE(b->View().GetDynamicFilter().empty()); // the link to D goes too
    EXPECT_TRUE(c->View().GetDynamicFilter().empty());
    std::vector<FilterEntry> entries;
    for (LinkedGrid* window : {b, c, d})
        session.GetDynamicFilter(window->Handle(), entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(b->Shown(), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(c->Shown(), (std::vector<int32_t>{1, 2, 3}));
    // Exactly one refresh each, although B loses two links. D is included too: it had no filter of
    // its own and was only a source for B.
    for (LinkedGrid* window : {b, c, d})
        EXPECT_EQ(window->mRefreshes, 1);
    EXPECT_EQ(b->Caption(), "Window: B");
}

TEST_F(LinkedFiltersTest, SourcesAreFoundByCaptionSubstringAtRegistration)
{
    // "Window: 12" registered first takes a link meant for "Window: 1".
    LinkedGrid* twelve = Open("Window: 12", {{1, "p", 1}, {2, "q", 2}});
    LinkedGrid* one = Open("Window: 1", {{1, "x", 1}, {2, "y", 2}});
    LinkedGrid* dependent = Open("Window: B", {{1, "p", 1}, {2, "x", 1}, {3, "q", 1}});
    dependent->CreateDynFilter("Name", "Window: 1", "Name");
    EXPECT_EQ(dependent->Shown(), std::vector<int32_t>{1});
    // Moves to y in the window whose caption matches exactly. The dependent does not react,
    // because its link went to the window registered first.
    one->Select(2);
    EXPECT_EQ(dependent->Shown(), std::vector<int32_t>{1});
    twelve->Select(2);
    EXPECT_EQ(dependent->Shown(), std::vector<int32_t>{3});

    // A source renamed after the link is not found when the link is made again.
    twelve->SetWindowTitle("Renamed");
    // The search goes by caption, so the new title has to reach the caption before the link is
    // made again.
    twelve->UpdateCaption();
    dependent->RemoveDynamicFilter();
    one->SetWindowTitle("Renamed too");
    one->UpdateCaption();
    dependent->CreateDynFilter("Name", "Window: 1", "Name");
    // Without a source the link never holds a value: it hides no row.
    EXPECT_EQ(dependent->Shown(), (std::vector<int32_t>{1, 2, 3}));
    twelve->Select(1);
    EXPECT_EQ(dependent->Shown(), (std::vector<int32_t>{1, 2, 3}));

    // A window is never its own source.
    LinkedGrid* self = Open("Window: S", {{1, "s", 1}});
    self->CreateDynFilter("Name", "Window: S", "Name");
    std::vector<FilterEntry> entries;
    session.GetDynamicFilter(self->Handle(), entries);
    EXPECT_TRUE(entries.empty());
    // The filter stays in the window's own view, although the session has no entry that could give
    // it a value.
    EXPECT_EQ(self->View().GetDynamicFilter().Filters.size(), 1u);
}

TEST_F(LinkedFiltersTest, UnknownPublishedColumnIsSkipped)
{
    LinkedGrid* a = Open("Window: A", kSourceRows);
    LinkedGrid* b = Open("Window: B", kDependentRows);
    b->CreateDynFilter("Name", "Window: A", "No such column");
    b->CreateDynFilter("Amount", "Window: A", "Amount");
    // Name gets no value and hides nothing; Amount follows A's current row.
    EXPECT_EQ(b->Shown(), (std::vector<int32_t>{1, 3}));
    std::string value = "unchanged";
    // A failed query returns false and leaves the caller's string as it was, so the return value
    // has to be checked before the string is used.
    EXPECT_FALSE(session.QueryDynamicFilter(b->Handle(), "No such column", value));
    EXPECT_EQ(value, "unchanged");
    a->Select(2);
    // The question is asked with the handle of the dependent window, and the answer comes from the
    // source: row 2 of A has amount 20.
    ASSERT_TRUE(session.QueryDynamicFilter(b->Handle(), "Amount", value));
    EXPECT_EQ(value, "20");
}

TEST_F(LinkedFiltersTest, WithoutEventManagerLinksFromAConfigurationHoldNoValue)
{
    // A link is stored as three numbered keys, for the filtered column, the source caption and the
    // source column, followed by the number of links. The section name matches the one that Open
    // puts into the configuration.
    const std::string ini = "[W]\nDynamicFilter1=Name\nDynamicFilterGrid1=Window: A\n"
                            "DynamicFilterGridColumn1=Name\nDynamicFilterCount=1\n";
    Open("Window: A", kSourceRows, false);
    // Row 1 has an empty name on purpose. If the link held an empty value, only that row would
    // pass, so seeing both rows proves that it holds none.
    LinkedGrid* b = Open("Window: B", {{1, "", 1}, {2, "x", 2}}, false, ini);
    ASSERT_EQ(b->View().GetDynamicFilter().Filters.size(), 1u);
    EXPECT_EQ(b->View().GetDynamicFilter().Filters[0].WindowHandle, b->Handle());
    b->ApplyFilter();
    // The link holds no value until a source publishes one: it hides no row.
    EXPECT_EQ(b->Shown(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(b->Caption(), "Window: B - LAF Active");
    b->ActionList->UpdateActions();
    // Without an event manager there are no other windows to link to, so the dialog cannot be
    // opened.
    EXPECT_FALSE(b->DynamicFilterAction->Enabled());
    EXPECT_EQ(b->DynamicFilterAction->Caption(), "Dynamic Filter...");
}

TEST_F(LinkedFiltersTest, DialogAddsDeletesAndRefusesASecondLinkOnOneColumn)
{
    Open("Window: A", kSourceRows);
    // Opened without rows, only to check that the dialog leaves it out of the list of sources.
    Open("Window: Empty", {});
    LinkedGrid* b = Open("Window: B", kDependentRows);
    b->ActionList->UpdateActions();
    EXPECT_TRUE(b->DynamicFilterAction->Enabled());
    // The current column decides which column the dialog proposes for filtering.
    b->BusinessObjectGrid->SetCol(3); // Name

    ScriptedPromptResponder prompts;
    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            auto& form = dynamic_cast<TDynamicFilterForm&>(dialog);
            form.FormShow();
            form.ActionList->UpdateActions();
            // One title row and one blank row. The grid also has two rows when it holds a single
            // link, so the size of Rows() is what tells these cases apart.
            EXPECT_EQ(form.FilterEntryStringGrid->RowCount(), 2);
            EXPECT_FALSE(form.DeleteEntryAction->Enabled());
            EXPECT_FALSE(form.OKAction->Enabled());
            EXPECT_FALSE(form.AddEntryAction->Enabled());
            EXPECT_EQ(form.ColumnNameComboBox->Text(), "Name");
            // Windows without rows are not offered; only text columns for a text column.
            EXPECT_EQ(form.OtherGridNameComboBox->count(), 1);
            EXPECT_EQ(form.OtherGridNameComboBox->Text(), "Window: A");
            // Called directly to fill the column list from the chosen window, before a column is
            // selected in it.
            form.OnChangeSourceGrid();
            EXPECT_EQ(form.OtherGridColumnListBox->count(), 1);
            EXPECT_EQ(form.OtherGridColumnListBox->Item(0), "Name");
            form.OtherGridColumnListBox->SetSelected(0, true);
            form.OnGridColumnSelection();
            form.ActionList->UpdateActions();
            EXPECT_TRUE(form.AddEntryAction->Enabled());
            form.AddEntryAction->Execute();
            // The second attempt adds no row and shows the message box that is checked after the
            // dialog closes.
            form.AddEntryAction->Execute(); // the same filtered column again
            EXPECT_EQ(form.Rows().size(), 1u);
            form.ActionList->UpdateActions();
            EXPECT_TRUE(form.OKAction->Enabled());
            EXPECT_TRUE(form.DeleteEntryAction->Enabled());
            return static_cast<int>(mrOk);
        });
    const int pullsBefore = b->mPulls;
    b->DynamicFilterAction->Execute();
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text, "Name already has a filter enabled on it.");
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Duplicate Entry");
    ASSERT_EQ(b->View().GetDynamicFilter().Filters.size(), 1u);
    EXPECT_EQ(b->View().GetDynamicFilter().Filters[0].SourceColumn, "Name");
    // A is on its first row, so the new link takes the name x at once, without a new selection in
    // A.
    EXPECT_EQ(b->Shown(), (std::vector<int32_t>{1, 2}));
    EXPECT_GT(b->mPulls, pullsBefore);

    // The existing link comes back under its column names with the new row.
    b->BusinessObjectGrid->SetCol(4); // Amount
    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            auto& form = dynamic_cast<TDynamicFilterForm&>(dialog);
            form.FormShow();
            // The title row and the link made in the first dialog; there is no blank row once an
            // entry exists.
            EXPECT_EQ(form.FilterEntryStringGrid->RowCount(), 2);
            EXPECT_EQ(form.ColumnNameComboBox->Text(), "Amount");
            for (int i = 0; i < form.OtherGridColumnListBox->count(); ++i)
                EXPECT_NE(form.OtherGridColumnListBox->Item(i), "Name");
            // Looks the column up by its text, so the test does not depend on its position in the
            // list.
            for (int i = 0; i < form.OtherGridColumnListBox->count(); ++i)
                if (form.OtherGridColumnListBox->Item(i) == "Amount")
                    form.OtherGridColumnListBox->SetSelected(i, true);
            form.OnGridColumnSelection();
            form.AddEntryAction->Execute();
            EXPECT_EQ(form.Rows().size(), 2u);
            return static_cast<int>(mrOk);
        });
    b->DynamicFilterAction->Execute();
    ASSERT_EQ(b->View().GetDynamicFilter().Filters.size(), 2u);
    // With both links in force and A on (x, 10), only row 1 of B matches.
    EXPECT_EQ(b->Shown(), std::vector<int32_t>{1});

    // Cancel keeps the links; every window still reloads.
    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            auto& form = dynamic_cast<TDynamicFilterForm&>(dialog);
            form.FormShow();
            // Row 0 holds the titles, so this is the first link. OK is still off because nothing
            // has been changed in this dialog yet.
            form.FilterEntryStringGrid->SetRow(1);
            form.ActionList->UpdateActions();
            EXPECT_FALSE(form.OKAction->Enabled());
            form.DeleteEntryAction->Execute();
            EXPECT_EQ(form.Rows().size(), 1u);
            form.ActionList->UpdateActions();
            EXPECT_TRUE(form.OKAction->Enabled());
            return static_cast<int>(mrCancel);
        });
    // Taken just before the dialog opens, in the host's order of children, so that each window can
    // be compared with its own earlier count.
    std::vector<int> pulls;
    for (TForm* child : host.Children())
        pulls.push_back(static_cast<LinkedGrid*>(child)->mPulls);
    b->DynamicFilterAction->Execute();
    EXPECT_EQ(b->View().GetDynamicFilter().Filters.size(), 2u);
    for (size_t i = 0; i < pulls.size(); ++i)
        EXPECT_EQ(static_cast<LinkedGrid*>(host.Children()[i])->mPulls, pulls[i] + 1);
}

// A link whose source never published (no window has the caption) holds no value: filters set
// and removed on the window, rows arriving one by one and the whole refilter agree, and no row
// is hidden by the link.
TEST_F(LinkedFiltersTest, ALinkWithoutAPublishedValueHidesNoRow)
{
    const std::string ini = "[W]\nDynamicFilter1=Name\nDynamicFilterGrid1=Window: Nowhere\n"
                            "DynamicFilterGridColumn1=Name\nDynamicFilterCount=1\n";
    // Makes the same link in two ways, once read from the configuration file and once by a call.
    // The window of the first pass stays open, so the second gets another title.
    for (const bool fromWorkspace : {true, false})
    {
        SCOPED_TRACE(fromWorkspace ? "workspace" : "automation");
        const std::string title = fromWorkspace ? "Window: B" : "Window: C";
        LinkedGrid* b = Open(title, kDependentRows, true, fromWorkspace ? ini : std::string());
        if (!fromWorkspace)
            b->CreateDynFilter("Name", "Window: Nowhere", "Name");
        ASSERT_EQ(b->View().GetDynamicFilter().Filters.size(), 1u);
        EXPECT_EQ(b->Shown(), (std::vector<int32_t>{1, 2, 3, 4}));
        EXPECT_EQ(b->Caption(), title + " - LAF Active");

        // An ordinary filter next to the link: amounts over 15 are rows 2 and 4, and the link must
        // not reduce them further.
        b->View().GetFilter().Filters.push_back(Filter("Amount", OperatorGreater, "15"));
        b->ApplyFilter();
        EXPECT_EQ(b->Shown(), (std::vector<int32_t>{2, 4}));
        // A row arriving alone passes as the whole refilter would let it.
        b->View().AddDataCopy(ViewRow(5, "z", 30));
        // Amount 1 fails the ordinary filter, so row 6 is stored but not displayed. It appears
        // only after that filter has been removed below.
        b->View().AddDataCopy(ViewRow(6, "z", 1));
        EXPECT_EQ(b->Shown(), (std::vector<int32_t>{2, 4, 5}));
        // Runs the whole filter again over the same rows; a different result would mean that
        // single rows are judged by other rules.
        b->ApplyFilter();
        EXPECT_EQ(b->Shown(), (std::vector<int32_t>{2, 4, 5}));

        b->View().GetFilter().Filters.clear();
        b->ApplyFilter();
        EXPECT_EQ(b->Shown(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(b->Caption(), title + " - LAF Active");
    }
}
