#include "DrawGrid.h"
#include "Canvas.h"
#include "DesignScale.h"
#include "PaintCounter.h"
#include "QtTestApplication.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace
{
// A grid of the data windows' shape: one title row, one status column.
class DrawGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.SetColCount(6);
        grid.SetRowCount(200000);
        grid.SetDefaultRowHeight(18);
        grid.SetDefaultColWidth(80);
        grid.SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                        goColMoving | goThumbTracking);
        grid.resize(400, 300);
        grid.OnDrawCell = [this](int col, int row, const QRect& rect, TGridDrawState)
        {
            painted.insert({col, row});
            grid.Canvas().TextRect(rect, rect.left() + 2, rect.top() + 2, std::to_string(row));
        };
        grid.show();
    }

    // Paints the grid and returns the painted cells.
    std::set<std::pair<int, int>> Paint()
    {
        painted.clear();
        grid.grab();
        return painted;
    }

    TDrawGrid grid{nullptr};
    std::set<std::pair<int, int>> painted;
};
} // namespace

TEST_F(DrawGridTest, PaintsTheVisibleCellsOfA200000RowGridOnly)
{
    const int rows = grid.VisibleRowCount();
    ASSERT_GT(rows, 5);
    auto cells = Paint();
    ASSERT_FALSE(cells.empty());
    int maxRow = 0;
    for (const auto& [col, row] : cells)
        maxRow = std::max(maxRow, row);
    EXPECT_LE(maxRow, rows + 1);
    EXPECT_LE(cells.size(), static_cast<std::size_t>((rows + 2) * grid.ColCount()));

    grid.SetTopRow(150000);
    cells = Paint();
    for (const auto& [col, row] : cells)
        EXPECT_TRUE(row == 0 || (row >= 150000 && row <= 150000 + rows + 1)) << row;
    EXPECT_TRUE(cells.count({0, 0}));
    EXPECT_TRUE(cells.count({1, 150000}));

    grid.SetTopRow(500000); // beyond the end: the last screen
    EXPECT_EQ(grid.TopRow(), 200000 - rows);
}

TEST_F(DrawGridTest, CellsAndMouseAgreeAndTheCurrentCellFollowsSelection)
{
    const QRect rect = grid.CellRect(2, 3);
    ASSERT_FALSE(rect.isEmpty());
    int col;
    int row;
    grid.MouseToCell(rect.center().x(), rect.center().y(), col, row);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(2, 3));
    grid.MouseToCell(-1, 5, col, row);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(-1, -1));

    std::vector<std::pair<int, int>> asked;
    grid.OnSelectCell = [&asked](int c, int r, bool& canSelect)
    {
        asked.push_back({c, r});
        canSelect = r != 5;
    };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(std::make_pair(grid.Col(), grid.Row()), std::make_pair(2, 3));
    grid.SetRow(5); // refused
    EXPECT_EQ(grid.Row(), 3);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 4);
    // A title cell or the status column is never selected.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(0, 2).center());
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(asked.back(), std::make_pair(2, 4));

    // Scrolling by lines and the wheel keep the current cell.
    grid.ScrollLines(10);
    EXPECT_EQ(grid.TopRow(), 11);
    bool down = false;
    grid.OnMouseWheelDown = [&down](bool& handled)
    {
        down = true;
        handled = true;
    };
    QWheelEvent wheel(QPointF(50, 50), grid.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_TRUE(down);
    EXPECT_EQ(grid.TopRow(), 11);
    EXPECT_EQ(grid.Row(), 4);
}

TEST_F(DrawGridTest, TitlesMoveAndSizeColumns)
{
    grid.SetColWidth(3, 120);
    std::pair<int, int> moved{-1, -1};
    grid.OnColumnMoved = [&moved](int from, int to) { moved = {from, to}; };
    const QPoint from = grid.CellRect(3, 0).center();
    const QPoint to = grid.CellRect(1, 0).center();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(moved, std::make_pair(3, 1));
    EXPECT_EQ(grid.ColWidth(1), 120); // the width moved with the column
    EXPECT_EQ(grid.ColWidth(3), grid.DefaultColWidth());

    int changes = 0;
    grid.OnColWidthsChanged = [&changes]() { ++changes; };
    const QRect title = grid.CellRect(2, 0);
    const int before = grid.ColWidth(2);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(title.right() + 1, title.center().y()));
    QMouseEvent drag(QEvent::MouseMove, QPointF(title.right() + 31, title.center().y()),
                     grid.viewport()->mapToGlobal(QPointF(title.right() + 31, title.center().y())),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &drag);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(title.right() + 31, title.center().y()));
    EXPECT_EQ(grid.ColWidth(2), before + 30);
    EXPECT_EQ(changes, 1);
}

// A right-aligned number wider than its cell shows its leading digits and an ellipsis: its
// first pixels are those of the same text aligned left, never of a number cut on the left.
TEST(CanvasTest, RightAlignedTextTooWideKeepsItsStart)
{
    const auto paint = [](TTextAlign align, int right)
    {
        QImage image(60, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TCanvas canvas;
        canvas.SetPainter(&painter);
        canvas.Brush.Color = clWhite;
        canvas.Font.Color = clBlack;
        canvas.TextAlign = align;
        canvas.TextRect(QRect(0, 0, 60, 20), align == taRight ? right : 0, 2, "32.2355508");
        return image;
    };
    const QImage left = paint(taLeft, 0);
    const int wide = TCanvas().TextWidth("32.2355508");
    ASSERT_GT(wide, 30);
    const QImage cut = paint(taRight, wide / 2);
    // The leading "3" (a quarter of the text) is drawn as when aligned left.
    for (int x = 0; x < wide / 4; ++x)
        for (int y = 0; y < 20; ++y)
            ASSERT_EQ(cut.pixel(x, y), left.pixel(x, y)) << x << "," << y;
    // A text that fits stays aligned right.
    const QImage fits = paint(taRight, 59);
    EXPECT_EQ(fits.pixel(1, 8), qRgb(255, 255, 255));
}

TEST(CanvasTest, ClippedAlignedTextFillsAndPolygons)
{
    QImage image(100, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.SetPainter(&painter);
    canvas.Brush.Color = 0xD77924; // red 36, green 121, blue 215
    canvas.Font.Color = clWhite;
    const QRect rect(10, 10, 30, 20);
    canvas.TextAlign = taRight;
    canvas.TextRect(rect, rect.right() - 2, rect.top() + 2, "WWWWWWWWWWWWWWWWWWWW");
    canvas.Brush.Color = 0x6A240A;
    canvas.Polygon({QPoint(60, 10), QPoint(70, 30), QPoint(50, 30)});
    painter.end();
    EXPECT_EQ(image.pixelColor(11, 11), QColor(36, 121, 215));
    // Nothing left of or below the rectangle: the long text was cut at its edges.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 40; ++y)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white));
    for (int x = 0; x < 45; ++x)
        ASSERT_EQ(image.pixelColor(x, 35), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(60, 25), QColor(10, 36, 106));
    EXPECT_GT(canvas.TextWidth("WW"), canvas.TextWidth("W"));
    EXPECT_EQ(ColorToQColor(clWindow), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(QColorToColor(QColor(36, 121, 215)), 0xD77924);
}

// Default widths are designed pixels scaled to the grid's font: a wider font widens the columns
// still at the default, not those the user sized.
TEST(DrawGridFontTest, DefaultWidthsFollowTheFont)
{
    TDrawGrid grid(nullptr);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    grid.SetGridFont(font);
    grid.SetColCount(3);
    grid.SetDefaultColWidth(64);
    const int narrow = DesignScale::Scaled(64, DesignScale::Ratio(font));
    EXPECT_EQ(grid.DefaultColWidth(), narrow);
    EXPECT_EQ(grid.ColWidth(2), narrow);
    grid.SetColWidth(1, 50);
    font.setPixelSize(22);
    grid.SetGridFont(font);
    const int wide = DesignScale::Scaled(64, DesignScale::Ratio(font));
    EXPECT_GT(wide, narrow * 3 / 2);
    EXPECT_EQ(grid.ColWidth(2), wide);
    EXPECT_EQ(grid.ColWidth(1), 50);
    grid.SetColCount(4);
    EXPECT_EQ(grid.ColWidth(3), wide);
}

namespace
{
// Paints that the grid has asked for and not yet had.
int PendingPaints(TDrawGrid& grid)
{
    PaintCounter counter(grid.viewport());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return counter.count;
}
} // namespace

TEST_F(DrawGridTest, SettingAPropertyToTheValueItHasDoesNotRepaint)
{
    const std::pair<const char*, std::function<void(TDrawGrid&)>> setters[] = {
        {"ColCount", [](TDrawGrid& g) { g.SetColCount(g.ColCount()); }},
        {"RowCount", [](TDrawGrid& g) { g.SetRowCount(g.RowCount()); }},
        {"FixedCols", [](TDrawGrid& g) { g.SetFixedCols(g.FixedCols()); }},
        {"FixedRows", [](TDrawGrid& g) { g.SetFixedRows(g.FixedRows()); }},
        {"DefaultColWidth", [](TDrawGrid& g) { g.SetDefaultColWidth(g.DesignedColWidth()); }},
        {"DefaultRowHeight", [](TDrawGrid& g) { g.SetDefaultRowHeight(g.DefaultRowHeight()); }},
        {"ColWidth", [](TDrawGrid& g) { g.SetColWidth(0, g.ColWidth(0)); }},
        {"GridLineWidth", [](TDrawGrid& g) { g.SetGridLineWidth(g.GridLineWidth()); }},
        {"Options", [](TDrawGrid& g) { g.SetOptions(g.Options()); }},
        {"GridFont", [](TDrawGrid& g) { g.SetGridFont(g.font()); }},
    };
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    PendingPaints(grid);
    for (const auto& [name, set] : setters)
    {
        set(grid);
        EXPECT_EQ(PendingPaints(grid), 0) << name;
    }
    // A change still repaints.
    grid.SetColWidth(0, grid.ColWidth(0) + 1);
    EXPECT_GE(PendingPaints(grid), 1);
}

TEST_F(DrawGridTest, APaintThatSetsWidthsOrInvalidatesDoesNotAskForTheNext)
{
    // A cell handler that sets a width (to its own value after the first time) and invalidates,
    // as a data window's handler once did on every cell.
    grid.OnDrawCell = [this](int col, int row, const QRect& rect, TGridDrawState)
    {
        grid.Canvas().TextRect(rect, rect.left() + 2, rect.top() + 2, std::to_string(row));
        grid.SetColWidth(0, 50);
        grid.Invalidate();
    };
    grid.Invalidate();
    QCoreApplication::processEvents();
    int paints = 0;
    for (int i = 0; i < 5; ++i)
        paints += PendingPaints(grid);
    EXPECT_EQ(paints, 0);
}
