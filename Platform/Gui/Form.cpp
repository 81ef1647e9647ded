#include "Form.h"

#include "ComCtrls.h"
#include "DesignScale.h"
#include "MdiHost.h"
#include "WindowLayer.h"

#include "MError.h"
#include "MSourcePath.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <map>

namespace
{
TForm* sApplicationMainForm = nullptr;

// How often and how long a shown window is looked at until its frame is seen.
constexpr int kFrameLookMilliseconds = 100;
constexpr int kFrameLooks = 30;
constexpr int kFrameLooksPerNudge = 5;

// The frame margins that the window manager gave a window of each kind (window flags), once it
// framed one: a window of the kind shown later is placed by them before it is framed itself.
std::map<int, QMargins>& FramesOfKinds()
{
    static std::map<int, QMargins> frames;
    return frames;
}

// How far a window's frame reaches beyond its client area on each side.
QMargins FrameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// Whether the window manager has framed the window, by the frame the toolkit reports. A frame
// read while the window manager was still reparenting the window can be the window itself at a
// size of its own (a pixel, say), smaller than the client area: that is no frame, and placing
// by it would put the window's corner where its centre should be.
bool SeenFramed(const QWidget* window)
{
    const QMargins margins = FrameMargins(window);
    return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
           margins.bottom() >= 0;
}

// The top left corner that puts a frame of the size whole on the available area of the screen,
// so that its buttons can be reached; one larger than the screen keeps its title bar there.
QPoint OnScreen(const QPoint& topLeft, const QSize& frame, const QScreen* screen)
{
    if (screen == nullptr)
        return topLeft;
    const QRect available = screen->availableGeometry();
    const auto keep = [](int start, int length, int first, int room)
    { return length >= room ? first : std::clamp(start, first, first + room - length); };
    return QPoint(keep(topLeft.x(), frame.width(), available.left(), available.width()),
                  keep(topLeft.y(), frame.height(), available.top(), available.height()));
}
} // namespace

TForm::TForm(QWidget* owner, const std::string& className)
    : QWidget(owner, Qt::Window), mClassName(className), mHandle(WindowRegistry::Register(this))
{
    // The component name is the class name without its leading T.
    setObjectName(ToQ(className.size() > 1 && className[0] == 'T' ? className.substr(1) : className));
    setWindowTitle(objectName());
}

TForm::~TForm()
{
    if (sApplicationMainForm == this)
        sApplicationMainForm = nullptr;
    WindowRegistry::Unregister(mHandle);
    if (mMdiHost)
        mMdiHost->Forget(this);
}

void TForm::SetApplicationMainForm(TForm* form)
{
    sApplicationMainForm = form;
}

TForm* TForm::ApplicationMainForm()
{
    return sApplicationMainForm;
}

std::string TForm::Caption() const
{
    return FromQ(windowTitle());
}

void TForm::SetCaption(const std::string& caption)
{
    setWindowTitle(ToQ(caption));
}

void TForm::SetClientSize(int width, int height)
{
    // A fixed border keeps the user from resizing, not the program.
    if (minimumSize() == maximumSize())
        setFixedSize(width, height);
    else
        resize(width, height);
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    mBorderStyle = style;
    ApplyWindowFlags();
}

void TForm::SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    setMinimumSize(minWidth, minHeight);
    setMaximumSize(maxWidth > 0 ? maxWidth : QWIDGETSIZE_MAX, maxHeight > 0 ? maxHeight : QWIDGETSIZE_MAX);
}

void TForm::SetStayOnTop(bool stayOnTop)
{
    mStayOnTop = stayOnTop;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(unsigned icons)
{
    mBorderIcons = icons;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags()
{
    if (mMdiHost)
        return;
    Qt::WindowFlags flags = Qt::Window;
    switch (mBorderStyle)
    {
    case bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case bsDialog:
        flags = Qt::Dialog;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool;
        break;
    default:
        break;
    }
    unsigned icons = mBorderIcons;
    if (mBorderStyle == bsDialog || mBorderStyle == bsToolWindow || mBorderStyle == bsSizeToolWin)
        icons &= biSystemMenu;
    if (mStayOnTop)
    {
        flags |= Qt::WindowStaysOnTopHint;
        icons = 0;
    }
    // Asked for one by one, so that the window manager shows no others. A window without any
    // gets no title bar, the one place where a window manager would still offer a close box.
    if (mBorderStyle != bsNone)
    {
        flags |= Qt::CustomizeWindowHint;
        if (icons != 0)
            flags |= Qt::WindowTitleHint;
        if (icons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (icons & biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (icons & biMaximize)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible)
        show();
}

void TForm::SetButtonModalResult(QAbstractButton* button, int result)
{
    connect(button, &QAbstractButton::clicked, this, [this, result]() { SetModalResult(result); });
}

void TForm::SetModalResult(int result)
{
    mModalResult = result;
    // Inside a close (a close query that sets the result) the result is only stored.
    if (mLoop && result != mrNone && !mClosing)
        Close();
}

int TForm::ShowModal()
{
    return Prompt::ShowModal(*this);
}

int TForm::RunModal()
{
    if (WindowLayer::InSessionTick())
    {
        // A modal loop inside the session's tick would stop the session.
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Modal window %s refused during the session's tick",
               mClassName.c_str());
        return mrNone;
    }
    // The program ends without questions: the window is not shown, and answered as cancelled.
    if (WindowLayer::Ending())
        return mrCancel;
    if (mLoop)
        return mrNone;
    mModalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    mLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    mLoop = nullptr;
    setWindowModality(Qt::NonModal);
    // Ended by the program's end without questions: cancelled.
    if (mModalResult == mrNone && WindowLayer::Ending())
        mModalResult = mrCancel;
    return mModalResult;
}

bool TForm::Close()
{
    if (mClosing)
        return false;
    bool canClose = true;
    mClosing = true;
    if (OnCloseQuery)
        OnCloseQuery(canClose);
    mClosing = false;
    if (!canClose)
    {
        mModalResult = mrNone;
        return false;
    }
    TCloseAction action = (mMdiHost && !mLoop) ? caMinimize : caHide;
    if (mLoop && mModalResult == mrNone)
        mModalResult = mrCancel;
    if (OnClose)
        OnClose(action);
    if (action == caNone)
    {
        mModalResult = mrNone;
        return false;
    }
    QWidget* frame = mMdiHost ? parentWidget() : this;
    switch (action)
    {
    case caMinimize:
        frame->showMinimized();
        break;
    case caFree:
        // Gone for the message layer at once: nothing posted meanwhile reaches it.
        WindowRegistry::Unregister(mHandle);
        frame->hide();
        frame->deleteLater();
        break;
    default:
        frame->hide();
        break;
    }
    if (mLoop)
        mLoop->quit();
    // The main form gone, the program ends: every loop running, nested ones too, returns.
    if (this == sApplicationMainForm && action != caMinimize)
        QCoreApplication::exit(0);
    return true;
}

void TForm::SetMessageHandler(UINT message, MessageHandler handler)
{
    mHandlers[message] = std::move(handler);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = mHandlers.find(message);
    return it == mHandlers.end() ? 0 : it->second(wParam, lParam);
}

void TForm::setVisible(bool visible)
{
    if (visible)
        DesignScale::ScaleWindow(this);
    QWidget::setVisible(visible);
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
    {
        if (mBorderStyle == bsDialog || mBorderStyle == bsSingle || mBorderStyle == bsToolWindow)
            setFixedSize(size());
        if (!mMdiHost)
            PlaceOnShow();
        if (OnShow)
            OnShow();
    }
}

void TForm::PlaceOnShow()
{
    QWidget* owner = nullptr;
    if (mPosition == poOwnerFormCenter)
    {
        // A dialog owned by the application centres on the window the user works in, as it
        // would on its owner form; without one it centres on the screen.
        owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
        if (owner == this || (owner && !owner->isVisible()))
            owner = nullptr;
    }
    else if (mPosition != poScreenCenter)
        return;
    QRect area = owner ? owner->frameGeometry() : screen() ? screen()->availableGeometry() : QRect();
    if (mPosition == poOwnerFormCenter && mCentreOn && mCentreOn->isVisible())
        area = QRect(mCentreOn->mapToGlobal(QPoint(0, 0)), mCentreOn->size());
    if (area.isEmpty())
        return;
    // Before the window manager framed the window a move places its client area, not its frame.
    bool framed = true;
    const QMargins margins = FrameMarginsOnShow(framed);
    const QSize frame = size().grownBy(margins);
    QPoint topLeft = area.center() - QPoint(frame.width() / 2, frame.height() / 2);
    // Whole on the screen of the place it centres on.
    const QScreen* shown = QGuiApplication::screenAt(area.center());
    if (shown == nullptr)
        shown = screen();
    topLeft = OnScreen(topLeft, frame, shown);
    EndFrameWatch();
    move(framed ? topLeft : topLeft + QPoint(margins.left(), margins.top()));
    // Its own frame, once the window manager has made it, may differ from the one guessed; the
    // guess comes from whichever window was seen framed last, which depends on how fast the
    // window manager and the program went: the window is centred again by its own frame.
    mPlaceWhenFramed = !framed;
    mPlacedCentre = area.center();
    mPlacedAt = topLeft + QPoint(margins.left(), margins.top());
    if (mPlaceWhenFramed)
    {
        const unsigned watch = mFrameWatch;
        QTimer::singleShot(kFrameLookMilliseconds, this,
                           [this, watch] { WatchForFrame(watch, kFrameLooks); });
    }
}

// The toolkit may keep the frame margins it read before the window manager framed a window
// until the window next moves, so that the frame stays unseen: a window still seen unframed
// after a while is moved by a pixel and back, which has them read again. The watch ends with its
// last look, the window where it was placed.
void TForm::WatchForFrame(unsigned watch, int tries)
{
    if (watch != mFrameWatch || !mPlaceWhenFramed)
        return;
    if (!isVisible() || isMaximized() || isFullScreen() || tries <= 0)
    {
        EndFrameWatch();
        return;
    }
    if (SeenFramed(this))
    {
        KeepFramedOnScreen();
        return;
    }
    // A pixel to the right, the next time back.
    if (tries < kFrameLooks && tries % kFrameLooksPerNudge == 0)
    {
        const int nudge = mFrameNudge == 0 ? 1 : -1;
        mFrameNudge += nudge;
        move(pos() + QPoint(nudge, 0));
    }
    QTimer::singleShot(kFrameLookMilliseconds, this,
                       [this, watch, tries] { WatchForFrame(watch, tries - 1); });
}

void TForm::EndFrameWatch()
{
    ++mFrameWatch;
    mPlaceWhenFramed = false;
    mPlacedCentre.reset();
    if (mFrameNudge != 0)
    {
        const QPoint back(-mFrameNudge, 0);
        mFrameNudge = 0;
        move(pos() + back);
    }
}

void TForm::KeepFramedOnScreen()
{
    // The pixel of a nudge is taken back first, as part of the move onto the screen.
    const QPoint nudge(mFrameNudge, 0);
    mFrameNudge = 0;
    const std::optional<QPoint> centre = mPlacedCentre;
    EndFrameWatch();
    const QRect frame = frameGeometry();
    QPoint wanted = frame.topLeft() - nudge;
    // Where it was placed, nobody having moved it since: centred by its own frame, at the one
    // place that a right guess would have given.
    if (centre && geometry().topLeft() - nudge == mPlacedAt)
        wanted = *centre - QPoint(frame.width() / 2, frame.height() / 2);
    const QScreen* shown = QGuiApplication::screenAt(centre ? *centre : frame.center());
    if (shown == nullptr)
        shown = screen();
    if (const QPoint topLeft = OnScreen(wanted, frame.size(), shown); topLeft != frame.topLeft())
        move(topLeft);
}

QMargins TForm::FrameMarginsOnShow(bool& framed) const
{
    framed = SeenFramed(this) || mBorderStyle == bsNone;
    if (framed)
        return FrameMargins(this);
    // A window of the same kind framed before, else a framed window of the program (not a
    // maximised or full-screen one, which the window manager frames without side borders), tells
    // how large the frame will be.
    if (const auto known = FramesOfKinds().find(static_cast<int>(windowFlags()));
        known != FramesOfKinds().end())
        return known->second;
    const QWidget* others[] = {parentWidget() ? parentWidget()->window() : nullptr,
                               mCentreOn ? mCentreOn->window() : nullptr, QApplication::activeWindow(),
                               sApplicationMainForm};
    for (const QWidget* other : others)
        if (other && other != this && other->isVisible() && !other->isMaximized() && !other->isFullScreen() &&
            SeenFramed(other))
            return FrameMargins(other);
    return QMargins();
}

void TForm::closeEvent(QCloseEvent* event)
{
    // Every close goes through Close(), which hides or frees the form itself.
    event->ignore();
    Close();
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize();
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QAbstractButton* button = enter                            ? mDefaultButton
                              : event->key() == Qt::Key_Escape ? mCancelButton
                                                               : nullptr;
    // Enter of the numeric keypad comes with the keypad modifier: it confirms as Return does.
    if (button && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
    {
        QWidget* focus = focusWidget();
        const bool multiLine =
            enter && (qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus));
        if (!multiLine && button->isEnabled() && button->isVisible())
        {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool TForm::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate) && isWindow() &&
        isVisible() && SeenFramed(this) && !isMaximized() && !isFullScreen())
    {
        FramesOfKinds()[static_cast<int>(windowFlags())] = FrameMargins(this);
        if (mPlaceWhenFramed)
            KeepFramedOnScreen();
    }
    if (event->type() == QEvent::StatusTip && mHintStatusBar)
    {
        mHintStatusBar->SetPanelText(0, FromQ(static_cast<QStatusTipEvent*>(event)->tip()));
        return true;
    }
    return QWidget::event(event);
}

TForm* FormOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm*>(w))
            return form;
    return nullptr;
}
