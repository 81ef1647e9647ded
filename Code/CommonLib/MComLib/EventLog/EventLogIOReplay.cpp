#include "EventLogIOReplay.h"

#include "EventLogFormat.h"
#include "EventLogSettings.h"
#include "MError.h"
#include "MFileBaseText.h"
#include "MFileBasegz.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr const char* kSource = "Code/CommonLib/MComLib/EventLog/EventLogIOReplay";
// The gzip class refuses files of this size or less: they hold no gzip stream.
constexpr int64_t kSmallestGzip = 9;
} // namespace

EventLogIOReplay::EventLogIOReplay() = default;

EventLogIOReplay::~EventLogIOReplay()
{
    CloseFile();
}

void EventLogIOReplay::Init(const EventLogSettings& settings)
{
    mPipe = settings.mPipe;
    mGzip = settings.mGzip;
    if (!settings.mBinaryId.empty())
        mSplitter = std::make_unique<MEventLogBinaryFileLineSplitter>();
}

const char* EventLogIOReplay::GetName() const
{
    return mFile ? mFile->GetName() : "";
}

bool EventLogIOReplay::OpenFile(const char* path)
{
    CloseFile();
    constexpr uint64_t size = EventLogFormat::kReplayBufferSize;
    // zlib reads plain files too: a gzip log, or a name holding ".gz", is read with the gzip
    // class, unless the file is too small to be a gzip stream at all.
    const bool gzip = mPipe.empty() && (mGzip || std::strstr(path, ".gz") != nullptr) &&
                      MFileSystem::SizeOf(path) > kSmallestGzip;
    if (gzip)
        mFile = std::make_unique<MFileBasegz>(size, false);
    else
    {
        mFile = std::make_unique<MFileBaseText>(size);
        if (!mPipe.empty())
            mFile->SetIsPipe(true, mPipe.c_str());
    }
    mFile->mpLineSplitter =
        mSplitter ? static_cast<const MFileLineSplitter*>(mSplitter.get()) : &mTextSplitter;
    if (!mFile->Assign(path) || !mFile->Open(EnumFileBaseOpenMode("rb"), true))
    {
        MError(kSource, 43, ERROR_LEVEL_CRITICAL, "Cannot open the log file [%s]", path);
        std::exit(1);
    }
    return true;
}

char* EventLogIOReplay::ReadLine(uint64_t& length)
{
    length = 0;
    if (!mFile)
        return nullptr;
    // A read error ends the buffer refill and so gives no line.
    return mFile->ReadLine(length);
}

void EventLogIOReplay::CloseFile()
{
    if (mFile)
        mFile->Close(true);
    mFile.reset();
}

void EventLogIOReplay::FinishFile()
{
    if (!mFile)
        return;
    const std::string name = mFile->GetName();
    const bool closed = mFile->Close(true);
    mFile.reset();
    if (!closed && !mPipe.empty())
    {
        MError(
            kSource, __LINE__, ERROR_LEVEL_CRITICAL,
            "Setting LOG_FILE_PREFIX [PIPE:%s]: the command failed reading the log file [%s], which is not "
            "replayed whole; the gateway cannot start",
            mPipe.c_str(), name.c_str());
        std::exit(1);
    }
}

bool EventLogIOReplay::ValidateFileHeader(const std::string& expected)
{
    const uint64_t length = expected.size();
    if (length > EventLogFormat::kMaxFileHeader)
    {
        MError(kSource, 69, ERROR_LEVEL_CRITICAL, "Buffer too small [%d]", static_cast<int>(length));
        std::exit(1);
    }
    char read[EventLogFormat::kMaxFileHeader];
    int64_t count = 0;
    // A pipe or a gzip stream may hand the bytes over in several reads.
    while (static_cast<uint64_t>(count) < length)
    {
        const int64_t got = mFile->ReadRaw(read + count, length - static_cast<uint64_t>(count));
        if (got <= 0)
            break;
        count += got;
    }
    if (count <= 0)
    {
        MError(kSource, 75, ERROR_LEVEL_CRITICAL,
               "Unable to read [%d] bytes to validate log file header [%s]", static_cast<int>(length),
               GetName());
        std::exit(1);
    }
    if (static_cast<uint64_t>(count) == length && std::memcmp(read, expected.data(), length) == 0)
        return true;
    MError(kSource, 82, ERROR_LEVEL_CRITICAL, "Log file [%s] header mismatch Expected [%s] Read [%.*s]",
           GetName(), expected.c_str(), static_cast<int>(count), read);
    std::exit(1);
}
