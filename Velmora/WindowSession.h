#pragma once
// What the windows and dialogs call of the session: the user and rights, the store lookups,
// the pull of pending rows, window registration, the report settings and the one path of a
// command. A form includes this header, not the whole session.

#include "BaseKey.h"
#include "CommandHistory.h"
#include "LoggerBase.h"
#include "MMsgFormat.h"
#include "PendingRows.h"
#include "TypeFirmIdentification.h"
#include "VLXClientData.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AllocationKey;
class BroadcastTradeAllocation;
class SAgreement;
class SAllocationKey;
class SBroadcastTradeAllocation;
class ScheduleData;

// The firm a command names, which must not be 0:0 for the command to go out: the user's own
// (most commands), the firm chosen for it (a SuperUser's agreement and allocation-key records),
// or none: a SuperUser's delete carries the record as the server gave it and needs only its key.
struct CommandFirm
{
    enum Kind : unsigned char
    {
        User,
        Chosen,
        None,
    };
    static CommandFirm OfUser() { return {}; }
    static CommandFirm ChosenFor(const BaseKey& key) { return {Chosen, key}; }
    static CommandFirm NoFirm() { return {None, BaseKey()}; }

    Kind kind = User;
    BaseKey key;
};

class WindowSession
{
public:
    // Room for one command's text; a command's bounded fields need a few hundred bytes.
    static constexpr std::size_t kCommandBufferSize = 4096;

    // ---- User and rights ------------------------------------------------------------------
    // 10 characters, blank-padded.
    virtual const std::string& GetUserId() const = 0;
    virtual const TypeFirmIdentification& GetUserFirm() const = 0;
    virtual char GetUserAccess() const = 0;
    virtual bool CanModify() const = 0;
    virtual bool IsSuperUser() const = 0;
    virtual bool AreLiveData() const = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsReady() const = 0;
    virtual LoggerBase& GetLogger() = 0;

    // ---- Store lookups --------------------------------------------------------------------
    virtual TypeFirmIdentification GetFirmSymbol(const BaseKey& key) const = 0;
    virtual BaseKey GetFirmBaseKey(const std::string& symbol) const = 0;
    // The same lookup for a code already held as a firm code, without a text in between.
    virtual BaseKey GetFirmBaseKey(const TypeFirmIdentification& symbol) const = 0;
    // The key of the stored firm with the user's firm code; 0:0 while the user's firm is not
    // known (the login named none, or the server sent no firm of that code).
    virtual BaseKey GetUserFirmBaseKey() const = 0;
    virtual void GetFirmList(std::vector<TypeFirmIdentification>& list) const = 0;
    virtual void GetAgreementFirmList(std::vector<TypeFirmIdentification>& list) const = 0;
    virtual bool IsAgreementUnique(const SAgreement& agreement) const = 0;
    virtual std::string GetQuickId(const BaseKey& key) const = 0;
    virtual BaseKey GetAllocationKeyBaseKey(const std::string& quickId) const = 0;
    virtual bool GetAllocationKey(AllocationKey& key, const std::string& quickId) const = 0;
    virtual void GetQuickIdList(std::vector<std::string>& list) const = 0;
    virtual bool HasAllocationKeys() const = 0;
    virtual bool IsAllocationKeyUnique(const AllocationKey& key) const = 0;
    virtual void FindAllocationHistory(const BroadcastTradeAllocation& trade,
                                       std::vector<SBroadcastTradeAllocation>& list) const = 0;
    virtual bool IsGiveUpReceived(const BroadcastTradeAllocation& row,
                                  BroadcastTradeAllocation& giveUp) const = 0;
    virtual void FindRelatedRecordsForGroupPriceMsg(const BaseKey& key, bool deleting,
                                                    std::vector<SBroadcastTradeAllocation>& list) const = 0;

    // ---- Pending rows, pulled while handling WM_APP+1 --------------------------------------
    virtual PendingRows<SBroadcastTradeAllocation>& GetTradesToUpdate() = 0;
    virtual PendingRows<SAgreement>& GetAgreementsToUpdate() = 0;
    virtual PendingRows<SAgreement>& GetAgreementsToDelete() = 0;
    virtual PendingRows<SAllocationKey>& GetAllocationKeysToUpdate() = 0;
    virtual PendingRows<SAllocationKey>& GetAllocationKeysToDelete() = 0;
    // The next feed clears the selection of every trade-allocation window.
    virtual void RemoveSelection() = 0;
    // The command-history lines stored or changed since the last feed, each once.
    virtual const std::vector<const CommandHistory*>& GetCommandHistoryToUpdate() = 0;

    // ---- Window registration --------------------------------------------------------------
    virtual void RegisterClient(HWND window) = 0;
    virtual void RemoveClient(HWND window) = 0;
    virtual void RegisterClientData(HWND window, InterfaceView* view, ChildType type) = 0;

    // ---- Report settings ------------------------------------------------------------------
    virtual ScheduleData& GetSchedule() = 0;
    virtual void SaveSchedule() = 0;
    virtual int16_t GetRequiredDecimals() const = 0;
    virtual const std::string& GetUserReportSection() const = 0;
    // Writes one clearing report (generation 0 delta, 1 global) in the given layout (0 BSI,
    // 1 Trex, -1 the settings' one); true when the file was written.
    virtual bool GenerateReport(int32_t generation, bool scheduled, bool forced, int32_t reportType = -1) = 0;

    // ---- Commands ---------------------------------------------------------------------------
    virtual int32_t GetNextClientSequenceNumber() = 0;
    static EnumActionType GetActionType(EditBOMode mode);

    // The one path of a command from a window. Takes the next client sequence number (or the
    // one the window drew before its dialog opened), completes the command's user id and
    // client sequence number, writes the command into an "SS" envelope carrying that number,
    // stores the history row under it, ties the number to the window, sends the envelope
    // (a command that cannot go out leaves its row Failed "Not connected"), and, when it went
    // out, writes the command to the activity log as sent under commandName. Returns the number.
    // A command names the user's firm unless firm says otherwise; a command that would name
    // firm 0:0 is refused and its row Failed with the reason.
    template <class Command>
    int32_t SendCommand(HWND window, Command& command, const char* commandName, CommandHistory row,
                        std::optional<int32_t> drawn = std::nullopt, CommandFirm firm = CommandFirm::OfUser())
    {
        const int32_t sequence = drawn ? *drawn : GetNextClientSequenceNumber();
        const std::string_view userId = TrimmedUserId();
        command.UserId.Assign(userId.data(), userId.size());
        char number[16];
        const auto written = std::to_chars(number, number + sizeof number, sequence);
        command.ClientSequenceNumber.Assign(number, static_cast<uint64_t>(written.ptr - number));
        char buffer[kCommandBufferSize];
        MMsgFormat writer(buffer, static_cast<int32_t>(sizeof buffer), true);
        command.ObjectIterator(writer);
        row.SequenceNumber = sequence;
        if (SendCommandText(window, sequence,
                            std::string_view(buffer, static_cast<std::size_t>(writer.GetPos())),
                            std::move(row), firm) &&
            GetLogger().IsActive())
            GetLogger().LogServerMsg(command, true, commandName);
        return sequence;
    }

    // A text message "MS" under the number: the history row, the tie to the window, the
    // envelope sent. True when it went out.
    virtual bool SendServerText(HWND window, int32_t sequence, std::string_view text,
                                const CommandHistory& row) = 0;

protected:
    ~WindowSession() = default;

    // The user id without its trailing blanks, a view of the stored one.
    std::string_view TrimmedUserId() const;
    // The envelope of a command text under its number: history row, tie to the window, send.
    // firm as for SendCommand. True when it went out.
    virtual bool SendCommandText(HWND window, int32_t sequence, std::string_view text, CommandHistory&& row,
                                 const CommandFirm& firm) = 0;
};
