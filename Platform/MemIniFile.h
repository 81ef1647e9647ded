#pragma once

#include <string>
#include <vector>

// An ini file held whole in memory, as the window toolkit's memory ini file works: read once
// when built, all reads and writes on the copy, written back whole by UpdateFile. Sections and
// keys match without regard to case (ASCII); lines end with LF when written, LF or CRLF are
// read. Blank lines and lines starting with ';' are not kept; names and values are trimmed.
class MemIniFile
{
public:
    // Reads the file; a file that does not exist (or an empty name) gives an empty ini.
    explicit MemIniFile(std::string fileName);

    const std::string& GetFileName() const { return mFileName; }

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
    // Replaces the content by the given text, read as a file would be.
    void SetText(const std::string& text);
    // Writes the whole content to the file; false (errno set) when it could not be written.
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
    };

    const Section* FindSection(const std::string& section) const;
    Section* FindSection(const std::string& section);
    static const Line* FindLine(const Section& section, const std::string& key);

    std::string mFileName;
    std::vector<Section> mSections;
};
