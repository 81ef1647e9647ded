#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// An ini file held whole in memory, as the window toolkit's memory ini file works: read once
// when built, all reads and writes on the copy, written back whole by UpdateFile. Sections and
// keys match without regard to case (ASCII); lines end with LF when written, LF or CRLF are
// read. Blank lines and lines starting with ';' are not kept; names and values are trimmed. A
// UTF-8 byte-order mark at the start is skipped when read and written again in front.
class MemIniFile
{
public:
    // Files beyond this size are not read: the ini stays empty and is never written back. Nor
    // is a content that would give a file beyond it.
    static constexpr std::size_t kMaxFileSize = 16u << 20;

    // Reads the file; a file that does not exist (or an empty name) gives an empty ini.
    explicit MemIniFile(std::string fileName);

    const std::string& GetFileName() const { return mFileName; }
    // 0 when the file was read or does not exist; otherwise the errno of the failed read
    // (EFBIG for a file beyond kMaxFileSize). Such an ini is never written back.
    int GetReadError() const { return mReadError; }

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    // The value as a decimal integer; the default when absent or not a 32-bit integer.
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    void WriteInteger(const std::string& section, const std::string& key, int value);
    // 0 is false, any other integer true; the default when absent or not an integer.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // Names of all sections, in file order.
    void ReadSections(std::vector<std::string>& sections) const;
    // Key names of a section, in order.
    void ReadSection(const std::string& section, std::vector<std::string>& keys) const;
    // Lines "key=value" of a section, in order.
    void ReadSectionValues(const std::string& section, std::vector<std::string>& lines) const;

    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

    // The file's text as UpdateFile writes it.
    std::string GetText() const;
    // The length of that text, without building it.
    std::size_t GetTextSize() const;
    // Replaces the content by the given text, read as a file would be.
    void SetText(const std::string& text);
    // Writes the whole content to a new file beside the file, syncs it and puts it in the file's
    // place, with the file's mode (0600 for a new file) and, where the process may set them, its
    // owner and group. False (errno set) when it could not be written, EFBIG for a content beyond
    // kMaxFileSize; the file is then as it was.
    bool UpdateFile() const;

    // Strict decimal conversion of the toolkit: optional sign and digits, within 32 bits.
    static bool ToInteger(const std::string& text, int& value);

private:
    struct Line
    {
        std::string key;
        std::string value;
        bool hasValue; // false: a line without '=', kept as it was
    };
    struct Section
    {
        std::string name;
        std::vector<Line> lines;
        // Line of each key name in lower case, built when first looked up in a long section
        // and dropped when a line is removed.
        mutable std::unordered_map<std::string, std::size_t> keys;
        mutable bool indexed = false;
    };

    const Section* FindSection(const std::string& section) const;
    Section* FindSection(const std::string& section);
    Section& AddSection(const std::string& section);
    void RebuildIndex();
    static const Line* FindLine(const Section& section, const std::string& key);

    std::string mFileName;
    std::vector<Section> mSections;
    // Section index by name in lower case, so that reading a file stays linear in its size.
    std::unordered_map<std::string, std::size_t> mIndex;
    bool mByteOrderMark = false;
    int mReadError = 0;
};
