#pragma once

#include "Canvas.h"
#include "WholeFile.h"

#include <QByteArray>
#include <QPrinter>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QIODevice;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;

// Printing: a document of pages drawn on a canvas, in printer pixels; tests print to a PDF file.
// A PDF file is written whole beside its name (a WholeFile of mode 0600: nameless, or hidden
// under a temporary name) and takes the name only when the job has ended without a fault, so that
// a full disk or a failing write leaves no empty or cut file, and a job killed midway leaves no
// temporary, or only one that a later job into the folder removes; the reason of a failure is
// kept for the caller to show.
class TPrinter
{
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    QPrinter& Printer() { return mPrinter; }
    void SetLandscape(bool landscape);
    bool Landscape() const;
    // The job's title in the print queue.
    void SetTitle(const std::string& title);
    // Prints into a PDF file in place of the printer.
    void SetOutputFile(const std::string& path);
    // The PDF file printed into, empty for a printer.
    std::string OutputFile() const;

    // False when the job cannot start (ErrorText says why).
    bool BeginDoc();
    void NewPage();
    // False when the job failed: nothing was left under the PDF file's name.
    bool EndDoc();
    // Ends the running job without a result: a PDF job leaves no file (one of that name stays as
    // it was); a printer is asked to drop the job, which those that cannot end with the pages
    // drawn so far. No error text.
    void Abort();
    bool Printing() const { return mPainter != nullptr; }
    // True once a write of the running job has failed: the rest need not be drawn.
    bool Failed() const;
    // Why the last job failed; empty when it did not.
    const std::string& ErrorText() const { return mErrorText; }
    int PageNumber() const { return mPageNumber; }
    // Printer pixels per inch.
    int Resolution() const { return mPrinter.resolution(); }
    // The printable page in printer pixels.
    int PageWidth() const;
    int PageHeight() const;
    TCanvas& Canvas() { return mCanvas; }

private:
    QPagedPaintDevice& Device();
    void Fail(int error);

    QPrinter mPrinter;
    // The PDF job: its new file, the device over it, the writer that draws into it, and the name
    // it takes when the job ends.
    WholeFile mNewFile;
    std::unique_ptr<QIODevice> mFile;
    std::unique_ptr<QPdfWriter> mPdf;
    std::string mTarget;
    std::string mErrorText;
    std::unique_ptr<QPainter> mPainter;
    TCanvas mCanvas;
    int mPageNumber = 0;
};

// The default printer of the process.
TPrinter& Printer();

// The clipboard's text, byte for byte (Latin-1 at Qt's side).
void ClipboardSetText(const std::string& text);
std::string ClipboardText();
// Puts text already in UTF-8 on the clipboard. The clipboard keeps these bytes as they are, so that
// another program pasting the text gets them without a conversion on the window thread, however
// long the text.
void ClipboardSetUtf8(const QByteArray& bytes);
// How often the clipboard's content has changed, by this program or another one, counted from the
// first call on: equal counts at two moments mean that nothing was copied in between.
uint64_t ClipboardChanges();
// The bytes of Latin-1 text in UTF-8.
std::size_t Latin1ToUtf8Size(std::string_view text);
// Writes Latin-1 text at out in UTF-8; the end of what it wrote.
char* Latin1ToUtf8(std::string_view text, char* out);
