/*
 * Turns feed messages into a running count, a digest and a journal file that a test can compare.
 * InitialiseGateway opens the journal, registers the feed handler and, if a service is set,
 * creates the feed socket under the same id. Messages then pass through TgwFeedHandler to
 * OnFeedMessage, which updates all three results, while technical events go on to the watcher
 * link. The controls of the view read the count and digest from the gateway when asked. Options
 * must be parsed before InitialiseGateway and InitialiseAction, which read the flags.
 */
#include "TgwGateway.h"

#include "GatewaySettingTypes.h"
#include "GatewayStatus.h"
#include "MError.h"
#include "MMasterSlaveLinkMgr.h"
#include "MSocketAddressList.h"
#include "MSocketBufferingIn.h"
#include "MSocketBufferingOut.h"
#include "MSourcePath.h"
#include "WatcherLinkMgr.h"

#include <cinttypes>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// A read-only control showing a value computed on demand.
class TgwValueControl : public MControl
{
public:
    // Keeps a reference to the gateway, not a value, so the gateway must outlive the control. The
    // flag count selects the message count, otherwise the digest is shown.
    TgwValueControl(const std::string& name, const TgwGateway& gateway, bool count)
        : MControl(name, true), mGateway(gateway), mCount(count)
    {
    }
    void GetDescFormat(MDescFormat& out, const std::string& path) override
    {
        out.Add(path + "." + mName, mCount ? std::to_string(mGateway.GetCount()) : mGateway.GetDigest());
    }
    void SetData(const std::string&) override {}

private:
    const TgwGateway& mGateway;
    bool mCount;
};

// A flag option of the test gateway (its effect is read by the program before construction).
class TgwFlag : public MBaseArgument
{
public:
    TgwFlag(char letter, const char* description, bool* target)
        : MBaseArgument(letter, description, false, false), mTarget(target)
    {
    }
    // The presence of the option is enough: its text is ignored, and nothing here sets the target
    // back to false.
    const char* SetValue(const char*) override
    {
        *mTarget = true;
        return nullptr;
    }

private:
    bool* mTarget;
};
} // namespace

void TgwFeedHandler::Execute(const char* data, uint32_t length)
{
    mGateway.OnFeedMessage(data, length);
}

void TgwFeedHandler::ExecuteTechnical(const TechnicalInfoData* data, uint32_t length)
{
    // Without a watcher link, or before it has a reference handler, the event is dropped.
    if (WatcherLinkMgr* watcher = mGateway.GetWatcherLinkMgr())
    {
        if (watcher->GetReferenceHandler() != nullptr)
            watcher->GetReferenceHandler()->ExecuteTechnical(data, length);
    }
}

TgwGateway::TgwGateway(bool standAlone, bool callBaseInitialiseAction)
    : BaseGateway(false, standAlone, 1024, 10000), mCallBaseInitialiseAction(callBaseInitialiseAction),
      mView("Tgw"), mFeedHandler(*this)
{
    mView.AddControl(new TgwValueControl("Count", *this, true));
    mView.AddControl(new TgwValueControl("Digest", *this, false));
}

TgwGateway::~TgwGateway()
{
    delete mControlled;
    delete mFeed;
    // Deleting a null event is harmless, but fclose must not be given a null pointer, which is
    // what remains if the journal was never opened.
    if (mJournal != nullptr)
        std::fclose(mJournal);
}

void TgwGateway::GatewayArguments()
{
    new TgwFlag('M', "Master/slave build", &mMasterSlave);
    new TgwFlag('N', "No manager required", &mNoManager);
    new TgwFlag('I', "Skip the base InitialiseAction", &mSkipBaseAction);
}

bool TgwGateway::InitialiseGateway()
{
    // Has to come before the base initialisation, which would otherwise run with the manager still
    // required.
    if (mNoManager)
        SetManagerRequired(false);
    if (!BaseGateway::InitialiseGateway())
        return false;
    std::string journal;
    GetSetting(*this, "Journal File", journal, GetApplicationName() + ".journal", true, true);
    // The journal is rebuilt from the event log at every start.
    const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // fdopen runs only if open succeeded, and a failure of either stops the start-up.
    if (fd < 0 || (mJournal = fdopen(fd, "w")) == nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Cannot open journal %s", journal.c_str());
        return false;
    }
    std::string host;
    MIpService service("");
    GetSetting(*this, "Feed Host", host, "127.0.0.1", true, true);
    GetSetting(*this, "Feed Service", service, "", false, true);
    // Registered even when no feed service is set. In that case mFeed stays null and the gateway
    // runs without a feed.
    GetMapContainer().AddMap(kFeedId, &mFeedHandler);
    if (MSettingTraits<MIpService>::IsSet(service))
    {
        mFeed = new MEventActiveTcpSocket(
            kFeedId, &GetEventMediator(), new MSocketBufferingIn(nullptr, 65536, 0x03, 0, 1),
            new MSocketBufferingOut(nullptr, nullptr, 0x02, 0x03, false, 5, 65536, false), GetSocketSelect(),
            MSocketAddressList(host, service), true, true);
        mFeed->SetTitle("TgwFeed");
        // The feed gets this status for both the master and the stand-alone role, the controlled
        // event below only for the master role.
        SetTechnicalStatus(mFeed->GetStatusByStates(), TechMaster, 'A');
        SetTechnicalStatus(mFeed->GetStatusByStates(), TechStandAlone, 'A');
    }
    // With a watcher the feed is the reference event and a second event the controlled one.
    WatcherLinkMgr* watcher = GetWatcherLinkMgr();
    if (mFeed != nullptr && watcher != nullptr && watcher->HasConnection())
    {
        mControlled = new MEvent(kControlledId, &GetEventMediator());
        mControlled->SetTitle("TgwControlled");
        SetTechnicalStatus(mControlled->GetStatusByStates(), TechMaster, 'A');
        // The reference event comes first, the controlled one second. The destructor of the
        // gateway still deletes both.
        watcher->SetControledEvent(mFeed, mControlled);
    }
    std::string confirm;
    GetSetting(*this, "Tgw Confirm", confirm, "", true, true);
    // Only the exact text True counts; true or 1 leaves it off.
    mConfirm = confirm == "True";
    // A fail-over status to report to the manager.
    std::string failover;
    GetSetting(*this, "Tgw Failover", failover, "", true, true);
    // Three outcomes: True and False are each reported, and with other text, or none, no status is
    // set at all.
    if (failover == "True" || failover == "False")
        SetFailoverInfo(failover == "True");
    return true;
}

void TgwGateway::InitialiseEventLogSettings(EventLogSettings& settings)
{
    std::string daily;
    GetSetting(*this, "Tgw Daily Log", daily, "", true, true);
    settings.mDaily = daily == "True";
}

void TgwGateway::AfterRecovery()
{
    BaseGateway::AfterRecovery();
    // mConfirm is read in InitialiseGateway, so that must have run before recovery ends.
    if (mConfirm)
        GetMasterSlaveLinkMgr().SetGatewayNeedConfirmation();
}

void TgwGateway::InitialiseBusinessState()
{
    std::string states;
    GetSetting(*this, "Tgw Business States", states, "", true, true);
    if (states != "True")
        return;
    AddBusinessState(0, "Open", "Open for business");
    AddBusinessState(1, "Closed", "Closed for business");
}

bool TgwGateway::InitialiseAction()
{
    // Either switch skips the base action and reports success. The program passes true to the
    // constructor, so there -I alone decides.
    if (mCallBaseInitialiseAction && !mSkipBaseAction)
        return BaseGateway::InitialiseAction();
    return true;
}

void TgwGateway::OnFeedMessage(const char* data, uint32_t length)
{
    ++mCount;
    // The digest runs on across messages without a separator: "ab" then "c" gives the same digest
    // as "abc", and only the count, 2 against 1, tells them apart. The cast stops a byte such as
    // 0x80 from being sign-extended into the upper bits, and the multiplication wraps modulo 2^64.
    for (uint32_t i = 0; i < length; ++i)
    {
        mDigest ^= static_cast<unsigned char>(data[i]);
        mDigest *= 1099511628211ull;
    }
    if (mJournal != nullptr)
    {
        std::fwrite(data, 1, length, mJournal);
        std::fputc('\n', mJournal);
        // Flushed after each message so that another process can read it from the file at once.
        std::fflush(mJournal);
    }
}

std::string TgwGateway::GetDigest() const
{
    // Sixteen hex digits and the terminator; a digest of 255 would read 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, mDigest);
    return text;
}
