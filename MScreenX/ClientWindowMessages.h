#pragma once
// The application messages (WM_APP+n) of the client's windows, in one place. A number is
// private to the window class that receives it, so the same number may mean different things
// to the main window and to a data window; the filter dialog's own panel messages stay with
// that dialog.

#include "WindowMessages.h"

// ---- To the main window -----------------------------------------------------------------
// A data window's configuration changed (sent).
constexpr UINT WM_CONFIGURATION_CHANGED = WM_APP + 3;
// New titles (no sender in the client).
constexpr UINT WM_NEW_TITLES = WM_APP + 6;
// The server refused a login; wParam 1 for the live connection, 0 for the historical one (posted).
constexpr UINT WM_LOGIN_FAILED = WM_APP + 11;
// A login request was sent; wParam 0 (posted).
constexpr UINT WM_LOGIN_STARTED = WM_APP + 12;
// A login answer arrived; wParam 1 accepted, 0 refused (posted).
constexpr UINT WM_LOGIN_ENDED = WM_APP + 13;

// ---- To a data window -------------------------------------------------------------------
// Rows of the window's kind are pending, or its full load was done (sent by the session).
constexpr UINT WM_VLX_NEW_DATA = WM_APP + 1;
// Clear and reload.
constexpr UINT WM_CLEAR_DATA = WM_APP + 18;
// Check the filter alerts.
constexpr UINT WM_CHECK_ALERTS = WM_APP + 40;
// Scheduled CSV export.
constexpr UINT WM_CSV_EXPORT = WM_APP + 44;
// Refresh the linked filters (sent to their owners).
constexpr UINT WM_REFRESH_DYNAMIC_FILTER = WM_APP + 55;
// A linked filter was removed (sent to the windows concerned).
constexpr UINT WM_REMOVE_DYNAMIC_FILTER = WM_APP + 57;
// Refresh the grids: second and first pass.
constexpr UINT WM_REFRESH_GRID_SECOND = WM_APP + 58;
constexpr UINT WM_REFRESH_GRID_FIRST = WM_APP + 59;
// Automation replies: the column names, a cell's text.
constexpr UINT WM_GET_COLUMNS_NAME = WM_APP + 75;
constexpr UINT WM_GET_CELL_VALUE = WM_APP + 76;
