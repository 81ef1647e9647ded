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
#include <cstddef>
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

class CommandNewAllocation;
class CommandCancelAllocation;
class CommandUpdateAgreement;
class CommandDeleteAgreement;
class CommandUpdateAllocationKey;
class CommandDeleteAllocationKey;

// What a command names, read from the command itself: the session's gate checks it against the
// user's rights and the stored firms before the command goes out, whichever window built it.
struct CommandNames
{
    enum class Item : unsigned char
    {
        Allocation, // a trade's new allocation, give-up, give-back or cancellation
        Agreement,
        AllocationKey,
        TextMessage, // a text to the server: it names no record
    };
    Item item = Item::Allocation;
    bool remove = false;      // a delete or a cancellation
    BaseKey firm;             // the firm the command is for
    bool namesGiveUp = false; // give-up firm: 0:0 none, session 999 the wildcard
    BaseKey giveUpFirm;
    bool namesSourceFirm = false;
    BaseKey sourceFirm;
    BaseKey recordKey; // the record changed, 0:0 for a new one
    bool exchangeRecord = false;
};
CommandNames NamesOf(const CommandNewAllocation& command);
CommandNames NamesOf(const CommandCancelAllocation& command);
CommandNames NamesOf(const CommandUpdateAgreement& command);
CommandNames NamesOf(const CommandDeleteAgreement& command);
CommandNames NamesOf(const CommandUpdateAllocationKey& command);
CommandNames NamesOf(const CommandDeleteAllocationKey& command);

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
    // Whether the key is that of a stored firm (never 0:0).
    virtual bool IsFirmStored(const BaseKey& key) const = 0;
    // Whether the stored agreement or allocation key of the record key is an exchange record.
    virtual bool IsStoredExchangeRecord(CommandNames::Item item, const BaseKey& key) const = 0;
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
    // The stored trade allocation of the key as it stands now; null when none is stored.
    virtual const SBroadcastTradeAllocation* FindTradeAllocation(const BaseKey& key) const = 0;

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
    // (a command that cannot go out leaves its row Failed "Not connected", refused as below),
    // and, when it went
    // out, writes the command to the activity log as sent under commandName. Returns the number.
    // The session's gate checks what the command names (NamesOf) at this moment: a command that
    // the user's current rights, the data or the stored firms do not allow is refused, its row
    // Failed with the reason, and nothing is sent.
    template <class Command>
    int32_t SendCommand(HWND window, Command& command, const char* commandName, CommandHistory row,
                        std::optional<int32_t> drawn = std::nullopt)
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
                            std::move(row), NamesOf(command), "SS") &&
            GetLogger().IsActive())
            GetLogger().LogServerMsg(command, true, commandName);
        return sequence;
    }

    // A command that could not be built as the user meant it (a firm it would name is not
    // stored, the row changed since the user confirmed it): under the next number its history
    // row is stored Failed with the reason, the refusal recorded and the user told, as the gate
    // does; nothing is sent. The trade, when given (not 0:0), is named in the activity log.
    // Returns the number.
    virtual int32_t RecordRefusedCommand(HWND window, CommandHistory row, const std::string& reason,
                                         const BaseKey& trade) = 0;

    // The number of the last command sent for the record (a trade, or an allocation to cancel)
    // that still awaits the server's answer; 0 when none does. A command for the record from a
    // later user action is refused until the answer comes or the connection is lost.
    virtual int32_t AwaitingAnswer(const BaseKey& record) const = 0;

    // The text message "MS" under the number through the same gate as every command: the
    // history row, the tie to the window, the envelope sent. True when it went out.
    bool SendTextMessage(HWND window, int32_t sequence, std::string_view text, CommandHistory row);

    // One user action over many rows. While a batch is open no refusal opens a box (a box runs
    // the event loop, under which answers and broadcasts change the rows): the session counts
    // the batch's commands and sums its refusals up, and Finish shows them in one "Command
    // Refused" box owned by the window (none when nothing was refused). A batch left without
    // Finish (an exception) shows nothing.
    class CommandBatch
    {
    public:
        explicit CommandBatch(WindowSession& session) : mSession(session) { mSession.BeginCommandBatch(); }
        ~CommandBatch()
        {
            if (!mFinished)
                mSession.EndCommandBatch(0, false);
        }
        CommandBatch(const CommandBatch&) = delete;
        CommandBatch& operator=(const CommandBatch&) = delete;
        // Returns the number of commands refused in the batch.
        std::size_t Finish(HWND window)
        {
            mFinished = true;
            return mSession.EndCommandBatch(window, true);
        }

    private:
        WindowSession& mSession;
        bool mFinished = false;
    };

protected:
    ~WindowSession() = default;

    // The user id without its trailing blanks, a view of the stored one.
    std::string_view TrimmedUserId() const;
    // The envelope (message type "SS" or "MS") of a command text under its number: history
    // row, tie to the window, the gate, send. True when it went out. Every command of a window
    // goes out here.
    virtual bool SendCommandText(HWND window, int32_t sequence, std::string_view text, CommandHistory&& row,
                                 const CommandNames& names, const char* messageType) = 0;
    // Batches nest; only the outermost one's end shows the box. Returns the refused commands.
    virtual void BeginCommandBatch() = 0;
    virtual std::size_t EndCommandBatch(HWND window, bool show) = 0;
};
