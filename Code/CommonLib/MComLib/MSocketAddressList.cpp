/*
 * Keeps the alternative addresses of a connection and decides which one to try next. Addresses and
 * attempt counts lie in two parallel sequences; mActive is the index in use, mTries counts the
 * attempts on it and mLastBackup remembers the backup used last. GetNextAddress advances this
 * state, while GetNextPosition foretells its result without changing anything, so the two must
 * change together. With mInOrder the list is walked round; otherwise the first address is the
 * primary and alternates with the backups: positions 1, 2, 1, 3, 1 and so on.
 */
#include "MSocketAddressList.h"

#include "MComReport.h"
#include "MError.h"

MSocketAddressList::MSocketAddressList(const MSocketAddress& address, Attempts attempts)
{
    Add(address, attempts);
}

MSocketAddressList::MSocketAddressList(const std::vector<std::string>& hosts,
                                       const std::vector<MIpService>& services,
                                       const std::vector<Attempts>* attempts, bool lookUpNamesNow)
{
    AddMultiple(hosts, services, attempts, 0, lookUpNamesNow);
}

MSocketAddressList::MSocketAddressList(const std::string& host, const MIpService& service)
{
    Add(host, service, 1);
}

MSocketAddressList::MSocketAddressList(const std::vector<MIpHostService>& list)
{
    // The explicit 1 keeps the first entry from getting the 3 attempts that Add gives for 0.
    for (const MIpHostService& entry : list)
        Add(entry.GetHost(), entry.GetService(), 1);
}

void MSocketAddressList::Add(const MSocketAddress& address, Attempts attempts)
{
    if (attempts > msMaxAttempts)
        attempts = msMaxAttempts;
    // Zero asks for the default, 3 for the first address and 1 for later ones, so this must run
    // before the address is stored.
    if (attempts == 0)
        attempts = mAddresses.empty() ? 3 : 1;
    mAddresses.push_back(address);
    mAttempts.push_back(attempts);
    if (MComTraceLevel() > 0)
        MComTrace("Added address [" + std::to_string(mAddresses.size()) +
                  "] to list: " + address.GetDescription());
}

void MSocketAddressList::Add(const std::string& host, const MIpService& service, Attempts attempts,
                             bool lookUpNameNow)
{
    Add(MSocketAddress(service, EnumTransport::tcp, &host, lookUpNameNow), attempts);
}

void MSocketAddressList::AddMultiple(const std::vector<std::string>& hosts,
                                     const std::vector<MIpService>& services,
                                     const std::vector<Attempts>* attempts, size_t first, bool lookUpNamesNow)
{
    size_t count = hosts.size();
    if (hosts.size() != services.size())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "SocketAddressList number of host [%i] does not match number of service [%i].",
               int(hosts.size()), int(services.size()));
        // A mismatch is reported but does not stop the work: the pairs that have both a host and a
        // service are still added.
        if (services.size() < count)
            count = services.size();
    }
    for (size_t i = first; i < count; ++i)
    {
        Attempts tries = 1;
        // Attempts go by the host's own index even when first skips some, and the last entry
        // serves the rest: {3, 1} for four hosts gives 3, 1, 1, 1.
        if (attempts && !attempts->empty())
            tries = i < attempts->size() ? (*attempts)[i] : attempts->back();
        Add(hosts[i], services[i], tries, lookUpNamesNow);
    }
}

void MSocketAddressList::Trace(const char* what, const MSocketAddress& address) const
{
    if (MComTraceFirst())
        MComTrace(what + address.GetDescription() + " at: " + MComEventTimeText());
}

size_t MSocketAddressList::GetNextPosition() const
{
    if (mAddresses.size() < 2)
        return mAddresses.size();
    if (mTries < mAttempts[mActive])
        return mActive + 1;
    if (mInOrder)
        return mActive + 1 < mAddresses.size() ? mActive + 2 : 1;
    if (mActive == mLastBackup && mLastBackup != 0)
        return 1;
    // With three addresses, the primary used up and mLastBackup at 2, the backups wrap to index 1,
    // which is position 2.
    return (mLastBackup + 1 < mAddresses.size() ? mLastBackup + 1 : 1) + 1;
}

bool MSocketAddressList::NextStartsRound() const
{
    if (!mInOrder || mAddresses.size() < 2)
        return true;
    // On the primary with attempts left, only a retry; a fresh or used-up primary, or the wrap
    // from the last address, a new round.
    if (mActive == 0 && mTries > 0 && mTries < mAttempts[0])
        return false;
    // Position 1 comes up here when the primary has not been tried yet or the last address is used
    // up.
    return GetNextPosition() == 1;
}

MSocketAddress* MSocketAddressList::GetNextAddress()
{
    // A single address is handed out without end and without counting tries. The pointer leads
    // into the list's own storage, not to a copy.
    if (mAddresses.size() < 2)
        return mAddresses.empty() ? nullptr : &mAddresses[0];
    if (mInOrder && mTries >= mAttempts[mActive])
    {
        mActive = mActive + 1 < mAddresses.size() ? mActive + 1 : 0;
        mLastBackup = mActive;
        // The switch counts as the new address's first attempt.
        mTries = 1;
        Trace("Switch to address: ", mAddresses[mActive]);
        return &mAddresses[mActive];
    }
    if (mTries < mAttempts[mActive])
    {
        ++mTries;
        if (mTries == 1)
            Trace("Activate address: ", mAddresses[mActive]);
        else
            Trace(("Retry address [" + std::to_string(mTries) + "/" + std::to_string(mAttempts[mActive]) +
                   "]: ")
                      .c_str(),
                  mAddresses[mActive]);
        return &mAddresses[mActive];
    }
    if (mActive == mLastBackup && mLastBackup != 0)
        mActive = 0;
    else
    {
        mLastBackup = mLastBackup + 1 < mAddresses.size() ? mLastBackup + 1 : 1;
        mActive = mLastBackup;
    }
    // Unlike the in-order switch, this one is not counted: a backup with 1 attempt is handed out
    // here and once more by the branch above before the next switch.
    mTries = 0;
    Trace("Switch to address: ", mAddresses[mActive]);
    return &mAddresses[mActive];
}

void MSocketAddressList::SuccessfullConnection()
{
    ResetAddressList();
    ResetReportErrors();
}

void MSocketAddressList::ResetReportErrors()
{
    for (MSocketAddress& address : mAddresses)
        address.SetReport(true);
}

void MSocketAddressList::SetActiveAddress(size_t position)
{
    if (position < 1 || position > mAddresses.size())
        return;
    // Setting mLastBackup too makes the alternation go on from here: after position 3 comes the
    // primary, then position 4, or 2 when there is no fourth.
    mActive = mLastBackup = position - 1;
    mTries = 0;
}

void MSocketAddressList::ResetAddressList()
{
    mActive = mLastBackup = mTries = 0;
}

const MSocketAddress* MSocketAddressList::GetAddress(size_t position, Attempts* attempts) const
{
    if (mAddresses.empty() || position > mAddresses.size())
        return nullptr;
    // Position 0 means the active address here, whereas GetDescription takes 0 as the whole list;
    // other positions count from 1.
    const size_t index = position == 0 ? mActive : position - 1;
    if (attempts)
        *attempts = mAttempts[index];
    return &mAddresses[index];
}

std::string MSocketAddressList::GetDescription(size_t position, const std::string& separator) const
{
    std::string text;
    if (position > mAddresses.size())
        return text;
    const size_t first = position == 0 ? 0 : position - 1;
    const size_t last = position == 0 ? mAddresses.size() : position;
    for (size_t i = first; i < last; ++i)
    {
        if (i != first)
            text += separator;
        text += mAddresses[i].GetDescription() + " [Retries=" + std::to_string(mAttempts[i]) + "]";
    }
    return text;
}
