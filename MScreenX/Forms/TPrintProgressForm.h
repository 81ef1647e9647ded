#pragma once

#include "Form.h"
#include "GridPrinting.h"
#include "InterfaceView.h"
#include "WindowMessages.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class LowPriorityThread;
class QTimer;
class TButton;
class TLabel;
class TPrinter;
class TProgressBar;

// What a data window prints: its texts as they were when the print was confirmed, the heading's
// texts, and the window that asked (for the message of a failure; it may be gone by then).
struct GridPrintJob
{
    PrintTable Table;
    // The displayed rows as they were at the confirm, when the table holds only the title row
    // yet: their texts are added to the table a slice at a time, field by field (-1 the row
    // number), before the pages are drawn.
    std::unique_ptr<InterfaceViewSnapshot> Rows;
    std::vector<int64_t> Fields;
    std::string ApplicationTitle;
    std::string Caption;
    std::string UserText;
    HWND Owner = 0;
};

// Runs a data window's print so that the windows go on working meanwhile, and shows its progress
// with Cancel: the copied rows turned into texts in slices of the event loop (the texts of dates
// and numbers are made on the window thread), then, on a worker thread, the rows measured and the
// pages printed of the pages to print. One print runs at a time, since the printer is one for the process:
// nothing else may use it until the print has ended. When it ends the form closes and frees itself and the
// texts, after telling a failure; a cancel leaves no PDF file, and so does the form's destruction
// (the client's end) while the print runs.
class TPrintProgressForm : public TForm
{
    Q_OBJECT
public:
    // Starts the print of the job on the printer; the owner (may be null) keeps the form, which
    // centres on centreOn. Null when a print is running already.
    static TPrintProgressForm* Start(QWidget* owner, QWidget* centreOn, TPrinter& printer, GridPrintJob job);
    // The print running, or null.
    static TPrintProgressForm* Running();

    ~TPrintProgressForm() override;

    // Asks the print to stop; it ends without a result at its next row group or page.
    void Cancel();
    bool Cancelled() const { return mProgress.Cancelled.load(); }
    int PagesDone() const { return mProgress.PagesDone.load(); }
    int PagesTotal() const { return mProgress.PagesTotal.load(); }

    TLabel* StatusLabel;
    TProgressBar* ProgressBar;
    TButton* CancelButton;

private:
    TPrintProgressForm(QWidget* owner, QWidget* centreOn, TPrinter& printer, GridPrintJob job);
    // Shows the progress; once the print has ended, closes the form and tells a failure.
    void Poll();
    // Turns copied rows into texts for a slice of time; then starts the drawing.
    void CollectSlice();
    void StartDrawing();
    void Finish();

    TPrinter& mPrinter;
    GridPrintJob mJob;
    int mRows = 0;
    uint64_t mCollected = 0;
    QTimer* mCollector = nullptr;
    PrintProgress mProgress;
    std::atomic<bool> mEnded{false};
    bool mPrinted = false;
    bool mFinished = false;
    QTimer* mTimer = nullptr;
    std::unique_ptr<LowPriorityThread> mThread;
};
