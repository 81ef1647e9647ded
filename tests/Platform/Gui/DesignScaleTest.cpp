/*
 * Checks how a form drawn for one font is enlarged to the font it really gets. Each form is built
 * with design-time positions, then shown, and the controls are measured afterwards, because the
 * checks on scaled geometry hold only once the form has been shown. The expected values come from
 * DesignScale's own functions instead of fixed pixels, so the tests hold whatever font the machine
 * substitutes. Later tests cover growth for long texts and controls placed by layouts.
 */
#include "DesignScale.h"
#include "Form.h"
#include "QtTestApplication.h"
#include "StdCtrls.h"

#include <QFontMetrics>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{
// A dialog in the designed font of the windows.
struct ScaleDialog
{
    TForm form{nullptr, "TScaleDialog"};
    ScaleDialog()
    {
        QFont font("MS Sans Serif");
        // A size in pixels, not points, keeps the font independent of the screen's resolution.
        font.setPixelSize(11);
        form.setFont(font);
        form.SetBorderStyle(bsDialog);
        form.SetClientSize(200, 100);
    }
};
} // namespace

TEST(DesignScaleTest, RatioFollowsTheAverageCharacterWidth)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    const double ratio = DesignScale::Ratio(font);
    EXPECT_DOUBLE_EQ(ratio, DesignScale::AverageCharWidth(font) / DesignScale::kDesignCharWidth);
    QFont wider = font;
    wider.setPixelSize(22);
    // Twice the pixel size should give about twice the ratio; 1.8 leaves room for the rounding of
    // font metrics.
    EXPECT_GT(DesignScale::Ratio(wider), ratio * 1.8);
    EXPECT_EQ(DesignScale::Scaled(100, 1.25), 125);
    // 3 * 1.5 is 4.5, which pins the rounding of halves: up to 5, not down to 4.
    EXPECT_EQ(DesignScale::Scaled(3, 1.5), 5);
}

TEST(DesignScaleTest, PlacesAndSizesScaleOnceAndTouchingControlsKeepTouching)
{
    ScaleDialog dialog;
    auto* panel = new TPanel(&dialog.form, "Panel");
    panel->setGeometry(10, 10, 90, 50);
    auto* left = new TEdit(panel, "Left");
    left->setGeometry(3, 5, 41, 21);
    auto* right = new TEdit(panel, "Right");
    right->setGeometry(44, 5, 41, 21);

    dialog.form.show();
    const double ratio = DesignScale::WindowRatio(&dialog.form);
    EXPECT_DOUBLE_EQ(ratio, DesignScale::Ratio(dialog.form.font()));
    EXPECT_EQ(dialog.form.size(), QSize(DesignScale::Scaled(200, ratio), DesignScale::Scaled(100, ratio)));
    EXPECT_EQ(panel->geometry().topLeft(),
              QPoint(DesignScale::Scaled(10, ratio), DesignScale::Scaled(10, ratio)));
    EXPECT_EQ(left->geometry().right() + 1, right->geometry().left());
    // Edges are scaled, not widths. The control runs from 44 to 85, so at a ratio of 1.35 its
    // edges land on 59 and 115 and it is 56 wide, while 41 scaled alone gives 55. Neighbours that
    // share an edge at 44 thus get no gap or overlap.
    EXPECT_EQ(right->width(), DesignScale::Scaled(85, ratio) - DesignScale::Scaled(44, ratio));
    EXPECT_EQ(DesignScale::Scaled(left, 40), DesignScale::Scaled(40, ratio));

    // A second show changes nothing.
    const QRect place = right->geometry();
    dialog.form.hide();
    dialog.form.show();
    EXPECT_EQ(right->geometry(), place);
}

TEST(DesignScaleTest, CutTextsGrowTheirControlsAndTheirContainers)
{
    ScaleDialog dialog;
    auto* panel = new TPanel(&dialog.form, "Panel");
    panel->setGeometry(0, 0, 200, 40);
    const std::string text = "A caption far too long for the place it was given";
    auto* label = new TLabel(panel, "Label", text);
    label->setGeometry(150, 4, 20, 13);
    auto* check = new TCheckBox(&dialog.form, "Check", "Exclude everything that is not wanted");
    check->setGeometry(4, 50, 30, 17);
    // "&S" marks a shortcut and "&&" stands for one ampersand, so the width needed is that of
    // "Save & Exit the dialog".
    auto* button = new TButton(&dialog.form, "Button", "&Save && Exit the dialog");
    button->setGeometry(4, 70, 20, 25);

    dialog.form.show();
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(ToQ(text)));
    EXPECT_GE(label->height(), label->fontMetrics().height());
    EXPECT_GE(panel->width(), label->geometry().right() + 1);
    EXPECT_GE(check->width(), check->sizeHint().width());
    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance("Save & Exit the dialog"));
    // The form grows with its panel, but only by what the texts needed.
    EXPECT_GE(dialog.form.width(), panel->geometry().right() + 1);
    // Equal limits mean the user cannot resize the dialog, so growing it has to move both limits
    // together.
    EXPECT_EQ(dialog.form.minimumSize(), dialog.form.maximumSize());
}

TEST(DesignScaleTest, LayoutsAndTheirGroupBoxesKeepQtsGeometry)
{
    ScaleDialog dialog;
    auto* group = new TRadioGroup(&dialog.form, "Group", "Show", {"Buy", "Sell", "Both"});
    // A height of 30 cannot hold three radio buttons, which forces the growth checked below.
    group->setGeometry(4, 4, 60, 30);
    dialog.form.show();
    // Too low for three items at first: it grows to its layout's minimum.
    EXPECT_GE(group->height(), group->minimumSizeHint().height());
    for (QObject* child : group->children())
    {
        if (auto* radio = qobject_cast<QRadioButton*>(child))
        {
            EXPECT_GE(radio->height(), radio->fontMetrics().height());
        }
    }
}

TEST(DesignScaleTest, FormsLaidOutByLayoutsOnlyChangeSize)
{
    TForm form(nullptr, "TLaidOut");
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new TEdit(&form, "Edit");
    layout->addWidget(edit);
    form.resize(300, 60);
    form.show();
    EXPECT_EQ(edit->geometry(), layout->itemAt(0)->geometry());
}
