#pragma once
// The slave's side of the link: the event that turns the master's Data messages into entries of
// the master's connections at the master's times, and the handler "SlaveLink" of the link's own
// messages (the offer, errors).

#include "MEvent.h"
#include "MMapMessage.h"

#include <cstdint>

class BaseGateway;
class MComVectorMessageBase;
class MMasterSlaveLinkMgr;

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

private:
    MSlaveLinkEventClient* mEvent;
    MComVectorMessageBase& mQueue;
    MMasterSlaveLinkMgr& mManager;
};
