#pragma once

class TStatusBar;

// Widths of the status-bar panels measured with the status bar's font: the business date, the
// calendar date (or the time-travel date and time when `timeTravel` is set) and the connection
// status, each wide enough for a sample text plus a margin.
void InitStatusBarPanels(TStatusBar* statusBar, int& businessDateWidth, int& dateWidth, int& connectionWidth,
                         bool timeTravel);
