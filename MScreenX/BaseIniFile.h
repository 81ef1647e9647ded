#pragma once

#include "IniFileData.h"
#include "MemIniFile.h"

#include <memory>
#include <string>
#include <vector>

// The client's access to every ini file: the whole file in memory from construction on, its
// changes written back when the object ends and something was written (into the file as it stands
// then: only the keys and sections written, deleted or erased here since the last write-back). Beyond plain
// keys it reads and writes list-valued keys: items such as name(value) each ended by a separator, and lists
// that continue in numbered keys K1, K2, ... counted by a count key.
class BaseIniFile
{
public:
    using Content = MemIniFile::Content;

    // Reads the file; a file that does not exist gives an empty ini. With an empty name the
    // ini is never written back. With Content::New the file is not read: the ini starts empty,
    // for a file written whole anew (which the user may be allowed to write but not to read,
    // or which may be past the reader's size), and the file keeps what it holds until the
    // write-back replaces it.
    explicit BaseIniFile(const std::string& fileName, Content content = Content::FromFile);
    // Writes the file back when something was changed and the name is not empty.
    ~BaseIniFile();
    // How many ini files of the process ended with changes that could not be written (a device
    // in a file's place, which keeps settings in memory by choice, left out): the program's exit
    // status tells it.
    static unsigned UnwrittenAtEnd();
    // Each of those files with the reason its changes were not written, "file: reason", in the
    // order they ended or were given up (see GiveUpChanges).
    static std::vector<std::string> UnwrittenReasons();
    BaseIniFile(const BaseIniFile&) = delete;
    BaseIniFile& operator=(const BaseIniFile&) = delete;

    const std::string& GetFileName() const { return mFileName; }
    bool IsChanged() const { return mChanged; }

    bool SectionExists(const std::string& section) const;
    // A section name from the local date and time: year, month, day, hour, minute, second and
    // millisecond, each unpadded, nothing between them.
    std::string GetNewSectionName() const;
    std::string GetNewSectionName(const std::string& prefix) const;
    void GetAllSections(std::vector<std::string>& sections) const;
    void GetSection(const std::string& section, std::vector<std::string>& keys) const;
    void GetSectionValues(const std::string& section, std::vector<std::string>& lines) const;
    void RemoveChildSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

    std::string GetKeyValue(const std::string& section, const std::string& key,
                            const std::string& defaultValue) const;
    // The writers refuse a section, key or value holding a line break (CR or LF), which would
    // read back as something else: the key stays as it was and an error is recorded.
    void SetKeyValue(const std::string& section, const std::string& key, const std::string& value);
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    void WriteInteger(const std::string& section, const std::string& key, int value);
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    void WriteBool(const std::string& section, const std::string& key, bool value);
    // The value read as an integer, true when not 0; a missing, empty or non-numeric value is
    // false.
    bool GetBoolData(const std::string& section, const std::string& key) const;
    // The count of a list's keys: 20 when the count key is absent, empty or not a number.
    int GetConfigLineCount(const std::string& section, const std::string& countKey) const;
    // The count of a list over firstKey and its numbered continuation keys (firstKey1, ...):
    // GetConfigLineCount, bounded by the keys present and by kMaxListKeys, so that nothing
    // loops on a count read from a file; a count from the file beyond them is recorded.
    int GetListKeyCount(const std::string& section, const std::string& firstKey,
                        const std::string& countKey) const;
    static constexpr int kMaxListKeys = 10000;

    // List-valued keys: each replaces the list's content by the key's items.
    void GetKeyData(const std::string& section, const std::string& key, const std::string& separator,
                    std::vector<KeyData>& items) const;
    void GetKey1ValueData(const std::string& section, const std::string& key, const std::string& separator,
                          const std::string& open, const std::string& close,
                          std::vector<Key1ValueData>& items) const;
    void GetKey2ValueData(const std::string& section, const std::string& key, const std::string& separator,
                          const std::string& valueSeparator, const std::string& open,
                          const std::string& close, std::vector<Key2ValueData>& items) const;
    // Bracketed rows of values; only rows with exactly the given number of values are kept.
    void GetVectorData(const std::string& section, const std::string& key, const std::string& separator,
                       const std::string& innerSeparator, const std::string& open, const std::string& close,
                       std::vector<std::vector<std::string>>& rows, int columns) const;
    // A ";"-separated list over the first key and its numbered continuation keys.
    void GetASVData(std::vector<std::string>& items, const std::string& section, const std::string& firstKey,
                    const std::string& countKey) const;
    // Writes the list over the first key and as many continuation keys as its lines of at most
    // 1024 characters need, and the count; stale continuation keys are left to the caller.
    void SetASVData(const std::vector<std::string>& items, const std::string& section,
                    const std::string& firstKey, const std::string& countKey);

    // Writes the changes now when something was changed (synced to the disk before it returns);
    // true when written or nothing was to be written. A failure is recorded and the changes stay pending: a
    // later Flush or the destructor writes them. The same failure of the same changes is recorded once.
    bool Flush();
    // The error of the last write-back that failed (an errno, or MemIniFile's kNotRegularFile or
    // kLocked; MemIniFile::ErrorText says it); 0 after one that succeeded.
    int GetWriteError() const { return mWriteError; }

    // Drops the changes not yet written: the file stays as it is and the destructor writes
    // nothing. For a file written by one Flush whose failure the caller reports itself.
    void DiscardChanges() { mChanged = false; }
    // Gives up the changes that the last Flush could not write, once that failure has been told
    // as final: no later write-back makes a second attempt, and they count among the files that
    // kept changes they could not write (UnwrittenAtEnd, UnwrittenReasons).
    void GiveUpChanges();
    // Why the last write-back failed, as a sentence without its end: the error, or that the file
    // could not be read when it was opened and so is never written.
    std::string WriteFailure() const;

    // Truncates the file on disk; the copy in memory and the changed flag stay.
    void Reset();

    // 0 when the file was read as this object was made, or did not exist; otherwise the error of
    // that read (an errno, or MemIniFile's kNotRegularFile or kLocked): such an ini is never written
    // back.
    int GetReadError() const;
    // Takes the keys of the section as the file holds them now (absent ones go), as read with it:
    // they are no changes to write, and changes of them not yet written are forgotten. A missing
    // file holds none; an ini without a name holds its keys in memory only and keeps them. 0, or
    // the error of the read (an errno, MemIniFile's kNotRegularFile or kLocked): the keys stay then.
    int TakeKeysFromFile(const std::string& section, const std::vector<std::string>& keys);
    // Forgets the changes of the keys not yet written, so that no write-back puts them over the
    // file's values; the values here stay.
    void ForgetChanges(const std::string& section, const std::vector<std::string>& keys);

private:
    // Writes the file back; a failure is recorded.
    bool WriteBack();
    // Counts the changes as not written, with the reason.
    void RecordUnwritten() const;
    // Marks the content changed since the last write-back.
    void Changed();
    // Marks the change of a key, or records that it was refused for a line break; the result is
    // written.
    bool Written(bool written, const std::string& section, const std::string& key);

    std::unique_ptr<MemIniFile> mIni;
    std::string mFileName;
    bool mChanged;
    // The error of the last failed write-back already recorded; 0 when none or changed since.
    int mRecordedError = 0;
    int mWriteError = 0;
};
