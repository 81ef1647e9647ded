#include "VLXEventManager.h"

#include "BaseIniFile.h"
#include "ClearingCodes.h"
#include "ClientWindowMessages.h"
#include "FileSystemText.h"
#include "InterfaceView.h"
#include "MError.h"
#include "MEventClientClearing.h"
#include "MEventMediatorLegacy.h"
#include "MEventProcessWinMsg.h"
#include "MException.h"
#include "MSocketAddress.h"
#include "MSocketAddressList.h"
#include "MSourcePath.h"
#include "MStringUtil.h"
#include "MemIniFile.h"
#include "Prompt.h"
#include "TrdBaseBusiness.h"
#include "TrdFirmId.h"
#include "VelmoraIniNames.h"
#include "VersionResource.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>

namespace
{
const char kNotLoggedIn[] = "VLR client has received a message before it has been logged in";
const char kConnectionLost[] = "Connection lost, reconnecting";
const char kLoginNotConnected[] = "Not connected to the server: the login is not sent";
// While a download runs the pump goes back to the main loop at least this often.
constexpr int64_t kPassBudgetNs = 50'000'000;

int64_t SteadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A reason as a sentence of a box: its first letter capital.
std::string Sentence(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Bytes from the server as they can be read in a record: other than printable characters as \xNN.
std::string Printable(std::string_view bytes)
{
    std::string text;
    for (unsigned char c : bytes)
    {
        if (c >= 0x20 && c < 0x7F && c != '\\')
        {
            text += static_cast<char>(c);
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        text += escaped;
    }
    return text;
}

void Wipe(std::string& secret)
{
    volatile char* p = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i)
        p[i] = 0;
    secret.clear();
}

std::unique_ptr<MEventClientClearing> MakeConnection(int32_t id, MEventMediatorLegacy& mediator,
                                                     const std::vector<std::string>& hosts,
                                                     const std::vector<MIpService>& services)
{
    // Host names are looked up by the connection when it connects, off the window thread.
    const MSocketAddressList addresses(hosts, services, nullptr, false);
    auto connection =
        std::make_unique<MEventClientClearing>(id, &mediator, mediator.GetOwnSelector(), addresses, nullptr);
    connection->set_Actif(false);
    return connection;
}
} // namespace

VLXEventManager::VLXEventManager(HWND mainWindow)
    : mMainWindow(mainWindow), mUserId(kUserIdWidth, ' '),
      mAccessMode(MEnumAlpha<EnumTrdAccessMode, 6>::sDefaultVal), mLoginDate(), mTargetSequenceNumber(0),
      mLive(true), mLoading(false), mLoggedIn(false)
{
    mIniLookup = std::make_unique<IniLookup>(kApplicationNames, kUserNames, true);
    InitEvents();
}

VLXEventManager::~VLXEventManager()
{
    RemoveAllEvents();
    Wipe(mPassword);
}

bool VLXEventManager::InitEvents()
{
    TrdFirmId::sMsgFormatInputAsIs = true;

    std::vector<MIpService> liveServices, historicalServices;
    std::vector<std::string> liveHosts, historicalHosts;
    // Both connections' lists are read, so that the user learns at once all that is missing.
    mHostListProblems = HostListProblems();
    const bool liveRead = ReadHostList(liveServices, liveHosts, "Velmora", "Velmora.ini", "VelmoraConfig",
                                       "HostNameList", "PortList", true, &mHostListProblems);
    const bool historicalRead =
        ReadHostList(historicalServices, historicalHosts, "Velmora", "Velmora.ini", "VelmoraConfig",
                     "HistoricalHostNameList", "HistoricalPortList", true, &mHostListProblems);
    if (!liveRead || !historicalRead)
    {
        mHostListIniFound = IniLookup::GetIniFilePath("Velmora", "Velmora.ini", mHostListIniPath, "IniFile");
        PublishErrors();
        return false;
    }
    if (!mWinMsgEvent)
    {
        mWinMsgEvent = std::make_unique<MEventProcessWinMsg>(kWinMsgEventId, mMediator.get());
        mMediator->AddEventIn(mWinMsgEvent.get());
    }
    if (!mLiveConnection)
    {
        mLiveConnection = MakeConnection(kLiveConnectionId, *mMediator, liveHosts, liveServices);
        mLiveConnection->SetRecordSink(this);
    }
    if (!mHistoricalConnection)
    {
        mHistoricalConnection =
            MakeConnection(kHistoricalConnectionId, *mMediator, historicalHosts, historicalServices);
        mHistoricalConnection->SetRecordSink(this);
    }
    {
        // Seconds without a message after which a download counts as stalled.
        std::string path;
        IniLookup::GetIniFilePath("Velmora", "Velmora.ini", path, "IniFile");
        const int seconds = BaseIniFile(path).ReadInteger("VelmoraConfig", "DownloadTimeOut", 60);
        if (seconds > 0)
            mDownloadTimeOutNs = int64_t(seconds) * 1'000'000'000;
        else
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
                   "DownloadTimeOut=%d is not a positive number of seconds, 60 taken", seconds);
    }
    PublishErrors();
    SetEventsReady(true);
    return true;
}

// Nothing is pumped once the events are gone.
void VLXEventManager::RemoveAllEvents()
{
    SetEventsReady(false);
    mWinMsgEvent.reset();
    mLiveConnection.reset();
    mHistoricalConnection.reset();
    // The counts of the records held back, their closing records' too, are said before the end.
    mServerRecords.FlushAll();
    WriteBackUserIni();
    mIniLookup.reset();
}

void VLXEventManager::WriteBackUserIni()
{
    if (!mIniLookup || !mIniLookup->HasUserIni())
        return;
    BaseIniFile* ini = mIniLookup->ReturnIni("Reporting");
    if (ini->Flush())
        return;
    // Why it is refused now: an ini not read at login (its lock held then) is never written,
    // whatever its lock now. A file too large or no regular file is refused for what it still is.
    const int readError = ini->GetReadError();
    const std::string reason =
        readError != 0 && readError != MemIniFile::kNotRegularFile && readError != EFBIG
            ? "It could not be read when the session started (" + MemIniFile::ErrorText(readError) +
                  "): the settings it holds were not loaded, and writing this session's would "
                  "replace them"
            : Sentence(MemIniFile::ErrorText(ini->GetWriteError()));
    // What the box says is what happens: this was the one attempt, and no later write-back (when
    // the ini closes after the box) writes them behind it. The program's exit status and its
    // standard error tell it too, and so does the activity log when it runs.
    ini->GiveUpChanges();
    mLogger.LogError("The settings of this session could not be written to the file " + ini->GetFileName() +
                     ": " + ini->WriteFailure());
    MessageBoxRequest request;
    request.owner = mMainWindow;
    request.text = "The settings of this session could not be written to the file\n" + ini->GetFileName() +
                   "\n\n" + reason + ".";
    request.caption = "Error - Saving User Settings";
    request.flags = MB_OK | MB_ICONERROR;
    request.fileSystemText = true;
    Prompt::MessageBox(request);
}

void VLXEventManager::PublishErrors()
{
    TakePublishedErrors();
}

MEventClientClearing* VLXEventManager::ActiveConnection() const
{
    return mLive ? mLiveConnection.get() : mHistoricalConnection.get();
}

MEventClientClearing* VLXEventManager::GetCurrentAppEvent() const
{
    return ActiveConnection();
}

void VLXEventManager::RunGuarded(const char* entryPoint, void (VLXEventManager::*step)())
{
    // Called from the window toolkit's event loop, which must never see an exception. What the
    // server sent may throw at every pass: the records are limited as the server's faults are.
    const std::string kind = std::string("stopped ") + entryPoint;
    try
    {
        (this->*step)();
    }
    catch (const MException& error)
    {
        mServerRecords.Record(kind, std::string(entryPoint) + " stopped: " + error.mText,
                              ServerRecordLimiter::Now());
    }
    catch (const std::exception& error)
    {
        mServerRecords.Record(kind, std::string(entryPoint) + " stopped: " + error.what(),
                              ServerRecordLimiter::Now());
    }
    catch (...)
    {
        mServerRecords.Record(kind, std::string(entryPoint) + " stopped: unknown exception",
                              ServerRecordLimiter::Now());
    }
}

void VLXEventManager::Process()
{
    mFirmRefusalShown = false;
    if (IsStopped() || !AreEventsReady())
        return;
    RunGuarded("Process", &VLXEventManager::PumpEntries);
    if (mServerRecords.HeldCount() != 0)
        mServerRecords.Flush(ServerRecordLimiter::Now());
    PublishErrors();
}

void VLXEventManager::ResumeAfterReconnection()
{
    // This reconnection is handled; a later one sets the mark again.
    if (MEventClientClearing* active = ActiveConnection())
        active->mReconnected = false;
    // Commands tried while the connection was away keep their history rows; those still
    // waiting got no answer on the lost connection.
    MarkUnansweredCommands();
    const CommandHistoryStore history = mTracker.History();
    ClearAllData();
    history.ForEach([this](const CommandHistory& line) { mTracker.SetVLXCommandHistory(line); });
    mResuming = true;
    Login();
}

void VLXEventManager::OnConnectionLost(const char* reason)
{
    if (!mLoggedIn && !mLoading)
        return;
    if (!mResuming)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s: %s", kConnectionLost, reason);
    // The answers of the commands sent on it will not come.
    MarkUnansweredCommands();
    mResuming = true;
    mLoading = false;
    if (mStartupForm)
        mStartupForm->SetStateText(kConnectionLost);
}

void VLXEventManager::CheckDownloadStalled()
{
    MEventClientClearing* active = ActiveConnection();
    if (!mLoading || active == nullptr || !active->IsConnected())
        return;
    if (SteadyNowNs() - mLastDownloadNs < mDownloadTimeOutNs)
        return;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
           "The initial download stopped before sequence number %d; the connection is dropped and made again",
           int(mTargetSequenceNumber));
    OnConnectionLost("download stalled");
    active->Disconnect();
}

// One call handles the entries the mediator delivers up to the next window-message entry; while
// an initial download runs it goes on until the download is done.
void VLXEventManager::PumpEntries()
{
    MEventClientClearing* active = ActiveConnection();
    if (active != nullptr && active->mReconnected && active->IsConnected() && (mLoggedIn || mResuming))
        ResumeAfterReconnection();
    CheckDownloadStalled();

    const int64_t passStart = SteadyNowNs();
    bool continueLoop = true;
    do
    {
        uint64_t size = 0;
        int32_t eventId = 0;
        EVENT_DIRECTION direction = EVENT_DIRECTION::IN;
        const char* data = mMediator->GetNextInfo(size, eventId, direction);
        if (data == nullptr && size == 0 && mMediator->GetStop())
            break;
        mLogger.LogServerMsg(data, size, false);

        if (eventId == kLiveConnectionId || eventId == kHistoricalConnectionId)
        {
            if (direction == EVENT_DIRECTION::TECHNIC)
            {
                // A queue left from a lost connection must never go out ahead of the next login.
                MEventClientClearing* connection =
                    eventId == kLiveConnectionId ? mLiveConnection.get() : mHistoricalConnection.get();
                if (connection != nullptr && !connection->IsConnected())
                {
                    connection->GetSendQueue().clear();
                    if (connection == active)
                    {
                        // A loss ends the pass, during a download too; the next pass reconnects.
                        OnConnectionLost("the connection went down");
                        continueLoop = false;
                    }
                }
                continue;
            }
            switch (OrboMsgHeader::Classify(std::string_view(data, size)))
            {
            case ServiceAction:
                ProcessBusinessMessage(data, size, continueLoop);
                break;
            case ServiceResponse:
                if (mLoggedIn)
                    RegisterResponse(data, size);
                else if (mLoading)
                    ProcessLoginResponse(data, size, continueLoop);
                else
                    DropUnawaitedResponse(data, size);
                break;
            case ServiceMessage:
                ProcessServerText(data, size);
                break;
            default:
                // The other service types of the protocol are not for the client; a type that
                // is none of them is a fault of the server's.
                if (!OrboMsgHeader::IsServiceType(std::string_view(data, size)))
                    ReportDroppedMessage("service",
                                         "Server message with unknown service code \"" +
                                             Printable(std::string_view(data, std::min<uint64_t>(size, 2))) +
                                             "\" dropped");
                break;
            }
        }
        else if (eventId == kWinMsgEventId)
        {
            ProcessMessages();
            // A download goes on in this pass within its budget; the main loop gets its turn
            // at least every 50 ms, and a stalled download is noticed.
            continueLoop = mLoggedIn && mLoading && SteadyNowNs() - passStart < kPassBudgetNs;
            if (continueLoop)
                CheckDownloadStalled();
            continueLoop = continueLoop && mLoading;
        }
    } while (continueLoop && !IsStopped() && AreEventsReady());
}

void VLXEventManager::ProcessServerText(const char* data, uint64_t size)
{
    ClearingMS message;
    std::string fault;
    if (!message.Read(std::string_view(data, size), &fault))
    {
        ReportDroppedMessage("short MS", fault);
        return;
    }
    mLogger.LogServerMsg(message, false, "ClearingMS");
    Prompt::MessageBox(message.GetBody(), "Server Message", MB_OK | MB_ICONINFORMATION);
}

void VLXEventManager::ProcessBusinessMessage(const char* data, uint64_t size, bool& continueLoop)
{
    if (!mLoggedIn)
    {
        // One a pass at most; a flood of them is limited as every fault of the server is.
        mServerRecords.Record("before login", kNotLoggedIn, ServerRecordLimiter::Now(), ERROR_LEVEL_INFO);
        mLogger.LogError(kNotLoggedIn);
        continueLoop = false;
        return;
    }
    ClearingAS message;
    std::string fault;
    if (!message.Read(std::string_view(data, size), &fault))
    {
        ReportDroppedMessage("short AS", fault);
        return;
    }
    // A number that is not all digits would read as another one.
    const std::string_view sequenceText(data + 2, 9);
    const std::string_view numberText(data + OrboMsgHeader::kSize,
                                      ClearingAS::kFixedSize - OrboMsgHeader::kSize);
    if (!AllDigits(sequenceText))
    {
        ReportDroppedMessage("sequence", "Business message with sequence number \"" +
                                             Printable(sequenceText) + "\" dropped: not a number");
        return;
    }
    if (!AllDigits(numberText))
    {
        ReportDroppedMessage("number text", "Business message " + std::string(sequenceText) +
                                                " with message number \"" + Printable(numberText) +
                                                "\" dropped: not a number");
        AdvanceDownload(message.Header());
        return;
    }

    const std::string_view body = message.GetBody();
    char buffer[ClearingAS::kBodyWidth + 1];
    std::memcpy(buffer, body.data(), body.size());
    buffer[body.size()] = '\0';
    MMsgFormat reader(buffer, static_cast<int32_t>(body.size()), false); // reading
    try
    {
        DispatchBusinessMessage(message.GetMsgNumber(), reader);
    }
    catch (const MException& error)
    {
        // A body that cannot be read is reported by its decoding; this is any other failure.
        mServerRecords.Record("dispatch",
                              "Business message " + std::to_string(message.GetMsgNumber()) +
                                  " dropped: " + error.mText,
                              ServerRecordLimiter::Now(), ERROR_LEVEL_INFO);
    }

    AdvanceDownload(message.Header());
}

void VLXEventManager::ReportDroppedMessage(const std::string& kind, const std::string& text)
{
    mServerRecords.Record(kind, text, ServerRecordLimiter::Now());
}

void VLXEventManager::Record(const std::string& kind, ERROR_LEVEL level, const std::string& text)
{
    mServerRecords.Record("connection " + kind, text, ServerRecordLimiter::Now(), level);
}

void VLXEventManager::ReportDecodeFailure(const char* typeName)
{
    ReportDroppedMessage(std::string("decode ") + typeName,
                         std::string(typeName) + " message decryption failed");
}

void VLXEventManager::ReportNullKey(const char* typeName, const char* fault)
{
    ReportDroppedMessage(std::string("null key ") + typeName,
                         std::string(typeName) + " message refused: " + fault);
}

std::string VLXEventManager::GetStartupProblem() const
{
    if (AreEventsReady() || (mHostListProblems.missingKeys.empty() && mHostListProblems.faults.empty()))
        return std::string();
    std::string text;
    if (!mHostListIniFound)
        text = "The application ini file Velmora.ini was not found" +
               (mHostListIniPath.empty() ? std::string() : " (looked for as " + mHostListIniPath + ")") +
               ", so it names no VLX server.\n";
    else
        text =
            "The application ini file\n" + mHostListIniPath + "\ndoes not name the VLX servers as it must.\n";
    const std::vector<std::string>& missing = mHostListProblems.missingKeys;
    if (mHostListIniFound && !missing.empty())
    {
        text += "\nMissing or empty in section [VelmoraConfig]: ";
        for (std::size_t i = 0; i < missing.size(); ++i)
            text += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
        text += ".\n";
    }
    for (const std::string& fault : mHostListProblems.faults)
        text += "\n" + Latin1ToFileSystem(fault) + ".\n";
    text += "\nLogin and Historical Login stay unavailable until section [VelmoraConfig] of the file gives "
            "all four keys: HostNameList and PortList for Login, HistoricalHostNameList and "
            "HistoricalPortList for Historical Login, each a comma-separated list (host names, and "
            "their ports in the same order). Then start the client again.";
    return text;
}

void VLXEventManager::AdvanceDownload(const OrboMsgHeader& header)
{
    if (!mLoading)
        return;
    mLastDownloadNs = SteadyNowNs();
    if (mStartupForm)
        mStartupForm->Update();
    if (mLoading && static_cast<int32_t>(header.GetSeqNumber()) >= mTargetSequenceNumber)
    {
        mLoading = false;
        DownloadComplete();
        if (mStartupForm)
        {
            mStartupForm->CloseAfterStartup();
            mStartupForm.reset();
        }
    }
}

void VLXEventManager::DispatchBusinessMessage(uint32_t msgNumber, MMsgFormat& reader)
{
    const TypeMsgNumber number(static_cast<int32_t>(msgNumber));
    switch (msgNumber)
    {
    case MsgNumberAgreement:
    case MsgNumberAgreementUpdated:
        ProcessAgreementMessage(reader, number);
        break;
    case MsgNumberAllocationKey:
    case MsgNumberAllocationKeyUpdated:
        ProcessAllocationKey(reader, number);
        break;
    case MsgNumberSubAllocation:
        ProcessCreateBTASubMessage(reader);
        break;
    case MsgNumberTradeAllocation:
        ProcessCreateBTAMessage(reader);
        break;
    case MsgNumberFirm:
    case MsgNumberFirmDeleted:
    case MsgNumberFirmUpdated:
        ProcessFirmMessage(reader, number);
        break;
    case MsgNumberAgreementDeleted:
        ProcessDeleteAgreement(reader, number);
        break;
    case MsgNumberAllocationKeyDeleted:
        ProcessDeleteAllocationKey(reader, number);
        break;
    case MsgNumberTradeAllocationUpdate:
        ProcessUpdateBTAMessage(reader);
        break;
    case MsgNumberTradeAllocationClearing:
        ProcessUpdateBTAClearingMessage(reader);
        break;
    case MsgNumberTradeAllocationKill:
        ProcessUpdateBTAKillMessage(reader);
        break;
    case MsgNumberTradeAllocationPriceUpdate:
        ProcessBTAPriceUpdateMessage(reader);
        break;
    case MsgNumberTradeAllocationGroupPrice:
        ProcessBTAGroupPriceMessage(reader);
        break;
    default:
        ReportDroppedMessage("number", "Business message with unknown message number " +
                                           std::to_string(msgNumber) + " dropped");
        break;
    }
}

void VLXEventManager::ClearAllData()
{
    mFeed.ClearWindows();
    mStore.Clear();
    mFeed.ClearPending();
    mTracker.Clear();
    mTargetSequenceNumber = 0;
    mLoading = false;
    mLoggedIn = false;
    mResuming = false;
    mStartupForm.reset();
}

void VLXEventManager::Connect(bool live)
{
    if (mLiveConnection)
        mLiveConnection->set_Actif(live);
    if (mHistoricalConnection)
        mHistoricalConnection->set_Actif(!live);
}

void VLXEventManager::CancelConnect()
{
    if (mLiveConnection)
        mLiveConnection->set_Actif(false);
    if (mHistoricalConnection)
        mHistoricalConnection->set_Actif(false);
}

void VLXEventManager::Login(const std::string& userId, const std::string& password, const MDate& date,
                            bool live)
{
    mLive = live;
    if (!userId.empty())
    {
        mUserId = userId.substr(0, kUserIdWidth);
        mUserId.resize(kUserIdWidth, ' ');
    }
    if (!password.empty())
    {
        Wipe(mPassword);
        mPassword.assign(password, 0, std::min(password.size(), kPasswordWidth));
    }
    mLoginDate = date;
    Login();
}

void VLXEventManager::Login()
{
    ClearingRS request;
    MEventClientClearing* active = ActiveConnection();
    if (active == nullptr || !active->IsConnected())
    {
        // The connection went down after the login dialog offered OK: said, and the dialog
        // comes back, as for a refusal, rather than a login that never goes out.
        RefuseLogin(kLoginNotConnected);
        return;
    }

    const std::string userId = TrimRightBlanks(mUserId);
    if (!IniLookup::IsSafeUserId(userId))
    {
        RefuseLogin("Invalid user id");
        return;
    }

    request.SetUserId(mUserId);
    request.SetDate(mLoginDate);
    request.ComputeMD5(mPassword);
    request.SetProtocolVersion(OrboMsgProtocolVersionString[3]);
    request.SetFileDescription(VersionResource::GetValue("FileDescription"));
    mLoading = true;
    mLastDownloadNs = SteadyNowNs();
    // The login is the first message of a connection: nothing queued before it goes out.
    active->GetSendQueue().clear();
    const std::string_view bytes = request.Bytes();
    active->push_back(bytes.data(), bytes.size());
    mLogger.LogClientLogin(userId, true);
    PostMessage(mMainWindow, WM_LOGIN_STARTED, 0, 0);
}

void VLXEventManager::RefuseLogin(const std::string& text)
{
    mLoginErrorMsg = text;
    PostMessage(mMainWindow, WM_LOGIN_ENDED, 0, 0);
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s", text.c_str());
    Prompt::MessageBox(text, "Login Validation", MB_OK | MB_ICONERROR);
    if (MEventClientClearing* active = ActiveConnection())
        active->set_Actif(false);
    mLoading = false;
    mResuming = false;
    PostMessage(mMainWindow, WM_LOGIN_FAILED, mLive ? 1 : 0, 0);
}

bool VLXEventManager::ReadResponse(const char* data, uint64_t size, ClearingXR& response)
{
    std::string fault;
    if (!response.Read(std::string_view(data, size), &fault))
    {
        ReportDroppedMessage("short XR", fault);
        return false;
    }
    if (mLogger.IsActive())
        mLogger.LogServerMsg(response, false, "ClearingXR");
    return true;
}

void VLXEventManager::DropUnawaitedResponse(const char* data, uint64_t size)
{
    ClearingXR response;
    if (!ReadResponse(data, size, response))
        return;
    // Only the answer to a login request is a login answer: a refusal repeated by the server
    // opens no second box, and no answer accepts a login nobody asked for.
    mServerRecords.Record("unawaited response",
                          std::string("Response dropped, no login awaits an answer: ") +
                              response.GetErrorMessage(),
                          ServerRecordLimiter::Now(), ERROR_LEVEL_INFO);
}

void VLXEventManager::ProcessLoginResponse(const char* data, uint64_t size, bool& continueLoop)
{
    ClearingXR response;
    if (!ReadResponse(data, size, response))
        return;

    if (!response.IsSuccess())
    {
        continueLoop = false;
        RefuseLogin(response.GetErrorMessage());
        return;
    }

    MEventClientClearing* active = ActiveConnection();
    if (active != nullptr)
        active->mReconnected = false;
    mTargetSequenceNumber = static_cast<int32_t>(response.Header().GetSeqNumber());
    const std::string firm = TrimRightBlanks(response.GetFirmId());
    mUserFirm.Assign(firm.data(), firm.size());
    const char* access = response.GetErrorMessage();
    MEnumAlpha<EnumTrdAccessMode, 6>::FindSet(mAccessMode, access, std::strlen(access));
    mLoggedIn = true;
    mLoginErrorMsg.clear();
    // The report settings are read from the user's own ini, where they are saved: open it first.
    mIniLookup->SetUserIni(TrimRightBlanks(mUserId));
    mReport.InitUserReportSettings(*mIniLookup, "ReportConfig_" + TrimRightBlanks(mUserId), mLogger,
                                   mMainWindow);
    BaseIniFile* userIni = mIniLookup->ReturnIni("Reporting");
    if (const int error = userIni->GetReadError())
    {
        // The session runs without the user's settings, and none of its changes is saved: said
        // now, not first at the end.
        MessageBoxRequest request;
        request.owner = mMainWindow;
        request.text =
            "The settings of this session could not be read from the file\n" + userIni->GetFileName() +
            "\n\n" + Sentence(MemIniFile::ErrorText(error)) +
            ".\n\nThe session runs without them: no report is made, and the settings changed in this "
            "session are not saved.";
        request.caption = "Error - Reading User Settings";
        request.flags = MB_OK | MB_ICONERROR;
        request.fileSystemText = true;
        Prompt::MessageBox(request);
    }
    SettlePendingReport();
    if (mTargetSequenceNumber != 0)
    {
        mLastDownloadNs = SteadyNowNs();
        if (mStartupFactory)
            mStartupForm = mStartupFactory(mTargetSequenceNumber);
    }
    else
    {
        mLoading = false;
        DownloadComplete();
    }
    PostMessage(mMainWindow, WM_LOGIN_ENDED, 1, 0);
}

void VLXEventManager::Logout()
{
    if (MEventClientClearing* active = ActiveConnection())
    {
        active->Disconnect();
        active->set_Actif(false);
        active->GetSendQueue().clear();
    }
    mLogger.LogClientLogin(TrimRightBlanks(mUserId), false);
    // The password is kept only for the logins of a session.
    Wipe(mPassword);
    ClearAllData();
    // The session's records held back are said with it, not at the next one's first pass.
    mServerRecords.FlushAll();
    WriteBackUserIni();
    if (mIniLookup)
        mIniLookup->Logout();
    ResetUserReportSettings();
    // The report buffers (megabytes for a large day) are kept between reports, not sessions.
    mReports.ReleaseScratch();
}

bool VLXEventManager::IsConnected() const
{
    const MEventClientClearing* active = ActiveConnection();
    return active != nullptr && active->IsConnected();
}

bool VLXEventManager::IsConnected(bool live) const
{
    if (live && mLiveConnection)
        return mLiveConnection->IsConnected();
    return mHistoricalConnection && mHistoricalConnection->IsConnected();
}

bool VLXEventManager::GetConnectionTarget(bool live, ConnectionTarget& target) const
{
    const MEventClientClearing* connection = live ? mLiveConnection.get() : mHistoricalConnection.get();
    if (connection == nullptr)
        return false;
    std::size_t position = 0;
    const MSocketAddress* address = connection->GetTriedAddress(position);
    if (address == nullptr)
        return false;
    target.host = address->GetHost();
    target.service = address->GetService().str();
    target.port = address->GetPort();
    target.position = position;
    target.count = connection->GetAddressList()->GetSize();
    target.connected = connection->IsConnected();
    return true;
}

bool VLXEventManager::IsReady() const
{
    return IsConnected() && mLoggedIn && !mLoading && !mResuming;
}

bool VLXEventManager::CanSendCommand() const
{
    return IsConnected() && mLoggedIn && !mResuming;
}

void VLXEventManager::DownloadComplete()
{
    mResuming = false;
    // The user's firm must be one the server sent; commands would otherwise carry firm 0:0.
    const BaseKey firmKey = GetUserFirmBaseKey();
    if (!mUserFirm.IsEmpty() && firmKey.Session.Get() == 0 && firmKey.Identifier.Get() == 0)
    {
        const std::string text = std::string("The firm ") + mUserFirm.GetString() +
                                 " of the login reply is not among the firms received";
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s", text.c_str());
        if (mStartupForm)
            mStartupForm->SetStateText(text);
    }
}

bool VLXEventManager::CanMakeLogin() const
{
    return mLiveConnection && !mLoggedIn && !mLoading;
}

bool VLXEventManager::CanMakeHistoricalLogin() const
{
    return mHistoricalConnection && !mLoggedIn && !mLoading;
}

bool VLXEventManager::CanModify() const
{
    return mAccessMode == '2' || mAccessMode == '3';
}

bool VLXEventManager::IsSuperUser() const
{
    return mAccessMode == '3' || mAccessMode == '4';
}

bool VLXEventManager::ValidateUserPassword(const std::string& text) const
{
    return text.compare(0, kPasswordWidth, mPassword) == 0;
}

std::string VLXEventManager::GetDataType() const
{
    if (!mLoggedIn)
        return std::string();
    if (mLive)
        return " - Live Data";
    return " - Historical Data on " + mLoginDate.GetText('/', 0);
}
