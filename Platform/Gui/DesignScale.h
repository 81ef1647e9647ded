#pragma once

#include <QFont>

class QWidget;

// The windows are designed in pixels for an 8-point sans-serif font whose average character
// width is DesignScale::kDesignCharWidth. Shown with another font, a window keeps its arrangement:
// places, sizes and default column widths are scaled by the ratio of the average character width
// of the font in use to the designed one, and a control whose text is still cut grows to fit it.
namespace DesignScale
{
// The average width of the letters A-Z and a-z of the designed font, in pixels.
constexpr double kDesignCharWidth = 6.0;

// The average width of the letters of the font, in pixels.
double AverageCharWidth(const QFont& font);
// The factor that turns designed pixels into pixels of the font (1 for the designed font).
double Ratio(const QFont& font);
// Designed pixels in pixels of the ratio, rounded to the nearest.
int Scaled(int pixels, double ratio);
// Designed pixels in pixels of the widget's form (the ratio its form was scaled by).
int Scaled(const QWidget* widget, int pixels);

// Scales a window once (later calls do nothing): its size and the places and sizes of the controls
// it placed itself, by the ratio of its font; controls that Qt's layouts or composite widgets
// place keep Qt's geometry. Then every label, check box, radio button and button that cuts its
// text grows to fit it, and every container grows to hold its controls and its layout.
void ScaleWindow(QWidget* window);
// The ratio the window was scaled by; 1 before it was.
double WindowRatio(const QWidget* window);

// Grows the text controls and containers under the widget as ScaleWindow does (for controls
// that were added or changed after the window was scaled).
void GrowToFit(QWidget* widget);
} // namespace DesignScale
