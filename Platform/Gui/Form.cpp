#include "Form.h"

#include "ComCtrls.h"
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

namespace
{
TForm* sApplicationMainForm = nullptr;
}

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
    if (mStayOnTop)
        flags |= Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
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

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
    {
        if (mBorderStyle == bsDialog || mBorderStyle == bsSingle || mBorderStyle == bsToolWindow)
            setFixedSize(size());
        if (mPosition == poOwnerFormCenter && parentWidget() && !mMdiHost)
        {
            const QRect owner = parentWidget()->window()->frameGeometry();
            const QRect frame = frameGeometry();
            move(owner.center() - QPoint(frame.width() / 2, frame.height() / 2));
        }
        else if (mPosition == poScreenCenter && screen() && !mMdiHost)
            move(screen()->availableGeometry().center() - QPoint(width() / 2, height() / 2));
        if (OnShow)
            OnShow();
    }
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
    if (button && event->modifiers() == Qt::NoModifier)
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
