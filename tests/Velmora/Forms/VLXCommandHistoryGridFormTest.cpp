// The command-history window: read-only, fed with the new and changed lines, and the details
// of a line.

#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "StoreTestSupport.h"
#include "TBaseGridOptionForm.h"
#include "TGenericBOForm.h"
#include "TVLXCommandHistoryGridForm.h"
#include "VLXInterfaceViews.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace
{
// Makes a line whose sequence number, status and description vary while action and business item
// stay fixed. The sequence number is its identity: feeding the same number again changes that line
// instead of adding one.
CommandHistory Line(int32_t sequence, EnumActionStatusType status, const char* description)
{
    CommandHistory line;
    line.SequenceNumber = sequence;
    line.CommandAction = TypeActionType(ActionAdd);
    line.BusinessItem = TypeBusinessItemType(BusinessItemAllocation);
    line.CommandStatus = TypeActionStatusType(status);
    line.Description = description;
    return line;
}

// Splits at line feeds. A final line feed adds no empty entry and an empty text gives an empty
// list, so the tests can count fields by counting entries.
std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The window is built on the session, the titles, the colours and the configuration, so all of
// these have to outlive it. It is therefore the last member, and TearDown drops it before the
// session's own teardown.
class CommandHistoryGridFormTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: the window below takes *session, which this class does not create
        // itself.
        StoreFixture::SetUp();
        config.Section = "2";
        titles =
            std::make_unique<TitleManager>(GetDefaultTitles(ChildCommandHistory), "CommandHistoryTitles");
        window = std::make_unique<TVLXCommandHistoryGridForm>(
            nullptr, NewInterfaceView(ChildCommandHistory).release(), *session, titles.get(), colours,
            &config, ChildCommandHistory);
    }
    void TearDown() override
    {
        window.reset();
        StoreFixture::TearDown();
    }
    // Takes a record index from 0, while get_Value counts rows from 1: Status(1) reads row 2, the
    // second line fed.
    std::string Status(int row)
    {
        InterfaceView* view = window->GetDataSource();
        uint64_t length = 0;
        const char* text = view->get_Value(static_cast<uint64_t>(view->get_ColumnIndex("CommandStatus")),
                                           static_cast<uint64_t>(row) + 1, length);
        // Built from the reported length, so the text need not end in a null character.
        return std::string(text, length);
    }
    // The grid's row count includes its title row, so two records give a RowCount of 3. Without
    // valid data the grid is not asked and the answer is 0.
    int Rows() { return window->IsValidData() ? window->BusinessObjectGrid->RowCount() - 1 : 0; }

    ScriptedPromptResponder responder;
    BaseGridConfig config;
    ClearingTypeManager colours;
    std::unique_ptr<TitleManager> titles;
    std::unique_ptr<TVLXCommandHistoryGridForm> window;
};
} // namespace

TEST_F(CommandHistoryGridFormTest, OffersNoNewCopyOrDelete)
{
    // One line is fed and selected, so that the actions cannot be off merely because there is no
    // row to act on.
    session->SetVLXCommandHistory(Line(1, ActionStatusSent, "first"));
    session->UpdateClientData();
    window->BusinessObjectGrid->SetRow(1);
    for (TAction* action : {window->NewRowAction, window->CopyAction, window->DeleteAction})
    {
        // Update comes before the checks, so that they see the state the action's own rule gives
        // it.
        action->Update();
        EXPECT_FALSE(action->Enabled()) << action->Name();
        EXPECT_FALSE(action->Visible()) << action->Name();
        EXPECT_FALSE(action->Execute()) << action->Name();
    }
}

TEST_F(CommandHistoryGridFormTest, FeedsShowNewAndChangedLines)
{
    session->SetVLXCommandHistory(Line(1, ActionStatusSent, "first"));
    session->SetVLXCommandHistory(Line(2, ActionStatusWaiting, "second"));
    session->UpdateClientData();
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Status(1), "Waiting");
    // Number 2 is known and number 3 is new, so the window goes from two rows to three, not four,
    // and the second row changes its status in place.
    session->SetVLXCommandHistory(Line(2, ActionStatusDone, "second"));
    session->SetVLXCommandHistory(Line(3, ActionStatusSent, "third"));
    session->UpdateClientData();
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Status(1), "Done");
    EXPECT_EQ(Status(2), "Sent");
    EXPECT_EQ(window->Caption().find("No data found"), std::string::npos);
    // Clearing the session's data empties the window.
    session->ClearAllData();
    EXPECT_EQ(Rows(), 0);
}

TEST_F(CommandHistoryGridFormTest, DetailsListTheEightFieldsAlphabetically)
{
    session->SetVLXCommandHistory(Line(7, ActionStatusSent, "OESX 3000 - 5"));
    session->UpdateClientData();
    const std::vector<std::string> lines = TextLines(window->GetDetailsText(0));
    ASSERT_EQ(lines.size(), 8u);
    // Names are padded to 50 characters before the bracketed value: 14 for SequenceNumber plus 36
    // spaces. This text starts with SequenceNumber; the alphabetical order is checked on the
    // dialog's lines further down.
    EXPECT_EQ(lines[0], std::string("SequenceNumber").append(36, ' ') + " [7]");
    EXPECT_EQ(window->EditRowAction->Caption(), "&View Details...");
    std::vector<std::string> shown;
    std::string caption;
    // The answer is set before the call that opens the dialog, and copies out what the checks need
    // while the dialog exists.
    responder.AnswerModal(
        [&](ModalDialog& dialog)
        {
            auto& details = dynamic_cast<TGenericBOForm&>(dialog);
            shown = details.Lines();
            caption = details.Caption();
            return int(mrOk);
        });
    // False although the dialog was answered with OK: viewing a line changes no record.
    EXPECT_FALSE(window->EditBusinessObjectRecord(0));
    EXPECT_EQ(caption, "Record Details");
    ASSERT_EQ(shown.size(), 8u);
    std::vector<std::string> names;
    for (const std::string& line : shown)
    {
        // An empty value still leaves 53 characters: 50 for the name, then a space and two
        // brackets. The assertion also keeps substr(50, 2) from throwing on a shorter line.
        ASSERT_GT(line.size(), 52u);
        EXPECT_EQ(line.substr(50, 2), " [") << line;
        names.push_back(line.substr(0, line.find(' ')));
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"BusinessItem", "CommandAction", "CommandStatus", "Description",
                                        "ErrorCode", "ErrorMessage", "ExecutionTime", "SequenceNumber"}));
    EXPECT_EQ(shown[3], std::string("Description").append(39, ' ') + " [OESX 3000 - 5]");
}

// The columns open wide enough for their usual texts, not only for their titles.
TEST_F(CommandHistoryGridFormTest, ColumnsOpenWideEnoughForTheirUsualTexts)
{
    InterfaceView* view = window->GetDataSource();
    // Texts are measured on the grid's own canvas, so text and column widths refer to the same
    // font.
    TCanvas& canvas = window->BusinessObjectGrid->Canvas();
    const struct
    {
        const char* field;
        const char* text;
    } cases[] = {
        {"Description", "Agreement between: 0001 and 0002"},
        {"Description", "Allocation key on: Firm(0001) - QuickId(CLIENT1) - Class Model(FutureOption)"},
        {"Description", "Allocation key on: Firm(0001) - QuickId(HOUSE) - Class Model(SponsoredOption)"},
        {"ErrorMessage", "Refused by the server"},
        {"BusinessItem", "VLRAllocationKey"},
        {"BusinessItem", "VLRTradeAllocation"},
        {"CommandStatus", "Waiting"},
    };
    for (const auto& c : cases)
    {
        const int col = static_cast<int>(view->get_ColumnIndex(c.field));
        EXPECT_GT(window->BusinessObjectGrid->ColWidth(col), canvas.TextWidth(c.text)) << c.field;
    }
    // Firm codes of 8 and a quick id of 20 of the widest letters.
    const int description =
        window->BusinessObjectGrid->ColWidth(static_cast<int>(view->get_ColumnIndex("Description")));
    // Which letter is widest depends on the font, so several candidates are tried, each filling
    // the firm codes and the quick id completely.
    for (const char letter : {'W', 'M', 'm', '@', '%', '\xC6', '\xDE'})
    {
        const std::string firm(8, letter);
        const std::string quickId(20, letter);
        for (const std::string& text : {"Agreement between: " + firm + " and " + firm,
                                        "Allocation key on: Firm(" + firm + ") - QuickId(" + quickId +
                                            ") - Class Model(SponsoredOption)"})
            EXPECT_GT(description, canvas.TextWidth(text)) << text;
    }
}

// A larger font chosen in Grid Options fits the columns still at their opening widths to it again;
// a width the user set stays.
TEST_F(CommandHistoryGridFormTest, AFontChangeInGridOptionsFitsTheOpeningWidthsAgain)
{
    InterfaceView* view = window->GetDataSource();
    TDrawGrid* grid = window->BusinessObjectGrid;
    const int description = static_cast<int>(view->get_ColumnIndex("Description"));
    const int status = static_cast<int>(view->get_ColumnIndex("CommandStatus"));
    const int sequence = static_cast<int>(view->get_ColumnIndex("SequenceNumber"));
    grid->SetColWidth(sequence, 33); // set by the user
    const int before = grid->ColWidth(description);
    QFont larger = grid->font();
    // Starts from the size really in use, since a font set in points reports no pixel size of its
    // own. Half as much again, in whole pixels: 13 becomes 19.
    larger.setPixelSize(QFontInfo(larger).pixelSize() * 3 / 2);
    responder.AnswerModal(
        [this, larger](ModalDialog& dialog)
        {
            auto& options = static_cast<TBaseGridOptionForm&>(dialog);
            // The font dialog opens from inside the options dialog, so its answer has to be in
            // place before the button is clicked.
            responder.AnswerModal(
                [larger](ModalDialog& fonts)
                {
                    static_cast<TFontDialog&>(fonts).Font = larger;
                    return static_cast<int>(mrOk);
                });
            options.ChangeFontButtonClick();
            // The answer replaces the user's part in the dialog, so it runs the OK action itself
            // before it returns mrOk.
            options.OKAction->Execute();
            return static_cast<int>(mrOk);
        });
    window->GridOptionsAction->Execute();
    // Makes sure the grid really took a larger font; otherwise the width checks below would prove
    // little.
    ASSERT_GT(QFontInfo(grid->font()).pixelSize(), QFontInfo(QFont()).pixelSize());
    TCanvas& canvas = grid->Canvas();
    EXPECT_GT(grid->ColWidth(description), before);
    EXPECT_GT(
        grid->ColWidth(description),
        canvas.TextWidth("Allocation key on: Firm(0001) - QuickId(CLIENT1) - Class Model(FutureOption)"));
    EXPECT_GT(grid->ColWidth(status), canvas.TextWidth("Waiting"));
    // The column has to hold its title as well as its values, whichever is wider.
    EXPECT_GT(grid->ColWidth(status), canvas.TextWidth("CommandStatus"));
    EXPECT_EQ(grid->ColWidth(sequence), 33);
}

// New lines come into view while the newest line was in view; a user who scrolled up stays.
TEST_F(CommandHistoryGridFormTest, NewLinesComeIntoViewWhenTheLastWasInView)
{
    window->resize(600, 200);
    window->show();
    TDrawGrid* grid = window->BusinessObjectGrid;
    // Runs on across the feeds, so each call adds new lines (1 to 2, 3 to 22, 23, then 24 to 26)
    // and never changes an old one.
    int sequence = 0;
    auto feed = [&](int count)
    {
        for (int i = 0; i < count; ++i)
        {
            session->SetVLXCommandHistory(Line(++sequence, ActionStatusSent, "line"));
        }
        session->UpdateClientData();
    };
    feed(2);
    // The steps below depend on this range: the first two lines must fit without scrolling, and
    // the twenty after them must not.
    ASSERT_GT(grid->VisibleRowCount(), 2);
    ASSERT_LT(grid->VisibleRowCount(), 20);
    EXPECT_EQ(grid->TopRow(), 1);
    feed(20);
    // The last row has index RowCount - 1. With 22 lines RowCount is 23, so if 6 rows fit, the top
    // row must be 17 to show rows 17 to 22.
    EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount(), grid->RowCount()); // the last row shown
    feed(1);
    EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount(), grid->RowCount());
    // Back to the first record, as a user would scroll. With 23 lines and fewer than 20 visible
    // the newest is out of view, so the next feed must leave the top row alone.
    grid->SetTopRow(1);
    feed(3);
    EXPECT_EQ(grid->TopRow(), 1);
}
