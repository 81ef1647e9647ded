/*
 * Decides which agreement and allocation-key rows a user may change, makes the records that
 * dialogs start from, and turns a finished record into a command with its history line. GetRights
 * answers from a small table, while NewAgreement, NewAllocationKey and CopyOf preset the firm
 * according to the user's access. Both Send overloads build the history line first, then a delete
 * or an update command, and hand both to the session. The functions keep no state of their own;
 * user and firm data come from the session passed in. Send does not consult GetRights, so asking
 * for the rights is a separate step.
 */
#include "BusinessItemCommands.h"

#include <array>
#include <optional>

namespace BusinessItemCommands
{
namespace
{
// Which rows an access mode may change.
enum class Reach : unsigned char
{
    Never,
    Always,
    OwnFirm,         // rows of the user's own firm
    WithoutExchange, // rows that are no exchange record
    OwnFirmWithoutExchange,
};

// One row of the rights table, found by item and access mode. Modify and remove have separate
// reaches because in mode '2' an own-firm exchange record may be changed but not deleted.
struct RightsRule
{
    BusinessItem item;
    char access;
    Reach modify;
    Reach remove;
};

// Only ReadWrite ('2') and SuperUser ('3') change anything; every other mode, and every mode on
// historical data, changes nothing.
constexpr std::array<RightsRule, 4> kRightsRules{{
    {BusinessItem::Agreement, '2', Reach::OwnFirm, Reach::OwnFirmWithoutExchange},
    {BusinessItem::Agreement, '3', Reach::Always, Reach::Always},
    {BusinessItem::AllocationKey, '2', Reach::OwnFirm, Reach::OwnFirmWithoutExchange},
    {BusinessItem::AllocationKey, '3', Reach::Always, Reach::Always},
}};

// Never and a value outside the enum both end at the final false, so a reach without a case of its
// own grants nothing.
bool Reaches(Reach reach, bool ownFirm, bool exchangeRecord)
{
    switch (reach)
    {
    case Reach::Always:
        return true;
    case Reach::OwnFirm:
        return ownFirm;
    case Reach::WithoutExchange:
        return !exchangeRecord;
    case Reach::OwnFirmWithoutExchange:
        return ownFirm && !exchangeRecord;
    case Reach::Never:
        break;
    }
    return false;
}

// Cuts every character up to and including the blank, so tabs and line ends go too. The cast keeps
// bytes from 0x80 up from comparing as negative, and so being cut, where char is signed. A text of
// blanks gives an empty string, since the second loop stops at begin.
std::string Trimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}
} // namespace

bool IsOwnFirm(const WindowSession& session, const ::BaseKey& recordFirm)
{
    const ::BaseKey own = session.GetUserFirmBaseKey();
    // Without the first test, a user whose firm key is 0:0 would own the records whose firm key is
    // 0:0 as well.
    return !(own == ::BaseKey(0, 0)) && recordFirm == own;
}

ItemRights GetRights(BusinessItem item, char access, bool liveData, bool ownFirm, bool exchangeRecord)
{
    ItemRights rights;
    if (!liveData)
        return rights;
    // Without a matching rule both rights keep their default false. The search does not stop at a
    // match, so a pair of item and mode must stand in the table once; of two, the later would win.
    // Example: mode '2', own firm, exchange record gives Modify true and Delete false.
    for (const RightsRule& rule : kRightsRules)
        if (rule.item == item && rule.access == access)
        {
            rights.Modify = Reaches(rule.modify, ownFirm, exchangeRecord);
            rights.Delete = Reaches(rule.remove, ownFirm, exchangeRecord);
        }
    return rights;
}

std::string ClassModelText(uint32_t code)
{
    // The bound is tested before the index, so a code outside the name table gives an empty text
    // instead of a read past its end.
    return code < TypeClassModel::Count ? std::string(TypeClassModel::ppStr[code]) : std::string();
}

std::string Description(const SAgreement& agreement)
{
    return std::string("Agreement between: ") + agreement.SourceFirmSymbol.c_str() + " and " +
           agreement.FirmSymbol.c_str();
}

std::string Description(const SAllocationKey& key)
{
    return std::string("Allocation key on: Firm(") + key.FirmSymbol.c_str() + ") - QuickId(" +
           key.QuickId.c_str() + ") - Class Model(" + ClassModelText(key.ClassModelCode.Get()) + ")";
}

CommandHistory HistoryLine(EditBOMode mode, EnumBusinessItemType item, const std::string& description)
{
    CommandHistory line;
    line.CommandAction = TypeActionType(WindowSession::GetActionType(mode));
    line.BusinessItem = TypeBusinessItemType(item);
    line.CommandStatus = TypeActionStatusType(ActionStatusSent);
    line.Description = description.c_str();
    return line;
}

CommandUpdateAgreement MakeUpdateAgreement(const Agreement& agreement)
{
    CommandUpdateAgreement command;
    command.Record = agreement;
    return command;
}

CommandDeleteAgreement MakeDeleteAgreement(const Agreement& agreement)
{
    CommandDeleteAgreement command;
    command.Record = agreement;
    return command;
}

CommandUpdateAllocationKey MakeUpdateAllocationKey(const AllocationKey& key)
{
    CommandUpdateAllocationKey command;
    command.Record = key;
    return command;
}

CommandDeleteAllocationKey MakeDeleteAllocationKey(const AllocationKey& key)
{
    CommandDeleteAllocationKey command;
    command.Record = key;
    return command;
}

// Only EditBODelete leads to the delete command; the other modes go out as an update, and the
// difference between them shows in the record and in the action of the history line.
int32_t Send(WindowSession& session, HWND window, const SAgreement& agreement, EditBOMode mode,
             std::optional<int32_t> drawn)
{
    const CommandHistory line = HistoryLine(mode, BusinessItemAgreement, Description(agreement));
    if (mode == EditBODelete)
    {
        CommandDeleteAgreement command = MakeDeleteAgreement(agreement);
        return session.SendCommand(window, command, "CommandDeleteAgreement", line, drawn);
    }
    CommandUpdateAgreement command = MakeUpdateAgreement(agreement);
    return session.SendCommand(window, command, "CommandUpdateAgreement", line, drawn);
}

int32_t Send(WindowSession& session, HWND window, const SAllocationKey& key, EditBOMode mode,
             std::optional<int32_t> drawn)
{
    const CommandHistory line = HistoryLine(mode, BusinessItemAllocationKey, Description(key));
    if (mode == EditBODelete)
    {
        CommandDeleteAllocationKey command = MakeDeleteAllocationKey(key);
        return session.SendCommand(window, command, "CommandDeleteAllocationKey", line, drawn);
    }
    CommandUpdateAllocationKey command = MakeUpdateAllocationKey(key);
    return session.SendCommand(window, command, "CommandUpdateAllocationKey", line, drawn);
}

SAgreement NewAgreement(const WindowSession& session)
{
    SAgreement agreement;
    // A SuperUser gets no preset, and the firm stays as the record's constructor leaves it.
    // Otherwise key and symbol are set together, so that both name the same firm.
    if (session.GetUserAccess() != '3')
    {
        agreement.FirmBaseKey = session.GetUserFirmBaseKey();
        agreement.FirmSymbol = session.GetUserFirm();
    }
    return agreement;
}

SAllocationKey NewAllocationKey(const WindowSession& session)
{
    SAllocationKey key;
    if (session.GetUserAccess() != '3')
    {
        key.FirmBaseKey = session.GetUserFirmBaseKey();
        key.FirmSymbol = session.GetUserFirm();
    }
    return key;
}

namespace
{
// A copy is a new record: of the user's own firm and no exchange record unless a SuperUser makes
// it. A source whose firm is not stored keeps it, so that the dialog says so and nothing of it
// goes out.
template <class Row> Row CopyFor(const WindowSession& session, const Row& row)
{
    Row copy(row);
    // With the row's own key the copy would stand for the row itself instead of a new record.
    copy.BaseKey = ::BaseKey(0, 0);
    if (session.GetUserAccess() == '3')
        return copy;
    copy.ExchangeRecord = false;
    if (session.IsFirmStored(row.FirmBaseKey))
    {
        copy.FirmBaseKey = session.GetUserFirmBaseKey();
        copy.FirmSymbol = session.GetUserFirm();
    }
    return copy;
}
} // namespace

SAgreement CopyOf(const WindowSession& session, const SAgreement& row)
{
    return CopyFor(session, row);
}

SAllocationKey CopyOf(const WindowSession& session, const SAllocationKey& row)
{
    return CopyFor(session, row);
}

// Each branch sets key and symbol as a pair, so the two always change together. The two special
// list texts must match exactly; anything else, even an empty text, is taken as a firm code.
void SetGiveUpFromItem(const WindowSession& session, const std::string& item, SAllocationKey& key)
{
    if (item == kNoGiveUpItem)
    {
        key.GiveUpFirmBaseKey = ::BaseKey(0, 0);
        key.GiveUpFirmSymbol = TypeFirmIdentification("00000000");
    }
    else if (item == kWildcardGiveUpItem)
    {
        key.GiveUpFirmBaseKey = ::BaseKey(kWildcardGiveUpSession, 0);
        key.GiveUpFirmSymbol = TypeFirmIdentification("000*");
    }
    else
    {
        const TypeFirmIdentification code(item.c_str());
        // The lookup uses the code as TypeFirmIdentification holds it, not the raw list text, so a
        // short code is already zero-filled when its key is searched.
        key.GiveUpFirmBaseKey = session.GetFirmBaseKey(code.c_str());
        key.GiveUpFirmSymbol = code;
    }
}

std::string StoredSubAccount(const std::string& text)
{
    // Trimming comes before the cut, so leading blanks do not use up the three places: "  ABCD"
    // gives "ABC". Characters after the third are dropped without notice, and a blank text becomes
    // three blanks.
    std::string stored = Trimmed(text).substr(0, 3);
    stored.resize(3, ' ');
    return stored;
}
} // namespace BusinessItemCommands
