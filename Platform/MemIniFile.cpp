#include "MemIniFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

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

// Trims blanks and control characters at both ends, as the toolkit's Trim does.
std::string Trim(const std::string& text, std::size_t begin, std::size_t end)
{
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}

bool ReadWholeFile(const std::string& fileName, std::string& content)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}
} // namespace

MemIniFile::MemIniFile(std::string fileName) : mFileName(std::move(fileName))
{
    std::string content;
    if (!mFileName.empty() && ReadWholeFile(mFileName, content))
        SetText(content);
}

void MemIniFile::SetText(const std::string& text)
{
    mSections.clear();
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trim(text, pos, end);
        pos = end + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2)
        {
            const std::string name = Trim(line, 1, line.size() - 1);
            // A section that appears twice goes on in its first place.
            current = FindSection(name);
            if (current == nullptr)
            {
                mSections.push_back(Section{name, {}});
                current = &mSections.back();
            }
            continue;
        }
        if (current == nullptr)
            continue; // lines before the first section belong to none
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            current->lines.push_back(Line{line, std::string(), false});
        else
            current->lines.push_back(Line{Trim(line, 0, eq), Trim(line, eq + 1, line.size()), true});
    }
}

const MemIniFile::Section* MemIniFile::FindSection(const std::string& section) const
{
    for (const Section& s : mSections)
        if (SameName(s.name, section))
            return &s;
    return nullptr;
}

MemIniFile::Section* MemIniFile::FindSection(const std::string& section)
{
    return const_cast<Section*>(static_cast<const MemIniFile*>(this)->FindSection(section));
}

const MemIniFile::Line* MemIniFile::FindLine(const Section& section, const std::string& key)
{
    for (const Line& line : section.lines)
        if (line.hasValue && SameName(line.key, key))
            return &line;
    return nullptr;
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

void MemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    Section* s = FindSection(section);
    if (s == nullptr)
    {
        mSections.push_back(Section{section, {}});
        s = &mSections.back();
    }
    if (Line* line = const_cast<Line*>(FindLine(*s, key)))
        line->value = value;
    else
        s->lines.push_back(Line{key, value, true});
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

void MemIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

bool MemIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void MemIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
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
    for (auto it = mSections.begin(); it != mSections.end(); ++it)
        if (SameName(it->name, section))
        {
            mSections.erase(it);
            return;
        }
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
            return;
        }
}

std::string MemIniFile::GetText() const
{
    std::string text;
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
    const std::string text = GetText();
    const int fd = ::open(mFileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}
