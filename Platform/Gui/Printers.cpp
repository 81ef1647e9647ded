#include "Printers.h"

#include "Form.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>

TPrinter::TPrinter() : mPrinter(QPrinter::HighResolution) {}

TPrinter::~TPrinter()
{
    if (mPainter)
        EndDoc();
}

void TPrinter::SetLandscape(bool landscape)
{
    mPrinter.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool TPrinter::Landscape() const
{
    return mPrinter.pageLayout().orientation() == QPageLayout::Landscape;
}

void TPrinter::SetTitle(const std::string& title)
{
    mPrinter.setDocName(ToQ(title));
}

void TPrinter::SetOutputFile(const std::string& path)
{
    mPrinter.setOutputFormat(QPrinter::PdfFormat);
    mPrinter.setOutputFileName(ToQPath(path));
}

bool TPrinter::BeginDoc()
{
    if (mPainter)
        return false;
    mPainter = std::make_unique<QPainter>();
    if (!mPainter->begin(&mPrinter))
    {
        mPainter.reset();
        return false;
    }
    mCanvas.SetPainter(mPainter.get());
    mPageNumber = 1;
    mCanvas.SetRecordPage(mPageNumber);
    return true;
}

void TPrinter::NewPage()
{
    if (mPainter && mPrinter.newPage())
        mCanvas.SetRecordPage(++mPageNumber);
}

void TPrinter::EndDoc()
{
    if (!mPainter)
        return;
    mCanvas.SetPainter(nullptr);
    mPainter->end();
    mPainter.reset();
}

int TPrinter::PageWidth() const
{
    return mPrinter.pageLayout().paintRectPixels(mPrinter.resolution()).width();
}

int TPrinter::PageHeight() const
{
    return mPrinter.pageLayout().paintRectPixels(mPrinter.resolution()).height();
}

TPrinter& Printer()
{
    // Made on first use and never destroyed: the printer may be asked for up to the end of the
    // process, after the application object is gone.
    static TPrinter* printer = new TPrinter;
    return *printer;
}

void ClipboardSetText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(ToQ(text));
}

std::string ClipboardText()
{
    return FromQ(QGuiApplication::clipboard()->text());
}
