#pragma once

#include "WholeFile.h"

#include <string>
#include <vector>

class BaseIniFile;

// The report bookkeeping of one user in the user's report section: the keys LastTradeBaseKey,
// LastSequence, LastReportDate and PendingReport. Every session of the user changes it only while
// it holds the bookkeeping's lock (a file beside the ini that is never replaced or removed, so
// that every session locks the same file), from what the file holds then, and writes the change
// through at once. A change that cannot be written is forgotten, so that no later write-back of
// the session puts an older value over another session's newer one: the file stays the truth.
class ReportBookkeeping
{
public:
    static constexpr const char* kLastTradeBaseKey = "LastTradeBaseKey";
    static constexpr const char* kLastSequence = "LastSequence";
    static constexpr const char* kLastReportDate = "LastReportDate";
    // The report under way, recorded before its file takes its name and removed once it has.
    static constexpr const char* kPendingReport = "PendingReport";
    static const std::vector<std::string>& Keys();

    // The bookkeeping of the section of ini; nothing is locked or read yet.
    ReportBookkeeping(BaseIniFile& ini, std::string section);
    // Releases the lock.
    ~ReportBookkeeping();
    ReportBookkeeping(const ReportBookkeeping&) = delete;
    ReportBookkeeping& operator=(const ReportBookkeeping&) = delete;

    // Takes the lock, waiting for another session's milliseconds at most, then the keys as the
    // file holds them now. False, with why (a clause that follows "Cannot make a report: "), when
    // either cannot be done: nothing may be made from the bookkeeping then.
    bool Begin(std::string& why, int milliseconds = kWholeFileLockWaitMilliseconds);
    // Whether the last Begin failed only because another holder kept the lock.
    bool LockWasHeld() const { return mLockWasHeld; }
    // Writes the ini's changes through. False, with why, when they could not be written: the
    // bookkeeping's changes are then forgotten (see Forget), the other changes stay pending.
    bool Write(std::string& why);
    // Forgets the bookkeeping's changes not yet written: the keys take what the file holds now,
    // or, when it cannot be read, what they held at Begin.
    void Forget();
    // Whether the keys are the file's as last read (after Begin or Forget); false when the file
    // could not be read then, so that what it holds now is not known.
    bool KeysFromFile() const { return mKeysFromFile; }

    BaseIniFile& Ini() const { return mIni; }
    const std::string& Section() const { return mSection; }
    // The start of the temporary names of this bookkeeping's reports in a folder, the same for
    // every session that shares the lock and no other: only those sessions, which settle a report
    // under way before they make one, sweep a temporary a killed session left.
    std::string TemporaryPrefix() const;
    // The lock's file of an ini file (its links followed).
    static std::string LockFileName(const std::string& iniFile);

private:
    BaseIniFile& mIni;
    std::string mSection;
    std::string mLockName;
    int mLockFd = -1;
    bool mLockWasHeld = false;
    bool mKeysFromFile = false;
    // The keys as Begin took them (the second false: absent).
    std::vector<std::pair<bool, std::string>> mTaken;
};
