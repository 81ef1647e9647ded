#pragma once

#include "Canvas.h"

#include <QAbstractScrollArea>

#include <functional>
#include <vector>

// Options of a draw grid.
enum TGridOption : unsigned
{
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goColSizing = 1u << 5,
    goColMoving = 1u << 6,
    goRowSelect = 1u << 7,
    goThumbTracking = 1u << 8,
    goEditing = 1u << 9,
};
using TGridOptions = unsigned;

// State of a cell being drawn.
enum TGridDrawStateFlag : unsigned
{
    gdSelected = 1u << 0,
    gdFocused = 1u << 1,
    gdFixed = 1u << 2,
};
using TGridDrawState = unsigned;

struct TGridRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// A virtual grid: it holds no cell, only the geometry (fixed rows and columns, column widths,
// one row height), the current cell and the scroll position. Each paint asks OnDrawCell for the
// visible cells only, so a grid of any row count costs one screen per paint.
class TDrawGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TDrawGrid(QWidget* parent, const std::string& name = "DrawGrid");

    int ColCount() const { return static_cast<int>(mColWidths.size()); }
    void SetColCount(int count);
    int RowCount() const { return mRowCount; }
    void SetRowCount(int count);
    int FixedCols() const { return mFixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return mFixedRows; }
    void SetFixedRows(int count);
    // In pixels of the grid's font.
    int DefaultColWidth() const { return mDefaultColWidth; }
    // The width asked for, in designed pixels, before scaling to the font.
    int DesignedColWidth() const { return mDesignedColWidth; }
    // Every column takes the width, given in designed pixels and scaled to the grid's font (see
    // DesignScale); so does every column added later.
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return mRowHeight; }
    void SetDefaultRowHeight(int height);
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int GridLineWidth() const { return mLineWidth; }
    void SetGridLineWidth(int width);
    TGridOptions Options() const { return mOptions; }
    void SetOptions(TGridOptions options);
    bool DefaultDrawing = true;
    // Off for a grid that gives the user nothing to act on (a display, a sample, a placeholder
    // row): no cell is then drawn as current or selected.
    bool ShowCurrentCell = true;

    int Col() const { return mCol; }
    int Row() const { return mRow; }
    // Moves the current cell (OnSelectCell may refuse) and scrolls it into view.
    void SetCol(int col);
    void SetRow(int row);
    bool FocusCell(int col, int row);
    TGridRect Selection() const;
    int TopRow() const { return mTopRow; }
    void SetTopRow(int row);
    int LeftCol() const { return mLeftCol; }
    void SetLeftCol(int col);
    // Rows and columns that fit wholly in the scrolling part of the view.
    int VisibleRowCount() const;
    int VisibleColCount() const;
    // Scrolls by lines (positive: down); the current cell stays.
    void ScrollLines(int lines);

    // The rectangle of a cell in the view; empty when the cell is not shown.
    QRect CellRect(int col, int row) const;
    // The cell at a point of the view; -1, -1 outside the cells.
    void MouseToCell(int x, int y, int& col, int& row) const;

    // Valid in OnDrawCell; outside a paint for measuring texts.
    TCanvas& Canvas() { return mCanvas; }
    TColor Color = clWindow;
    TColor FixedColor = clBtnFace;
    // Sets the font of the grid and of its canvas.
    void SetGridFont(const QFont& font);
    // "short|long": the tool tip and the long hint the status line shows.
    void SetHint(const std::string& hint);
    std::string Hint() const { return mHint; }
    // Schedules a repaint; does nothing from inside a paint.
    void Invalidate();

    std::function<void(int col, int row, const QRect& rect, TGridDrawState state)> OnDrawCell;
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void(int from, int to)> OnColumnMoved;
    std::function<void()> OnColWidthsChanged;
    std::function<void()> OnTopLeftChanged;
    std::function<void()> OnDblClick;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)> OnMouseDown;
    std::function<void(Qt::KeyboardModifiers shift, int x, int y)> OnMouseMove;
    // Set handled to keep the grid's own scrolling out.
    std::function<void(bool& handled)> OnMouseWheelDown;
    std::function<void(bool& handled)> OnMouseWheelUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int ColLeft(int col) const;
    int FixedWidth() const;
    int FixedHeight() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void UpdateScrollBars();
    void ScrollIntoView();
    bool SelectCell(int col, int row);
    void DrawCell(QPainter& painter, int col, int row, const QRect& rect);
    // The column whose right border is at x (for sizing); -1 when none is near.
    int SizingColAt(int x, int y) const;

    std::vector<int> mColWidths;
    int mRowCount = 5;
    int mFixedCols = 1;
    int mFixedRows = 1;
    int mDesignedColWidth = 64;
    int mDefaultColWidth = 64;
    int mRowHeight = 24;
    int mLineWidth = 1;
    TGridOptions mOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
    int mCol = 1;
    int mRow = 1;
    int mAnchorRow = 1;
    int mTopRow = 1;
    int mLeftCol = 1;
    bool mSyncingScrollBars = false;
    bool mPainting = false;
    TCanvas mCanvas;
    std::string mHint;
    // Mouse gestures on the title row.
    int mSizingCol = -1;
    int mMovingCol = -1;
    int mPressX = 0;
};

// A grid that keeps a text per cell and draws it (2 pixels in from the cell's corner) before
// OnDrawCell; for the small grids of dialogs, not for data windows.
class TStringGrid : public TDrawGrid
{
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent, const std::string& name = "StringGrid");
    std::string Cell(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);
    // Editing is allowed with goEditing.
    bool CanEdit() const { return (Options() & goEditing) != 0; }

private:
    std::vector<std::vector<std::string>> mCells; // [row][col]
};
