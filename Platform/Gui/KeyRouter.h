#pragma once

#include "ShortCut.h"

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;
class TForm;

// The one place that turns keys into commands. A key goes to the focused window's enabled
// action or pop-up item with that shortcut first (for the main window: its active data window),
// then to the enclosing window's. The update handler runs before the test; a disabled action
// takes no key, so the next window may. Qt itself holds no shortcut of an action. Also runs the
// actions' update handlers at idle, throttled.
class KeyRouter : public QObject
{
    Q_OBJECT
public:
    // Installs the router on the application; the idle updates run every interval.
    static KeyRouter* Install(int idleUpdateMs = 250);
    static void Uninstall();
    static KeyRouter* Instance();

    // Runs the command of the key for the window that holds the widget; true when one ran.
    bool Route(QWidget* focus, TShortCut key);
    // Runs the update handlers of every visible window's actions.
    void UpdateAllActions();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyRouter(int idleUpdateMs);
    bool RouteInForm(TForm* form, TShortCut key);

    QTimer* mIdleTimer;
};
