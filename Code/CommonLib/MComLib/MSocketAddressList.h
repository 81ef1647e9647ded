#pragma once
// The ordered alternative addresses of one outgoing connection: a primary and backups, each with
// its count of attempts, handed out primary, backup, primary, next backup and so on.

#include "MSocketAddress.h"

#include <cstddef>
#include <string>
#include <vector>

class MSocketAddressList
{
public:
    // Attempt counts run from 0 to 99; 0 asks for the default (3 for the first address, else 1).
    using Attempts = unsigned int;
    static constexpr Attempts msMaxAttempts = 99;

    MSocketAddressList() = default;
    MSocketAddressList(const MSocketAddress& address, Attempts attempts);
    // With lookUpNamesNow false, host names are left for the connection to look up when it
    // connects (MSocketAddress::NeedsLookup).
    MSocketAddressList(const std::vector<std::string>& hosts, const std::vector<MIpService>& services,
                       const std::vector<Attempts>* attempts, bool lookUpNamesNow = true);
    MSocketAddressList(const std::string& host, const MIpService& service);
    explicit MSocketAddressList(const std::vector<MIpHostService>& list);

    void Add(const MSocketAddress& address, Attempts attempts);
    void Add(const std::string& host, const MIpService& service, Attempts attempts,
             bool lookUpNameNow = true);
    void AddMultiple(const std::vector<std::string>& hosts, const std::vector<MIpService>& services,
                     const std::vector<Attempts>* attempts, size_t first, bool lookUpNamesNow = true);

    // The address for the next connection attempt (null for an empty list).
    MSocketAddress* GetNextAddress();
    // In order: each address in list order for its count of attempts, the last followed by the
    // primary again (every host in turn, none tried twice in a row beyond its count). Otherwise
    // the primary between backups, as GetNextAddress says.
    void SetInOrder(bool inOrder) { mInOrder = inOrder; }
    bool IsInOrder() const { return mInOrder; }
    // The position (from 1) of the address the next GetNextAddress gives; 0 for an empty list.
    size_t GetNextPosition() const;
    // In order: whether the next attempt begins a new round over the list (the primary's first
    // attempt, after a reset or after the last address). Otherwise always true.
    bool NextStartsRound() const;
    // Back to the primary after a success; every address reports again.
    void SuccessfullConnection();
    void ResetReportErrors();
    // Makes the address at position (from 1) active and the last backup.
    void SetActiveAddress(size_t position);
    void ResetAddressList();
    // Position 0: the active address; 1 to size: that address; else null.
    const MSocketAddress* GetAddress(size_t position, Attempts* attempts) const;
    // The address at index (from 0), to change it; null past the end.
    MSocketAddress* AddressAt(size_t index)
    {
        return index < mAddresses.size() ? &mAddresses[index] : nullptr;
    }
    std::string GetDescription(size_t position, const std::string& separator) const;

    size_t GetSize() const { return mAddresses.size(); }
    bool IsEmpty() const { return mAddresses.empty(); }
    size_t GetActiveIndex() const { return mActive; }

private:
    void Trace(const char* what, const MSocketAddress& address) const;

    std::vector<MSocketAddress> mAddresses;
    std::vector<Attempts> mAttempts;
    size_t mActive = 0;
    size_t mLastBackup = 0;
    size_t mTries = 0;
    bool mInOrder = false;
};
