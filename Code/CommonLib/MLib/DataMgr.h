#pragma once
// The data managers against which clearing commands execute in a server process: an abstract
// store running numbered actions on records inside transactions, and a manager made of
// several managers that runs each action on the fastest one or on all that serve it.

#include "MError.h"

#include <cstdint>
#include <string>
#include <vector>

class Command;

class DataMgr
{
public:
    DataMgr() = default;
    DataMgr(const DataMgr&) = delete;
    DataMgr& operator=(const DataMgr&) = delete;

    virtual bool ConnectionSaveTrans() = 0;
    virtual bool ConnectionCancelTrans() = 0;
    virtual bool ConnectionStartTrans() = 0;
    virtual ~DataMgr() = default;
    virtual bool SaveTrans();
    virtual bool CancelTrans();
    virtual bool StartTrans();
    virtual bool Execute(Command* record, uint64_t actionCode, void* data) = 0;
    virtual bool IsActionCodeActive(uint64_t actionCode, bool& single) = 0;
    virtual bool IsConnected() { return mConnected; }
    virtual bool Start() { return true; }
    virtual bool ShouldRetry(bool flag) = 0;
    virtual bool Connect()
    {
        mConnected = true;
        return true;
    }
    virtual void Disconnect() { mConnected = false; }
    virtual std::string GetDescription() { return std::string(); }
    virtual int GetAccessSpeed() { return 10; }
    // Execute, then a report: an error record of the level on failure, a trace line on success
    // when the trace level is 5 or more. The text is formatted once (at most 299 characters).
    virtual bool ExecuteWithMsg(Command* record, int actionCode, void* data, const char* source, int line,
                                ERROR_LEVEL level, const char* format, ...)
        __attribute__((format(printf, 8, 9)));
    virtual void FreeResources(uint64_t actionCode) = 0;
    virtual void FreeAllResources() = 0;
    virtual void Remove(uint64_t) {}

    bool IsTransactionOpen() const { return mTransaction; }

protected:
    bool mTransaction = false;
    bool mConnected = false;
};

// A data manager made of several; owns them.
class DataMultiMgr : public DataMgr
{
public:
    // Action codes at or above this are served by no manager: the action table stays bounded
    // whatever code a caller passes.
    static constexpr uint64_t kMaxActionCode = 4096;

    struct Data
    {
        bool mComputed = false;
        bool mFound = false;
        bool mSingle = true;
        uint64_t mBest = 0;
        std::vector<uint64_t> mManagers;
    };

    explicit DataMultiMgr(const std::string& name) : mName(name) { mConnected = true; }
    ~DataMultiMgr() override;

    void AddDataMgr(DataMgr* manager);
    // The action table entry of the code, computed on first use.
    Data& GetDataInfo(uint64_t actionCode);

    bool ConnectionSaveTrans() override { return true; }
    bool ConnectionCancelTrans() override { return true; }
    bool ConnectionStartTrans() override { return true; }
    bool SaveTrans() override;
    bool CancelTrans() override;
    bool StartTrans() override;
    bool Execute(Command* record, uint64_t actionCode, void* data) override;
    bool IsActionCodeActive(uint64_t actionCode, bool& single) override;
    bool Start() override;
    bool ShouldRetry(bool flag) override;
    std::string GetDescription() override { return mName + ":" + "multi"; }
    void FreeResources(uint64_t actionCode) override;
    void FreeAllResources() override;

    const std::vector<DataMgr*>& Managers() const { return mManagers; }

private:
    std::string mName;
    std::vector<DataMgr*> mManagers;
    std::vector<Data> mActions;
    Data mNone; // the entry of a code beyond the bound: never found
};
