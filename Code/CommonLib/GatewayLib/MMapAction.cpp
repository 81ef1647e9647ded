/*
 * Keeps a table of actions indexed by one byte and runs them on request. A message or a direct
 * call enters through one of the two Execute forms, which look up the entry, run its schedule
 * callback if it has one, and then go through DoCallBack, where the log lines are written around
 * the action. The "DoAction" control and the scheduler at the end call DoCallBack themselves, so
 * the schedule callback is not run on those two paths. Whatever the path, the argument handed on
 * begins with the identifier byte.
 */
#include "MMapAction.h"

#include "MControlFunction.h"
#include "MDescFormat.h"
#include "MError.h"
#include "MGlobalTime.h"
#include "MSourcePath.h"

#include <cstdlib>
#include <cstring>

MCallBack<const char*> MAction::mDefautCallback;

// Every entry starts with the shared default callback, so DoCallBack can call through the pointer
// without a null test even for an entry that was never defined.
MAction::MAction() : mCallBack(&mDefautCallback)
{
    std::strcpy(mName, "NotDefined");
    std::strcpy(mDescription, "Action Not Defined");
}

MAction::~MAction()
{
    // An entry owns the callbacks given to it, but the default one is a static object shared by
    // all entries and must not be deleted.
    if (mCallBack != &mDefautCallback)
        delete mCallBack;
    delete mScheduleCallBack;
}

void MAction::GetDescFormat(MDescFormat& out, const std::string&) const
{
    out.Add(GetMessageString(), mDescription);
}

std::string MAction::GetMessageString() const
{
    // Identifier 'S' with the name "Stop" gives "SStop"; nothing separates the two.
    std::string text(1, mIdentifier);
    text.append(mName);
    return text;
}

// "DoAction": runs the action its value names (its first character) with the whole value.
class MMapAction::DoActionTrigger : public MControlTrigger
{
public:
    explicit DoActionTrigger(MMapAction& actions) : mActions(actions) {}
    std::string Call(const std::string& value, MControlDescFormat&) override
    {
        // The empty test must come first because value[0] is used as the identifier. The cast
        // keeps bytes above 127 from turning into negative numbers where char is signed.
        if (value.empty() || !mActions.HasAction(static_cast<unsigned char>(value[0])))
            return "Unknown action";
        mActions.DoCallBack(static_cast<unsigned char>(value[0]), value.c_str());
        return "";
    }

private:
    MMapAction& mActions;
};

// "Help": lists the defined actions into the request.
class MMapAction::ActionHelpTrigger : public MControlTrigger
{
public:
    explicit ActionHelpTrigger(MMapAction& actions) : mActions(actions) {}
    std::string Call(const std::string&, MControlDescFormat& request) override
    {
        mActions.GetDescFormat(request, "");
        return "";
    }

private:
    MMapAction& mActions;
};

// The triggers receive *this while the object is still being built; their constructors only store
// the reference.
MMapAction::MMapAction()
    : MMapMessage("Action"), MControlView("Action"), mDoAction(new DoActionTrigger(*this)),
      mActionHelp(new ActionHelpTrigger(*this))
{
    AddControl(new MControlFunction("DoAction", mDoAction));
    AddControl(new MControlFunction("Help", mActionHelp));
}

MMapAction::~MMapAction()
{
    delete mDoAction;
    delete mActionHelp;
}

void MMapAction::AddAction(unsigned char identifier, const char* name, const char* description,
                           MCallBack<const char*>* callBack, bool log)
{
    // 0 marks an empty entry and 255 has none: neither can be defined.
    if (identifier >= kActionCount || identifier == 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Invalid action identifier %d for %s",
               static_cast<int>(identifier), description != nullptr ? description : "");
        std::exit(1);
    }
    // Entries are written once: a second definition would silently replace a running action, so it
    // ends the process instead.
    MAction& action = mActions[identifier];
    if (!action.IsEmpty())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Action %s already defined",
               description != nullptr ? description : "");
        std::exit(1);
    }
    action.mIdentifier = static_cast<char>(identifier);
    if (name != nullptr)
    {
        // strncpy writes no terminator when the name has 30 characters or more, so the last byte
        // is set by hand. A null name leaves "NotDefined" in place.
        std::strncpy(action.mName, name, 30);
        action.mName[30] = '\0';
    }
    if (description != nullptr)
    {
        std::strncpy(action.mDescription, description, 255);
        action.mDescription[255] = '\0';
    }
    // Without a callback the entry still counts as defined and runs the shared default.
    if (callBack != nullptr)
        action.mCallBack = callBack;
    action.mLog = log;
}

void MMapAction::AddScheduleAction(unsigned char identifier, MCallBack<const char*>* callBack)
{
    if (identifier >= kActionCount)
    {
        // Ownership passes to this method even when the identifier is refused, so the callback is
        // deleted here.
        delete callBack;
        return;
    }
    MAction& action = mActions[identifier];
    delete action.mScheduleCallBack;
    action.mScheduleCallBack = callBack;
}

void MMapAction::DoCallBack(unsigned char identifier, const char* argument)
{
    if (identifier >= kActionCount)
        return;
    // Only the range is checked: an undefined entry runs the default callback. Callers that must
    // refuse it test HasAction first.
    MAction& action = mActions[identifier];
    std::string label;
    if (action.mLog)
    {
        label = std::string(1, action.mIdentifier) + action.mName + action.mDescription;
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Start Action [%s] - %s", label.c_str(),
               MDateTime().GetText('/', ':').c_str());
    }
    (*action.mCallBack)(argument);
    if (action.mLog)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Done Action [%s] - %s", label.c_str(),
               MDateTime().GetText('/', ':').c_str());
}

void MMapAction::DoReschedule(unsigned char identifier, const char* text)
{
    // Runs the schedule callback alone, without the action itself.
    if (identifier < kActionCount && mActions[identifier].mScheduleCallBack != nullptr)
        (*mActions[identifier].mScheduleCallBack)(text);
}

bool MMapAction::Parse(const char* data, uint32_t length)
{
    // Only a message long enough for the stamp and an identifier carries a stamp.
    if (length < 18)
        return false;
    // The 17 characters are copied because the stamp is followed directly by the identifier, with
    // no terminator between them.
    const std::string stamp(data, 17);
    mLastActionTime = stamp.c_str();
    return true;
}

void MMapAction::Execute(const char* data, uint32_t length)
{
    // Neither form: no stamp fits, and the text is too long for a bare action.
    if (length == 0 || (length >= 6 && length <= 17))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Invalid Len (%d) for an action",
               static_cast<int>(length));
        return;
    }
    // With 20 bytes the stamp takes positions 0 to 16, the identifier is at 17 and the argument is
    // the last 3 bytes. With 3 bytes there is no stamp and the whole message is the argument.
    const uint32_t start = Parse(data, length) ? 17 : 0;
    const unsigned char identifier = static_cast<unsigned char>(data[start]);
    if (!HasAction(identifier))
        return;
    // The copy supplies the terminator the callbacks need, as the message is delimited by its
    // length only.
    const std::string argument(data + start, length - start);
    MAction& action = mActions[identifier];
    if (action.mScheduleCallBack != nullptr)
        (*action.mScheduleCallBack)(argument.c_str());
    DoCallBack(identifier, argument.c_str());
}

void MMapAction::Execute(unsigned char identifier, const char* text)
{
    if (!HasAction(identifier))
        return;
    // Builds the same form a message carries: 'S' with "abc" becomes "Sabc", and a null text gives
    // just "S".
    std::string argument(1, static_cast<char>(identifier));
    argument.append(text != nullptr ? text : "");
    MAction& action = mActions[identifier];
    if (action.mScheduleCallBack != nullptr)
        (*action.mScheduleCallBack)(argument.c_str());
    DoCallBack(identifier, argument.c_str());
}

void MMapAction::GetDescFormat(MDescFormat& out, const std::string& prefix) const
{
    for (const MAction& action : mActions)
    {
        if (!action.IsEmpty())
            action.GetDescFormat(out, prefix);
    }
}

MMsgScheduler::MMsgScheduler(MMapAction& actions) : mActions(actions)
{
    MTime millisecond(MTime::NoInit);
    millisecond.SetRaw(1000000, true);
    SetResolution(millisecond);
}

void MMsgScheduler::ProcessSchedules(const MDateTime& now)
{
    // Only an open rule is due: a closed one sorts after every open one.
    MSchedulerXRule* rule = GetRuleToTrig();
    if (rule == nullptr || !rule->IsTriggered(now))
        return;
    // The global clock is moved for each rule below, so its value is kept and put back after the
    // last one.
    const int64_t remembered = MGlobalTime::msDateTime;
    while (rule != nullptr)
    {
        // The action sees the time its rule was due, not the later moment at which it is
        // processed.
        MGlobalTime::SetTimeNow(rule->mNextTime.GetValue());
        uint64_t length = 0;
        const char* message = rule->GetMsgSchedule(length);
        if (message != nullptr && length > 0 && mActions.HasAction(static_cast<unsigned char>(message[0])))
        {
            const std::string argument(message, length);
            mActions.DoCallBack(static_cast<unsigned char>(message[0]), argument.c_str());
        }
        // A rule is rescheduled even if its message named no action; otherwise the same rule would
        // be picked again and the loop would not end.
        RescheduleRule(rule);
        rule = GetRuleToTrig();
        if (rule != nullptr && !rule->IsTriggered(now))
            rule = nullptr;
    }
    MGlobalTime::SetTimeNow(remembered);
}
