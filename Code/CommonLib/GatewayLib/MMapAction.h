#pragma once
// The gateway's named actions: up to 255 entries addressed by one identifier byte, each bound to
// a callback, run from an action message of the event loop, a console control or a direct call;
// and the scheduler that runs actions from due rules.

#include "MCallBack.h"
#include "MControlView.h"
#include "MMapMessage.h"
#include "MScheduler.h"
#include "MTTimePoint.h"

#include <cstdint>
#include <string>

class MDescFormat;

class MAction
{
public:
    MAction();
    MAction(const MAction&) = delete;
    MAction& operator=(const MAction&) = delete;
    virtual ~MAction();

    // One entry: label identifier and name, value the description.
    virtual void GetDescFormat(MDescFormat& out, const std::string& prefix) const;
    // The identifier followed by the name.
    virtual std::string GetMessageString() const;

    bool IsEmpty() const { return mIdentifier == 0; }

    // The shared callback of undefined entries.
    static MCallBack<const char*> mDefautCallback;

    char mIdentifier = 0;
    char mName[31];
    char mDescription[256];
    MCallBack<const char*>* mCallBack;
    MCallBack<const char*>* mScheduleCallBack = nullptr;
    bool mLog = true;
};

class MMapAction : public MMapMessage, public MControlView
{
public:
    static constexpr int kActionCount = 255;

    MMapAction();
    ~MMapAction() override;

    // An action message: 1 to 5 bytes without stamp, 18 or more with a 17-character stamp.
    void Execute(const char* data, uint32_t length) override;
    // The action of the identifier with the argument identifier followed by text.
    virtual void Execute(unsigned char identifier, const char* text);

    // A second definition of an identifier ends the process. Takes the callback.
    void AddAction(unsigned char identifier, const char* name, const char* description,
                   MCallBack<const char*>* callBack, bool log);
    void AddScheduleAction(unsigned char identifier, MCallBack<const char*>* callBack);
    void DoCallBack(unsigned char identifier, const char* argument);
    void DoReschedule(unsigned char identifier, const char* text);
    bool Parse(const char* data, uint32_t length);
    void GetDescFormat(MDescFormat& out, const std::string& prefix) const;

    // The entry of an identifier, or null for 255 (which names no action).
    const MAction* GetAction(unsigned char identifier) const
    {
        return identifier < kActionCount ? &mActions[identifier] : nullptr;
    }
    bool HasAction(unsigned char identifier) const
    {
        return identifier < kActionCount && !mActions[identifier].IsEmpty();
    }
    const MDateTime& GetLastActionTime() const { return mLastActionTime; }

private:
    class DoActionTrigger;
    class ActionHelpTrigger;

    MAction mActions[kActionCount];
    MDateTime mLastActionTime;
    DoActionTrigger* mDoAction;
    ActionHelpTrigger* mActionHelp;
};

// Runs actions from due rules of its own list, with the clock set to each rule's time.
class MMsgScheduler : public MScheduler
{
public:
    explicit MMsgScheduler(MMapAction& actions);
    void ProcessSchedules(const MDateTime& now);

private:
    MMapAction& mActions;
};
