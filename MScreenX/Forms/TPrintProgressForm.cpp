#include "TPrintProgressForm.h"

#include "LowPriorityThread.h"
#include "Printers.h"
#include "StdCtrls.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <malloc.h>

namespace
{
// How often the form looks at the print's progress.
constexpr int kPollMilliseconds = 100;

QPointer<TPrintProgressForm>& RunningForm()
{
    static QPointer<TPrintProgressForm> form;
    return form;
}

std::string Count(int value)
{
    return std::to_string(value);
}
} // namespace

TPrintProgressForm* TPrintProgressForm::Start(QWidget* owner, QWidget* centreOn, TPrinter& printer,
                                              GridPrintJob job)
{
    if (Running() != nullptr)
        return nullptr;
    auto* form = new TPrintProgressForm(owner, centreOn, printer, std::move(job));
    RunningForm() = form;
    form->show();
    // The printer and the texts belong to the thread until it ends.
    form->mThread = std::make_unique<LowPriorityThread>(
        [form]
        {
            form->mPrinted =
                PrintBusinessObject(form->mPrinter, form->mJob.Table, form->mJob.ApplicationTitle,
                                    form->mJob.Caption, form->mJob.UserText, &form->mProgress);
            form->mJob.Table.Clear();
            form->mEnded.store(true, std::memory_order_release);
        });
    form->mTimer->start(kPollMilliseconds);
    return form;
}

TPrintProgressForm* TPrintProgressForm::Running()
{
    return RunningForm().data();
}

TPrintProgressForm::TPrintProgressForm(QWidget* owner, QWidget* centreOn, TPrinter& printer, GridPrintJob job)
    : TForm(owner, "TPrintProgressForm"), mPrinter(printer), mJob(std::move(job))
{
    mRows = mJob.Table.Rows() > 1 ? static_cast<int>(mJob.Table.Rows() - 1) : 0;
    SetCaption("Print");
    SetBorderStyle(bsDialog);
    SetBorderIcons(biSystemMenu);
    SetPosition(poOwnerFormCenter);
    SetCentreOn(centreOn);
    SetClientSize(380, 96);
    auto* layout = new QVBoxLayout(this);
    StatusLabel = new TLabel(this, "StatusLabel", "Printing " + mJob.Caption);
    ProgressBar = new TProgressBar(this, "ProgressBar");
    ProgressBar->setRange(0, 0);
    CancelButton = new TButton(this, "CancelButton", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    layout->addWidget(StatusLabel);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttons);
    SetCancelButton(CancelButton);
    QObject::connect(CancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
    // Closing the form cancels the print; the form goes once the print has stopped.
    OnCloseQuery = [this](bool& canClose)
    {
        if (!mFinished)
            Cancel();
        canClose = mFinished;
    };
    OnClose = [](TCloseAction& action) { action = caFree; };
    mTimer = new QTimer(this);
    QObject::connect(mTimer, &QTimer::timeout, this, [this] { Poll(); });
}

TPrintProgressForm::~TPrintProgressForm()
{
    // The client ends while the print runs: the job ends without a result.
    mProgress.Cancelled.store(true);
    mThread.reset();
    if (RunningForm() == this)
        RunningForm() = nullptr;
}

void TPrintProgressForm::Cancel()
{
    if (mFinished || Cancelled())
        return;
    mProgress.Cancelled.store(true);
    CancelButton->setEnabled(false);
    StatusLabel->SetCaption("Cancelling the print ...");
}

void TPrintProgressForm::Poll()
{
    if (mEnded.load(std::memory_order_acquire))
    {
        Finish();
        return;
    }
    if (Cancelled())
        return;
    const int total = PagesTotal();
    if (total == 0)
    {
        const int measured = mProgress.RowsMeasured.load();
        ProgressBar->setRange(0, std::max(mRows, 1));
        ProgressBar->setValue(measured);
        StatusLabel->SetCaption("Preparing the pages: row " + Count(measured) + " of " + Count(mRows));
        return;
    }
    const int done = PagesDone();
    ProgressBar->setRange(0, total);
    ProgressBar->setValue(done);
    StatusLabel->SetCaption("Printed page " + Count(done) + " of " + Count(total));
}

void TPrintProgressForm::Finish()
{
    mTimer->stop();
    mThread.reset();
    mFinished = true;
    if (RunningForm() == this)
        RunningForm() = nullptr;
    // The texts' room goes back to the system, also what the thread's own heap kept of it.
    malloc_trim(0);
    const bool failed = !mPrinted && !Cancelled();
    Close();
    if (!failed)
        return;
    const std::string file = mPrinter.OutputFile();
    // The file as it is named.
    MessageBoxRequest request;
    request.text = (file.empty() ? "The data could not be printed.\n\n"
                                 : "The data could not be printed to the file\n" + file + "\n\n") +
                   mPrinter.ErrorText() + ".";
    request.caption = "Print";
    request.flags = MB_OK | MB_ICONERROR;
    request.owner = IsWindow(mJob.Owner) ? mJob.Owner : 0;
    request.fileSystemText = true;
    Prompt::MessageBox(request);
}
