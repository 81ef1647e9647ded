#pragma once
// The agreement and allocation-key commands as plain functions: who may change which row, the
// command built from a dialog's record, the history line with its description, and the send
// through the session's one command path. The windows and dialogs call these.

#include "CommandHistory.h"
#include "RecordCommands.h"
#include "SAgreement.h"
#include "SAllocationKey.h"
#include "WindowSession.h"

#include <cstdint>
#include <optional>
#include <string>

namespace BusinessItemCommands
{
// ---- Rights -------------------------------------------------------------------------------
enum class BusinessItem
{
    Agreement,
    AllocationKey,
};

// What a user may do to one row: by access mode ('1' to '5'), live or historical data, whether
// the row belongs to the user's own firm and whether it is an exchange record.
struct ItemRights
{
    bool Modify = false; // also copy
    bool Delete = false;
};
ItemRights GetRights(BusinessItem item, char access, bool liveData, bool ownFirm, bool exchangeRecord);
// Whether a record of the firm is of the user's own firm: only when the user's firm is among the
// stored firms, so that a record without a firm is never the own firm's.
bool IsOwnFirm(const WindowSession& session, const ::BaseKey& recordFirm);

// ---- Texts --------------------------------------------------------------------------------
// The class-model name of a code, empty above 8.
std::string ClassModelText(uint32_t code);
// "Agreement between: <source firm> and <firm>".
std::string Description(const SAgreement& agreement);
// "Allocation key on: Firm(F) - QuickId(Q) - Class Model(M)".
std::string Description(const SAllocationKey& key);

// The history line of a command: Add (modes 0, 1), Update (2) or Delete (4), the item type,
// status Sent, the description.
CommandHistory HistoryLine(EditBOMode mode, EnumBusinessItemType item, const std::string& description);

// ---- Commands -----------------------------------------------------------------------------
// The command of a dialog's record (create, copy, modify) or of a row (delete): the envelope's
// system and user keys 0:0, in and out sequences 0, client identifier "000000000"; user id and
// client sequence number are completed when sent. The record goes as given.
CommandUpdateAgreement MakeUpdateAgreement(const Agreement& agreement);
CommandDeleteAgreement MakeDeleteAgreement(const Agreement& agreement);
CommandUpdateAllocationKey MakeUpdateAllocationKey(const AllocationKey& key);
CommandDeleteAllocationKey MakeDeleteAllocationKey(const AllocationKey& key);

// Sends the command of the mode (update for 0, 1, 2; delete for 4) through the session under
// the drawn number (or the next one), with its history line; returns the number. The command
// carries the record as given; the session's gate refuses one that the user's rights or the
// stored firms do not allow (CommandRules).
int32_t Send(WindowSession& session, HWND window, const SAgreement& agreement, EditBOMode mode,
             std::optional<int32_t> drawn = std::nullopt);
int32_t Send(WindowSession& session, HWND window, const SAllocationKey& key, EditBOMode mode,
             std::optional<int32_t> drawn = std::nullopt);

// ---- Records as the dialogs and windows make them ---------------------------------------
// A new record for the user: unless a SuperUser, preset with the user's firm key and symbol.
SAgreement NewAgreement(const WindowSession& session);
SAllocationKey NewAllocationKey(const WindowSession& session);
// The copy of a row: everything as in the row, the record key 0:0. Unless the user is a
// SuperUser, the copy is no exchange record and, when the row's firm is stored, takes the
// user's own firm.
SAgreement CopyOf(const WindowSession& session, const SAgreement& row);
SAllocationKey CopyOf(const WindowSession& session, const SAllocationKey& row);

// The give-up firm of the key dialog's list item: "<none>" key 0:0 and "00000000"; "< * >" key
// 999:0 and "000*"; a firm code the stored firm's key and the code (1 to 3 characters
// zero-filled to 4).
void SetGiveUpFromItem(const WindowSession& session, const std::string& item, SAllocationKey& key);
inline constexpr const char* kNoGiveUpItem = "<none>";
inline constexpr const char* kWildcardGiveUpItem = "< * >";
inline constexpr int32_t kWildcardGiveUpSession = 999;

// The sub account as stored: trimmed, blank-filled on the right to 3.
std::string StoredSubAccount(const std::string& text);
} // namespace BusinessItemCommands
