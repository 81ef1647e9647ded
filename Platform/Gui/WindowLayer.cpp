#include "WindowLayer.h"

#include "WaitCursor.h"
#include "WindowMessages.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <vector>

namespace
{
const QEvent::Type kDispatchEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Receives the one dispatch event that stands for every queued window message.
class Dispatcher : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() != kDispatchEvent)
            return QObject::event(event);
        scheduled.store(false);
        if (tickDepth > 0)
            deferred = true; // delivered once the tick is over
        else
            WindowRegistry::DispatchPostedMessages();
        return true;
    }

    void Schedule()
    {
        if (!scheduled.exchange(true))
            QCoreApplication::postEvent(this, new QEvent(kDispatchEvent));
    }

    void AfterTick()
    {
        if (deferred || WindowRegistry::PendingPostedMessages() != 0)
        {
            deferred = false;
            Schedule();
        }
        if (!afterTick.empty())
        {
            std::vector<std::function<void()>> functions;
            functions.swap(afterTick);
            QMetaObject::invokeMethod(
                this,
                [functions]()
                {
                    for (const auto& function : functions)
                        function();
                },
                Qt::QueuedConnection);
        }
    }

    std::atomic<bool> scheduled{false};
    int tickDepth = 0;
    bool deferred = false;
    std::vector<std::function<void()>> afterTick;
};

QPointer<Dispatcher>& TheDispatcher()
{
    static QPointer<Dispatcher> dispatcher;
    return dispatcher;
}

bool sEnding = false;
} // namespace

void WindowLayer::Install()
{
    if (TheDispatcher())
        return;
    auto* dispatcher = new Dispatcher;
    dispatcher->setParent(QCoreApplication::instance());
    TheDispatcher() = dispatcher;
    WindowRegistry::SetPostHook(
        []()
        {
            if (Dispatcher* target = TheDispatcher())
                target->Schedule();
        });
    WindowRegistry::SetProcessMessagesHook(
        []()
        {
            // Paint and timer events run; user input and posted window messages wait for the
            // main loop, as inside the session's tick.
            SessionTickScope tick;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // The window system's event source sets aside the input that arrived during this
            // pass and has spent the wake-up that announced it: wake the loop that runs the
            // tick, so the input is handled now rather than with the next input event.
            if (QAbstractEventDispatcher* loop = QCoreApplication::eventDispatcher())
                loop->wakeUp();
        });
    WaitCursor::SetHook(
        [](bool busy)
        {
            if (busy)
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QGuiApplication::restoreOverrideCursor();
        });
    if (WindowRegistry::PendingPostedMessages() != 0)
        dispatcher->Schedule();
}

void WindowLayer::Uninstall()
{
    WindowRegistry::SetPostHook(nullptr);
    WindowRegistry::SetProcessMessagesHook(nullptr);
    WaitCursor::SetHook(nullptr);
    WindowRegistry::DiscardPostedMessages();
    delete TheDispatcher().data();
    TheDispatcher() = nullptr;
    sEnding = false;
}

bool WindowLayer::InSessionTick()
{
    Dispatcher* dispatcher = TheDispatcher();
    return dispatcher && dispatcher->tickDepth > 0;
}

void WindowLayer::RunAfterTick(std::function<void()> function)
{
    Dispatcher* dispatcher = TheDispatcher();
    if (dispatcher && dispatcher->tickDepth > 0)
        dispatcher->afterTick.push_back(std::move(function));
    else
        function();
}

void WindowLayer::EndWithoutQuestions()
{
    if (sEnding)
        return;
    sEnding = true;
    // Menus and modal windows go out of sight at once; a dialog is answered as cancelled.
    while (QWidget* popup = QApplication::activePopupWidget())
        if (!popup->close())
            break;
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows.emplace_back(window);
    for (const QPointer<QWidget>& window : windows)
    {
        if (!window || !window->isVisible() || window->windowModality() == Qt::NonModal)
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->hide();
    }
    // Every loop returns, the modal runs of forms and boxes among them: their callers see a
    // cancel, and no new loop starts until the main function's own has returned.
    QCoreApplication::exit(0);
}

bool WindowLayer::Ending()
{
    return sEnding;
}

SessionTickScope::SessionTickScope()
{
    if (Dispatcher* dispatcher = TheDispatcher())
        ++dispatcher->tickDepth;
}

SessionTickScope::~SessionTickScope()
{
    Dispatcher* dispatcher = TheDispatcher();
    if (dispatcher && --dispatcher->tickDepth == 0)
        dispatcher->AfterTick();
}
