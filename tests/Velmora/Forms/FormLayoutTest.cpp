// Every window and dialog of the client, built at its default size with the platform's default
// font: no two sibling controls overlap and every caption fits its control. A new window is
// checked by adding one line to the table.

#include "../../Platform/Gui/QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "StoreTestSupport.h"

#include "ClearingTypeManager.h"
#include "Dialogs.h"
#include "MGUIPublishError.h"
#include "TAboutBox.h"
#include "TAgreementForm.h"
#include "TAgreementGridForm.h"
#include "TAllocationKeyForm.h"
#include "TAllocationsForm.h"
#include "TAlocationKeyGridForm.h"
#include "TBaseGridOptionForm.h"
#include "TCheckListSingleSelectionForm.h"
#include "TCheckListTriStateForm.h"
#include "TClearingTypeForm.h"
#include "TColumnsToHideForm.h"
#include "TCommStatusForm.h"
#include "TDateTimeInputForm.h"
#include "TDynamicFilterForm.h"
#include "TEnumInputForm.h"
#include "TFilterForm.h"
#include "TFilterToolsForm.h"
#include "TFilteredListRangeForm.h"
#include "TGenerateReportForm.h"
#include "TGenericBOForm.h"
#include "TListSingleSelectionForm.h"
#include "TMainForm.h"
#include "TMultipleAllocationsForm.h"
#include "TReportSettingsForm.h"
#include "TScheduleCSVExportForm.h"
#include "TSortSelectionForm.h"
#include "TStartupForm.h"
#include "TStringInputForm.h"
#include "TTitleManagerForm.h"
#include "TTradeAllocationGridForm.h"
#include "TVLXCommandHistoryGridForm.h"
#include "TVLXLoginForm.h"
#include "TVLXSummaryForm.h"
#include "TitleManager.h"
#include "VLXInterfaceViews.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FormLayoutTests
{
// The builders in the case table take the fixture by reference, while the fixture itself derives
// from an interface parameterised on FormCase. Declaring the name first breaks that circle,
// because a reference in a function signature needs no complete type.
class FormLayoutTest;

// One row of the table. The test body calls build after SetUp has run, so a builder may use
// everything the fixture prepares there, and the window it returns belongs to the test.
struct FormCase
{
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    std::function<std::unique_ptr<TForm>(FormLayoutTest&)> build;
};

// The id goes into the key alone, so LayoutTrade(1) and LayoutTrade(2) are two distinct trades
// with the same contents.
BroadcastTradeAllocation LayoutTrade(int32_t id)
{
    BroadcastTradeAllocation row(BaseKey(5, id));
    row.TradeIdentifier = 10;
    row.AllocationVolume = 5139;
    row.OriginalVolume = 20200;
    row.AllocationPrice = 322355508; // 32.2355508
    row.AllocationSymbol = "FDAX 20261218";
    row.ClientAccountNumber = "ACC";
    row.OppositeFirmIdentification = TypeFirmIdentification("QPX6");
    row.ClearingType.Set(2);
    return row;
}

// A logged-in session holding one trade, and the values the dialogs edit.
class FormLayoutTest : public StoreFixture, public ::testing::WithParamInterface<FormCase>
{
public:
    // The base SetUp has to run first, because the next statement already dereferences the
    // session. The dialogs receive plain pointers and references to what is built here, so the
    // fixture keeps it all in members that outlive the window.
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The trade reaches the session as a serialised message through its normal handler, the
        // same way the handler would see one arrive.
        Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage, WireBody(trade));
        titles = std::make_unique<TitleManager>(GetDefaultTitles(ChildTradeAllocation), "Titles");
        view = NewInterfaceView(ChildTradeAllocation);
        for (const std::string& title : GetDefaultTitles(ChildTradeAllocation))
        {
            // Both lists come from the same default titles: the sort dialog gets each column as a
            // choice, and the hide dialog gets each one marked visible.
            columns.push_back(title);
            visibility[title] = true;
        }
        // These times have no separators, unlike those in csvSchedule, which are written with
        // colons.
        schedule.Schedule = {"080000", "120000"};
        schedule.ReportPath = dir.Path();
        errors.emplace_back(ERROR_LEVEL_ERROR, "Connection to the clearing server lost");
    }

    // Builds a data window for one kind of data. The view is released to the window, while the
    // titles and the configuration stay in fixture members because the window only gets their
    // addresses. They must outlive it, and they do: the test's local form is destroyed before the
    // fixture.
    template <class Window> std::unique_ptr<TForm> DataWindow(ChildType kind)
    {
        config.ConfigFile = dir / "w.ini";
        // The numeric value of the kind names the section, and the file lies in the test's own
        // temporary directory, so no settings outside the test are involved.
        config.Section = std::to_string(static_cast<int>(kind));
        windowTitles = std::make_unique<TitleManager>(GetDefaultTitles(kind), "Titles");
        auto window = std::make_unique<Window>(nullptr, NewInterfaceView(kind).release(), *session,
                                               windowTitles.get(), colours, &config, kind);
        session->UpdateClientData();
        return window;
    }

    using StoreFixture::session;
    ScriptedPromptResponder prompts;
    SessionTempDir dir;
    // Initialised with the member, not in SetUp, because SetUp already serialises it. The
    // allocation dialogs later open on this same trade.
    BroadcastTradeAllocation trade = LayoutTrade(1);
    std::unique_ptr<TitleManager> titles;
    // Replaced by each DataWindow call to match the kind of that window, whereas titles always
    // holds the trade allocation columns used by the dialogs.
    std::unique_ptr<TitleManager> windowTitles;
    std::unique_ptr<InterfaceView> view;
    BaseGridConfig config;
    ClearingTypeManager colours;
    BaseGridOption gridOptions;
    StringVector columns;
    StringVector members{"0010", "0011", "0042"};
    // Names one of the entries in members, so the single-selection check list opens with an
    // existing choice.
    std::vector<std::string> selection{"0011"};
    std::map<std::string, bool> visibility;
    // Stays empty, so the sort dialog opens with no criteria chosen yet.
    SortSelectionVector criteria;
    std::set<std::string> chosen;
    std::set<std::string> csvSchedule{"08:00:00", "17:30:00"};
    // A long text shared by several input dialogs. It is neither one of the members nor a date,
    // yet the enum and date-time dialogs are opened with it too.
    std::string value = "Trade Allocations - Live Data - all firms of the clearing member";
    ScheduleData schedule;
    std::vector<GUIErrorDetails> errors;
};

// The path of a control for messages: its object names from the form down.
std::string PathOf(const QWidget* widget)
{
    // Walks upwards and puts each name in front, stopping before the window, so a button OKButton
    // inside Panel1 gives "Panel1/OKButton". A control without an object name appears under its
    // class name, and a window itself gives an empty path.
    std::string path;
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        path = FromQ(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                               : w->objectName()) +
               (path.empty() ? "" : "/" + path);
    return path;
}

// Writes position, then size: a rectangle at 8, 12 that is 75 wide and 25 high becomes "8,12
// 75x25". The callers pass geometry(), so the position is relative to the parent.
std::string Box(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// What the control's text needs, by the font metrics of its own font; an invalid size for
// controls that show no caption.
QSize TextNeed(const QWidget* widget)
{
    const QFontMetrics metrics(widget->font());
    const QStyle* style = widget->style();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
    {
        // A default QSize is -1 by -1 and therefore invalid, which tells CheckControls to skip the
        // text check.
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return QSize();
        // Frame and margin take space on both sides: a frame of 1 and a margin of 2 add 6 to the
        // width and 6 to the height.
        const int frame = 2 * (label->frameWidth() + label->margin());
        // Wrapped text adapts to the width it has, so only the height can be too small. The width
        // of 0 keeps the size valid and can never exceed the control.
        if (label->wordWrap())
            return QSize(0, label->heightForWidth(label->width()));
        // With the mnemonic flag the ampersand is not measured: "&Close" needs only the width of
        // "Close".
        return metrics.size(Qt::TextShowMnemonic, label->text()) + QSize(frame, frame);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
    {
        if (button->text().isEmpty())
            return QSize();
        const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
        QStyleOption option;
        // Style metrics may depend on the state and font of the control, so the option is filled
        // from the button before any metric is asked for.
        option.initFrom(button);
        // The box and its gap stand beside the text and so add to the width alone: a text 60 wide
        // with a 13 wide box and a gap of 6 needs 79.
        if (qobject_cast<const QCheckBox*>(button))
            return text + QSize(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, button) +
                                    style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, button),
                                0);
        if (qobject_cast<const QRadioButton*>(button))
            return text + QSize(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, button) +
                                    style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, button),
                                0);
        // Only the frame on the left and right is added; the height asked for is that of the text.
        if (qobject_cast<const QPushButton*>(button))
            return text + QSize(2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button), 0);
    }
    // Other widgets and other kinds of button end here. Their text is not measured, but
    // CheckControls still compares their position with their siblings.
    return QSize();
}

// Recurses through the visible widgets below parent and appends a message for each fault. Overlap
// is tested only between direct children of one parent, whose geometries share a coordinate
// system; a control lying over its own container is no fault.
void CheckControls(const QWidget* parent, std::vector<std::string>& faults)
{
    std::vector<const QWidget*> shown;
    for (const QObject* object : parent->children())
    {
        // The children also include objects that are not widgets, such as layouts and actions.
        // Child windows have a place of their own on the screen, and isVisible() is false for
        // everything on a tab page that is not the current one.
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child == nullptr || child->isWindow() || !child->isVisible())
            continue;
        // A bevel is drawn behind the controls it frames.
        if (!qobject_cast<const TBevel*>(child))
            shown.push_back(child);
        // Bevels get this far too: they are left out of the overlap test only, and anything inside
        // them is still checked. A control exactly as large as its need passes.
        const QSize need = TextNeed(child);
        if (need.isValid() && (need.width() > child->width() || need.height() > child->height()))
            faults.push_back(PathOf(child) + " cuts its text: needs " + std::to_string(need.width()) + "x" +
                             std::to_string(need.height()) + ", has " + Box(child->geometry()));
        CheckControls(child, faults);
    }
    // Starting j after i compares each pair once and never a control with itself. Touching edges
    // are allowed: a control at x 0 with width 50 does not intersect one that starts at x 50.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults.push_back(PathOf(shown[i]) + " " + Box(shown[i]->geometry()) + " overlaps " +
                                 PathOf(shown[j]) + " " + Box(shown[j]->geometry()));
}

// Checks the window with each page of its page controls shown in turn.
std::vector<std::string> LayoutFaults(QWidget* window)
{
    std::vector<std::string> faults;
    CheckControls(window, faults);
    // The pass above saw only the current pages. The search goes through all descendants, so tab
    // widgets deep inside panels are found as well.
    for (QTabWidget* pages : window->findChildren<QTabWidget*>())
    {
        // Remembered so that the window is left on the page it opened with once all pages have
        // been visited.
        const int current = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i)
        {
            // The page must be made current before the check, because CheckControls skips
            // invisible controls and would find nothing on a hidden page.
            pages->setCurrentIndex(i);
            CheckControls(pages->widget(i), faults);
        }
        pages->setCurrentIndex(current);
    }
    // The page that was current at the start is checked twice, so its faults are listed twice.
    // Sorting puts equal messages side by side, which unique needs to drop the repeats.
    std::sort(faults.begin(), faults.end());
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    return faults;
}

TEST_P(FormLayoutTest, ControlsDoNotOverlapAndTheirTextsFit)
{
    std::unique_ptr<TForm> form = GetParam().build(*this);
    ASSERT_NE(form, nullptr);
    // Without this no child would count as visible, and the check would pass without having looked
    // at a single control.
    form->show();
    // Runs the event loop briefly, so that layout and resize events still pending after show() are
    // handled before anything is measured.
    QTest::qWait(1);
    const std::vector<std::string> faults = LayoutFaults(form.get());
    std::string list;
    for (const std::string& fault : faults)
        list += "\n  " + fault;
    // All faults of a window are reported in one failure together with its size, so a single run
    // shows everything that has to be moved or widened.
    EXPECT_TRUE(faults.empty()) << GetParam().name << " at " << form->width() << "x" << form->height() << ":"
                                << list;
    form->hide();
}

using F = FormLayoutTest;
// The lambdas capture nothing and take their data from the fixture passed in. They run only inside
// the test, so this constant table needs no session when it is initialised.
const FormCase kForms[] = {
    // Data windows.
    {"TradeAllocations", [](F& t) { return t.DataWindow<TTradeAllocationGridForm>(ChildTradeAllocation); }},
    {"Agreements", [](F& t) { return t.DataWindow<TAgreementGridForm>(ChildAgreement); }},
    {"AllocationKeys", [](F& t) { return t.DataWindow<TAlocationKeyGridForm>(ChildAllocationKey); }},
    {"CommandHistory", [](F& t) { return t.DataWindow<TVLXCommandHistoryGridForm>(ChildCommandHistory); }},
    // Dialogs of the grid commands.
    {"Filter",
     [](F& t) { return std::make_unique<TFilterForm>(nullptr, t.view.get(), t.titles.get(), true); }},
    {"FilterWithoutAlerts",
     [](F& t) { return std::make_unique<TFilterForm>(nullptr, t.view.get(), t.titles.get(), false); }},
    {"FilterTools", [](F&) { return std::make_unique<TFilterToolsForm>(nullptr, 0); }},
    {"LinkedFilters", [](F& t)
     { return std::make_unique<TDynamicFilterForm>(nullptr, "TradeSymbol", t.view.get(), t.titles.get()); }},
    {"SortSelection",
     [](F& t) { return std::make_unique<TSortSelectionForm>(nullptr, t.columns, t.criteria); }},
    {"ColumnsToHide", [](F& t) { return std::make_unique<TColumnsToHideForm>(nullptr, t.visibility); }},
    {"TitleManager", [](F& t) { return std::make_unique<TTitleManagerForm>(nullptr, t.titles.get()); }},
    {"GridOptions", [](F& t) { return std::make_unique<TBaseGridOptionForm>(nullptr, &t.gridOptions); }},
    {"ScheduleCSVExport", [](F& t)
     { return std::make_unique<TScheduleCSVExportForm>(nullptr, t.csvSchedule, "Trade Allocations"); }},
    {"StringInput",
     [](F& t) { return std::make_unique<TStringInputForm>(nullptr, t.value, "Client Account Number"); }},
    {"WindowTitleInput",
     [](F& t) { return std::make_unique<TInputQueryForm>("Window Title - Editing", "Title", t.value); }},
    {"EnumInput",
     [](F& t) { return std::make_unique<TEnumInputForm>(nullptr, t.value, "Clearing Status", t.members); }},
    {"DateTimeInput",
     [](F& t)
     {
         return std::make_unique<TDateTimeInputForm>(nullptr, t.value, EditInterfaceDateTime,
                                                     "Execution Date Time", MDateTime());
     }},
    {"CheckListSingleSelection",
     [](F& t)
     {
         return std::make_unique<TCheckListSingleSelectionForm>(nullptr, t.members, t.selection,
                                                                "Give-Up Firms", false);
     }},
    {"CheckListTriState",
     [](F& t) { return std::make_unique<TCheckListTriStateForm>(nullptr, "Give-Up Firms", t.members); }},
    {"ListSingleSelection",
     [](F& t) { return std::make_unique<TListSingleSelectionForm>(nullptr, t.members, "0011"); }},
    {"FilteredListRange",
     [](F& t) { return std::make_unique<TFilteredListRangeForm>(nullptr, t.chosen, true); }},
    {"GenericSummary",
     [](F&) { return std::make_unique<TGenericBOForm>(nullptr, "Total Volume;5139\nTrades;1", false); }},
    {"Find", [](F&) { return std::make_unique<TFindDialog>(nullptr, "FindDialog"); }},
    // Allocation, agreement, key, summary and report dialogs.
    {"Allocations",
     [](F& t) { return std::make_unique<TAllocationsForm>(nullptr, 77, *t.session, t.trade); }},
    {"MultipleAllocations",
     [](F& t)
     {
         // Two trades with different keys, so that the dialog really has several to handle.
         std::vector<SBroadcastTradeAllocation> trades{SBroadcastTradeAllocation(t.trade),
                                                       SBroadcastTradeAllocation(LayoutTrade(2))};
         return std::make_unique<TMultipleAllocationsForm>(nullptr, 77, *t.session, trades);
     }},
    {"Agreement", [](F& t) { return std::make_unique<TAgreementForm>(nullptr, *t.session); }},
    {"AllocationKey", [](F& t) { return std::make_unique<TAllocationKeyForm>(nullptr, *t.session); }},
    {"Summary", [](F& t) { return std::make_unique<TVLXSummaryForm>(nullptr, *t.session, t.view.get()); }},
    {"SummaryBoth",
     [](F& t)
     {
         auto form = std::make_unique<TVLXSummaryForm>(nullptr, *t.session, t.view.get());
         // Indexes count from 0, so this picks the third scope. The click handler is then called
         // directly, after the index is set, to bring the form into the layout for that choice
         // before it is shown and measured.
         form->ScopeRadioGroup->SetItemIndex(2);
         form->ScopeRadioGroupClick();
         return form;
     }},
    {"ReportSettings", [](F& t) { return std::make_unique<TReportSettingsForm>(nullptr, t.schedule); }},
    {"GenerateReport", [](F& t) { return std::make_unique<TGenerateReportForm>(nullptr, *t.session); }},
    // The shell's dialogs.
    {"Login", [](F& t) { return std::make_unique<TVLXLoginForm>(nullptr, *t.session, true); }},
    {"ClearingTypes", [](F& t) { return std::make_unique<TClearingTypeForm>(nullptr, t.colours); }},
    {"CommStatus", [](F& t) { return std::make_unique<TCommStatusForm>(nullptr, t.errors); }},
    {"About", [](F&) { return std::make_unique<TAboutBox>(nullptr); }},
    {"Startup", [](F&) { return std::make_unique<TStartupForm>(nullptr, 1000); }},
    {"Main", [](F&) { return std::make_unique<TMainForm>(nullptr); }},
};

// The generator makes each case selectable by name, for example
// Windows/FormLayoutTest.ControlsDoNotOverlapAndTheirTextsFit/Login, instead of by its index in
// the table.
INSTANTIATE_TEST_SUITE_P(Windows, FormLayoutTest, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<FormCase>& info)
                         { return std::string(info.param.name); });
} // namespace FormLayoutTests
