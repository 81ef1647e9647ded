#include "TVLXSummaryForm.h"

#include "SBroadcastTradeAllocation.h"
#include "TInterfaceView.h"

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

    RefreshGridData();
    InitSummaryGrid();
}

void TVLXSummaryForm::RefreshGridData()
{
    // A computation runs to its end: the data source cannot change under it.
    if (const auto* view = dynamic_cast<const TInterfaceViewBase<SBroadcastTradeAllocation>*>(mDataSource))
        mSummary.Compute(*view);
    else
        mSummary = VolumeSummary();
}

void TVLXSummaryForm::InitSummaryGrid()
{
    SummaryGrid->SetRowCount(VolumeSummary::RowCount());
    SummaryGrid->SetColCount(VolumeSummary::ColumnCount(ScopeRadioGroup->ItemIndex()));
    SummaryGrid->Invalidate();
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
