#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct stat;

// An ini file held whole in memory, as the window toolkit's memory ini file works: read once
// when built, all reads and writes on the copy, written back by UpdateFile: into the file as it
// stands then, only what this object changed since it was read or last written, so that another
// program's (or another session's) later change of the rest is kept. Sections and
// keys match without regard to case (ASCII); lines end with LF when written, LF or CRLF are
// read. Within sections blank lines and lines starting with ';' are not kept; names and values
// are trimmed. The lines before the first section are kept as they were read and written back in
// front. A UTF-8 byte-order mark at the start (or the same mark repeated) is skipped when read
// and written again, once, in front. Only regular files are read and written.
class MemIniFile
{
public:
    // Files beyond this size are not read: the ini stays empty and is never written back. Nor
    // is a content that would give a file beyond it.
    static constexpr std::size_t kMaxFileSize = 16u << 20;
    // The error of a file that is not a regular file (a device, a FIFO, a socket, a folder):
    // never read, never replaced. Not an errno value: ErrorText describes it.
    static constexpr int kNotRegularFile = -1;
    // The error of a read or a write-back that found the file locked by another program for
    // kLockWaitMilliseconds: not an errno value either. A read that could not take the lock is a
    // read error: what it would have read may be cut.
    static constexpr int kLocked = -2;
    static constexpr int kLockWaitMilliseconds = 2000;

    // What a new object holds: the file's content, or nothing, for a file written whole anew
    // (which the process need not be able to read).
    enum class Content
    {
        FromFile,
        New,
    };

    // Reads a whole file as the constructor does: a regular file only, opened without blocking,
    // at most kMaxFileSize bytes, one whole version of it (a write-back or another program that
    // holds the file's lock, flock or POSIX record lock, is waited for kLockWaitMilliseconds at
    // most; a file renamed over the name meanwhile is read anew). 0, or the error: an errno (ENOENT for a
    // missing file, EFBIG past the size), kNotRegularFile or kLocked; content is then empty.
    static int ReadFile(const std::string& fileName, std::string& content);
    // The text of an error of ReadFile, GetReadError or UpdateFile.
    static std::string ErrorText(int error);
    // Follows the symbolic links from path to the name they lead to, which need not exist: a
    // dangling link leads to the file to create. 0, or the errno (ELOOP past 40 links).
    static int FollowLinks(std::string& path);
    // Creates the file target holding content, whole or not at all: the content goes to a new
    // file beside it, synced, which takes the name only while the name is still free, so a full
    // disk or a file size limit leaves no cut copy and a file made there meanwhile is never
    // replaced (EEXIST). Mode 0600. Temporaries that a killed write-back or copy of the same file
    // left are removed. 0, or the errno (EFBIG for a content beyond the file size limit).
    static int CreateWhole(const std::string& target, const std::string& content);

    // Reads the file; a file that does not exist (or an empty name) gives an empty ini. With
    // Content::New the file is not read: the ini starts empty and replaces the file when written.
    explicit MemIniFile(std::string fileName, Content content = Content::FromFile);

    const std::string& GetFileName() const { return mFileName; }
    // 0 when the file was read or does not exist; otherwise the error of the failed read
    // (EFBIG for a file beyond kMaxFileSize, kNotRegularFile, kLocked). Such an ini is never
    // written back.
    int GetReadError() const { return mReadError; }

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // False, and nothing written, when the section, the key or the value holds a line break
    // (CR or LF): the file would read back as something else.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    // The value as a decimal integer; the default when absent or not a 32-bit integer.
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    bool WriteInteger(const std::string& section, const std::string& key, int value);
    // 0 is false, any other integer true; the default when absent or not an integer.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    bool WriteBool(const std::string& section, const std::string& key, bool value);
    // Whether a text holds a CR or an LF, which no name or value may hold.
    static bool HoldsLineBreak(const std::string& text);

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
    // Replaces the content by the given text, read as a file would be; the next write-back writes
    // it whole.
    void SetText(const std::string& text);
    // Writes the changes to the file. Under the file's lock it is read as it stands, and only the
    // keys this object wrote or deleted and the sections it erased since it was read or last
    // written are changed in it: a section erased (and written again) replaces the file's, and
    // every other key and section keeps what the file holds, another program's later change among
    // them. The copy in memory then holds what was written. A file
    // the process may write but not read, an ini made with Content::New and one given a text by
    // SetText are written whole. A symbolic link stays: the file it leads to is
    // written, created when missing. Only a regular file is written (errno kNotRegularFile
    // otherwise), and only when the process may open it for writing: the file's own mode, owner
    // and mount decide, not its folder's. The file is not read. The content goes to a new file
    // beside it, with a short name of its own, synced and put in its place with its mode, owner,
    // group and extended attributes (its access control list among them); a file with other
    // hard links, or whose owner or attributes the process cannot give the new file, or in a
    // folder where no new file can be made, is written in place instead (its room reserved
    // first, its old content put back when the writing fails). On either road the file is
    // locked while it is written, with a lock of both kinds (flock and a POSIX record lock):
    // another program's lock of either kind is waited for kLockWaitMilliseconds at most, then
    // errno kLocked. The lock held is always that of the file under the name: one that another
    // write-back renamed its new file over while this one waited is opened anew, within the same
    // wait, so that no write-back reported done is ever lost. A new file gets mode 0600. A new file
    // left behind by a write-back that was killed is removed by a later write-back of the same
    // file, never one that another write-back still uses. False (errno set) when it could not
    // be written, EFBIG for a content beyond kMaxFileSize or the process's file size limit
    // (checked before a byte is written); the file is then as it was.
    bool UpdateFile();

    // Strict decimal conversion of the toolkit: optional sign and digits, within 32 bits.
    static bool ToInteger(const std::string& text, int& value);

    // Gives the keys of the section the values that from (a read of the file) holds, absent ones
    // going, as a read of the file would: they are no changes to write, and changes of them not
    // yet written are forgotten.
    void TakeKeys(const std::string& section, const std::vector<std::string>& keys, const MemIniFile& from);
    // Forgets the changes of the keys of the section not yet written: the next write-back leaves
    // the file's values of them as they are. The values here stay.
    void ForgetChanges(const std::string& section, const std::vector<std::string>& keys);
    // Whether the next write-back has anything to write.
    bool HasChanges() const;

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
    // Forgets the changes: the content is the file's as last read or written.
    void ChangesWritten();
    // Puts this object's changes into disk, the file's content as it stands.
    void ApplyChangesTo(MemIniFile& disk) const;
    // Writes text over the file target open and locked as fd (fstat info); readable: opened for
    // reading too.
    static bool WriteOver(const std::string& target, int fd, bool readable, const struct stat& info,
                          const std::string& text);
    // The step of UpdateFile once the existing file target, open as fd, is locked and under its
    // name: reads it, puts the changes in and writes it over.
    bool WriteChanges(const std::string& target, int fd, bool readable);

    std::string mFileName;
    std::vector<Section> mSections;
    // Section index by name in lower case, so that reading a file stays linear in its size.
    std::unordered_map<std::string, std::size_t> mIndex;
    // The lines before the first section, as read (without their line ends).
    std::vector<std::string> mLeadingLines;
    bool mByteOrderMark = false;
    int mReadError = 0;
    // The keys written or deleted since the last read or write, by section (names in lower case).
    std::unordered_map<std::string, std::unordered_set<std::string>> mTouched;
    // The sections (lower case) erased since the last read or write: written whole.
    std::unordered_set<std::string> mErased;
    // The content replaces the file's whole at the next write-back.
    bool mWhole = false;
};
