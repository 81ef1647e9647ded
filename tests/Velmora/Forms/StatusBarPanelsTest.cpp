// Status-bar panel widths follow the status bar's font and the time-travel flag.

#include "StatusBarPanels.h"
#include "ComCtrls.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

TEST(InitStatusBarPanelsTest, WidthsFitTheSampleTextsInTheBarsFont)
{
    struct Case
    {
        int pointSize;
        bool timeTravel;
        const char* dateText;
    };
    const Case cases[] = {
        {9, false, "Calendar Date : 2015/06/02"},
        {9, true, "Time Travel Date : 2015/06/02 09:48"},
        {20, false, "Calendar Date : 2015/06/02"},
        {20, true, "Time Travel Date : 2015/06/02 09:48"},
    };
    for (const Case& c : cases)
    {
        // A new bar for each case keeps the font set by one case from reaching the next.
        TStatusBar bar(nullptr);
        QFont font = bar.font();
        font.setPointSize(c.pointSize);
        bar.setFont(font);
        // The expected widths are measured with the very font the bar was given, so they hold
        // whatever fonts the machine has and grow with the point size.
        const QFontMetrics metrics(font);
        int business = -1;
        int date = -1;
        int connection = -1;
        InitStatusBarPanels(&bar, business, date, connection, c.timeTravel);
        EXPECT_EQ(business, metrics.horizontalAdvance("Business Date : 2015/06/02") + 30) << c.pointSize;
        EXPECT_EQ(connection, metrics.horizontalAdvance("Connection Status : (Not connected)") + 30)
            << c.pointSize;
        // Only this panel's sample text depends on the flag, and it gets 60 pixels of margin where
        // the other two get 30.
        EXPECT_EQ(date, metrics.horizontalAdvance(c.dateText) + 60) << c.pointSize << c.timeTravel;
    }
}
