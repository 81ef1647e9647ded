#pragma once

#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QToolButton;
class TAction;
class TPopupMenu;

// A status bar of panels; with auto-hint its form shows long hints in panel 0.
class TStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent, const std::string& name = "StatusBar");
    // Appends a panel of the given width (0: stretches).
    void AddPanel(int width);
    int PanelCount() const { return static_cast<int>(mPanels.size()); }
    void SetPanelText(int index, const std::string& text);
    // A fixed width of a panel.
    void SetPanelWidth(int index, int width);
    int PanelWidth(int index) const;
    std::string PanelText(int index) const;

private:
    std::vector<QLabel*> mPanels;
    std::vector<int> mWidths;
};

// A tool bar whose buttons show actions (tool tip: short hint), with dividers and drop-down
// buttons.
class TToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit TToolBar(QWidget* parent, const std::string& name = "ToolBar");
    QToolButton* AddButton(TAction* action);
    // A divider with a name of its own, so that it can be shown and hidden.
    QAction* AddDivider(const std::string& name);
    // A button that runs the action and opens the menu from its arrow.
    QToolButton* AddDropDownButton(TAction* action, TPopupMenu* menu);
};

// A timer of a window: interval in milliseconds, enabled state, handler.
class TTimer : public QObject
{
    Q_OBJECT
public:
    explicit TTimer(QObject* owner, const std::string& name = "Timer", int interval = 1000);
    int Interval() const { return mTimer.interval(); }
    void SetInterval(int interval);
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    std::function<void()> OnTimer;

private:
    QTimer mTimer;
    bool mEnabled = true;
};
