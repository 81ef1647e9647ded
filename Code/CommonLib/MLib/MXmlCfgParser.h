#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Reads a configuration file of a small XML dialect into a flat list of tags addressed by
// element name alone. Values may refer to tags read earlier ($Name, ${Name}, $Var{Name}) and to
// environment variables ($Env{NAME}); "Include" elements pull in further files.
class MXmlCfgParser
{
public:
    class MXmlCfgAttribute
    {
    public:
        std::string mName;
        std::string mValue;
    };

    class MXmlCfgTag
    {
    public:
        MXmlCfgTag(std::string name, std::string value, std::vector<MXmlCfgAttribute> attributes)
            : mName(std::move(name)), mValue(std::move(value)), mAttributes(std::move(attributes))
        {
        }
        // Value of the first attribute of that name; empty when there is none.
        const std::string& FindAttrStringValue(const char* name) const;

        std::string mName;
        std::string mValue;
        std::vector<MXmlCfgAttribute> mAttributes;
        // When reading dropped white space inside one of the value's items ("7 100" read as
        // "7100", see BlankInside): the value with that white space kept as blanks, and without
        // white space around its items. Empty otherwise.
        std::string mValueWithBlanks;
    };

    // Reads a file into the tag list; false on a file that does not open, is not a regular file
    // or is larger than kMaxFileSize, a syntax error, an unresolved reference (these empty the
    // tag list), a file that is not a whole document of the required root (when one is set, below)
    // or an included file that failed.
    bool ParseFile(const char* fileName);
    // With a root name set, every file read (an included one too) must hold exactly one element of
    // that name, closed, and nothing but blanks, comments and declarations around it; else the
    // file is refused with the reason and the tag list is emptied. Empty: any text is read.
    void SetRequiredRoot(const std::string& root) { mRequiredRoot = root; }
    // Empties the tag list and the file list, for a reload.
    void Clear();

    // The name unchanged when it holds ".xml", else the name with ".xml" appended.
    static std::string GetFileName(const char* fileName);
    // The directory of the file, with its trailing '/'; empty when it cannot be had.
    static std::string GetFullPath(const char* fileName);

    const std::string& FindTagStringValue(const char* tagName) const;
    // Whether an element of that name was read, whatever its value (an empty one included).
    bool HasTag(const char* tagName) const;
    // The tag's mValueWithBlanks: empty unless its value lost white space inside an item.
    const std::string& FindTagValueWithBlanks(const char* tagName) const;
    // Whether text holds white space, outside double-quoted runs, between two characters of one
    // item, items being cut at ',' and ';': reading such an element text drops that white space.
    static bool BlankInside(const std::string& text);
    const std::string& FindTagAttrStringValue(const char* tagName, const char* attributeName) const;
    uint32_t GetNbTagAttr(const char* tagName) const;
    uint32_t GetNbTagAttr(uint32_t tagIndex) const;
    const std::string& GetTagStringName(uint32_t tagIndex) const;
    const std::string& GetTagStringValue(uint32_t tagIndex) const;
    const std::string& GetTagAttrStringName(uint32_t tagIndex, uint32_t attributeIndex) const;
    const std::string& GetTagAttrStringValue(uint32_t tagIndex, uint32_t attributeIndex) const;

    void InsertUpdateTag(const MXmlCfgTag& tag);
    // Appends text to output with its references replaced; false when one is unresolved.
    bool ReplaceVariableByValue(const std::string& text, bool keepBlanks, std::string& output, int depth = 0);
    bool GetVariableValue(const std::string& reference, std::string& output, int depth = 0);
    static void GetVarName(const std::string& reference, std::string& tagName, std::string& envName);

    std::vector<MXmlCfgTag> mTags;
    std::vector<std::string> mFiles;

    // References nest at most this deep; a deeper one (a value referring to itself) is unresolved.
    static constexpr int kMaxReferenceDepth = 32;
    // One value expands to at most this many bytes; a reference that would pass it is unresolved.
    static constexpr size_t kMaxExpandedSize = 1 << 20;
    // A configuration file larger than this is refused.
    static constexpr uint64_t kMaxFileSize = 16u << 20;
    // At most this many files are read one inside another (a file and its chain of includes); an
    // include beyond is refused.
    static constexpr size_t kMaxIncludeDepth = 64;

private:
    const MXmlCfgTag* FindTag(const char* tagName) const;
    // The position of the tag of that name in mTags, or mTags.size(); the index is rebuilt when
    // mTags was changed from outside.
    size_t TagPosition(const std::string& name) const;
    void ClearTags();

    // Where each tag name is in mTags: reading a file takes time in proportion to its size.
    mutable std::unordered_map<std::string, size_t> mTagIndex;
    // Device and inode of each file in mFiles, and how many of them, from the first, are being
    // read (the chain of includes): a file is recognised whatever name reaches it.
    std::vector<std::pair<uint64_t, uint64_t>> mFileIds;
    std::vector<size_t> mReading;

    std::string mFailedReference; // "$" and the name of the reference that did not resolve
    std::string mRequiredRoot;
    friend class MXmlCfgTokenizer;
};
