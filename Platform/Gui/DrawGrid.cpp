/*
 * Draws a grid of cells with fixed heading rows and columns on a Qt scroll area, and turns mouse,
 * wheel and keys into a current cell, a scroll position, column widths and column moves. Scrolling
 * goes by whole rows and columns: mTopRow and mLeftCol name the first ones shown after the fixed
 * ones, and the scroll bars mirror them. A setter that changes the layout first clamps what
 * depends on it, then calls UpdateScrollBars and Invalidate. Clicks, drags and keys change the
 * current cell through SelectCell, where a handler may refuse. Painting runs from paintEvent
 * through DrawCell to OnDrawCell. Rows share one height, so their places are computed by division;
 * columns vary, so theirs are found by adding up widths.
 */
#include "DrawGrid.h"

#include "DesignScale.h"

#include "Form.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QWheelEvent>

#include <algorithm>

namespace
{
// Pixels on either side of a column's right edge that still grab it for sizing, both ends
// included: an edge at 64 is caught from 61 to 67.
constexpr int kSizingMargin = 3;
}

// The width 64 is a placeholder for the five initial columns: once the design width has been
// scaled to the font, the fill below overwrites it. The scroll bars come last because their ranges
// are computed from the widths.
TDrawGrid::TDrawGrid(QWidget* parent, const std::string& name)
    : QAbstractScrollArea(parent), mColWidths(5, 64)
{
    setObjectName(ToQ(name));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down, and the sizing cursor could not
    // appear on mere hovering.
    viewport()->setMouseTracking(true);
    // The bars count rows and columns, not pixels, so a step of 1 is one row or one column.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setTracking(false);
    horizontalScrollBar()->setTracking(false);
    mCanvas.Font.Font = font();
    mDefaultColWidth = DesignScale::Scaled(mDesignedColWidth, DesignScale::Ratio(font()));
    std::fill(mColWidths.begin(), mColWidths.end(), mDefaultColWidth);
    UpdateScrollBars();
}

void TDrawGrid::Invalidate()
{
    // A paint that asked for the next one would keep the window painting for ever; what a paint
    // changes is its own business.
    if (!mPainting)
        viewport()->update();
}

// Every setter below leaves the grid alone when the value does not change: a repaint costs a
// screen of cells.
void TDrawGrid::SetColCount(int count)
{
    count = std::max(count, 0);
    if (count == ColCount())
        return;
    // Columns that stay keep their widths and new ones get the default. The width of a dropped
    // column is lost, so growing again brings it back at the default.
    mColWidths.resize(static_cast<std::size_t>(count), mDefaultColWidth);
    // One column stays scrollable as long as there are any: with 3 fixed columns, a count of 2
    // leaves 1 fixed.
    mFixedCols = std::min(mFixedCols, std::max(count - 1, 0));
    // The inner max keeps the bounds in order for an empty grid: with count 0 the upper bound
    // would be -1, below the lower bound 0, which std::clamp does not allow.
    mCol = std::clamp(mCol, mFixedCols, std::max(count - 1, mFixedCols));
    // MaxLeftCol reads the widths and mFixedCols, so both must be settled by now.
    mLeftCol = std::clamp(mLeftCol, mFixedCols, std::max(MaxLeftCol(), mFixedCols));
    UpdateScrollBars();
    Invalidate();
}

void TDrawGrid::SetRowCount(int count)
{
    if (std::max(count, 0) == mRowCount)
        return;
    mRowCount = std::max(count, 0);
    mFixedRows = std::min(mFixedRows, std::max(mRowCount - 1, 0));
    const int lastRow = std::max(mRowCount - 1, mFixedRows);
    mRow = std::clamp(mRow, mFixedRows, lastRow);
    // The anchor is clamped along with the current row; otherwise a range selection could reach
    // rows that are gone.
    mAnchorRow = std::clamp(mAnchorRow, mFixedRows, lastRow);
    mTopRow = std::clamp(mTopRow, mFixedRows, std::max(MaxTopRow(), mFixedRows));
    UpdateScrollBars();
    Invalidate();
}

// The count is clamped so that at least one column of a non-empty grid can scroll. A higher count
// pushes the current and the leftmost column out of the fixed area; a lower one leaves both where
// they are.
void TDrawGrid::SetFixedCols(int count)
{
    if (std::clamp(count, 0, std::max(ColCount() - 1, 0)) == mFixedCols)
        return;
    mFixedCols = std::clamp(count, 0, std::max(ColCount() - 1, 0));
    mCol = std::max(mCol, mFixedCols);
    mLeftCol = std::max(mLeftCol, mFixedCols);
    UpdateScrollBars();
    Invalidate();
}

void TDrawGrid::SetFixedRows(int count)
{
    if (std::clamp(count, 0, std::max(mRowCount - 1, 0)) == mFixedRows)
        return;
    mFixedRows = std::clamp(count, 0, std::max(mRowCount - 1, 0));
    mRow = std::max(mRow, mFixedRows);
    mAnchorRow = std::max(mAnchorRow, mFixedRows);
    mTopRow = std::max(mTopRow, mFixedRows);
    UpdateScrollBars();
    Invalidate();
}

// The width is in design units and is scaled to the grid's font. It is applied to existing columns
// too, so widths set by SetColWidth or by dragging are overwritten.
void TDrawGrid::SetDefaultColWidth(int width)
{
    const int scaled = DesignScale::Scaled(width, DesignScale::Ratio(font()));
    if (width == mDesignedColWidth && scaled == mDefaultColWidth &&
        std::all_of(mColWidths.begin(), mColWidths.end(), [scaled](int w) { return w == scaled; }))
        return;
    mDesignedColWidth = width;
    mDefaultColWidth = scaled;
    std::fill(mColWidths.begin(), mColWidths.end(), scaled);
    UpdateScrollBars();
    Invalidate();
}

void TDrawGrid::SetDefaultRowHeight(int height)
{
    // At least 1, because the row height plus line width is a divisor in VisibleRowCount and
    // MouseToCell.
    if (std::max(height, 1) == mRowHeight)
        return;
    mRowHeight = std::max(height, 1);
    UpdateScrollBars();
    Invalidate();
}

int TDrawGrid::ColWidth(int col) const
{
    return col >= 0 && col < ColCount() ? mColWidths[static_cast<std::size_t>(col)] : 0;
}

// Takes pixels as they are, without the scaling SetDefaultColWidth does. A negative width, as when
// an edge is dragged past the column's left side, becomes 0, and paintEvent leaves out cells of
// width 0.
void TDrawGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount() || mColWidths[static_cast<std::size_t>(col)] == std::max(width, 0))
        return;
    mColWidths[static_cast<std::size_t>(col)] = std::max(width, 0);
    UpdateScrollBars();
    Invalidate();
}

void TDrawGrid::SetGridLineWidth(int width)
{
    if (std::max(width, 0) == mLineWidth)
        return;
    mLineWidth = std::max(width, 0);
    UpdateScrollBars();
    Invalidate();
}

void TDrawGrid::SetOptions(TGridOptions options)
{
    if (options == mOptions)
        return;
    mOptions = options;
    // Thumb tracking is the one option Qt must be told about; the others are read from mOptions
    // when painting or handling input.
    const bool tracking = (options & goThumbTracking) != 0;
    verticalScrollBar()->setTracking(tracking);
    horizontalScrollBar()->setTracking(tracking);
    Invalidate();
}

void TDrawGrid::SetGridFont(const QFont& font)
{
    if (font == mCanvas.Font.Font && font == this->font())
        return;
    setFont(font);
    mCanvas.Font.Font = font;
    // The default width follows the font: columns still at the default and columns added later.
    const int previous = mDefaultColWidth;
    mDefaultColWidth = DesignScale::Scaled(mDesignedColWidth, DesignScale::Ratio(font));
    // Columns are matched by value: with the default going from 64 to 80, widths 64, 100, 64
    // become 80, 100, 80. A column sized by hand to exactly the old default follows as well.
    std::replace(mColWidths.begin(), mColWidths.end(), previous, mDefaultColWidth);
    UpdateScrollBars();
    Invalidate();
}

void TDrawGrid::SetHint(const std::string& hint)
{
    if (hint == mHint)
        return;
    mHint = hint;
    // A hint "Open|Opens a file" gives the tool tip "Open" and the status text "Opens a file";
    // without a bar both show the whole hint.
    const auto bar = hint.find('|');
    setToolTip(ToQ(bar == std::string::npos ? hint : hint.substr(0, bar)));
    const QString status = ToQ(bar == std::string::npos ? hint : hint.substr(bar + 1));
    setStatusTip(status);
    // Qt sends a status tip when the mouse enters a widget. Sending one here shows the new text at
    // once, even when the pointer already rests on the grid.
    QStatusTipEvent tip(status);
    QCoreApplication::sendEvent(this, &tip);
}

int TDrawGrid::FixedWidth() const
{
    int width = 0;
    for (int col = 0; col < mFixedCols; ++col)
        width += ColWidth(col) + mLineWidth;
    return width;
}

int TDrawGrid::FixedHeight() const
{
    return mFixedRows * (mRowHeight + mLineWidth);
}

// Counts whole rows only: a viewport 200 high with one fixed row and a pitch of 25 gives (200 -
// 25) / 25 = 7. Fixed rows taller than the viewport give 0, so callers that need a page size raise
// it to 1.
int TDrawGrid::VisibleRowCount() const
{
    return std::max((viewport()->height() - FixedHeight()) / (mRowHeight + mLineWidth), 0);
}

// Counts the columns that fit whole from mLeftCol on, so the result changes with the scroll
// position.
int TDrawGrid::VisibleColCount() const
{
    int room = viewport()->width() - FixedWidth();
    int count = 0;
    for (int col = mLeftCol; col < ColCount(); ++col)
    {
        room -= ColWidth(col) + mLineWidth;
        if (room < 0)
            break;
        ++count;
    }
    return count;
}

// The top row at which the last page is just full: 100 rows, one of them fixed, with 7 visible
// give 93, showing 93 to 99. Counting at least one visible row keeps the last row reachable in a
// tiny viewport.
int TDrawGrid::MaxTopRow() const
{
    return std::max(mFixedRows, mRowCount - std::max(VisibleRowCount(), 1));
}

// Walks back from the last column while whole columns fit. With room for 200 pixels and 10 columns
// of 64 plus a line of 1, three fit (195) and the result is 7.
int TDrawGrid::MaxLeftCol() const
{
    int room = viewport()->width() - FixedWidth();
    int col = ColCount();
    while (col > mFixedCols)
    {
        room -= ColWidth(col - 1) + mLineWidth;
        if (room < 0)
            break;
        --col;
    }
    // When not even the last column fits, the walk ends at ColCount(), which is no column; the
    // last one is taken instead.
    return std::min(std::max(col, mFixedCols), std::max(ColCount() - 1, mFixedCols));
}

void TDrawGrid::UpdateScrollBars()
{
    // Changing a bar makes Qt call scrollContentsBy. The flag stops that from reading half-updated
    // bars back into mTopRow and mLeftCol and from raising OnTopLeftChanged.
    mSyncingScrollBars = true;
    verticalScrollBar()->setRange(0, std::max(MaxTopRow() - mFixedRows, 0));
    verticalScrollBar()->setPageStep(std::max(VisibleRowCount(), 1));
    verticalScrollBar()->setValue(mTopRow - mFixedRows);
    horizontalScrollBar()->setRange(0, std::max(MaxLeftCol() - mFixedCols, 0));
    horizontalScrollBar()->setPageStep(std::max(VisibleColCount(), 1));
    horizontalScrollBar()->setValue(mLeftCol - mFixedCols);
    mSyncingScrollBars = false;
}

// Reached when the user moves a bar. The pixel offsets are ignored: the position is read back from
// the bars, where 0 stands for the first row or column that is not fixed.
void TDrawGrid::scrollContentsBy(int, int)
{
    if (mSyncingScrollBars)
        return;
    mTopRow = mFixedRows + verticalScrollBar()->value();
    mLeftCol = mFixedCols + horizontalScrollBar()->value();
    Invalidate();
    if (OnTopLeftChanged)
        OnTopLeftChanged();
}

// Out-of-range rows are clamped, so callers may pass a plain sum as ScrollLines does.
// OnTopLeftChanged is raised only when the position really changes.
void TDrawGrid::SetTopRow(int row)
{
    row = std::clamp(row, mFixedRows, std::max(MaxTopRow(), mFixedRows));
    if (row == mTopRow)
        return;
    mTopRow = row;
    UpdateScrollBars();
    Invalidate();
    if (OnTopLeftChanged)
        OnTopLeftChanged();
}

void TDrawGrid::SetLeftCol(int col)
{
    col = std::clamp(col, mFixedCols, std::max(MaxLeftCol(), mFixedCols));
    if (col == mLeftCol)
        return;
    mLeftCol = col;
    UpdateScrollBars();
    Invalidate();
    if (OnTopLeftChanged)
        OnTopLeftChanged();
}

void TDrawGrid::ScrollLines(int lines)
{
    SetTopRow(mTopRow + lines);
}

void TDrawGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A larger viewport lowers the highest useful position: with 100 rows and top row 93, growing
    // from 7 to 10 visible rows pulls the top back to 90.
    mTopRow = std::clamp(mTopRow, mFixedRows, std::max(MaxTopRow(), mFixedRows));
    mLeftCol = std::clamp(mLeftCol, mFixedCols, std::max(MaxLeftCol(), mFixedCols));
    UpdateScrollBars();
}

// Gives -1 for a column scrolled out behind the fixed ones, but a position beyond the viewport for
// one too far right. With one fixed column, mLeftCol 3 and columns of 64 plus a line of 1: column
// 0 is at 0, columns 1 and 2 give -1, column 3 is at 65.
int TDrawGrid::ColLeft(int col) const
{
    if (col < mFixedCols)
    {
        int left = 0;
        for (int c = 0; c < col; ++c)
            left += ColWidth(c) + mLineWidth;
        return left;
    }
    if (col < mLeftCol)
        return -1;
    int left = FixedWidth();
    for (int c = mLeftCol; c < col; ++c)
        left += ColWidth(c) + mLineWidth;
    return left;
}

// Empty for a cell that is not on screen. The rectangle leaves out the grid lines, and a cell cut
// off by the viewport's edge keeps its full size.
QRect TDrawGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= mRowCount)
        return QRect();
    int top;
    if (row < mFixedRows)
        top = row * (mRowHeight + mLineWidth);
    else if (row >= mTopRow)
        top = FixedHeight() + (row - mTopRow) * (mRowHeight + mLineWidth);
    else
        return QRect();
    const int left = ColLeft(col);
    if (left < 0 || left >= viewport()->width() || top >= viewport()->height())
        return QRect();
    return QRect(left, top, ColWidth(col), mRowHeight);
}

// The line to the right of or below a cell counts as part of that cell.
void TDrawGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    col = -1;
    row = -1;
    if (x < 0 || y < 0)
        return;
    const int pitch = mRowHeight + mLineWidth;
    if (y < FixedHeight())
        row = y / pitch;
    else
    {
        const int r = mTopRow + (y - FixedHeight()) / pitch;
        row = r < mRowCount ? r : -1;
    }
    int left = 0;
    for (int c = 0; c < mFixedCols; ++c)
    {
        left += ColWidth(c) + mLineWidth;
        if (x < left)
        {
            col = c;
            break;
        }
    }
    // The sum goes on from the fixed columns straight to mLeftCol, since the columns between them
    // are scrolled out and take no room.
    if (col < 0)
        for (int c = mLeftCol; c < ColCount(); ++c)
        {
            left += ColWidth(c) + mLineWidth;
            if (x < left)
            {
                col = c;
                break;
            }
        }
    // Only a full hit counts: a point right of the last column or below the last row gives -1 for
    // both.
    if (col < 0 || row < 0)
    {
        col = -1;
        row = -1;
    }
}

// All bounds are inclusive. The anchor counts only with goRangeSelect: anchor 8 and current row 5
// give rows 5 to 8. Row selection covers the columns that are not fixed.
TGridRect TDrawGrid::Selection() const
{
    TGridRect selection;
    const bool range = (mOptions & goRangeSelect) != 0;
    selection.Top = range ? std::min(mAnchorRow, mRow) : mRow;
    selection.Bottom = range ? std::max(mAnchorRow, mRow) : mRow;
    if (mOptions & goRowSelect)
    {
        selection.Left = mFixedCols;
        selection.Right = ColCount() - 1;
    }
    else
        selection.Left = selection.Right = mCol;
    return selection;
}

// Fixed cells and cells outside the grid are refused before OnSelectCell is asked, and after a
// refusal nothing has changed. The handler is asked even for the cell that is already current.
// mAnchorRow is left to the caller, which decides whether a range is extended or started anew.
bool TDrawGrid::SelectCell(int col, int row)
{
    if (col < mFixedCols || col >= ColCount() || row < mFixedRows || row >= mRowCount)
        return false;
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(col, row, canSelect);
    if (!canSelect)
        return false;
    mCol = col;
    mRow = row;
    ScrollIntoView();
    Invalidate();
    return true;
}

bool TDrawGrid::FocusCell(int col, int row)
{
    if (!SelectCell(col, row))
        return false;
    // Moving the anchor along shrinks a range to the new row.
    mAnchorRow = mRow;
    return true;
}

void TDrawGrid::SetCol(int col)
{
    FocusCell(col, mRow);
}

void TDrawGrid::SetRow(int row)
{
    FocusCell(mCol, row);
}

void TDrawGrid::ScrollIntoView()
{
    const int visibleRows = std::max(VisibleRowCount(), 1);
    // Scrolls no further than needed: with top row 10 and 7 visible rows, going to row 20 makes 14
    // the top, so 14 to 20 show.
    if (mRow >= mFixedRows && mRow < mTopRow)
        SetTopRow(mRow);
    else if (mRow >= mTopRow + visibleRows)
        SetTopRow(mRow - visibleRows + 1);
    // Going right, the number of columns that fit changes with each step, so the view moves one
    // column at a time until the current one fits whole or is itself the leftmost.
    if (mCol >= mFixedCols && mCol < mLeftCol)
        SetLeftCol(mCol);
    else
        while (mCol > mLeftCol && mCol >= mLeftCol + std::max(VisibleColCount(), 1))
        {
            const int before = mLeftCol;
            SetLeftCol(mLeftCol + 1);
            // SetLeftCol stops at MaxLeftCol; without this check the loop would never end there.
            if (mLeftCol == before)
                break;
        }
}

// The order matters: background, default text, OnDrawCell, then the lines, so a handler draws over
// the default content and the grid lines end up on top.
void TDrawGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect)
{
    const bool fixed = col < mFixedCols || row < mFixedRows;
    TGridDrawState state = fixed ? TGridDrawState{gdFixed} : TGridDrawState{0};
    if (!fixed && ShowCurrentCell)
    {
        const TGridRect selection = Selection();
        if (row >= selection.Top && row <= selection.Bottom && col >= selection.Left &&
            col <= selection.Right)
            state |= gdSelected;
        if (col == mCol && row == mRow)
            state |= gdFocused;
    }
    // A selected row of a row-select grid, else the current cell, is marked: without row
    // selection the current cell is all that shows which row the grid's actions work on.
    const bool marked = (mOptions & goRowSelect) ? (state & gdSelected) != 0 : (state & gdFocused) != 0;
    // Colours and alignment are set anew for each cell, so what a handler changed for one does not
    // carry over to the next. They are set even without DefaultDrawing, ready for the handler to
    // use.
    mCanvas.Brush.Color = fixed ? FixedColor : marked ? clHighlight : Color;
    mCanvas.Font.Color = marked ? clHighlightText : clWindowText;
    mCanvas.TextAlign = taLeft;
    if (DefaultDrawing)
        mCanvas.FillRect(rect);
    // The cast yields null for a grid that is no TStringGrid; such a grid gets its content from
    // OnDrawCell.
    if (auto* strings = qobject_cast<TStringGrid*>(this); strings && DefaultDrawing)
        mCanvas.TextRect(rect, rect.left() + 2, rect.top() + 2, strings->Cell(col, row));
    if (OnDrawCell)
        OnDrawCell(col, row, rect, state);
    if (mLineWidth > 0)
    {
        const bool vertical = (mOptions & (fixed ? goFixedVertLine : goVertLine)) != 0;
        const bool horizontal = (mOptions & (fixed ? goFixedHorzLine : goHorzLine)) != 0;
        const QColor line = ColorToQColor(fixed ? clBlack : clSilver);
        // QRect::right() is the last pixel inside the cell, so the line starts one further. The
        // extra line width in its height fills the corner where the two lines meet.
        if (vertical)
            painter.fillRect(rect.right() + 1, rect.top(), mLineWidth, rect.height() + mLineWidth, line);
        if (horizontal)
            painter.fillRect(rect.left(), rect.bottom() + 1, rect.width() + mLineWidth, mLineWidth, line);
    }
}

void TDrawGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    mCanvas.SetPainter(&painter);
    // From here to the reset below, Invalidate does nothing, so a handler may change the grid
    // while drawing without asking for another paint.
    mPainting = true;
    const QRect dirty = event->rect();
    const int width = viewport()->width();
    const int height = viewport()->height();
    // Covers what no cell will paint, such as the area beyond the last row and column.
    painter.fillRect(dirty, palette().color(QPalette::Window));
    // The visible columns with their left edges, then the visible rows with their tops: one
    // screen of cells, whatever the row count.
    std::vector<std::pair<int, int>> cols;
    int left = 0;
    for (int col = 0; col < mFixedCols && left < width; ++col)
    {
        cols.emplace_back(col, left);
        left += ColWidth(col) + mLineWidth;
    }
    for (int col = mLeftCol; col < ColCount() && left < width; ++col)
    {
        cols.emplace_back(col, left);
        left += ColWidth(col) + mLineWidth;
    }
    const int pitch = mRowHeight + mLineWidth;
    auto paintRow = [&](int row, int top)
    {
        if (top > dirty.bottom() || top + pitch <= dirty.top())
            return;
        for (const auto& [col, colLeft] : cols)
        {
            const QRect rect(colLeft, top, ColWidth(col), mRowHeight);
            // The cell is widened by its lines for the test, so a dirty area that touches only a
            // line still gets it redrawn.
            if (rect.width() > 0 && rect.adjusted(0, 0, mLineWidth, mLineWidth).intersects(dirty))
                DrawCell(painter, col, row, rect);
        }
    };
    int top = 0;
    for (int row = 0; row < mFixedRows && top < height; ++row, top += pitch)
        paintRow(row, top);
    for (int row = mTopRow; row < mRowCount && top < height; ++row, top += pitch)
        paintRow(row, top);
    mPainting = false;
    // The painter dies when this method returns, so the canvas must not keep pointing at it.
    mCanvas.SetPainter(nullptr);
}

// Edges can be grabbed only in the fixed rows, so a grid without them has no sizing by mouse.
// Where two edges lie within the margin, the column further left wins. -1 means no edge.
int TDrawGrid::SizingColAt(int x, int y) const
{
    if (!(mOptions & goColSizing) || y >= FixedHeight())
        return -1;
    for (int col = 0; col < ColCount(); ++col)
    {
        const int left = ColLeft(col);
        if (left < 0)
            continue;
        const int right = left + ColWidth(col);
        if (std::abs(x - right) <= kSizingMargin)
            return col;
    }
    return -1;
}

void TDrawGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    int col;
    int row;
    MouseToCell(pos.x(), pos.y(), col, row);
    if (event->button() == Qt::LeftButton)
    {
        mPressX = pos.x();
        // An edge takes precedence over moving and selecting, so a press near one never changes
        // the current cell.
        if ((mSizingCol = SizingColAt(pos.x(), pos.y())) < 0)
        {
            if (row >= 0 && row < mFixedRows && col >= mFixedCols && (mOptions & goColMoving))
                mMovingCol = col;
            else if (col >= mFixedCols && row >= mFixedRows)
            {
                // Kept from before SelectCell, because its handler may move the anchor by setting
                // the row. With the anchor at 3, Shift and a click on row 7 select 3 to 7 under
                // goRangeSelect; a plain click selects 7 alone.
                const int anchor = mAnchorRow;
                if (SelectCell(col, row))
                    mAnchorRow = (event->modifiers() & Qt::ShiftModifier) && (mOptions & goRangeSelect)
                                     ? anchor
                                     : mRow;
            }
        }
    }
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (mSizingCol >= 0)
    {
        // The width is measured from the column's left edge, which stays put during the drag.
        // OnMouseMove is not raised meanwhile.
        SetColWidth(mSizingCol, pos.x() - ColLeft(mSizingCol));
        return;
    }
    viewport()->setCursor(SizingColAt(pos.x(), pos.y()) >= 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
    if (event->buttons() & Qt::LeftButton && mMovingCol < 0 && (mOptions & goRangeSelect))
    {
        int col;
        int row;
        MouseToCell(pos.x(), pos.y(), col, row);
        // Dragging changes the row and keeps the column. SelectCell rather than FocusCell leaves
        // the anchor at the row pressed. A point outside the cells gives row -1 and is ignored.
        if (row >= mFixedRows)
            SelectCell(mCol, row);
    }
    if (OnMouseMove)
        OnMouseMove(event->modifiers(), pos.x(), pos.y());
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (mSizingCol >= 0)
    {
        mSizingCol = -1;
        // Raised once at the end of a drag, not for each width along the way.
        if (OnColWidthsChanged)
            OnColWidthsChanged();
    }
    else if (mMovingCol >= 0)
    {
        int col;
        int row;
        MouseToCell(pos.x(), pos.y(), col, row);
        const int from = mMovingCol;
        mMovingCol = -1;
        // Releasing outside the cells gives -1 and drops the move.
        if (col >= mFixedCols && col != from)
        {
            const int width = ColWidth(from);
            // After the erase, inserting at col puts the column at exactly that index: moving 1 to
            // 3 turns A B C D into A C D B, moving 3 to 1 gives A D B C. Only the width moves
            // here; OnColumnMoved receives both indexes.
            mColWidths.erase(mColWidths.begin() + from);
            mColWidths.insert(mColWidths.begin() + col, width);
            Invalidate();
            if (OnColumnMoved)
                OnColumnMoved(from, col);
        }
    }
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnDblClick)
        OnDblClick();
    else
        QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void TDrawGrid::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    bool handled = false;
    if (delta < 0 && OnMouseWheelDown)
        OnMouseWheelDown(handled);
    else if (delta > 0 && OnMouseWheelUp)
        OnMouseWheelUp(handled);
    // One row per wheel event, whatever the size of the delta, unless a handler has dealt with it.
    if (!handled)
        ScrollLines(delta < 0 ? 1 : -1);
    event->accept();
}

void TDrawGrid::keyPressEvent(QKeyEvent* event)
{
    int col = mCol;
    int row = mRow;
    const int page = std::max(VisibleRowCount(), 1);
    switch (event->key())
    {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_PageUp:
        row -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            row = mFixedRows;
        else
            col = mFixedCols;
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            row = mRowCount - 1;
        else
            col = ColCount() - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The steps above may overshoot: Page Down from row 95 of 100 with a page of 7 gives 102,
    // which becomes 99. In an empty grid the clamped cell still does not exist, and SelectCell
    // refuses it.
    col = std::clamp(col, mFixedCols, std::max(ColCount() - 1, mFixedCols));
    row = std::clamp(row, mFixedRows, std::max(mRowCount - 1, mFixedRows));
    const int anchor = mAnchorRow;
    if (SelectCell(col, row))
        mAnchorRow = (event->modifiers() & Qt::ShiftModifier) && (mOptions & goRangeSelect) ? anchor : mRow;
}

TStringGrid::TStringGrid(QWidget* parent, const std::string& name) : TDrawGrid(parent, name) {}

// The texts are stored apart from the grid's row and column counts, in rows of differing length. A
// cell that was never written reads as empty, and a text outside the current counts is kept.
std::string TStringGrid::Cell(int col, int row) const
{
    if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= mCells.size() ||
        static_cast<std::size_t>(col) >= mCells[static_cast<std::size_t>(row)].size())
        return std::string();
    return mCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TStringGrid::SetCell(int col, int row, const std::string& text)
{
    if (row < 0 || col < 0)
        return;
    // The store grows just far enough: writing column 2 of row 5 into an empty one makes six rows,
    // five of them empty and the last with three cells.
    if (static_cast<std::size_t>(row) >= mCells.size())
        mCells.resize(static_cast<std::size_t>(row) + 1);
    auto& cells = mCells[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= cells.size())
        cells.resize(static_cast<std::size_t>(col) + 1);
    if (cells[static_cast<std::size_t>(col)] == text)
        return;
    cells[static_cast<std::size_t>(col)] = text;
    Invalidate();
}
