#include "TPrintProgressForm.h"

#include "LowPriorityThread.h"
#include "MError.h"
#include "Printers.h"
#include "StdCtrls.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <malloc.h>

namespace
{
// How often the form looks at the print's progress.
constexpr int kPollMilliseconds = 100;
// The time a slice of collecting texts takes at most, so that the windows answer meanwhile.
constexpr int kSliceMilliseconds = 20;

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
    form->mTimer->start(kPollMilliseconds);
    if (form->mJob.Rows)
        form->mCollector->start(0);
    else
        form->StartDrawing();
    return form;
}

void TPrintProgressForm::CollectSlice()
{
    if (Cancelled())
    {
        mCollector->stop();
        mJob.Rows.reset();
        mJob.Table.Clear();
        mEnded.store(true);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    InterfaceViewSnapshot& rows = *mJob.Rows;
    const uint64_t count = rows.Rows();
    char number[24];
    while (mCollected < count)
    {
        mJob.Table.AddRow();
        for (const int64_t field : mJob.Fields)
        {
            if (field < 0)
            {
                const int length = std::snprintf(number, sizeof number, "%llu",
                                                 static_cast<unsigned long long>(mCollected + 1));
                mJob.Table.AddCell(std::string_view(number, static_cast<std::size_t>(length)));
                continue;
            }
            uint64_t length = 0;
            const char* text = rows.get_Value(static_cast<uint64_t>(field), mCollected, length);
            mJob.Table.AddCell(std::string_view(text, length));
        }
        ++mCollected;
        // Once a few rows show the row length, the texts take their expected room at once
        // instead of growing by copies.
        if (mCollected == 64 && count > 128)
            mJob.Table.Reserve(count + 1, (count + 1) * mJob.Fields.size(),
                               mJob.Table.TextBytes() / 65 * (count + 1) * 9 / 8);
        if (mCollected % 32 == 0 && clock.elapsed() >= kSliceMilliseconds)
            break;
    }
    // The rows read are not read again: nothing need keep them as they were.
    rows.Done(mCollected);
    mProgress.RowsMeasured.store(static_cast<int>(mCollected));
    if (mCollected < count)
        return;
    mCollector->stop();
    // The copies go as soon as their texts are taken.
    mJob.Rows.reset();
    mProgress.RowsMeasured.store(0);
    StartDrawing();
}

void TPrintProgressForm::StartDrawing()
{
    // The printer and the texts belong to the thread until it ends.
    mThread = std::make_unique<LowPriorityThread>(
        [this]
        {
            mPrinted = PrintBusinessObject(mPrinter, mJob.Table, mJob.ApplicationTitle, mJob.Caption,
                                           mJob.UserText, &mProgress);
            mJob.Table.Clear();
            mEnded.store(true, std::memory_order_release);
        });
}

TPrintProgressForm* TPrintProgressForm::Running()
{
    return RunningForm().data();
}

TPrintProgressForm::TPrintProgressForm(QWidget* owner, QWidget* centreOn, TPrinter& printer, GridPrintJob job)
    : TForm(owner, "TPrintProgressForm"), mPrinter(printer), mJob(std::move(job))
{
    if (mJob.Rows)
        mRows = static_cast<int>(mJob.Rows->Rows());
    else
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
    mCollector = new QTimer(this);
    QObject::connect(mCollector, &QTimer::timeout, this, [this] { CollectSlice(); });
}

TPrintProgressForm::~TPrintProgressForm()
{
    // The client ends while the print runs: the job ends without a result, said on standard error
    // and in the error log (no box is seen any more) unless the user had cancelled it.
    if (!mFinished && !Cancelled())
    {
        const std::string text =
            "The print of " + mJob.Caption + " did not finish: the program ended while it ran.";
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Print: %s", text.c_str());
        std::fprintf(stderr, "Velmora: %s\n", text.c_str());
        std::fflush(stderr);
    }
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
    if (mJob.Rows)
    {
        const int collected = mProgress.RowsMeasured.load();
        ProgressBar->setRange(0, std::max(mRows, 1));
        ProgressBar->setValue(collected);
        StatusLabel->SetCaption("Collecting the rows: row " + Count(collected) + " of " + Count(mRows));
        return;
    }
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
