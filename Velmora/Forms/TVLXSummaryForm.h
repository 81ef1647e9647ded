#pragma once

#include "DrawGrid.h"
#include "Form.h"
#include "StdCtrls.h"
#include "VolumeSummary.h"

#include <string>

class InterfaceView;
class WindowSession;

// Buy and sell volume totals per clearing type of one trade-allocation window: over its
// displayed rows, all its rows, or both. Computed when opened and on Refresh.
class TVLXSummaryForm : public TForm
{
    Q_OBJECT
public:
    using Volumes = VolumeSummary::Volumes;

    TVLXSummaryForm(QWidget* owner, WindowSession& session, InterfaceView* dataSource);

    void RefreshGridData();
    void InitSummaryGrid();
    std::string GetCellValue(int col, int row) const;
    const VolumeSummary& GetSummary() const { return mSummary; }

    void RefreshButtonClick();
    void ScopeRadioGroupClick();
    void SummaryGridDrawCell(int col, int row, const QRect& rect);
    // Each column as wide as its title at least; once shown, the window as wide as its columns
    // (within the screen), so that no scroll bar hides a column, about its middle and on the
    // screen.
    void FitColumns();

    TDrawGrid* SummaryGrid;
    TRadioGroup* ScopeRadioGroup;
    TButton* RefreshButton;
    TButton* ExitButton;

private:
    WindowSession& mSession;
    InterfaceView* mDataSource;
    VolumeSummary mSummary;
};
