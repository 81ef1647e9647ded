#pragma once

#include "Canvas.h"

#include <QPrinter>

#include <memory>
#include <string>

class QPainter;

// Printing: a document of pages drawn on a canvas, in printer pixels; tests print to a PDF file.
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

    bool BeginDoc();
    void NewPage();
    void EndDoc();
    bool Printing() const { return mPainter != nullptr; }
    int PageNumber() const { return mPageNumber; }
    // The printable page in printer pixels.
    int PageWidth() const;
    int PageHeight() const;
    TCanvas& Canvas() { return mCanvas; }

private:
    QPrinter mPrinter;
    std::unique_ptr<QPainter> mPainter;
    TCanvas mCanvas;
    int mPageNumber = 0;
};

// The default printer of the process.
TPrinter& Printer();

// The clipboard's text, byte for byte (Latin-1 at Qt's side).
void ClipboardSetText(const std::string& text);
std::string ClipboardText();
