/*
 * Measures sample texts in the status bar's font, so the widths follow that font.
 */
#include "StatusBarPanels.h"

#include "Canvas.h"
#include "ComCtrls.h"

void InitStatusBarPanels(TStatusBar* statusBar, int& businessDateWidth, int& dateWidth, int& connectionWidth,
                         bool timeTravel)
{
    TCanvas canvas;
    canvas.Font.Font = statusBar->font();
    businessDateWidth = canvas.TextWidth("Business Date : 2015/06/02") + 30;
    connectionWidth = canvas.TextWidth("Connection Status : (Not connected)") + 30;
    // The time-travel sample includes a time of day, so that panel needs more room.
    dateWidth =
        canvas.TextWidth(timeTravel ? "Time Travel Date : 2015/06/02 09:48" : "Calendar Date : 2015/06/02") +
        60;
}
