#pragma once
// The slave's side of the link: the event that turns the master's Data messages into entries of
// the master's connections at the master's times, and the handler "SlaveLink" of the link's own
// messages (the offer, errors).

#include "MEvent.h"
#include "MMapMessage.h"

#include <cstdint>
#include <string>

class BaseGateway;
class MComVectorMessageBase;
class MMasterSlaveLinkMgr;
namespace MasterSlaveLink
{
struct DataHeader;
}

class MSlaveLinkEventClient : public MEvent
{
public:
    static constexpr int32_t kEventId = 3813;

    // Takes ownership of the connection, which the mediator no longer polls itself.
    MSlaveLinkEventClient(int32_t id, MEvent* connection, BaseGateway& gateway);
    ~MSlaveLinkEventClient() override;

    void KeepAlive() override;
    int PrepareInfo(bool wait) override;
    int SendInfo(MEventLog* log) override;
    const char* GetActiveInfo(uint64_t& size) override;
    const char* GetTechnicalActiveInfo(uint64_t& size) override;
    bool Disconnect() override;
    void set_Actif(bool active) override;
    void RefreshStatus(const char* text) override;
    virtual void PushBackControl(const void* data, unsigned long long length);

    void SetEnable(bool enable);
    MEvent* RemoveIo();
    void SetNeedConfirmation(bool on) { mConfirmationRequired = on; }
    MEvent* GetConnection() const { return mConnection; }

    // The master's Data messages for the slave's own positions from to end (excluded) are
    // compared with the slave's own queue and not replayed again: a slave goes on only from a
    // log that is a prefix of its master's. offset: the master's position of the slave's 0.
    void StartCheck(MComVectorMessageBase& own, uint64_t from, uint64_t end, int64_t offset);
    // Whether the master's queue, as its offer shows it, still serves a slave with an empty log.
    void SetMasterHoldsStart(bool holds) { mMasterHoldsStart = holds; }
    bool IsChecking() const { return mCheckNext < mCheckEnd; }
    // The master's position asked for, and the slave's own count, of the check.
    int64_t GetCheckRequest() const { return static_cast<int64_t>(mCheckFrom) + mCheckOffset; }
    uint64_t GetCheckEnd() const { return mCheckEnd; }
    // Ends the process with status 1, saying on standard error why the slave cannot follow its
    // master and what the operator must do.
    [[noreturn]] void RefuseToFollow(const std::string& why);
    // The same when the master's ring queue no longer reaches back to what the slave needs.
    [[noreturn]] void CannotReachBack(const std::string& why);

private:
    MEvent* mConnection;
    int32_t mOwnId;
    MMasterSlaveLinkMgr* mManager;
    char mConfirm[10];
    uint32_t mNumberToConfirm = 0;
    bool mConfirmPending = false;
    bool mConfirmationRequired = false;
    BaseGateway& mGateway;
    bool mConnectionTechnicalPending = false;
    bool mTechnicalStored = false;
    bool mEnabled = true;
    // How long after the request a HeartBeat may still precede the requested entries.
    static constexpr int64_t kCheckSilenceNs = 3000000000ll;
    void CheckOwnEntry(const char* data, uint64_t size, const MasterSlaveLink::DataHeader& header);

    MComVectorMessageBase* mCheckQueue = nullptr;
    uint64_t mCheckFrom = 0;
    uint64_t mCheckNext = 0;
    uint64_t mCheckEnd = 0;
    int64_t mCheckOffset = 0;
    int64_t mCheckSinceNs = 0;
    // The last message of the master during the check was a HeartBeat.
    bool mCheckHeartBeat = false;
    bool mMasterHoldsStart = true;
};

class MMapSlaveLink : public MMapMessage
{
public:
    MMapSlaveLink(MMasterSlaveLinkMgr& manager, MSlaveLinkEventClient* event, MComVectorMessageBase& queue);

    void Execute(const char* data, uint32_t length) override;
    void ExecuteTechnical(const TechnicalInfoData* data, uint32_t length) override;
    virtual void SendMsgToMaster(const void* data, unsigned long long length);
    virtual void OnAcceptedConnect(bool sisci) const;
    virtual void SetGatewayNeedConfirmation();
    // Answers the master's offer with the position from which the slave resumes.
    void ProcessConnect(const char* offer, uint32_t length);
    void SendTerminate();
    void SetEvent(MSlaveLinkEventClient* event) { mEvent = event; }
    // How many of its last entries a slave compares with its master's at each connection.
    static constexpr int64_t kCheckWindow = 100;

private:
    MSlaveLinkEventClient* mEvent;
    MComVectorMessageBase& mQueue;
    MMasterSlaveLinkMgr& mManager;
};
