#include "MemIniFile.h"
#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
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

static_assert(MemIniFile::kNotRegularFile == kWholeFileNotRegular &&
              MemIniFile::kLocked == kWholeFileLocked &&
              MemIniFile::kLockWaitMilliseconds == kWholeFileLockWaitMilliseconds);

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

// Reads the whole file into content: 0, or the error (ENOENT for a missing file, EFBIG past
// limit bytes, kNotRegularFile). Anything but a regular file is refused before it is opened, and
// the file is opened without blocking, so that a FIFO or a device never holds the reader up. A
// write in place holds the file's lock while it writes: the read waits for it, as the writer
// waits for others, so that it sees one whole version; another program's lock held longer is a
// read error (kLocked): the file may be part-written. A file renamed over the name while the read
// waited (a write-back's new one) is opened anew, within the same wait.
int ReadWholeFile(const std::string& fileName, std::size_t limit, std::string& content)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(MemIniFile::kLockWaitMilliseconds);
    for (;;)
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
            if (!LockBy(fd, LOCK_SH, deadline))
                error = errno;
            else if (!IsUnderName(fd, fileName, true))
            {
                ::close(fd);
                if (std::chrono::steady_clock::now() < deadline)
                    continue;
                return MemIniFile::kLocked;
            }
            else if (::fstat(fd, &info) != 0)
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
    mWhole = what == Content::New;
    if (mFileName.empty() || what == Content::New)
        return;
    std::string content;
    const int error = ReadWholeFile(mFileName, kMaxFileSize, content);
    if (error == 0)
    {
        SetText(content);
        ChangesWritten();
    }
    else if (error != ENOENT && error != ENOTDIR)
        mReadError = error;
}

void MemIniFile::ChangesWritten()
{
    mTouched.clear();
    mErased.clear();
    mWhole = false;
}

void MemIniFile::ApplyChangesTo(MemIniFile& disk) const
{
    // A section erased here goes from the file, and comes back whole as it is here.
    for (const std::string& name : mErased)
    {
        disk.EraseSection(name);
        if (const Section* section = FindSection(name))
            disk.AddSection(section->name).lines = section->lines;
    }
    for (const auto& [name, keys] : mTouched)
    {
        if (mErased.count(name) != 0)
            continue;
        const Section* section = FindSection(name);
        // The keys written here, in their order here, then those deleted.
        std::unordered_set<std::string> done;
        if (section != nullptr)
            for (const Line& line : section->lines)
            {
                const std::string key = LowerName(line.key);
                if (line.hasValue && keys.count(key) != 0 && done.insert(key).second)
                    disk.WriteString(section->name, line.key, line.value);
            }
        for (const std::string& key : keys)
            if (done.count(key) == 0)
                disk.DeleteKey(name, key);
    }
}

void MemIniFile::SetText(const std::string& text)
{
    mWhole = true;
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
    mTouched[LowerName(section)].insert(LowerName(key));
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
    mErased.insert(it->first);
    RebuildIndex();
}

void MemIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    mTouched[LowerName(section)].insert(LowerName(key));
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

bool MemIniFile::WriteOver(const std::string& target, int fd, bool readable, const struct stat& info,
                           const std::string& text)
{
    // A file with other names is written in place, so that every name keeps it; so is one whose
    // owner or attributes a new file cannot be given, or in a folder where none can be made.
    if (info.st_nlink > 1)
        return WriteInPlace(fd, readable, text);
    WholeFile file;
    if (!file.Open(target, TemporaryPrefix(target)))
        return (errno == EACCES || errno == EPERM) && WriteInPlace(fd, readable, text);
    if (!WriteAllAt(file.Fd(), text) || ::fsync(file.Fd()) != 0)
        return false;
    const WholeFile::Replaced replaced = file.ReplaceOpen(target, fd, info);
    return replaced == WholeFile::Replaced::Done ||
           (replaced == WholeFile::Replaced::NotAsItWas && WriteInPlace(fd, readable, text));
}

bool MemIniFile::UpdateFile()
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
    // One wait for the lock, whatever is opened anew meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMilliseconds);
    for (int creations = 0;;)
    {
        // A symbolic link stays: the file it leads to is written, or created when it is missing.
        std::string target = mFileName;
        if (const int error = FollowLinks(target))
        {
            errno = error;
            return false;
        }
        // Whatever the road, another program's lock is waited for before the file is read,
        // replaced or written, and the lock is held until it is done: readers see one whole
        // version, and no other write-back comes between the read of the file and the write of
        // the changes. The lock counts only on the file under the name: another write-back may
        // have put its new file there while this one waited, which is then opened anew. A device
        // or a FIFO (a link to the null device keeps settings from being saved) is never replaced
        // by a regular file, nor written through; a file the process may not open for writing
        // (read-only, another's, on a read-only mount) is left alone.
        bool readable = true;
        const int fd = OpenLockedUnderName(target, readable, deadline);
        if (fd < 0 && errno == kWholeFileReplaced)
            continue;
        if (fd < 0)
        {
            if (errno != ENOENT)
                return false;
            // A new file, made with mode 0600, named only while the name is free: one that another
            // write-back made meanwhile gets the changes as any existing file does.
            WholeFile file;
            const std::string text = GetText();
            if (!file.Open(target, TemporaryPrefix(target)) || ::fchmod(file.Fd(), S_IRUSR | S_IWUSR) != 0 ||
                !WriteAllAt(file.Fd(), text) || ::fsync(file.Fd()) != 0)
                return false;
            const int error = file.Create(target);
            if (error == EEXIST && ++creations <= 3)
                continue;
            if (error != 0)
            {
                errno = error;
                return false;
            }
            ChangesWritten();
            return true;
        }
        const bool written = WriteChanges(target, fd, readable);
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return written;
    }
}

bool MemIniFile::WriteChanges(const std::string& target, int fd, bool readable)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode))
    {
        errno = kNotRegularFile;
        return false;
    }
    // The file as it stands, with this object's changes.
    std::unique_ptr<MemIniFile> disk;
    if (!mWhole && readable && static_cast<unsigned long long>(info.st_size) <= kMaxFileSize)
    {
        std::string content(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        while (done < content.size())
        {
            const ssize_t n =
                ::pread(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        if (done == content.size())
        {
            disk = std::make_unique<MemIniFile>(std::string());
            disk->SetText(content);
            ApplyChangesTo(*disk);
        }
    }
    const std::string text = disk ? disk->GetText() : GetText();
    bool written = false;
    if (text.size() > kMaxFileSize)
        errno = EFBIG;
    else if (WithinFileSizeLimit(text.size()))
        written = WriteOver(target, fd, readable, info, text);
    if (written && disk)
    {
        // What was written is what this object now holds.
        mSections = std::move(disk->mSections);
        mIndex = std::move(disk->mIndex);
        mLeadingLines = std::move(disk->mLeadingLines);
        mByteOrderMark = disk->mByteOrderMark;
    }
    if (written)
        ChangesWritten();
    return written;
}

void MemIniFile::TakeKeys(const std::string& section, const std::vector<std::string>& keys,
                          const MemIniFile& from)
{
    for (const std::string& key : keys)
    {
        if (from.ValueExists(section, key))
            WriteString(section, key, from.ReadString(section, key, std::string()));
        else
            DeleteKey(section, key);
    }
    ForgetChanges(section, keys);
}

void MemIniFile::ForgetChanges(const std::string& section, const std::vector<std::string>& keys)
{
    const auto touched = mTouched.find(LowerName(section));
    if (touched == mTouched.end())
        return;
    for (const std::string& key : keys)
        touched->second.erase(LowerName(key));
    if (touched->second.empty())
        mTouched.erase(touched);
}

bool MemIniFile::HasChanges() const
{
    return mWhole || !mTouched.empty() || !mErased.empty();
}
