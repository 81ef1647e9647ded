/*
 * Shows a small window with a message and a progress bar while messages are processed at start-up.
 * The factory at the end builds and shows it; each call of Update then reports one step, which a
 * ProgressBarManager turns into a bar position. A request to close is refused until
 * CloseAfterStartup has marked the work as done.
 */
#include "TStartupForm.h"

#include <QFrame>
#include <QVBoxLayout>

#include <algorithm>

// Whole-number division: 250 steps give 2 per percent, while fewer than 100 give 0, which sends
// UpdateProgressBar to its other branch.
ProgressBarManager::ProgressBarManager(TProgressBar* progressBar, int32_t total)
    : mTotal(total), mStepsPerPercent(total / 100), mProgressBar(progressBar)
{
    mProgressBar->setRange(mMinimum, mMaximum);
    mProgressBar->setValue(mPosition);
}

void ProgressBarManager::Update()
{
    ++mCount;
    UpdateProgressBar();
}

void ProgressBarManager::Reset()
{
    mCount = mMinimum;
    UpdateProgressBar();
}

void ProgressBarManager::Finish()
{
    if (mCount < mMaximum)
        mCount = mMaximum;
    UpdateProgressBar();
}

void ProgressBarManager::UpdateProgressBar()
{
    if (mStepsPerPercent != 0)
    {
        // The bar moves on whole percents only. With 250 steps, count 50 puts it at 25 and count
        // 200 at 100, where later counts are held.
        if (mCount % mStepsPerPercent == 0)
            mProgressBar->setValue(std::min(mCount / mStepsPerPercent, mMaximum));
    }
    else if (mTotal > 0)
    {
        // Fewer than 100 steps: each step moves the bar by its share.
        const int64_t position = static_cast<int64_t>(mCount) * mMaximum / mTotal;
        // With 40 steps, count 10 gives 1000 / 40 = 25. A total of zero or less never gets here
        // and leaves the bar alone.
        mProgressBar->setValue(static_cast<int>(std::clamp<int64_t>(position, mMinimum, mMaximum)));
    }
}

TStartupForm::TStartupForm(QWidget* owner, int32_t messageCount)
    : TForm(owner, "TStartupForm"), mMessageCount(messageCount)
{
    SetCaption("");
    SetBorderStyle(bsToolWindow);
    SetBorderIcons(0);
    SetStayOnTop(true);
    SetPosition(poOwnerFormCenter);
    SetClientSize(451, 75);
    // Without a title bar the window draws its own raised edge.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    MsgStaticText =
        new TLabel(panel, "MsgStaticText", "Please wait!  Application is processing all messages ...");
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(12);
    MsgStaticText->setFont(font);
    MsgStaticText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ProgressBar = new TProgressBar(panel, "ProgressBar");
    ProgressBar->setFixedHeight(16);
    ProgressBar->setTextVisible(false);
    layout->addWidget(MsgStaticText, 1);
    layout->addWidget(ProgressBar);
    mProgressManager = std::make_unique<ProgressBarManager>(ProgressBar, messageCount);
    OnShow = [this]() { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

TStartupForm::~TStartupForm() = default;

void TStartupForm::Update()
{
    if (mProgressManager)
        mProgressManager->Update();
}

void TStartupForm::CloseAfterStartup()
{
    if (mProgressManager)
        mProgressManager->Finish();
    // Must be set before Close, because FormCloseQuery answers with it.
    mDone = true;
    Close();
}

void TStartupForm::SetStateText(const std::string& text)
{
    MsgStaticText->SetCaption(text);
}

// Writes the standard message on show, so a text set earlier through SetStateText is replaced.
void TStartupForm::FormShow()
{
    MsgStaticText->SetCaption("Please wait!  Application is processing " + std::to_string(mMessageCount) +
                              " messages ...");
}

void TStartupForm::FormCloseQuery(bool& canClose)
{
    canClose = mDone;
    // Once the manager is gone, a late Update does nothing.
    if (canClose)
        mProgressManager.reset();
}

// The factory keeps the bare owner pointer, so the owner must outlive it.
StartupProgressFactory MakeStartupFormFactory(QWidget* owner)
{
    return [owner](int32_t messageCount) -> std::unique_ptr<StartupProgress>
    {
        auto form = std::make_unique<TStartupForm>(owner, messageCount);
        form->show();
        return form;
    };
}
