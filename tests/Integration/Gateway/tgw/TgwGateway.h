#pragma once
// A small gateway that proves the framework as a process: one feed connection whose messages
// are appended to a journal file (truncated at start, rebuilt by replay), and a control view
// "Tgw" with the message count and a digest of the messages.

#include "BaseGateway.h"
#include "MEventActiveTcpSocket.h"

#include <cstdint>
#include <cstdio>
#include <string>

class TgwGateway;

// Appends every feed message to the journal.
class TgwFeedHandler : public MMapMessage
{
public:
    explicit TgwFeedHandler(TgwGateway& gateway) : MMapMessage("TgwFeed"), mGateway(gateway) {}
    void Execute(const char* data, uint32_t length) override;
    // The feed is the watcher link's reference event: its connects and losses go there too.
    void ExecuteTechnical(const TechnicalInfoData* data, uint32_t length) override;

private:
    TgwGateway& mGateway;
};

class TgwGateway : public BaseGateway
{
public:
    static constexpr int32_t kFeedId = 100;
    static constexpr int32_t kControlledId = 101;

    TgwGateway(bool standAlone, bool callBaseInitialiseAction);
    ~TgwGateway() override;

    std::string GetGatewayName() const override { return "TGW"; }
    void GatewayArguments() override;
    bool InitialiseGateway() override;
    bool InitialiseAction() override;
    void InitialiseBusinessState() override;
    void InitialiseEventLogSettings(EventLogSettings& settings) override;
    void AfterRecovery() override;

    void OnFeedMessage(const char* data, uint32_t length);
    uint64_t GetCount() const { return mCount; }
    std::string GetDigest() const;

private:
    bool mCallBaseInitialiseAction;
    MControlView mView;
    TgwFeedHandler mFeedHandler;
    MEventActiveTcpSocket* mFeed = nullptr;
    // The watcher link's controlled event, when a watcher is configured.
    MEvent* mControlled = nullptr;
    FILE* mJournal = nullptr;
    uint64_t mCount = 0;
    uint64_t mDigest = 1469598103934665603ull;
    // Options of the test gateway itself (read before construction by the program).
    bool mMasterSlave = false;
    bool mNoManager = false;
    bool mSkipBaseAction = false;
    // "Tgw Confirm": the slave confirms the data packets it processed.
    bool mConfirm = false;
};
