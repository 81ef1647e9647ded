/*
 * Gives typed and list access to an ini file through a copy held in memory, and writes that copy
 * back on Flush or, at the latest, in the destructor. Setters change the copy and raise a flag,
 * without which no write-back is tried. The list readers cut one key's text, or a numbered series
 * of keys, into items. A failed write keeps the flag raised for another try, and changes lost in
 * the end are counted and listed for the whole process. Reset and TakeKeysFromFile go to the file
 * itself, outside this cycle.
 */
#include "BaseIniFile.h"

#include "MError.h"
#include "MemIniFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <strings.h>
#include <unistd.h>

namespace
{
// Atomic, so the count can be read without the mutex, which guards only the list of reasons.
std::atomic<unsigned> sUnwrittenAtEnd{0};
std::mutex sUnwrittenMutex;
// The caller must hold sUnwrittenMutex while it uses the returned reference. The list is created
// at the first call.
std::vector<std::string>& UnwrittenList()
{
    static std::vector<std::string> list;
    return list;
}
// The count assumed when a section gives none, or one that is not a number.
constexpr int kDefaultLineCount = 20;
// A key line holds at most this many characters: name, "=" and value.
constexpr std::size_t kMaxKeyLine = 1024;

// Characters to remove after an item whose separator starts at index: the item and the
// separator (one character, or two for a two-character separator).
std::size_t ItemEnd(std::size_t separatorIndex, const std::string& separator)
{
    // A ";" found at 4 gives 5, a two-character separator found at 4 gives 6.
    return separatorIndex + (separator.size() >= 2 ? 2 : 1);
}

// Finds, from a position on, the separator ending the next item of a list and the item's
// brackets. Each position is kept while it still lies ahead, so that a whole list is searched
// once however many items it holds. Items may overlap in broken lists: the text they give is
// counted against a budget of twice the list's length, so that no list gives more text than
// that.
class ListItems
{
public:
    ListItems(const std::string& text, const std::string& separator, const std::string& open,
              const std::string& close)
        : mText(text), mSeparator(separator), mOpen(open), mClose(close), mBudget(2 * text.size() + 64)
    {
    }

    // The positions relative to pos; false when one is missing (or the separator is empty),
    // which ends the list.
    bool Find(std::size_t pos, std::size_t& s, std::size_t& o, std::size_t& c)
    {
        if (mSeparator.empty())
            return false;
        // The three searches are independent, so in a broken list a bracket may be found beyond
        // the separator. For "a(1);b(2);" with ";", "(" and ")", position 0 gives s=4, o=1, c=3.
        // Position 5 finds 9, 6 and 8, which become 4, 1 and 3 again once pos is subtracted.
        s = Next(mS, mSeparator, pos);
        o = Next(mO, mOpen, pos);
        c = Next(mC, mClose, pos);
        if (s == std::string::npos || o == std::string::npos || c == std::string::npos)
            return false;
        s -= pos;
        o -= pos;
        c -= pos;
        return true;
    }

    // Takes the length of an item's texts from the budget; false when it is spent.
    bool Spend(std::size_t length)
    {
        // Compared before subtracting, because the unsigned budget would otherwise wrap round to a
        // huge value.
        if (length > mBudget)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
                   "Ini list of %zu characters repeats its text: read up to here only", mText.size());
            return false;
        }
        mBudget -= length;
        return true;
    }

private:
    // The last search for one text. The flag tells "not searched yet" from a find at position 0,
    // and npos in "at" means there is none further on.
    struct Found
    {
        bool searched = false;
        std::size_t at = 0;
    };

    // Callers must pass positions that never go back. With a find kept at 6, a call from 5 returns
    // 6 without searching and a call from 7 searches again, but a call from 2 would also get 6,
    // even if the text occurs at 3.
    std::size_t Next(Found& found, const std::string& what, std::size_t pos) const
    {
        // Not found from an earlier position: not found from a later one either.
        if (!found.searched || (found.at != std::string::npos && found.at < pos))
        {
            found.at = mText.find(what, pos);
            found.searched = true;
        }
        return found.at;
    }

    // References, not copies: the strings given to the constructor must outlive this object, so no
    // temporary may be passed.
    const std::string& mText;
    const std::string& mSeparator;
    const std::string& mOpen;
    const std::string& mClose;
    std::size_t mBudget;
    Found mS;
    Found mO;
    Found mC;
};

// A name or value for a record: line breaks shown as \r and \n.
std::string Shown(const std::string& text)
{
    std::string shown;
    for (char c : text)
        shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return shown;
}

// Both the local time and the milliseconds come from one clock reading, so they belong together.
// localtime_r fills the caller's own structure instead of a buffer shared between threads.
// 987654321 ns give 987 ms.
tm LocalNow(long& milliseconds)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    milliseconds = now.tv_nsec / 1000000;
    return local;
}
} // namespace

// A read error is only recorded here and the object stays usable. The error remains in mIni, where
// WriteBack and WriteFailure ask for it again to explain a refused write.
BaseIniFile::BaseIniFile(const std::string& fileName, Content content)
    : mIni(std::make_unique<MemIniFile>(fileName, content)), mFileName(fileName), mChanged(false)
{
    const int error = mIni->GetReadError();
    if (error == EFBIG)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "The ini file %s is larger than %zu MiB: it is not read and not written", mFileName.c_str(),
               MemIniFile::kMaxFileSize >> 20);
    else if (error == MemIniFile::kNotRegularFile)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "The ini file %s is not a regular file (a device, a FIFO or a folder): it is not read and "
               "not written",
               mFileName.c_str());
    else if (error != 0)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot read the ini file %s: %s", mFileName.c_str(),
               MemIniFile::ErrorText(error).c_str());
}

// The last try to save. The order of the conditions matters: WriteBack runs only for changes that
// have a file to go to, and mWriteError is looked at after WriteBack has set it. A target that is
// not a regular file does not count as a loss.
BaseIniFile::~BaseIniFile()
{
    if (mChanged && !mFileName.empty() && !WriteBack() && mWriteError != MemIniFile::kNotRegularFile)
        RecordUnwritten();
}

// Relaxed order is enough for a number that stands alone. It promises nothing about the list:
// RecordUnwritten raises the count first, so for a moment the list may be one reason shorter.
unsigned BaseIniFile::UnwrittenAtEnd()
{
    return sUnwrittenAtEnd.load(std::memory_order_relaxed);
}

// The copy is made under the lock, so the caller can walk it while other threads add reasons.
std::vector<std::string> BaseIniFile::UnwrittenReasons()
{
    const std::lock_guard<std::mutex> lock(sUnwrittenMutex);
    return UnwrittenList();
}

// The reason comes from the last write error, so this belongs after a failed write-back and before
// another change of state.
void BaseIniFile::RecordUnwritten() const
{
    sUnwrittenAtEnd.fetch_add(1, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(sUnwrittenMutex);
    UnwrittenList().push_back(mFileName + ": " + WriteFailure());
}

// Drops the wish to write, not the values in the copy. Lowering the flag also keeps the destructor
// from trying again and recording the same loss twice.
void BaseIniFile::GiveUpChanges()
{
    if (!mChanged || mFileName.empty())
        return;
    mChanged = false;
    // A device in the file's place keeps settings in memory by choice: nothing is lost.
    if (mWriteError != MemIniFile::kNotRegularFile)
        RecordUnwritten();
}

std::string BaseIniFile::WriteFailure() const
{
    // A failed read outranks the write error, since it is why the write was refused. The two
    // excluded errors fall through and are described by the text of the write error.
    const int readError = mIni->GetReadError();
    if (readError != 0 && readError != MemIniFile::kNotRegularFile && readError != EFBIG)
        return "it could not be read when it was opened (" + MemIniFile::ErrorText(readError) +
               "), and writing it would replace the settings it holds";
    if (mWriteError == MemIniFile::kLocked)
        return "it stayed locked by another program for " +
               std::to_string(MemIniFile::kLockWaitMilliseconds) + " ms";
    // With no write error stored, the general I/O error serves as the reason, so the text does not
    // speak of success.
    return MemIniFile::ErrorText(mWriteError != 0 ? mWriteError : EIO);
}

// True means there is nothing left to write, which includes an object without a file name. After
// false the flag stays raised, so a later Flush or the destructor tries again.
bool BaseIniFile::Flush()
{
    if (!mChanged || mFileName.empty())
        return true;
    if (!WriteBack())
        return false;
    mChanged = false;
    return true;
}

bool BaseIniFile::WriteBack()
{
    if (mIni->UpdateFile())
    {
        // Forgetting the recorded error lets the same failure be reported again if it returns
        // after this success.
        mRecordedError = 0;
        mWriteError = 0;
        return true;
    }
    // errno carries UpdateFile's reason and must be saved at once, because a later call, the
    // recording included, may overwrite it.
    const int error = errno;
    mWriteError = error;
    // The same failure of the same changes is recorded once, however often it is tried.
    if (error == mRecordedError)
        return false;
    mRecordedError = error;
    const int readError = mIni->GetReadError();
    if (readError != 0 && readError != MemIniFile::kNotRegularFile && readError != EFBIG)
        // Refused for what the copy lacks, whatever the file's state now (a lock since let go).
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "The ini file %s could not be read when it was opened (%s): its changes are not written, so "
               "that they do not replace the settings it holds",
               mFileName.c_str(), MemIniFile::ErrorText(readError).c_str());
    else if (error == MemIniFile::kNotRegularFile)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "The ini file %s is not a regular file (a device, a FIFO or a folder): its changes are not "
               "written and it is left as it is",
               mFileName.c_str());
    else if (error == EFBIG && mIni->GetReadError() == 0 && mIni->GetTextSize() > MemIniFile::kMaxFileSize)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "The ini file %s would be larger than %zu MiB: it is not written and keeps its content",
               mFileName.c_str(), MemIniFile::kMaxFileSize >> 20);
    else if (error == MemIniFile::kLocked)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "The ini file %s stayed locked by another program for %d ms: its changes are not written and "
               "it is left as it is",
               mFileName.c_str(), MemIniFile::kLockWaitMilliseconds);
    else
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot write the ini file %s: %s", mFileName.c_str(),
               MemIniFile::ErrorText(error).c_str());
    return false;
}

// A new change makes the next failure worth a record again, even if its error is the one already
// recorded.
void BaseIniFile::Changed()
{
    mChanged = true;
    mRecordedError = 0;
}

// Takes the result of a write to the copy and hands it back. Only an accepted write raises the
// changed flag. A refused one is recorded with its line breaks made visible, so that the record
// itself stays on one line.
bool BaseIniFile::Written(bool written, const std::string& section, const std::string& key)
{
    if (written)
    {
        Changed();
        return true;
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
           "Ini key %s of section %s is not written to %s: a line break in a name or a value would not "
           "read back as written",
           Shown(key).c_str(), Shown(section).c_str(), mFileName.c_str());
    return false;
}

bool BaseIniFile::SectionExists(const std::string& section) const
{
    return mIni->SectionExists(section);
}

std::string BaseIniFile::GetNewSectionName() const
{
    // Date and time of day come from two readings of the clock, as the name always did.
    long unusedMs = 0;
    const tm date = LocalNow(unusedMs);
    long ms = 0;
    const tm time = LocalNow(ms);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The parts are joined
    // without padding: 5 March, 7:08:09 and 45 ms give the year followed by 3578945.
    return std::to_string(date.tm_year + 1900) + std::to_string(date.tm_mon + 1) +
           std::to_string(date.tm_mday) + std::to_string(time.tm_hour) + std::to_string(time.tm_min) +
           std::to_string(time.tm_sec) + std::to_string(ms);
}

std::string BaseIniFile::GetNewSectionName(const std::string& prefix) const
{
    return prefix + GetNewSectionName();
}

void BaseIniFile::GetAllSections(std::vector<std::string>& sections) const
{
    mIni->ReadSections(sections);
}

void BaseIniFile::GetSection(const std::string& section, std::vector<std::string>& keys) const
{
    mIni->ReadSection(section, keys);
}

void BaseIniFile::GetSectionValues(const std::string& section, std::vector<std::string>& lines) const
{
    mIni->ReadSectionValues(section, lines);
}

// Raises the flag without asking whether the section existed, so removing an absent one also leads
// to a write-back. DeleteKey does the same.
void BaseIniFile::RemoveChildSection(const std::string& section)
{
    mIni->EraseSection(section);
    Changed();
}

void BaseIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    mIni->DeleteKey(section, key);
    Changed();
}

std::string BaseIniFile::GetKeyValue(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) const
{
    return mIni->ReadString(section, key, defaultValue);
}

void BaseIniFile::SetKeyValue(const std::string& section, const std::string& key, const std::string& value)
{
    // The result is not passed on: a caller learns of a refused value only from the error record.
    Written(mIni->WriteString(section, key, value), section, key);
}

int BaseIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    return mIni->ReadInteger(section, key, defaultValue);
}

void BaseIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    Written(mIni->WriteInteger(section, key, value), section, key);
}

bool BaseIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    return mIni->ReadBool(section, key, defaultValue);
}

void BaseIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    Written(mIni->WriteBool(section, key, value), section, key);
}

// Any number but 0 is true, so "2" counts as true. A missing or empty value is false without a
// record, and there is no default to pass, unlike ReadBool.
bool BaseIniFile::GetBoolData(const std::string& section, const std::string& key) const
{
    // A value that is not a number counts as false instead of ending the process.
    const std::string value = mIni->ReadString(section, key, std::string());
    int number = 0;
    if (!value.empty() && !MemIniFile::ToInteger(value, number))
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Ini key %s of section %s is not a number: %s",
               key.c_str(), section.c_str(), value.c_str());
    return number != 0;
}

// The number is returned as it stands in the file, 0 or negative included. It is not compared with
// the keys present; GetListKeyCount does that.
int BaseIniFile::GetConfigLineCount(const std::string& section, const std::string& countKey) const
{
    const std::string value = mIni->ReadString(section, countKey, std::string());
    if (value.empty())
        return kDefaultLineCount;
    int count = 0;
    if (!MemIniFile::ToInteger(value, count))
    {
        // Not a number: read the list as if the count were absent instead of ending the process.
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Ini key %s of section %s is not a number: %s",
               countKey.c_str(), section.c_str(), value.c_str());
        return kDefaultLineCount;
    }
    return count;
}

// Gives the smaller of the configured count and what the section really holds. With first key
// "Col", keys Col, Col1 and Col3 and no count, the count is 20 and present becomes 4, so the
// result is 4 and the missing Col2 is read as empty. With a count of 2 the result is 2.
int BaseIniFile::GetListKeyCount(const std::string& section, const std::string& firstKey,
                                 const std::string& countKey) const
{
    const int count = GetConfigLineCount(section, countKey);
    // One more than the highest continuation number present (1 for the first key alone).
    std::vector<std::string> keys;
    mIni->ReadSection(section, keys);
    int present = 0;
    for (const std::string& key : keys)
    {
        // Names are compared without regard to case, and only over the length of the first key.
        // What follows must then be nothing or a plain number, which also leaves out a count key
        // such as "ColCount".
        if (key.size() < firstKey.size() || strncasecmp(key.c_str(), firstKey.c_str(), firstKey.size()) != 0)
            continue;
        const std::string number = key.substr(firstKey.size());
        if (number.empty())
        {
            present = std::max(present, 1);
            continue;
        }
        // Five digits at most keep stoi and the added 1 within an int. A leading 0 is refused
        // because continuation keys are built with to_string, starting at 1, and never carry one.
        if (number.size() > 5 || number[0] == '0' ||
            number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        present = std::max(present, std::stoi(number) + 1);
    }
    // The upper limit holds however high a number some key name carries, so one stray key cannot
    // make the readers loop for long.
    const int bound = std::min(present, kMaxListKeys);
    if (count <= bound)
        return count;
    // A missing or empty count is no mistake: the default of 20 is often more than a list has, so
    // only a count written in the file is worth a warning.
    if (!mIni->ReadString(section, countKey, std::string()).empty())
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
               "Ini key %s of section %s counts %d keys %s, %d present: only these are read",
               countKey.c_str(), section.c_str(), count, firstKey.c_str(), bound);
    return bound;
}

// A separator at the very end adds no empty item, but two in a row do: with ";", both "a;b" and
// "a;b;" give a and b, while "a;;b" gives a, an empty item and b.
void BaseIniFile::GetKeyData(const std::string& section, const std::string& key, const std::string& separator,
                             std::vector<KeyData>& items) const
{
    const std::string value = GetKeyValue(section, key, std::string());
    items.clear();
    // An empty separator would match at the current position again and again, so the whole value
    // is taken as one item.
    if (separator.empty())
    {
        if (!value.empty())
            items.emplace_back(value);
        return;
    }
    std::size_t pos = 0;
    while (pos < value.size())
    {
        const std::size_t s = value.find(separator, pos);
        if (s == std::string::npos)
        {
            items.emplace_back(value.substr(pos));
            break;
        }
        items.emplace_back(value.substr(pos, s - pos));
        pos = ItemEnd(s, separator);
    }
}

// Reads items of the form name, bracketed value, separator. An item counts only when its separator
// is there: "a(1);b(2);" gives a with 1 and b with 2, while in "a(1);b(2)" the list ends after a.
void BaseIniFile::GetKey1ValueData(const std::string& section, const std::string& key,
                                   const std::string& separator, const std::string& open,
                                   const std::string& close, std::vector<Key1ValueData>& items) const
{
    const std::string value = GetKeyValue(section, key, std::string());
    items.clear();
    ListItems list(value, separator, open, close);
    std::size_t pos = 0;
    while (pos < value.size())
    {
        std::size_t s, o, c;
        if (!list.Find(pos, s, o, c))
            break;
        // For "b(2);" o is 1, so the value starts at 2; with c at 3 its length is 1. If the
        // closing bracket comes before that start, the length is 0, because the unsigned
        // difference would wrap.
        const std::size_t from = o + open.size();
        const std::size_t valueLength = c > from ? c - from : 0;
        if (!list.Spend(o + valueLength))
            break;
        items.emplace_back(value.substr(pos, o), value.substr(pos + from, valueLength));
        // Moves on by at least one character, so the loop ends even when items are empty.
        pos += std::min(value.size() - pos, ItemEnd(s, separator));
    }
}

// Like GetKey1ValueData, but the bracketed text is split in two at the first value separator. With
// ",", "a(1,2);" gives a, 1 and 2, and "a(1,2,3);" gives a, 1 and "2,3".
void BaseIniFile::GetKey2ValueData(const std::string& section, const std::string& key,
                                   const std::string& separator, const std::string& valueSeparator,
                                   const std::string& open, const std::string& close,
                                   std::vector<Key2ValueData>& items) const
{
    const std::string value = GetKeyValue(section, key, std::string());
    items.clear();
    ListItems list(value, separator, open, close);
    std::size_t pos = 0;
    while (pos < value.size())
    {
        std::size_t s, o, c;
        if (!list.Find(pos, s, o, c))
            break;
        const std::size_t from = o + open.size();
        const std::size_t insideLength = c > from ? c - from : 0;
        if (!list.Spend(o + insideLength))
            break;
        // A view limited to the bracketed text, so the search for the value separator cannot run
        // into the next item and nothing is copied for it. It points into value, which must stay
        // unchanged while the view is in use.
        const std::string_view inside = std::string_view(value).substr(pos + from, insideLength);
        const std::size_t v = valueSeparator.empty() ? std::string::npos : inside.find(valueSeparator);
        // An item without a value separator ends the list here; it is not skipped, and the items
        // after it are not read.
        if (v == std::string::npos)
            break;
        items.emplace_back(value.substr(pos, o), std::string(inside.substr(0, v)),
                           std::string(inside.substr(v + valueSeparator.size())));
        pos += std::min(value.size() - pos, ItemEnd(s, separator));
    }
}

// Reads bracketed rows of values and keeps those with exactly the wanted number of columns. For
// "(1,2);(3);" with ";" and "," the first row has s=5, o=0, c=4 and the text "1,2". The second
// starts at 6 with c=2 and the text "3". With columns 2 only the first row remains.
void BaseIniFile::GetVectorData(const std::string& section, const std::string& key,
                                const std::string& separator, const std::string& innerSeparator,
                                const std::string& open, const std::string& close,
                                std::vector<std::vector<std::string>>& rows, int columns) const
{
    const std::string value = GetKeyValue(section, key, std::string());
    rows.clear();
    ListItems list(value, separator, open, close);
    std::size_t pos = 0;
    while (pos < value.size())
    {
        std::size_t s, o, c;
        if (!list.Find(pos, s, o, c))
            break;
        // The row's text is taken as if the row began with its opening bracket.
        const std::size_t rest = value.size() - pos;
        // With c at 0 the length c - 1 would wrap, so such a row gets an empty text.
        const std::string_view rowText =
            c >= 1 && o + 1 <= rest ? std::string_view(value).substr(pos + o + 1, c - 1) : std::string_view();
        if (!list.Spend(rowText.size()))
            break;
        std::vector<std::string> values;
        std::size_t at = 0;
        // A separator at the end of the row adds no empty value: "1,2," has two values, as "1,2"
        // has.
        while (at < rowText.size())
        {
            const std::size_t i =
                innerSeparator.empty() ? std::string::npos : rowText.find(innerSeparator, at);
            if (i == std::string::npos)
            {
                values.emplace_back(rowText.substr(at));
                break;
            }
            values.emplace_back(rowText.substr(at, i - at));
            at = i + innerSeparator.size();
        }
        if (!values.empty())
            rows.push_back(std::move(values));
        pos += s + 1;
    }
    // Rows of another width are dropped without a record, so a row's index need not match its
    // place in the text.
    std::erase_if(rows, [columns](const std::vector<std::string>& row)
                  { return static_cast<int>(row.size()) != columns; });
}

// Joins the items of the first key and its numbered continuations in order: "a;b;" under the first
// key and "c;" under the one numbered 1 give a, b, c. A gap in the numbers adds nothing, and a
// negative count reads no key.
void BaseIniFile::GetASVData(std::vector<std::string>& items, const std::string& section,
                             const std::string& firstKey, const std::string& countKey) const
{
    const int count = GetListKeyCount(section, firstKey, countKey);
    items.clear();
    std::vector<KeyData> keyItems;
    for (int i = 0; i < count; ++i)
    {
        GetKeyData(section, i == 0 ? firstKey : firstKey + std::to_string(i), ";", keyItems);
        for (KeyData& item : keyItems)
            items.push_back(std::move(item.Key));
    }
}

// Spreads the items over as many keys as the line limit asks for. With first key "K" and items of
// 600 and 500 characters, the first fits (1+0+601+1 = 603), but the second would make 1+601+501+1
// = 1104. So K holds the first, K1 the second, and the count is 2. Continuation keys left by a
// longer list are not deleted; the count keeps readers from them.
void BaseIniFile::SetASVData(const std::vector<std::string>& items, const std::string& section,
                             const std::string& firstKey, const std::string& countKey)
{
    // A name or an item with a line break would break the file: the list stays as it was.
    const auto broken = [](const std::string& text) { return MemIniFile::HoldsLineBreak(text); };
    // Everything is checked before the first write, so a refused list is not left half replaced.
    // The record names the first key, whichever text held the line break.
    if (broken(section) || broken(firstKey) || broken(countKey) ||
        std::any_of(items.begin(), items.end(), broken))
    {
        Written(false, section, firstKey);
        return;
    }
    std::string currentKey = firstKey;
    std::string gathered;
    int n = 0;
    for (const std::string& text : items)
    {
        const std::size_t itemLength = text.size() + 1; // the item and its ";"
        // The last 1 stands for the "=" between name and value.
        if (currentKey.size() + gathered.size() + itemLength + 1 <= kMaxKeyLine)
        {
            gathered += text;
            gathered += ';';
            continue;
        }
        mIni->WriteString(section, currentKey, gathered);
        ++n;
        currentKey = firstKey + std::to_string(n);
        gathered = text + ';';
    }
    // Also reached with no items: the first key is then written empty with a count of 1, which
    // reads back as an empty list.
    mIni->WriteString(section, currentKey, gathered);
    mIni->WriteString(section, countKey, std::to_string(n + 1));
    Changed();
}

void BaseIniFile::Reset()
{
    if (mFileName.empty())
        return;
    // A file that does not exist needs no emptying, so ENOENT is not reported. Only the file is
    // cut; the settings in the copy stay.
    if (::truncate(mFileName.c_str(), 0) != 0 && errno != ENOENT)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot empty the ini file %s: %s", mFileName.c_str(),
               std::strerror(errno));
    // The file no longer holds what the copy was read from: the next write-back writes it whole.
    mIni->SetText(mIni->GetText());
}

int BaseIniFile::GetReadError() const
{
    return mIni->GetReadError();
}

// Reads the file afresh and lets the copy take over the named keys from it. Returns 0, or the read
// error, in which case the copy is untouched.
int BaseIniFile::TakeKeysFromFile(const std::string& section, const std::vector<std::string>& keys)
{
    if (mFileName.empty())
        return 0;
    std::string content;
    const int error = MemIniFile::ReadFile(mFileName, content);
    // A missing file or folder is treated as a file without keys, not as a failure.
    if (error != 0 && error != ENOENT && error != ENOTDIR)
        return error;
    // A separate object parses the text just read, so the copy's other keys and their unwritten
    // changes are not replaced by it.
    MemIniFile file{std::string()};
    file.SetText(content);
    mIni->TakeKeys(section, keys, file);
    // Once nothing differs any more, the flag is lowered so that neither Flush nor the destructor
    // writes the file. Changes to other keys keep it raised.
    if (!mIni->HasChanges())
        mChanged = false;
    return 0;
}

// Gives up the pending changes of the named keys only; a later write-back still carries those of
// other keys.
void BaseIniFile::ForgetChanges(const std::string& section, const std::vector<std::string>& keys)
{
    mIni->ForgetChanges(section, keys);
    if (!mIni->HasChanges())
        mChanged = false;
}
