// Event-log replay of files of any bytes: text or binary logs, payloads as stored or escaped,
// read as plain or gzip files, one or two files in a row, through ReadInfo. A damaged binary line
// ends the process by design, so binary files are cut before the first line that would.

#include "EventLogFactory.h"
#include "EventLogFormat.h"
#include "FuzzInput.h"
#include "FuzzTempDir.h"
#include "MError.h"
#include "MEventLogBinaryFileLineSplitter.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
class EventLogQuietRecords : public MPublishErrorBase
{
public:
    void Publish(ERROR_LEVEL, const char*) override {}
};

// The bytes up to the first binary line the splitter would refuse; an unfinished last line stays.
std::string WholeBinaryLines(const std::string& bytes)
{
    constexpr uint64_t header = EventLogFormat::kBinaryHeaderSize;
    uint64_t position = 0;
    while (bytes.size() - position >= header + 1)
    {
        const char* line = bytes.data() + position;
        if (line[4] != 'b')
            break;
        const uint64_t value =
            MEventLogBinaryFileLineSplitter::ReadLength(line + EventLogFormat::kLengthOffset);
        if (value + header + 1 > bytes.size() - position)
            return bytes;
        if (line[header + value] != '\n')
            break;
        position += header + value + 1;
    }
    return bytes.substr(0, position);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EventLogQuietRecords quiet;
    MError::mSyslog = false;
    MError::pPublishError = &quiet;
    FuzzInput input(data, size);
    const uint8_t mode = input.Byte();
    const bool binary = mode & 1;
    // Compressed by zlib, or (text logs) the bytes as they are under a ".gz" name.
    const bool compressed = mode & 4;
    const bool gzipName = compressed || (!binary && (mode & 16));
    const bool twoFiles = mode & 8;

    EventLogSettings settings;
    settings.mFileName = FuzzTempDir() + "/fz.log";
    settings.mSetAsIs = (mode & 2) == 0;
    if (binary)
        settings.mBinaryId = "F";
    const std::string suffix = gzipName ? ".gz" : "";
    for (const char* letter : {"A", "B"})
    {
        std::remove((settings.mFileName + letter).c_str());
        std::remove((settings.mFileName + letter + ".gz").c_str());
    }
    const std::string first = input.Piece();
    const std::string second = twoFiles ? std::string(input.Rest()) : std::string();
    const std::string fileHeader = binary ? EventLogFormat::FileHeader(settings.mBinaryId) : std::string();
    const auto write = [&](const char* letter, const std::string& bytes)
    {
        const std::string content = fileHeader + (binary ? WholeBinaryLines(bytes) : bytes);
        const std::string name = std::string("fz.log") + letter + suffix;
        if (!compressed)
        {
            FuzzWriteFile(name, content);
            return;
        }
        if (gzFile file = gzopen((FuzzTempDir() + "/" + name).c_str(), "wb"))
        {
            gzwrite(file, content.data(), static_cast<unsigned>(content.size()));
            gzclose(file);
        }
    };
    write("A", first);
    if (twoFiles)
        write("B", second);

    std::unique_ptr<MEventLog> log = EventLogFactory::DetectIoLayer<TEventLogFileHandler<false>>(settings);
    EventEntry entry;
    volatile char sink = 0;
    for (int count = 0; count < 100000 && log->ReadInfo(entry); ++count)
    {
        for (uint64_t i = 0; i < entry.mSize; ++i)
            sink = sink + entry.mData[i];
    }
    return 0;
}
