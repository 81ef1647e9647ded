#include "MemIniFile.h"
#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace
{
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Narrows [begin, end) past blanks and control characters at both ends, as the toolkit's
// Trim does.
void TrimRange(const std::string& text, std::size_t& begin, std::size_t& end)
{
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
}

std::string Trim(const std::string& text, std::size_t begin, std::size_t end)
{
    TrimRange(text, begin, end);
    return text.substr(begin, end - begin);
}

std::string LowerName(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kByteOrderMarkLength = sizeof kByteOrderMark - 1;

// Takes a lock of the file (LOCK_SH or LOCK_EX), waiting for another's kLockWaitMilliseconds at
// most: the window thread never hangs on it. The steps start short, as the ini files' own
// readers and writers hold the lock for a moment only, and grow to 20 ms. False (errno set,
// kLocked when still locked) when it could not.
bool LockWithin(int fd, int operation)
{
    constexpr long long kLongestStep = 20000000; // nanoseconds
    constexpr long long kWait = MemIniFile::kLockWaitMilliseconds * 1000000LL;
    long long step = 250000;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;)
    {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        // A file system without locks: nobody holds one.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
            return true;
        if (errno != EWOULDBLOCK)
            return false;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long long waited = (now.tv_sec - start.tv_sec) * 1000000000LL + (now.tv_nsec - start.tv_nsec);
        if (waited >= kWait)
        {
            errno = MemIniFile::kLocked;
            return false;
        }
        timespec pause{0, static_cast<long>(std::min(step, kWait - waited))};
        while (::nanosleep(&pause, &pause) != 0 && errno == EINTR)
        {
        }
        step = std::min(2 * step, kLongestStep);
    }
}

// Reads the whole file into content: 0, or the error (ENOENT for a missing file, EFBIG past
// limit bytes, kNotRegularFile). Anything but a regular file is refused before it is opened, and
// the file is opened without blocking, so that a FIFO or a device never holds the reader up. A
// write in place holds the file's lock while it writes: the read waits for it, as the writer
// waits for others, so that it sees one whole version; another program's lock held longer is
// not waited for and the file is read as it is.
int ReadWholeFile(const std::string& fileName, std::size_t limit, std::string& content)
{
    struct stat info
    {
    };
    if (::stat(fileName.c_str(), &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return MemIniFile::kNotRegularFile;
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    // Checked again on what was opened: the name may have changed meanwhile. The size is taken
    // once a write in place has ended.
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = MemIniFile::kNotRegularFile;
    else
    {
        // Released with the file when it is closed.
        LockWithin(fd, LOCK_SH);
        if (::fstat(fd, &info) != 0)
            error = errno;
        else if (static_cast<unsigned long long>(info.st_size) > limit)
            error = EFBIG;
        else
            content.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    while (error == 0)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        if (content.size() + static_cast<std::size_t>(n) > limit)
            error = EFBIG;
        else
            content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (error != 0)
        content.clear();
    return error;
}

// The start of the names of a file's temporaries: a fixed prefix and a hash of the file's own
// name. Short whatever the name's length (a name of 255 bytes can be replaced), and the same at
// every write-back of the file, so that the next one finds what a killed one left.
std::string TemporaryPrefix(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (std::size_t i = nameStart; i < target.size(); ++i)
    {
        hash ^= static_cast<unsigned char>(target[i]);
        hash *= 16777619u;
    }
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, ".ini-%08x-", static_cast<unsigned>(hash));
    return prefix;
}

// The names of a file's extended attributes; false (errno set) when they cannot be listed. A
// file system without them has none.
bool AttributeNames(int fd, std::vector<std::string>& names)
{
    names.clear();
    std::vector<char> list;
    for (;;)
    {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        list.resize(static_cast<std::size_t>(size));
        const ssize_t n = size == 0 ? 0 : ::flistxattr(fd, list.data(), list.size());
        if (n < 0 && errno == ERANGE)
            continue; // grew meanwhile
        if (n < 0)
            return false;
        list.resize(static_cast<std::size_t>(n));
        break;
    }
    for (std::size_t at = 0; at < list.size();)
    {
        const std::size_t end =
            std::find(list.begin() + static_cast<std::ptrdiff_t>(at), list.end(), '\0') - list.begin();
        if (end > at)
            names.emplace_back(list.data() + at, end - at);
        at = end + 1;
    }
    return true;
}

// An extended attribute's value: 0, or the errno (ENODATA when the file has none of that name).
int AttributeValue(int fd, const std::string& name, std::string& value)
{
    for (;;)
    {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t n = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (n < 0 && errno == ERANGE)
            continue;
        if (n < 0)
            return errno;
        value.resize(static_cast<std::size_t>(n));
        return 0;
    }
}

// Gives the file to the extended attributes of the file from (its access control list among
// them) and takes from it those that from has not (such as a list it took over from its
// folder), so that nobody may do with the new file what he could not do with the old one. False
// when one could not be copied or removed.
bool CopyAttributes(int from, int to)
{
    std::vector<std::string> names;
    std::vector<std::string> present;
    if (!AttributeNames(from, names) || !AttributeNames(to, present))
        return false;
    std::string value;
    std::string current;
    for (const std::string& name : names)
    {
        if (AttributeValue(from, name, value) != 0)
            return false;
        // One the new file has already (a security label) is not set again, which the process
        // might not be allowed to do.
        if (AttributeValue(to, name, current) == 0 && current == value)
            continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    for (const std::string& name : present)
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
            return false;
    return true;
}

enum class Replaced
{
    Done,
    Failed,     // errno set; the file as it was
    NotAsItWas, // the new file could not be made, or not with the file's owner or attributes: nothing done
};

// Writes text to a new file beside target, syncs it and renames it over target. existing: the
// file in place, open as existingFd (its mode, owner, group and extended attributes go to the
// new file), or null for a new file.
Replaced ReplaceFile(const std::string& target, const std::string& text, const struct stat* existing,
                     int existingFd)
{
    // Made with mode 0600: nobody else may open it until it has the old file's mode.
    WholeFile file;
    if (!file.Open(target, TemporaryPrefix(target)))
        return existing != nullptr && (errno == EACCES || errno == EPERM) ? Replaced::NotAsItWas
                                                                          : Replaced::Failed;
    const int fd = file.Fd();
    // The owner first: a change of owner may clear the set-id bits that the mode then restores.
    if (existing != nullptr && ::fchown(fd, existing->st_uid, existing->st_gid) != 0)
        return errno == EPERM || errno == EINVAL ? Replaced::NotAsItWas : Replaced::Failed;
    // The access control list before the mode, which then only narrows it as the old mode did.
    if (existing != nullptr && !CopyAttributes(existingFd, fd))
        return Replaced::NotAsItWas;
    const mode_t mode = existing != nullptr ? existing->st_mode & 07777 : S_IRUSR | S_IWUSR;
    if (::fchmod(fd, mode) != 0 || !WriteAllAt(fd, text) || ::fsync(fd) != 0 || !file.Replace(target))
        return Replaced::Failed;
    return Replaced::Done;
}

// Writes text over the open file fd itself, locked by the caller, which keeps its inode, names,
// owner and mode. The room is reserved first, so that a full disk refuses before a byte changes;
// a write that still fails puts the old content back where the file could be read.
bool WriteInPlace(int fd, bool readable, const std::string& text)
{
    if (!text.empty() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return false;
    std::string old;
    bool restorable = false;
    if (readable && static_cast<unsigned long long>(info.st_size) <= MemIniFile::kMaxFileSize)
    {
        old.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < old.size())
        {
            const ssize_t n = ::pread(fd, old.data() + done, old.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        old.resize(done);
        restorable = done == static_cast<std::size_t>(info.st_size) && WithinFileSizeLimit(old.size());
    }
    if (WriteAllAt(fd, text) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0)
        return true;
    const int saved = errno;
    if (restorable && WriteAllAt(fd, old) && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        ::fsync(fd);
    errno = saved;
    return false;
}
} // namespace

int MemIniFile::FollowLinks(std::string& path)
{
    for (int links = 0; links < 40; ++links)
    {
        struct stat info
        {
        };
        if (::lstat(path.c_str(), &info) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode))
            return 0;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return errno;
        if (n == 0 || static_cast<std::size_t>(n) >= target.size())
            return ELOOP; // empty, or changed while read
        target.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        path = target[0] == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
    return ELOOP;
}

int MemIniFile::CreateWhole(const std::string& target, const std::string& content)
{
    if (!WithinFileSizeLimit(content.size()))
        return errno;
    WholeFile file;
    if (!file.Open(target, TemporaryPrefix(target)))
        return errno;
    if (::fchmod(file.Fd(), S_IRUSR | S_IWUSR) != 0 || !WriteAllAt(file.Fd(), content) ||
        ::fsync(file.Fd()) != 0)
        return errno;
    return file.Create(target);
}

int MemIniFile::ReadFile(const std::string& fileName, std::string& content)
{
    content.clear();
    return ReadWholeFile(fileName, kMaxFileSize, content);
}

std::string MemIniFile::ErrorText(int error)
{
    if (error == kNotRegularFile)
        return "not a regular file";
    if (error == kLocked)
        return "locked by another program";
    return std::strerror(error);
}

MemIniFile::MemIniFile(std::string fileName, Content what) : mFileName(std::move(fileName))
{
    if (mFileName.empty() || what == Content::New)
        return;
    std::string content;
    const int error = ReadWholeFile(mFileName, kMaxFileSize, content);
    if (error == 0)
        SetText(content);
    else if (error != ENOENT && error != ENOTDIR)
        mReadError = error;
}

void MemIniFile::SetText(const std::string& text)
{
    mSections.clear();
    mIndex.clear();
    mLeadingLines.clear();
    Section* current = nullptr;
    // A mark written twice over (by tools that add one to a file that has one) is one mark.
    std::size_t pos = 0;
    while (text.compare(pos, kByteOrderMarkLength, kByteOrderMark) == 0)
        pos += kByteOrderMarkLength;
    mByteOrderMark = pos != 0;
    while (pos < text.size())
    {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        // The trimmed line is [begin, last); texts are made once, from the file's text.
        std::size_t begin = pos;
        std::size_t last = end;
        TrimRange(text, begin, last);
        const std::size_t lineStart = pos;
        pos = end + 1;
        const bool section = last - begin >= 2 && text[begin] == '[' && text[last - 1] == ']';
        if (current == nullptr && !section)
        {
            // Lines before the first section belong to none; they are kept as they were.
            std::size_t lineEnd = end;
            while (lineEnd > lineStart && text[lineEnd - 1] == '\r')
                --lineEnd;
            mLeadingLines.push_back(text.substr(lineStart, lineEnd - lineStart));
            continue;
        }
        if (begin == last || text[begin] == ';')
            continue;
        if (section)
        {
            const std::string name = Trim(text, begin + 1, last - 1);
            // A section that appears twice goes on in its first place.
            current = FindSection(name);
            if (current == nullptr)
                current = &AddSection(name);
            continue;
        }
        const void* eq = std::memchr(text.data() + begin, '=', last - begin);
        if (eq == nullptr)
            current->lines.push_back(Line{text.substr(begin, last - begin), std::string(), false});
        else
        {
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(eq) - text.data());
            current->lines.push_back(Line{Trim(text, begin, at), Trim(text, at + 1, last), true});
        }
    }
}

const MemIniFile::Section* MemIniFile::FindSection(const std::string& section) const
{
    const auto it = mIndex.find(LowerName(section));
    return it == mIndex.end() ? nullptr : &mSections[it->second];
}

MemIniFile::Section& MemIniFile::AddSection(const std::string& section)
{
    mIndex.emplace(LowerName(section), mSections.size());
    mSections.emplace_back();
    mSections.back().name = section;
    return mSections.back();
}

void MemIniFile::RebuildIndex()
{
    mIndex.clear();
    for (std::size_t i = 0; i < mSections.size(); ++i)
        mIndex.emplace(LowerName(mSections[i].name), i);
}

MemIniFile::Section* MemIniFile::FindSection(const std::string& section)
{
    return const_cast<Section*>(static_cast<const MemIniFile*>(this)->FindSection(section));
}

const MemIniFile::Line* MemIniFile::FindLine(const Section& section, const std::string& key)
{
    // Short sections are searched; long ones indexed, so that reading every key of a section
    // stays linear in its size.
    constexpr std::size_t kIndexFrom = 32;
    if (section.lines.size() < kIndexFrom)
    {
        for (const Line& line : section.lines)
            if (line.hasValue && SameName(line.key, key))
                return &line;
        return nullptr;
    }
    if (!section.indexed)
    {
        for (std::size_t i = 0; i < section.lines.size(); ++i)
            if (section.lines[i].hasValue)
                section.keys.emplace(LowerName(section.lines[i].key), i); // the first line of a key
        section.indexed = true;
    }
    const auto it = section.keys.find(LowerName(key));
    return it == section.keys.end() ? nullptr : &section.lines[it->second];
}

bool MemIniFile::SectionExists(const std::string& section) const
{
    return FindSection(section) != nullptr;
}

bool MemIniFile::ValueExists(const std::string& section, const std::string& key) const
{
    const Section* s = FindSection(section);
    return s != nullptr && FindLine(*s, key) != nullptr;
}

std::string MemIniFile::ReadString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const
{
    const Section* s = FindSection(section);
    if (s == nullptr)
        return defaultValue;
    const Line* line = FindLine(*s, key);
    return line ? line->value : defaultValue;
}

bool MemIniFile::HoldsLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

bool MemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    if (HoldsLineBreak(section) || HoldsLineBreak(key) || HoldsLineBreak(value))
        return false;
    Section* s = FindSection(section);
    if (s == nullptr)
        s = &AddSection(section);
    if (Line* line = const_cast<Line*>(FindLine(*s, key)))
        line->value = value;
    else
    {
        if (s->indexed)
            s->keys.emplace(LowerName(key), s->lines.size());
        s->lines.push_back(Line{key, value, true});
    }
    return true;
}

bool MemIniFile::ToInteger(const std::string& text, int& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    long long result = 0;
    for (; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        result = result * 10 + (text[i] - '0');
        if (result > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (negative)
        result = -result;
    if (result > INT_MAX || result < INT_MIN)
        return false;
    value = static_cast<int>(result);
    return true;
}

int MemIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    int value = 0;
    return ToInteger(ReadString(section, key, std::string()), value) ? value : defaultValue;
}

bool MemIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool MemIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool MemIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    return WriteString(section, key, value ? "1" : "0");
}

void MemIniFile::ReadSections(std::vector<std::string>& sections) const
{
    sections.clear();
    for (const Section& s : mSections)
        sections.push_back(s.name);
}

void MemIniFile::ReadSection(const std::string& section, std::vector<std::string>& keys) const
{
    keys.clear();
    if (const Section* s = FindSection(section))
        for (const Line& line : s->lines)
            if (line.hasValue)
                keys.push_back(line.key);
}

void MemIniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& lines) const
{
    lines.clear();
    if (const Section* s = FindSection(section))
        for (const Line& line : s->lines)
            lines.push_back(line.hasValue ? line.key + "=" + line.value : line.key);
}

void MemIniFile::EraseSection(const std::string& section)
{
    const auto it = mIndex.find(LowerName(section));
    if (it == mIndex.end())
        return;
    mSections.erase(mSections.begin() + static_cast<std::ptrdiff_t>(it->second));
    RebuildIndex();
}

void MemIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    Section* s = FindSection(section);
    if (s == nullptr)
        return;
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it)
        if (it->hasValue && SameName(it->key, key))
        {
            s->lines.erase(it);
            s->keys.clear();
            s->indexed = false;
            return;
        }
}

std::size_t MemIniFile::GetTextSize() const
{
    std::size_t size = mByteOrderMark ? kByteOrderMarkLength : 0;
    for (const std::string& line : mLeadingLines)
        size += line.size() + 1;
    for (std::size_t i = 0; i < mSections.size(); ++i)
    {
        size += (i != 0 ? 1 : 0) + mSections[i].name.size() + 3;
        for (const Line& line : mSections[i].lines)
            size += line.key.size() + (line.hasValue ? 1 + line.value.size() : 0) + 1;
    }
    return size;
}

std::string MemIniFile::GetText() const
{
    std::string text;
    text.reserve(GetTextSize());
    if (mByteOrderMark)
        text += kByteOrderMark;
    for (const std::string& line : mLeadingLines)
    {
        text += line;
        text += '\n';
    }
    for (std::size_t i = 0; i < mSections.size(); ++i)
    {
        if (i != 0)
            text += '\n';
        text += '[';
        text += mSections[i].name;
        text += "]\n";
        for (const Line& line : mSections[i].lines)
        {
            text += line.key;
            if (line.hasValue)
            {
                text += '=';
                text += line.value;
            }
            text += '\n';
        }
    }
    return text;
}

bool MemIniFile::UpdateFile() const
{
    if (mReadError != 0)
    {
        // What was read is not the file's content: writing it would destroy the file.
        errno = mReadError;
        return false;
    }
    if (GetTextSize() > kMaxFileSize)
    {
        // The reader would refuse the file, and every setting in it would be lost.
        errno = EFBIG;
        return false;
    }
    // Refused as a full disk is, before any road writes a byte.
    if (!WithinFileSizeLimit(GetTextSize()))
        return false;
    // A symbolic link stays: the file it leads to is written, or created when it is missing.
    std::string target = mFileName;
    if (const int error = FollowLinks(target))
    {
        errno = error;
        return false;
    }
    struct stat info
    {
    };
    if (::lstat(target.c_str(), &info) != 0)
    {
        if (errno != ENOENT)
            return false;
        return ReplaceFile(target, GetText(), nullptr, -1) == Replaced::Done;
    }
    // A device or a FIFO (a link to the null device keeps settings from being saved) is never
    // replaced by a regular file, nor written through.
    if (!S_ISREG(info.st_mode))
    {
        errno = kNotRegularFile;
        return false;
    }
    // Only what the process could do by writing the file itself: a file it may not open for
    // writing (read-only, another's, on a read-only mount) is left alone.
    bool readable = true;
    int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
    {
        readable = false;
        fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0)
        return false;
    bool written = false;
    // Whatever the road, another program's lock is waited for before the file is replaced or
    // written, and the lock is held until it is done: readers see one whole version.
    const bool opened = LockWithin(fd, LOCK_EX) && ::fstat(fd, &info) == 0;
    if (opened && !S_ISREG(info.st_mode))
        errno = kNotRegularFile;
    else if (opened)
    {
        const std::string text = GetText();
        // A file with other names is written in place, so that every name keeps it.
        const Replaced replaced =
            info.st_nlink > 1 ? Replaced::NotAsItWas : ReplaceFile(target, text, &info, fd);
        written = replaced == Replaced::Done ||
                  (replaced == Replaced::NotAsItWas && WriteInPlace(fd, readable, text));
    }
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return written;
}
