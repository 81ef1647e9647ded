/*
 * Shows volume totals of the data source's rows in a grid. RefreshGridData computes the totals
 * into mSummary, and the grid keeps no text of its own: each cell it paints asks GetCellValue,
 * which reads mSummary for the scope chosen in the radio group. So another scope only needs the
 * grid laid out again, while new data needs RefreshGridData before the repaint.
 */
#include "TVLXSummaryForm.h"

#include "DesignScale.h"
#include "SBroadcastTradeAllocation.h"
#include "TInterfaceView.h"

#include <QScreen>

#include <algorithm>

TVLXSummaryForm::TVLXSummaryForm(QWidget* owner, WindowSession& session, InterfaceView* dataSource)
    : TForm(owner, "TVLXSummaryForm"), mSession(session), mDataSource(dataSource)
{
    setObjectName("VLXSummaryForm");
    SetCaption("Summary Form");
    SetBorderStyle(bsDialog);
    SetClientSize(780, 200);
    SetPosition(poOwnerFormCenter);

    SummaryGrid = new TDrawGrid(this, "SummaryGrid");
    SummaryGrid->setGeometry(0, 0, 780, 110);
    SummaryGrid->SetDefaultColWidth(128);
    SummaryGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing);
    SummaryGrid->SetFixedRows(1);
    SummaryGrid->SetFixedCols(1);
    SummaryGrid->setFocusPolicy(Qt::NoFocus);
    SummaryGrid->ShowCurrentCell = false; // totals to read, no cell to act on
    SummaryGrid->OnDrawCell = [this](int col, int row, const QRect& rect, TGridDrawState)
    { SummaryGridDrawCell(col, row, rect); };
    ScopeRadioGroup =
        new TRadioGroup(this, "ScopeRadioGroup", "&Show", {"&Displayed Only", "All &Trades", "&Both"}, 3);
    ScopeRadioGroup->setGeometry(8, 118, 520, 45);
    ScopeRadioGroup->SetItemIndex(0);
    ScopeRadioGroup->OnClick = [this] { ScopeRadioGroupClick(); };
    RefreshButton = new TButton(this, "RefreshButton", "&Refresh");
    RefreshButton->setGeometry(540, 132, 75, 25);
    connect(RefreshButton, &QPushButton::clicked, this, [this] { RefreshButtonClick(); });
    ExitButton = new TButton(this, "ExitButton", "E&xit");
    ExitButton->setGeometry(624, 132, 75, 25);
    SetButtonModalResult(ExitButton, mrCancel);
    SetDefaultButton(ExitButton);
    SetCancelButton(ExitButton);
    connect(ExitButton, &QPushButton::clicked, this, [this] { Close(); });

    // The constructor's own FitColumns call sets the columns only, as the window is not visible
    // then; this one fits the window.
    OnShow = [this] { FitColumns(); };

    // The totals come first: InitSummaryGrid measures titles that are read from mSummary.
    RefreshGridData();
    InitSummaryGrid();
}

// A null data source, or one with another row type, fails the cast and gives an empty summary, so
// no totals of an earlier computation stay in the grid.
void TVLXSummaryForm::RefreshGridData()
{
    // A computation runs to its end: the data source cannot change under it.
    if (const auto* view = dynamic_cast<const TInterfaceViewBase<SBroadcastTradeAllocation>*>(mDataSource))
        mSummary.Compute(*view);
    else
        mSummary = VolumeSummary();
}

// The number of columns depends on the scope, so this runs again after each change of the radio
// group.
void TVLXSummaryForm::InitSummaryGrid()
{
    SummaryGrid->SetRowCount(VolumeSummary::RowCount());
    SummaryGrid->SetColCount(VolumeSummary::ColumnCount(ScopeRadioGroup->ItemIndex()));
    FitColumns();
    SummaryGrid->Invalidate();
}

void TVLXSummaryForm::FitColumns()
{
    const int margin = 8; // the 3 pixels the text is drawn in from the cell's edge, and room after it
    // Starts with the grid's frame on both sides, so that the total is the outer width the grid
    // needs.
    int total = 2 * SummaryGrid->frameWidth();
    for (int col = 0; col < SummaryGrid->ColCount(); ++col)
    {
        const int title = SummaryGrid->Canvas().TextWidth(GetCellValue(col, 0)) + margin;
        SummaryGrid->SetColWidth(col, std::max(SummaryGrid->DefaultColWidth(), title));
        total += SummaryGrid->ColWidth(col) + SummaryGrid->GridLineWidth();
    }
    // Before the first show the window still has its designed size.
    if (!isVisible())
        return;
    const int designed = DesignScale::Scaled(this, 780);
    const QRect frame = frameGeometry();
    // The screen limits the whole frame while width is that of the client area, hence the
    // difference is taken off.
    const int borders = frame.width() - ClientWidth();
    const QScreen* shown = screen();
    int width = std::max(designed, total);
    if (shown)
        width = std::min(width, shown->availableGeometry().width() - borders);
    if (width == ClientWidth())
        return;
    SummaryGrid->resize(width, SummaryGrid->height());
    // Equal minimum and maximum sizes mean a fixed-size window, which a plain resize could not
    // change.
    if (minimumSize() == maximumSize())
        setFixedSize(width, ClientHeight());
    else
        resize(width, ClientHeight());
    // Widened or narrowed about its middle and kept on the screen, so that its last columns
    // and its close box stay in sight.
    int left = frame.left() + frame.width() / 2 - (width + borders) / 2;
    if (shown)
    {
        const QRect available = shown->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. The left limit is applied last,
        // so it wins when both cannot be met. On a screen from 0 to 1919, a frame 800 wide at 1300
        // moves to 1120.
        left = std::max(std::min(left, available.right() + 1 - (width + borders)), available.left());
    }
    move(left, frame.top());
}

std::string TVLXSummaryForm::GetCellValue(int col, int row) const
{
    return mSummary.CellText(ScopeRadioGroup->ItemIndex(), col, row);
}

void TVLXSummaryForm::RefreshButtonClick()
{
    RefreshGridData();
    SummaryGrid->Invalidate();
}

void TVLXSummaryForm::ScopeRadioGroupClick()
{
    InitSummaryGrid();
}

void TVLXSummaryForm::SummaryGridDrawCell(int col, int row, const QRect& rect)
{
    SummaryGrid->Canvas().TextRect(rect, rect.left() + 3, rect.top() + 3, GetCellValue(col, row));
}
