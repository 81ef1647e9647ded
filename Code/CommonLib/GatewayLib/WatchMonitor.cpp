/*
 * Gives an operator a line-based text console on the gateway. InitWatchMonitor checks the
 * configured service, host and peers, creates the server if all are usable, and registers the
 * command handler in either case. The server frames the lines and gives each connection its own
 * reply queue; the handler splits a line into command and argument, runs it against the control
 * views and sends the output to that client's queue. When no client is connected under the line's
 * identifier, the output goes to a trace-only queue instead, so the command still takes effect.
 */
#include "WatchMonitor.h"

#include "GatewayAddressCheck.h"
#include "GatewaySettingTypes.h"
#include "GatewayStatus.h"
#include "MBaseArgument.h"
#include "MComVectorMessageMaster.h"
#include "MEventActiveTcpSocket.h"
#include "MEventMediator.h"
#include "MMapMessage.h"
#include "MSocketBufferingIn.h"
#include "MSocketBufferingOut.h"
#include "MTrace.h"
#include "SchedulerMgr.h"

#include <cctype>
#include <cstring>

namespace
{
// The reply queue of one console client, built before the framing that sends it.
struct MonitorQueueHolder
{
    MComVectorMessageMaster mOwnQueue{100, 100, 1000};
};

// Reply lines end with CR LF; no start, end or check byte.
class MonitorBufferingOut : private MonitorQueueHolder, public MSocketBufferingOut
{
public:
    // The address of mOwnQueue is valid here because bases are built in the order listed and
    // MonitorQueueHolder comes first. Destruction runs the other way, so the queue also outlives
    // the buffer that points to it.
    explicit MonitorBufferingOut(MSocket* socket)
        : MSocketBufferingOut(&mOwnQueue, socket, 0, 0, false, 25, 65536, false)
    {
        // Counts the CR and LF that WriteMessage appends to each payload; the two must change
        // together. A reply of 5 bytes thus takes 7.
        mMarkerBytes = 2;
    }
    void WriteMessage(const char* payload, size_t length) override
    {
        MSocketBufferingOut::WriteMessage(payload, length);
        *mBulkWrite++ = '\r';
        *mBulkWrite++ = '\n';
    }
};

// The replies of replayed console lines: traced as non-regression records when the trace
// selects OUT1 or more, otherwise dropped.
class MonitorNonRegVector : public MComVectorMessageMaster
{
public:
    // The trace selection is read once, at construction; changing the trace level later does not
    // change what this object records.
    MonitorNonRegVector() : MComVectorMessageMaster(1024, 1024, 10000), mTrace(MTrace::IsTraced(3, 1)) {}
    void push_back(const std::string& message) override { push_back(message.data(), message.size()); }
    void push_back(const void* data, size_t length) override
    {
        if (mTrace)
            TracePushBackForNonRegression(data, length);
    }
    void push_back2(const void* first, size_t firstLength, const void* second, size_t secondLength) override
    {
        if (mTrace)
            TracePushBack2ForNonRegression(first, firstLength, second, secondLength);
    }

private:
    bool mTrace;
};

// Empty text counts as blank too. InitWatchMonitor uses this to tell a console that was not asked
// for, which needs no record, from one that was configured with a bad value.
bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

const char* const kHelpLines[5] = {"set tit.var [value]: to set one a value",
                                   "val [{}]: Evaluate all or one title", "tit: To see all title available",
                                   "des [{}]: To see one or all description", "{}:"};
} // namespace

MEventServerWatchMonitor::MEventServerWatchMonitor(MEventMediator* mediator, const MSocketAddress& address,
                                                   MEventSocketSelect* selector,
                                                   const std::string& applicationName)
    : MEventServer(kServerId, mediator, address, selector, kClientId, nullptr, true, 1, 1, false)
{
    // Built once here and pushed to each new connection by get_MSocketBufferingOut.
    mGreeting = "Welcome to the monitor server for " + applicationName + " " + MErrorInit::mHostName + "-" +
                MErrorInit::mUserName + " (" + MBaseArgument::mCompileDate + "-" +
                MBaseArgument::mCompileTime + ")";
    mInputBufferSize = 4096;
    mReplaceSameHost = true;
    mEvictWhenFull = true;
    mClientSendPriority = -100000;
    SetTitle("SrvMonitor");
}

// The framing is fixed, so the sizes and marker bytes passed in are ignored. The byte after CR is
// dropped whatever it is: a client that ends its lines with CR alone would lose the first
// character of its next line.
MSocketBufferingIn* MEventServerWatchMonitor::get_MSocketBufferingIn(MSocket* socket, unsigned long long,
                                                                     unsigned char, unsigned long long,
                                                                     unsigned long long)
{
    // A line ends at CR; the CR and the byte after it are consumed with it.
    return new MSocketBufferingIn(socket, 4096, 0x0D, 1, 0);
}

// The queue passed in is ignored, because each connection's buffer brings its own. The greeting is
// pushed before the buffer is handed over, which puts it ahead of any command's reply.
MSocketBufferingOut* MEventServerWatchMonitor::get_MSocketBufferingOut(MComVectorMessageBase*,
                                                                       MSocket* socket, unsigned char,
                                                                       unsigned char, bool,
                                                                       unsigned long long)
{
    MonitorBufferingOut* out = new MonitorBufferingOut(socket);
    if (out->GetQueue() != nullptr)
        out->GetQueue()->push_back(mGreeting);
    return out;
}

class MMAPWatchMonitor::QueueOutput : public MControlOutput
{
public:
    void Write(const char* data, size_t length) override
    {
        if (mQueue != nullptr)
            mQueue->push_back(data, length);
    }
    // Borrowed, not owned: Execute sets it again for each line. While it is null, Write drops the
    // text.
    MComVectorMessageBase* mQueue = nullptr;
};

MMAPWatchMonitor::MMAPWatchMonitor(MEventServerWatchMonitor* server)
    : MMapMessage("WatchMonitor"), mNonRegression(new MonitorNonRegVector), mServer(server), mRequest("\r\n"),
      mOutput(new QueueOutput)
{
    // From here on, text the control views write to mRequest and text sent by Reply both end up in
    // mOutput, and so in the same queue in the order produced.
    mRequest.SetOutput(mOutput);
}

MMAPWatchMonitor::~MMAPWatchMonitor()
{
    delete mOutput;
    delete mNonRegression;
}

void MMAPWatchMonitor::Reply(const std::string& line)
{
    mOutput->Write(line.data(), line.size());
}

// Splits the line at its first blank: "set State.SetTech Slave,test" gives the word "set" and the
// argument "State.SetTech Slave,test". A line that matches no command is tried whole as a control
// request, so "State.Help" works without "set" in front. An empty line gets no reply.
void MMAPWatchMonitor::Execute(const char* data, uint32_t length)
{
    if (length == 0)
        return;
    // Forget the queue of the previous line first, since the connection that owned it may have
    // been closed in the meantime.
    mOutput->mQueue = nullptr;
    if (mServer != nullptr)
    {
        MEventActiveTcpSocket* client = mServer->get_EventTcpSocket(GetIdentifier());
        if (client != nullptr && client->GetBufferingOut() != nullptr)
            mOutput->mQueue = client->GetBufferingOut()->GetQueue();
    }
    // No client to answer: the line is replayed, the server was not created or the client has
    // gone. The command still runs, and its replies carry the identifier into the trace.
    if (mOutput->mQueue == nullptr)
    {
        mNonRegression->SetNonRegressionIdentifier(GetIdentifier());
        mOutput->mQueue = mNonRegression;
    }
    mRequest.SetResult("");

    const std::string line(data, length);
    const size_t blank = line.find(' ');
    const std::string word = blank == std::string::npos ? line : line.substr(0, blank);
    std::string argument = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    // One leading dot is dropped, so "val .State" asks for the same title as "val State".
    if (!argument.empty() && argument[0] == '.')
        argument.erase(0, 1);
    // Three letters decide, so "title" and "tit" are the same command. Only all-lower or all-upper
    // forms are compared: "Tit" is no command and falls through to the last branch.
    const std::string head = word.substr(0, 3);

    auto setRequest = [this](const std::string& text)
    {
        // The text is held in a member, not a local, so it stays in place while mRequest works on
        // it after this lambda returns.
        mRequestText = text;
        // A request without a bracket gets an empty pair: "State.Help" becomes "State.Help[]".
        if (mRequestText.find('[') == std::string::npos)
            mRequestText.append("[]");
        mRequest.set_Stream(mRequestText);
        return MControlView::AllSetDescFormat(mRequest);
    };

    if (head == "tit" || head == "TIT")
        MControlView::AllGetTitles("", mRequest);
    else if (head == "val" || head == "VAL" || head == "des" || head == "DES")
    {
        // The first letter is enough here, as the head is already known to be one of the four
        // accepted forms.
        const bool values = head[0] == 'v' || head[0] == 'V';
        if (argument.empty())
        {
            if (values)
                MControlView::AllGetDescFormat(mRequest, "");
            else
                MControlView::AllGetDescriptions("", mRequest);
        }
        else
        {
            if (values)
                MControlView::ControlGetDescFormat(argument, mRequest, "");
            else
                MControlView::ControlGetDescriptions(argument, "", mRequest);
            // An unknown title shows only in the request's found flag; without this test the
            // operator would get no answer at all.
            if (!mRequest.GetFound())
                Reply("Unknown title");
        }
    }
    else if (head == "set" || head == "SET")
    {
        if (!setRequest(argument))
            Reply("Unknown var");
    }
    else if (word == "he" || word == "HE" || word == "?" || word == "h" || head == "hel")
    {
        // Each help line is a message of its own, so that each gets its own CR LF.
        for (const char* help : kHelpLines)
            Reply(help);
    }
    else if (!setRequest(line))
        Reply("Unknown Command");
}

WatchMonitor::WatchMonitor()
{
    new MArgument<MIpService>('m', "Monitor Service", false, true, &mOptionService);
}

WatchMonitor::~WatchMonitor()
{
    EndWatchMonitor();
}

bool WatchMonitor::IsUsableService(const MIpService& service)
{
    return GatewayAddressCheck::ListenServiceProblem(service) == nullptr;
}

// Returns true on each path: a bad setting is reported and leaves mServer null, and the gateway
// starts without a console.
bool WatchMonitor::InitWatchMonitor(MEventMediator& mediator, MMapContainer& handlers,
                                    MEventSocketSelect* selector, const ArgumentMgr& reader,
                                    const std::string& applicationName)
{
    // The option's text counts only when it is usable.
    const MIpService& option = mOptionService;
    MIpService service = IsUsableService(option) ? option : MIpService("");
    GetSetting(reader, "Monitor Service", service, "", false, false);
    mService = service;
    // The console is optional: a service, host or allowed host that cannot be used leaves the
    // gateway without one, and the record says which and why.
    constexpr const char* kOff = "no monitor console";
    // A blank option means that -m was not given, so it yields no problem to report.
    const char* optionProblem =
        IsBlank(option.str()) ? nullptr : GatewayAddressCheck::ListenServiceProblem(option);
    if (optionProblem != nullptr)
        GatewayAddressCheck::Report(ERROR_LEVEL_ERROR, "-m", option.str(), optionProblem,
                                    IsUsableService(mService) ? "ignored" : kOff);
    // Tested again on the final value, because the setting may have supplied another service than
    // the option.
    bool usable = IsUsableService(mService);
    if (!usable && !IsBlank(mService.str()))
        GatewayAddressCheck::Report(ERROR_LEVEL_ERROR, "MONITOR_SERVICE", mService.str(),
                                    GatewayAddressCheck::ListenServiceProblem(mService), kOff);
    std::string host;
    MVectorArg<std::string> allowed;
    if (usable)
    {
        GetSetting(reader, "Monitor Host", host, "127.0.0.1", false, false);
        GetSetting(reader, "Monitor Allowed Hosts", allowed, "127.0.0.1", false, false);
        if (const char* problem = GatewayAddressCheck::LocalHostProblem(host))
        {
            GatewayAddressCheck::Report(ERROR_LEVEL_ERROR, "MONITOR_HOST", host, problem, kOff);
            usable = false;
        }
        // One unusable peer turns the whole console off. The test of usable keeps the report to
        // the first problem found, whether in the host or in this list.
        for (const std::string& peer : allowed)
        {
            const char* problem = GatewayAddressCheck::PeerProblem(peer);
            if (usable && problem != nullptr)
            {
                GatewayAddressCheck::Report(ERROR_LEVEL_ERROR, "MONITOR_ALLOWED_HOSTS", peer, problem, kOff);
                usable = false;
            }
        }
    }
    if (usable)
    {
        const MSocketAddress address(mService, EnumTransport::tcp, &host);
        mServer = new MEventServerWatchMonitor(&mediator, address, selector, applicationName);
        mServer->SetAllowedPeers(std::vector<std::string>(allowed.begin(), allowed.end()));
        MStatusByStates& status = mServer->GetStatusByStates();
        // Initializing and Replay are not listed, so in those two the server keeps the status it
        // was constructed with.
        for (uint64_t state : {TechMaster, TechSlave, TechLinkedSlave, TechStandAlone, TechSuspend})
            SetTechnicalStatus(status, state, 'A');
    }
    // Created even when mServer is null, so that console lines in a replayed record still find a
    // handler; Execute copes with the missing server.
    mHandler = new MMAPWatchMonitor(mServer);
    handlers.AddMap(MEventServerWatchMonitor::kClientId, mHandler);
    return true;
}

// Both pointers are reset, so an explicit call followed by the one in the destructor deletes
// nothing twice.
void WatchMonitor::EndWatchMonitor()
{
    delete mServer;
    mServer = nullptr;
    delete mHandler;
    mHandler = nullptr;
}
