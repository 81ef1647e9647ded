#pragma once

#include "Canvas.h"
#include "DrawGrid.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>

#include <map>
#include <string>
#include <utility>

// What a grid really has on screen: the texts its cells drew in their last paint, with the
// cell's draw state and the colours it was drawn in. A paint forgets the cells inside its dirty
// rectangle and records the ones it draws, so cells outside a partial paint keep what an earlier
// paint left. Tests compare this with the data behind the grid after letting the event loop run,
// without forcing a paint: a change that did not ask for its repaint shows as a stale cell.
class GridPaintRecorder : public QObject
{
public:
    struct Cell
    {
        std::string Text; // the texts drawn in the cell, joined
        TGridDrawState State = 0;
        TColor Brush = clWindow;
        TColor FontColor = clWindowText;
        QRect Rect;
    };

    explicit GridPaintRecorder(TDrawGrid& grid) : mGrid(grid), mHandler(grid.OnDrawCell)
    {
        grid.viewport()->installEventFilter(this);
        grid.Canvas().SetRecording(true);
        grid.OnDrawCell = [this](int col, int row, const QRect& rect, TGridDrawState state)
        {
            TCanvas& canvas = mGrid.Canvas();
            canvas.ClearRecords();
            if (mHandler)
                mHandler(col, row, rect, state);
            Cell cell{{}, state, canvas.Brush.Color, canvas.Font.Color, rect};
            for (const TCanvas::TRecordedText& text : canvas.RecordedTexts())
                cell.Text += text.Text;
            canvas.ClearRecords();
            mCells[{col, row}] = std::move(cell);
        };
    }
    ~GridPaintRecorder() override
    {
        mGrid.viewport()->removeEventFilter(this);
        mGrid.Canvas().SetRecording(false);
        mGrid.OnDrawCell = mHandler;
    }

    // Lets pending events and paints run, as an idle event loop would.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    const std::map<std::pair<int, int>, Cell>& Cells() const { return mCells; }
    const Cell* At(int col, int row) const
    {
        const auto found = mCells.find({col, row});
        return found == mCells.end() ? nullptr : &found->second;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
        {
            const QRect dirty = static_cast<QPaintEvent*>(event)->rect();
            for (auto cell = mCells.begin(); cell != mCells.end();)
                cell = cell->second.Rect.intersects(dirty) ? mCells.erase(cell) : std::next(cell);
        }
        return false;
    }

private:
    TDrawGrid& mGrid;
    std::function<void(int, int, const QRect&, TGridDrawState)> mHandler;
    std::map<std::pair<int, int>, Cell> mCells;
};
