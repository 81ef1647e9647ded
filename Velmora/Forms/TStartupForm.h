#pragma once

#include "Form.h"
#include "StartupProgress.h"
#include "StdCtrls.h"

#include <cstdint>
#include <memory>

// A progress display driven step by step.
class BaseProgressManager
{
public:
    virtual ~BaseProgressManager() = default;
    virtual void Update() {}
    virtual void Reset() {}
    virtual void Finish() {}
};

// Moves a progress bar (0 to 100) along a count of expected steps.
class ProgressBarManager : public BaseProgressManager
{
public:
    ProgressBarManager(TProgressBar* progressBar, int32_t total);

    // One step done.
    void Update() override;
    // Back to the start.
    void Reset() override;
    // A count below 100 becomes 100.
    void Finish() override;
    // Puts the bar where the current count belongs.
    void UpdateProgressBar();

    int32_t Count() const { return mCount; }

private:
    int32_t mMinimum = 0;
    int32_t mMaximum = 100;
    int32_t mPosition = 0;
    int32_t mStep = 1;
    int32_t mTotal;
    int32_t mCount = 0;
    int32_t mStepsPerPercent;
    TProgressBar* mProgressBar;
};

// The progress window of the initial download after a login. Nobody but the download's end
// closes it.
class TStartupForm : public TForm, public StartupProgress
{
    Q_OBJECT
public:
    TStartupForm(QWidget* owner, int32_t messageCount);
    ~TStartupForm() override;

    void Update() override;
    void CloseAfterStartup() override;
    void SetStateText(const std::string& text) override;

    TLabel* MsgStaticText;
    TProgressBar* ProgressBar;

private:
    void FormShow();
    void FormCloseQuery(bool& canClose);

    std::unique_ptr<ProgressBarManager> mProgressManager;
    int32_t mMessageCount;
    bool mDone = false;
};

// The session's factory of start-up windows: each is shown modeless over the owner.
StartupProgressFactory MakeStartupFormFactory(QWidget* owner);
