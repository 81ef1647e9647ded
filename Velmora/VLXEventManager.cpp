#include "VLXEventManager.h"

#include "InterfaceView.h"
#include "MError.h"
#include "MEventClientClearing.h"
#include "MEventMediatorLegacy.h"
#include "MEventProcessWinMsg.h"
#include "MException.h"
#include "MSocketAddress.h"
#include "MSocketAddressList.h"
#include "MSourcePath.h"
#include "Prompt.h"
#include "TrdBaseBusiness.h"
#include "TrdFirmId.h"
#include "VelmoraIniNames.h"
#include "VersionResource.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr UINT WM_LOGIN_FAILED = WM_APP + 11;
constexpr UINT WM_LOGIN_STARTED = WM_APP + 12;
constexpr UINT WM_LOGIN_ENDED = WM_APP + 13;

const char kNotLoggedIn[] = "VLR client has received a message before it has been logged in";

// A fixed-width number where each character counts as its digit value, any other as 0.
int32_t DigitValue(const char* text, std::size_t width)
{
    int32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
    {
        const char c = text[i];
        value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return value;
}

std::string TrimRight(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return std::string(text.substr(0, end));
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
    const MSocketAddressList addresses(hosts, services, nullptr);
    auto connection =
        std::make_unique<MEventClientClearing>(id, &mediator, mediator.GetOwnSelector(), addresses, nullptr);
    connection->set_Actif(false);
    return connection;
}
} // namespace

VLXEventManager::VLXEventManager(HWND mainWindow)
    : mMainWindow(mainWindow), mUserId(kUserIdWidth, ' '),
      mAccessMode(MEnumAlpha<EnumTrdAccessMode, 6>::sDefaultVal), mLoginDate(), mTargetSequenceNumber(0),
      mLastReportSequence(-1), mLive(true), mLoading(false), mLoggedIn(false), mRemoveSelection(false)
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
    if (!ReadHostList(liveServices, liveHosts, "Velmora", "Velmora.ini", "VelmoraConfig", "HostNameList",
                      "PortList", true))
    {
        PublishErrors();
        return false;
    }
    if (!ReadHostList(historicalServices, historicalHosts, "Velmora", "Velmora.ini", "VelmoraConfig",
                      "HistoricalHostNameList", "HistoricalPortList", true))
    {
        PublishErrors();
        return false;
    }
    if (!mWinMsgEvent)
    {
        mWinMsgEvent = std::make_unique<MEventProcessWinMsg>(kWinMsgEventId, mMediator.get());
        mMediator->AddEventIn(mWinMsgEvent.get());
    }
    if (!mLiveConnection)
        mLiveConnection = MakeConnection(kLiveConnectionId, *mMediator, liveHosts, liveServices);
    if (!mHistoricalConnection)
        mHistoricalConnection =
            MakeConnection(kHistoricalConnectionId, *mMediator, historicalHosts, historicalServices);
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
    mIniLookup.reset();
}

void VLXEventManager::PublishErrors()
{
    mPublisher.GetErrors(mErrors);
}

MEventClientClearing* VLXEventManager::ActiveConnection() const
{
    return mLive ? mLiveConnection.get() : mHistoricalConnection.get();
}

MEventClientClearing* VLXEventManager::GetCurrentAppEvent() const
{
    return ActiveConnection();
}

void VLXEventManager::Process()
{
    if (IsStopped() || !AreEventsReady())
        return;

    MEventClientClearing* active = ActiveConnection();
    if (active != nullptr && active->mReconnected && mLoggedIn)
    {
        ClearAllData();
        Login();
    }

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
                    connection->GetSendQueue().clear();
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
                else
                    ProcessLoginResponse(data, size, continueLoop);
                break;
            case ServiceMessage:
                ProcessServerText(data, size);
                break;
            default:
                break;
            }
        }
        else if (eventId == kWinMsgEventId)
        {
            ProcessMessages();
            continueLoop = mLoggedIn && mLoading;
        }
    } while (continueLoop && !IsStopped() && AreEventsReady());

    PublishErrors();
}

void VLXEventManager::ProcessServerText(const char* data, uint64_t size)
{
    ClearingMS message;
    if (!message.Read(std::string_view(data, size)))
        return;
    mLogger.LogServerMsg(message, false, "ClearingMS");
    Prompt::MessageBox(message.GetBody(), "Server Message", MB_OK | MB_ICONINFORMATION);
}

void VLXEventManager::ProcessBusinessMessage(const char* data, uint64_t size, bool& continueLoop)
{
    if (!mLoggedIn)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s", kNotLoggedIn);
        mLogger.LogError(kNotLoggedIn);
        continueLoop = false;
        return;
    }
    ClearingAS message;
    if (!message.Read(std::string_view(data, size)))
        return;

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
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Business message %u dropped: %s",
               message.GetMsgNumber(), error.mText.c_str());
    }

    if (mLoading)
    {
        if (mStartupForm)
            mStartupForm->Update();
        if (mLoading && DigitValue(message.Header().Raw() + 2, 9) >= mTargetSequenceNumber)
        {
            mLoading = false;
            if (mStartupForm)
            {
                mStartupForm->CloseAfterStartup();
                mStartupForm.reset();
            }
        }
    }
}

void VLXEventManager::DispatchBusinessMessage(uint32_t msgNumber, MMsgFormat& reader)
{
    const TypeMsgNumber number(static_cast<int32_t>(msgNumber));
    switch (msgNumber)
    {
    case 5:
    case 128:
        ProcessAgreementMessage(reader, number);
        break;
    case 6:
    case 129:
        ProcessAllocationKey(reader, number);
        break;
    case 10:
        ProcessCreateBTASubMessage(reader);
        break;
    case 11:
        ProcessCreateBTAMessage(reader);
        break;
    case 18:
    case 50:
    case 142:
        ProcessFirmMessage(reader, number);
        break;
    case 42:
        ProcessDeleteAgreement(reader, number);
        break;
    case 43:
        ProcessDeleteAllocationKey(reader, number);
        break;
    case 134:
        ProcessUpdateBTAMessage(reader);
        break;
    case 135:
        ProcessUpdateBTAClearingMessage(reader);
        break;
    case 136:
        ProcessUpdateBTAKillMessage(reader);
        break;
    case 162:
        ProcessBTAPriceUpdateMessage(reader);
        break;
    case 163:
        ProcessBTAGroupPriceMessage(reader);
        break;
    default:
        break;
    }
}

void VLXEventManager::ClearAllData()
{
    std::vector<HWND> windows;
    for (auto& [window, data] : mClientData)
        windows.push_back(window);
    for (HWND window : windows)
    {
        // A window's handler may remove windows meanwhile.
        const auto it = mClientData.find(window);
        if (it == mClientData.end())
            continue;
        if (it->second.mView != nullptr)
            it->second.mView->ClearAllData();
        it->second.mFullLoad = true;
        SendMessage(window, WM_VLX_NEW_DATA, 0, 0);
    }
    mResponses.clear();
    ClearStores();
    mTargetSequenceNumber = 0;
    mLoading = false;
    mLoggedIn = false;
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
        return;

    const std::string userId = TrimRight(mUserId);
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
    PostMessage(mMainWindow, WM_LOGIN_FAILED, mLive ? 1 : 0, 0);
}

void VLXEventManager::ProcessLoginResponse(const char* data, uint64_t size, bool& continueLoop)
{
    ClearingXR response;
    if (!response.Read(std::string_view(data, size)))
        return;
    mLogger.LogServerMsg(response, false, "ClearingXR");

    if (!response.IsSuccess())
    {
        continueLoop = false;
        RefuseLogin(response.GetErrorMessage());
        return;
    }

    MEventClientClearing* active = ActiveConnection();
    if (active != nullptr)
        active->mReconnected = false;
    mTargetSequenceNumber = DigitValue(response.Header().Raw() + 2, 9);
    const std::string firm = TrimRight(response.GetFirmId());
    mUserFirm.Assign(firm.data(), firm.size());
    const char* access = response.GetErrorMessage();
    MEnumAlpha<EnumTrdAccessMode, 6>::FindSet(mAccessMode, access, std::strlen(access));
    mLoggedIn = true;
    mLoginErrorMsg.clear();
    mUserReportSection = "ReportConfig_" + TrimRight(mUserId);
    InitUserReportSettings();
    if (mTargetSequenceNumber != 0)
    {
        if (mStartupFactory)
            mStartupForm = mStartupFactory(mTargetSequenceNumber);
    }
    else
        mLoading = false;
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
    mLogger.LogClientLogin(TrimRight(mUserId), false);
    ClearAllData();
    if (mIniLookup)
        mIniLookup->Logout();
    ResetUserReportSettings();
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

bool VLXEventManager::IsReady() const
{
    return IsConnected() && mLoggedIn && !mLoading;
}

bool VLXEventManager::CanSendCommand() const
{
    return IsConnected() && mLoggedIn;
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
