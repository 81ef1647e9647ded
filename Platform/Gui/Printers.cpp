#include "Printers.h"

#include "ClipboardHandOver.h"

#include "Form.h"
#include "MemIniFile.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace
{
// Writes to a file open as fd (owned by the caller) and keeps the reason of its first failed write;
// every later write fails too, so that no part after a lost one reaches the file.
class FileWriter : public QIODevice
{
public:
    explicit FileWriter(int fd) : mFd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    int Error() const { return mError; }
    // Every later write fails: the rest of an abandoned job costs no disk.
    void Stop()
    {
        if (mError == 0)
            mError = ECANCELED;
    }
    bool isSequential() const override { return true; }
    // Syncs the file and ends the writes; 0 or the errno of the first failure.
    int Finish()
    {
        if (mError == 0 && mFd >= 0 && ::fsync(mFd) != 0)
            mError = errno;
        mFd = -1;
        return mError;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (mError != 0 || mFd < 0)
            return -1;
        // The file size limit fails the job as a full disk does, whatever the process does with
        // the limit's signal.
        if (!WithinFileSizeLimit(static_cast<std::size_t>(mWritten + size)))
        {
            mError = errno;
            return -1;
        }
        qint64 done = 0;
        while (done < size)
        {
            const ssize_t n = ::write(mFd, data + done, static_cast<size_t>(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
            {
                mError = n < 0 ? errno : EIO;
                return -1;
            }
            done += n;
        }
        mWritten += done;
        return done;
    }

private:
    int mFd;
    int mError = 0;
    qint64 mWritten = 0;
};
} // namespace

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

std::string TPrinter::OutputFile() const
{
    if (mPrinter.outputFormat() != QPrinter::PdfFormat)
        return std::string();
    return QFile::encodeName(mPrinter.outputFileName()).toStdString();
}

void TPrinter::Fail(int error)
{
    mErrorText = MemIniFile::ErrorText(error);
}

QPagedPaintDevice& TPrinter::Device()
{
    if (mPdf)
        return *mPdf;
    return mPrinter;
}

bool TPrinter::BeginDoc()
{
    if (mPainter)
        return false;
    mErrorText.clear();
    mTarget = OutputFile();
    if (!mTarget.empty())
    {
        // A link named as the file is printed through to the file it leads to.
        if (const int error = MemIniFile::FollowLinks(mTarget); error != 0)
        {
            Fail(error);
            return false;
        }
        // One start of the temporary names for every job into a folder: the next job sweeps what
        // a killed one left, and a running one's is locked.
        if (!mNewFile.Open(mTarget, ".print-"))
        {
            Fail(errno);
            return false;
        }
        mFile = std::make_unique<FileWriter>(mNewFile.Fd());
        mPdf = std::make_unique<QPdfWriter>(mFile.get());
        mPdf->setPageLayout(mPrinter.pageLayout());
        mPdf->setResolution(mPrinter.resolution());
        mPdf->setTitle(mPrinter.docName());
        mPdf->setCreator(mPrinter.creator());
    }
    mPainter = std::make_unique<QPainter>();
    if (!mPainter->begin(&Device()))
    {
        mPainter.reset();
        if (mPdf)
        {
            mPdf.reset();
            mFile.reset();
            mNewFile.Drop();
        }
        mErrorText = "The printer did not start the job";
        return false;
    }
    mCanvas.SetPainter(mPainter.get());
    mPageNumber = 1;
    mCanvas.SetRecordPage(mPageNumber);
    return true;
}

void TPrinter::NewPage()
{
    if (mPainter && Device().newPage())
        mCanvas.SetRecordPage(++mPageNumber);
}

bool TPrinter::Failed() const
{
    return mFile && static_cast<const FileWriter&>(*mFile).Error() != 0;
}

bool TPrinter::EndDoc()
{
    if (!mPainter)
        return false;
    mCanvas.SetPainter(nullptr);
    const bool ended = mPainter->end();
    mPainter.reset();
    if (!mPdf)
        return ended;
    mPdf.reset();
    int error = static_cast<FileWriter&>(*mFile).Finish();
    mFile.reset();
    if (error == 0 && !ended)
        error = EIO;
    // Over an existing file it keeps that file's mode, owner, attributes and other names, as every
    // file written whole does.
    if (error == 0 && !mNewFile.Replace(mTarget))
        error = errno;
    if (error != 0)
    {
        mNewFile.Drop();
        Fail(error);
        return false;
    }
    return true;
}

void TPrinter::Abort()
{
    if (!mPainter)
        return;
    mCanvas.SetPainter(nullptr);
    if (mPdf)
        static_cast<FileWriter&>(*mFile).Stop();
    else
        mPrinter.abort();
    mPainter->end();
    mPainter.reset();
    mErrorText.clear();
    if (!mPdf)
        return;
    mPdf.reset();
    mFile.reset();
    mNewFile.Drop();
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
    QByteArray bytes(static_cast<qsizetype>(Latin1ToUtf8Size(text)), Qt::Uninitialized);
    Latin1ToUtf8(text, bytes.data());
    ClipboardSetUtf8(bytes);
}

void ClipboardSetUtf8(const QByteArray& bytes)
{
    // Under both names programs ask for plain text by, sharing the one buffer: the X11 clipboard
    // hands out the bytes of either as they are.
    auto* data = new QMimeData;
    data->setData("text/plain", bytes);
    data->setData("text/plain;charset=utf-8", bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    ClipboardHandOver::Offer(data, bytes);
}

uint64_t ClipboardChanges()
{
    static uint64_t changes = 0;
    // Watched from the first question on; a new application object brings a new clipboard.
    static QPointer<QClipboard> watched;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (watched != clipboard)
    {
        watched = clipboard;
        QObject::connect(clipboard, &QClipboard::changed, clipboard,
                         [](QClipboard::Mode mode)
                         {
                             if (mode == QClipboard::Clipboard)
                                 ++changes;
                         });
    }
    return changes;
}

std::size_t Latin1ToUtf8Size(std::string_view text)
{
    std::size_t size = text.size();
    for (const char c : text)
        size += static_cast<unsigned char>(c) >> 7;
    return size;
}

char* Latin1ToUtf8(std::string_view text, char* out)
{
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            *out++ = c;
        else
        {
            *out++ = static_cast<char>(0xC0 | (byte >> 6));
            *out++ = static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

std::string ClipboardText()
{
    return FromQ(QGuiApplication::clipboard()->text());
}
