/*
 * Helper functions for windows and tools: start times computed from a duration, messages and log
 * lines, log file names, file name parts, packing a file into a zip archive, and parsing of
 * boolean words. Log lines go through CreateLogEntry, which CreateErrorLogEntry calls after
 * reporting the error through MError. SaveToZIP builds the whole archive in memory with the
 * little-endian writers and the Deflate helper, and touches the disk for output only once every
 * part is complete. The functions keep no state between calls, and the log writers accept a null
 * file and then skip the file output.
 */
#include "WindowTools.h"

#include "BaseIniFile.h"
#include "IniLookup.h"
#include "WindowDateTools.h"

#include "MSourcePath.h"
#include "Prompt.h"

#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace WindowTools
{
MDateTime CalculateTimeFromDelta(const std::string& text)
{
    MTimeDuration duration;
    duration = text.c_str();
    // Elapsed time, not wall-clock fields: "the last 24 hours" stays 24 hours on the days the
    // clock changes.
    const MDateTime now;
    int64_t start = 0;
    // Subtracting can leave the 64-bit range, so the result is pinned to the end it ran past: a
    // positive duration goes back in time and stops at the smallest value, a negative one goes
    // forward and stops at the largest.
    if (__builtin_sub_overflow(now.GetValue(), duration.GetCount(), &start))
        start = duration.GetCount() > 0 ? INT64_MIN : INT64_MAX;
    MDateTime result(MDateTime::NoInit);
    result.SetValue(start);
    return result;
}

void WriteOutputMsg(std::FILE* file, const std::string& message, int lineEnds)
{
    // A count outside 0 to 2 is treated as 1, so a wrong argument still ends the line once.
    const int count = lineEnds >= 0 && lineEnds <= 2 ? lineEnds : 1;
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fflush(stdout);
    for (int i = 0; i < count; ++i)
    {
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    // Unlike stdout, the file is not flushed here; its text may stay in the stream's buffer until
    // the owner of the file flushes or closes it.
    if (file != nullptr)
    {
        std::fwrite(message.data(), 1, message.size(), file);
        for (int i = 0; i < count; ++i)
            std::fputc('\n', file);
    }
}

void CreateLogEntry(std::FILE* file, const std::string& first, const std::string& second, int number)
{
    std::string line;
    // Number 0 leaves the first field empty but keeps its separator, so the columns stay aligned:
    // 12 gives "12;a;b;", 0 gives ";a;b;".
    if (number != 0)
        line = std::to_string(number);
    line += ";" + first + ";" + second + ";\n";
    if (file != nullptr)
        std::fwrite(line.data(), 1, line.size(), file);
}

void CreateErrorLogEntry(std::FILE* file, const std::string& first, const std::string& message,
                         ERROR_LEVEL level, const std::string& sourceFile, int line)
{
    if (line == 0)
        MError(M_SOURCE, __LINE__, level, "%s", message.c_str());
    else
        MError(sourceFile.c_str(), static_cast<uint32_t>(line), level, "%s", message.c_str());
    CreateLogEntry(file, first, message, line);
}

bool GetLogFile(const std::string& programPath, std::string& logFile, const std::string& section,
                const std::string& applicationName, const std::string& iniFileName, std::string& iniPath)
{
    const std::string caption = applicationName + " Setup Error";
    IniLookup::GetIniFilePath(applicationName, iniFileName, iniPath, "IniFile");
    const BaseIniFile ini(iniPath);
    std::string directory = ini.GetKeyValue(section, "WorkingDir", "");
    struct stat info
    {
    };
    // The empty test comes first, so stat runs only on a real name. On this path the user sees a
    // message box, the error is reported, and logFile keeps its old value, while iniPath has
    // already been passed to the lookup.
    if (directory.empty() || stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        const std::string text = "The working directory: '" + directory + "' doesn't exist!";
        // The folder as it is named.
        MessageBoxRequest request;
        request.text = text;
        request.caption = caption;
        request.flags = MB_OK | MB_ICONERROR;
        request.fileSystemText = true;
        Prompt::MessageBox(request);
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s", text.c_str());
        return false;
    }
    if (directory.back() != '\\' && directory.back() != '/')
        directory += '/';
    const auto slash = programPath.find_last_of("/\\");
    const std::string fileName = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    const auto dot = fileName.find_last_of('.');
    // Cut before the first occurrence of the extension; a program without extension (the
    // usual case here) keeps its whole name.
    const std::string baseName =
        dot == std::string::npos ? fileName : fileName.substr(0, fileName.find(fileName.substr(dot)));
    const MDate today = GetCurrentDate();
    const MTime now = GetCurrentMTime();
    const MExtendedTm& date = today.GetExtendedTm();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
    std::string text = stamp;
    const MExtendedTm& time = now.GetExtendedTm();
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", time.tm_hour, time.tm_min, time.tm_sec);
    // Only the name is composed; no file is created. With the directory /work, the program
    // /opt/run.exe and the moment 2024-03-05 13:45:30 this gives /work/run_20240305_134530.log.
    logFile = directory + baseName + "_" + text + stamp + ".log";
    return true;
}

std::string GetShortFileName(const std::string& name)
{
    const auto slash = name.find_last_of("/\\");
    const auto dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder, not to an extension: "logs.d/run" stays
    // whole, while "logs.d/run.tar.gz" becomes "logs.d/run.tar".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name;
    return name.substr(0, dot);
}

std::string GetBillingFirmFromFile(const std::string& name)
{
    // Takes the text before the first underscore, so "AB_1_x.csv" gives "AB". A name without an
    // underscore and one starting with it both give an empty string. Folders are not stripped, so
    // pass a bare file name.
    const auto underscore = name.find('_');
    return underscore == std::string::npos ? std::string() : name.substr(0, underscore);
}

namespace
{
// Zip fields are little-endian; writing byte by byte gives the same result on every host: 0x0314
// becomes 14 03.
void Put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, unsigned long value)
{
    Put16(out, static_cast<unsigned>(value & 0xFFFF));
    Put16(out, static_cast<unsigned>((value >> 16) & 0xFFFF));
}

bool Deflate(const std::string& input, std::string& output)
{
    z_stream stream{};
    // Raw deflate data, as a zip entry holds it.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound gives the worst-case size, so that one deflate call with Z_FINISH can take all
    // the input; the string is cut to the real length afterwards. Any result but Z_STREAM_END
    // means that the data is incomplete.
    output.resize(deflateBound(&stream, static_cast<uLong>(input.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    const int result = deflate(&stream, Z_FINISH);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}
} // namespace

bool SaveToZIP(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot read %s to zip it", path.c_str());
        return false;
    }
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The archive stores sizes in 32-bit fields and zlib takes its lengths as uInt, so larger
    // input is refused before anything is packed.
    if (data.size() > 0xFFFFFFF0u)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s is too large to zip", path.c_str());
        return false;
    }
    std::string packed;
    if (!Deflate(data, packed))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot compress %s", path.c_str());
        return false;
    }
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string zipPath = GetShortFileName(path) + ".zip";

    // The checksum covers the unpacked data, as a zip reader checks it after inflating. The inner
    // call supplies the starting value.
    const unsigned long crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()),
                                    static_cast<uInt>(data.size()));
    struct stat info
    {
    };
    std::tm modified{};
    const time_t mtime = stat(path.c_str(), &info) == 0 ? info.st_mtime : time(nullptr);
    localtime_r(&mtime, &modified);
    // Hours, minutes and half seconds are packed into 16 bits: 13:45:30 gives 26624 + 1440 + 15 =
    // 28079. Odd seconds are rounded down. The date counts years from 1980, and earlier years are
    // clamped to 0.
    const unsigned dosTime = (modified.tm_hour << 11) | (modified.tm_min << 5) | (modified.tm_sec / 2);
    const unsigned dosDate =
        ((std::max(modified.tm_year - 80, 0)) << 9) | ((modified.tm_mon + 1) << 5) | modified.tm_mday;

    std::string header;
    Put32(header, 0x04034b50); // local file header
    Put16(header, 20);         // version needed
    Put16(header, 0);          // flags
    Put16(header, 8);          // deflated
    Put16(header, dosTime);
    Put16(header, dosDate);
    Put32(header, crc);
    Put32(header, packed.size());
    Put32(header, data.size());
    Put16(header, static_cast<unsigned>(name.size()));
    Put16(header, 0);
    header += name;

    std::string directory;
    // This entry repeats the values of the local header; method, checksum, sizes and name must
    // agree in both, or readers may reject the archive.
    Put32(directory, 0x02014b50); // central directory entry
    Put16(directory, 0x0314);     // made by: Unix, 2.0
    Put16(directory, 20);
    Put16(directory, 0);
    Put16(directory, 8);
    Put16(directory, dosTime);
    Put16(directory, dosDate);
    Put32(directory, crc);
    Put32(directory, packed.size());
    Put32(directory, data.size());
    Put16(directory, static_cast<unsigned>(name.size()));
    Put16(directory, 0); // extra
    Put16(directory, 0); // comment
    Put16(directory, 0); // disk
    Put16(directory, 0); // internal attributes
    // The upper 16 bits hold the Unix mode: a regular file, readable and writable by its owner
    // only.
    Put32(directory, (0100600ul) << 16);
    Put32(directory, 0); // offset of the local header
    directory += name;

    std::string end;
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, 1);
    Put16(end, 1);
    Put32(end, directory.size());
    // The offset of the central directory: a five-character name makes the local header 30 + 5 =
    // 35 bytes, so with 100 packed bytes the directory starts at 135.
    Put32(end, header.size() + packed.size());
    Put16(end, 0);

    // The mode given to open applies only to a newly created file, so an earlier archive is
    // removed first rather than keeping its old permissions.
    unlink(zipPath.c_str());
    const int out = open(zipPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot create %s: %s", zipPath.c_str(),
               std::strerror(errno));
        return false;
    }
    const std::string archive = header + packed + directory + end;
    std::size_t written = 0;
    while (written < archive.size())
    {
        // write may accept fewer bytes than asked, so the loop continues from where it stopped;
        // the comparison after close detects an early end.
        const ssize_t count = write(out, archive.data() + written, archive.size() - written);
        if (count <= 0)
            break;
        written += static_cast<std::size_t>(count);
    }
    close(out);
    if (written != archive.size())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot write %s", zipPath.c_str());
        return false;
    }
    return true;
}

bool ValidateBoolString(bool& value, const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the two whole words count, in any letter case: "TRUE" is accepted, "1" or " true" is
    // not. On false, value is left unchanged, so a default set by the caller survives.
    if (lower == "true" || lower == "false")
    {
        value = lower == "true";
        return true;
    }
    return false;
}
} // namespace WindowTools
