#pragma once

#include "Prompt.h"
#include "WindowMessages.h"

#include <QFile>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QAbstractButton;
class QEventLoop;
class TMdiHost;
class TStatusBar;

// What happens to a form once its close is allowed.
enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize,
};

// Modal results (the same numbers as the prompt answers).
enum TModalResult : int
{
    mrNone = IDNONE,
    mrOk = IDOK,
    mrCancel = IDCANCEL,
    mrAbort = IDABORT,
    mrRetry = IDRETRY,
    mrIgnore = IDIGNORE,
    mrYes = IDYES,
    mrNo = IDNO,
};

enum TFormBorderStyle
{
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin,
};

// The buttons of a window's title bar (the system menu brings the close box).
enum TBorderIcon : unsigned
{
    biSystemMenu = 1u << 0,
    biMinimize = 1u << 1,
    biMaximize = 1u << 2,
};

enum TPosition
{
    poDesigned,
    poDefault,
    poScreenCenter,
    poOwnerFormCenter,
};

// A window of the client: a Qt widget that is also a registered message window and a modal
// dialog of the prompt interface. Its objectName is the component name; its class name is what
// tests recognise it by when it runs modally.
class TForm : public QWidget, public MessageWindow, public ModalDialog
{
    Q_OBJECT
public:
    // The owner (may be null) destroys the form with itself; the form is a window of its own.
    TForm(QWidget* owner, const std::string& className);
    ~TForm() override;

    HWND Handle() const { return mHandle; }
    std::string ClassName() const { return mClassName; }

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // Designed pixels before the first show (see DesignScale), pixels of the screen after it.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetBorderStyle(TFormBorderStyle style);
    TFormBorderStyle BorderStyle() const { return mBorderStyle; }
    // 0 leaves a limit open.
    void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);
    void SetPosition(TPosition position) { mPosition = position; }
    // A dialog that acts on one window (an MDI child, say) centres on that window rather than on
    // the active top-level window.
    void SetCentreOn(QWidget* window) { mCentreOn = window; }
    // A window that stays above the others and has no close box.
    void SetStayOnTop(bool stayOnTop);
    // The title bar's buttons (TBorderIcon flags); a dialog border never has minimise or maximise.
    void SetBorderIcons(unsigned icons);

    std::function<void()> OnShow;
    std::function<void(TCloseAction&)> OnClose;
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void()> OnResize;
    // An MDI child's frame was moved by the user or a window command (not by the area's
    // scrolling), or raised above another window.
    std::function<void()> OnMove;

    // Enter clicks the default button, Escape the cancel button.
    void SetDefaultButton(QAbstractButton* button) { mDefaultButton = button; }
    void SetCancelButton(QAbstractButton* button) { mCancelButton = button; }
    // A click on the button sets the form's modal result.
    void SetButtonModalResult(QAbstractButton* button, int result);

    int ModalResult() const { return mModalResult; }
    // A modal form closes when its result becomes non-zero and its close query agrees; a refused
    // close sets the result back to mrNone.
    void SetModalResult(int result);
    bool IsModalRunning() const { return mLoop != nullptr; }
    // Shows the form modally through the prompt interface; returns the modal result.
    int ShowModal();

    // Runs the close query and OnClose and then hides, frees or minimises the form; false when
    // the close was refused. Closing the application's main form ends the application's loop.
    bool Close();

    // The application's main form (may be null): once its close is allowed, by Close(), its
    // close box or the window manager, the application's event loop ends with status 0.
    static void SetApplicationMainForm(TForm* form);
    static TForm* ApplicationMainForm();

    // The MDI host the form is a child of, or null.
    TMdiHost* MdiParent() const { return mMdiHost; }
    // The frame rectangle (in the host's area) that a form placed from a file takes when it
    // becomes an MDI child, instead of the next cascade place.
    void RequestMdiFrameGeometry(const QRect& frame)
    {
        mRequestedMdiFrame = frame;
        mPlacedFromFile = true;
    }
    bool PlacedFromFile() const { return mPlacedFromFile; }

    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    void SetMessageHandler(UINT message, MessageHandler handler);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::string GetWindowText() const override { return Caption(); }

    std::string DialogName() const override { return mClassName; }
    int RunModal() override;

    // Whether the form, shown before the window manager framed it, still looks for its frame to
    // keep it whole on the screen: for 3 s at most.
    bool WatchingForFrame() const { return mPlaceWhenFramed; }

    // The status bar whose first panel shows the long hints of this form (AutoHint).
    void SetHintStatusBar(TStatusBar* statusBar) { mHintStatusBar = statusBar; }

    // The first show scales the form to the font in use (see DesignScale).
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TMdiHost;
    void ApplyWindowFlags();
    // Moves the window where its position asks for (owner's centre, screen centre) when shown,
    // whole on the screen.
    void PlaceOnShow();
    // The frame's margins around the client area; before the window manager framed the window
    // (framed false), those of a window of its kind framed before, else of another framed window
    // of the program that is neither maximised nor full-screen, or none.
    QMargins FrameMarginsOnShow(bool& framed) const;
    // Once framed, a window placed by a guessed frame is centred again by its own frame where it
    // still lies where it was placed, and moved as far as its own frame needs to lie whole on the
    // screen.
    void KeepFramedOnScreen();
    // Looks again, tries more times, whether the window manager has framed the window; a look of
    // an ended watch does nothing.
    void WatchForFrame(unsigned watch, int tries);
    // Ends the watch for the frame: nothing moves the window for it any more, and a pixel it was
    // nudged by is taken back.
    void EndFrameWatch();

    std::string mClassName;
    HWND mHandle = 0;
    TFormBorderStyle mBorderStyle = bsSizeable;
    TPosition mPosition = poDesigned;
    QPointer<QWidget> mCentreOn;
    bool mStayOnTop = false;
    unsigned mBorderIcons = biSystemMenu | biMinimize | biMaximize;
    QAbstractButton* mDefaultButton = nullptr;
    QAbstractButton* mCancelButton = nullptr;
    int mModalResult = mrNone;
    QEventLoop* mLoop = nullptr;
    bool mClosing = false;
    TMdiHost* mMdiHost = nullptr;
    std::optional<QRect> mRequestedMdiFrame;
    // Where the MDI frame lay in its area when the form was last told of a move.
    QPoint mMdiPlace;
    bool mPlacedFromFile = false;
    bool mPlaceWhenFramed = false;
    // While placed by a guessed frame: the point it is centred on, and where its client area was
    // put.
    std::optional<QPoint> mPlacedCentre;
    QPoint mPlacedAt;
    // The watch running for the frame (looks of earlier ones are ignored), and how far it has
    // nudged the window to the right.
    unsigned mFrameWatch = 0;
    int mFrameNudge = 0;
    TStatusBar* mHintStatusBar = nullptr;
    std::map<UINT, MessageHandler> mHandlers;
};

// The form that contains the widget (the widget itself when it is one); null when none does.
TForm* FormOf(QWidget* widget);

// Latin-1 conversions at the Qt boundary: every byte keeps its value.
inline QString ToQ(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQ(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// File and folder names at the Qt boundary go through the file system's encoding instead, so
// that a name is shown as it is named and a name typed or chosen is written as typed.
inline QString ToQPath(const std::string& path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}
inline std::string FromQPath(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
