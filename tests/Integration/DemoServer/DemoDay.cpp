/*
 * Generates the payloads of a business day and formats a server's replies to logins and commands.
 * The constructor fills one record after another, turns each into wire text with Body and hands it
 * to Add, which numbers it by its place in the list, so the order of the loops is the order of the
 * download. Contents follow from loop indexes alone, so equal arguments give an equal day. Firm
 * codes depend on a process-wide output flag that the constructor sets and puts back; TradeBody
 * leaves it as the caller has it.
 */
#include "DemoDay.h"

#include "Agreement.h"
#include "AllocationKey.h"
#include "BroadcastTradeAllocation.h"
#include "ClearingCodes.h"
#include "Firm.h"
#include "MMsgFormat.h"
#include "TradeAllocationIndexes.h"
#include "TrdFirmId.h"

#include <cstdio>

namespace
{
constexpr int32_t kUserFirmId = 1;

using namespace TradeAllocationIndex;

// Pads to nine digits, the width of the sequence and client id fields: 42 becomes "000000042".
// Values must stay below 1000000000 to keep the following fields in place.
std::string Nine(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%09u", value);
    return text;
}

template <class T> std::string Body(T& record)
{
    MMsgWriter writer;
    // The record walks its own fields and the writer collects them, so the field order on the wire
    // is the record's.
    record.ObjectIterator(writer);
    return std::string(writer.GetBuffer(), writer.GetBufferLen());
}

} // namespace

std::string DemoDay::FirmCode(int32_t id)
{
    char text[16];
    // Id 1 gives "0042", the user's firm; the others count from 100, so id 2 gives "0102" and id
    // 12 "0112".
    std::snprintf(text, sizeof text, "%04d", id == kUserFirmId ? 42 : 100 + id);
    return text;
}

DemoDay::DemoDay(uint32_t trades, bool oddKeys, uint32_t unstoredGiveUpEvery)
{
    // The server writes firm codes in their stored form.
    const bool saved = TrdFirmId::sMsgFormatOutputIn4DigitForm;
    // Must hold for every Body call up to the end of the constructor, where the saved value
    // returns.
    TrdFirmId::sMsgFormatOutputIn4DigitForm = true;
    for (int32_t id = 1; id <= kFirms; ++id)
    {
        Firm firm{TypeFirmIdentification(FirmCode(id).c_str())};
        firm.BaseKey = BaseKey(kFirmSession, id);
        firm.Description = ("Member firm " + FirmCode(id)).c_str();
        Add(MsgNumberFirm, Body(firm));
    }
    // The user's firm gets an agreement with each of firms 2 to 6, with identifiers equal to those
    // firm ids.
    for (int32_t id = 2; id <= 6; ++id)
    {
        Agreement agreement(BaseKey(kFirmSession, kUserFirmId), BaseKey(kFirmSession, id), TypeClassModel());
        agreement.BaseKey = BaseKey(2, id);
        Add(MsgNumberAgreement, Body(agreement));
    }
    const char* const quickIds[] = {"HOUSE", "CLIENT1", "CLIENT2", "MM", "GIVEUP7"};
    int32_t keyId = 0;
    for (const char* quickId : quickIds)
    {
        AllocationKey key(TypeQuickId(quickId), BaseKey(kFirmSession, kUserFirmId), TypeClassModel());
        key.BaseKey = BaseKey(3, ++keyId);
        key.ClientAccountNumber = ("ACC-" + std::string(quickId)).c_str();
        // The fifth key, GIVEUP7, gives up to firm 7, whose code is "0107".
        if (keyId == 5)
            key.GiveUpFirmBaseKey = BaseKey(kFirmSession, 7);
        Add(MsgNumberAllocationKey, Body(key));
    }
    if (oddKeys)
    {
        const struct
        {
            const char* quickId;
            BaseKey firm;
            BaseKey giveUp;
        } odd[] = {
            {"NOFIRM", BaseKey(0, 0), BaseKey()},
            {"UNKNOWN", BaseKey(26253, 99), BaseKey()},
            {"OTHER", BaseKey(kFirmSession, 2), BaseKey()},
            {"BADGIVEUP", BaseKey(kFirmSession, kUserFirmId), BaseKey(26251, 97)},
            {"ANYGIVEUP", BaseKey(kFirmSession, kUserFirmId), BaseKey(999, 0)},
        };
        for (const auto& o : odd)
        {
            AllocationKey key(TypeQuickId(o.quickId), o.firm, TypeClassModel());
            // Numbering goes on from the regular keys, so these take identifiers 6 to 10.
            key.BaseKey = BaseKey(3, ++keyId);
            key.ClientAccountNumber = ("ACC-" + std::string(o.quickId)).c_str();
            key.GiveUpFirmBaseKey = o.giveUp;
            Add(MsgNumberAllocationKey, Body(key));
        }
    }
    mPayloads.reserve(mPayloads.size() + trades);
    uint32_t toAllocate = 0; // the trades of the day's default case, counted
    for (uint32_t i = 0; i < trades; ++i)
    {
        // Remainders 0 to 6 are the default case of the switch in TradeBody. With n = 3 the marked
        // trades are i = 2, 5 and 11. For n = 0 the test for more than zero also prevents a
        // division by zero.
        const bool counted = i % 10 < 7 && unstoredGiveUpEvery > 0;
        Add(MsgNumberTradeAllocation, TradeBody(i, counted && ++toAllocate % unstoredGiveUpEvery == 0));
    }
    TrdFirmId::sMsgFormatOutputIn4DigitForm = saved;
}

std::string DemoDay::TradeBody(uint32_t i, bool unstoredGiveUp)
{
    static const char* const classes[] = {"OESX", "ODAX", "OGBL", "FDAX", "FESX"};
    const char* const cls = classes[i % 5];
    BroadcastTradeAllocation row(BaseKey(5, static_cast<int32_t>(i + 1)));
    row.TradeIdentifier = static_cast<int32_t>(i + 1);
    // For i = 3 this gives "FDAX 3021 C": 3000 + 21, and C because i is odd.
    const std::string symbol =
        std::string(cls) + " " + std::to_string(3000 + (i * 7) % 900) + (i % 2 ? " C" : " P");
    row.TradeSymbol = symbol.c_str();
    row.AllocationSymbol = row.TradeSymbol;
    row.ClassSymbol = cls;
    row.UnderlyingSymbol = cls[0] == 'O' ? "SX5E" : "DAX";
    // Volumes run from 1 to 250; i = 20 gives 1 + 260 % 250 = 11.
    row.TradeVolume = static_cast<int32_t>(1 + (i * 13) % 250);
    row.AllocationVolume = row.TradeVolume;
    row.OriginalVolume = row.TradeVolume;
    row.ClientAccountNumber = ("ACC" + std::to_string(i % 40)).c_str();
    row.OrderNumber = std::to_string(500000 + i).c_str();
    row.UserId = "TRADER01";
    row.SetOwnerData("ORD" + std::to_string(i), "demo");
    row.FirmIdentification = TypeFirmIdentification(kUserFirm);
    // Ids 2 to 11, so the opposite firm is never the user's own.
    row.OppositeFirmIdentification =
        TypeFirmIdentification(FirmCode(2 + static_cast<int32_t>(i % 10)).c_str());
    row.AllocationType.Set(AllocationTypeMultipleAllocation);
    row.TradeStatus.Set(TradeActive);
    row.Verb.Set(static_cast<unsigned char>(i % 2));
    // Mostly trades to allocate; some give-ups to the user's firm, some done allocations.
    const bool settled = i < kSettledTrades;
    switch (i % 10)
    {
    case 7:
        row.ClearingType.Set(ClearingTypeGiveUp);
        row.GiveUpFirm = TypeFirmIdentification(kUserFirm);
        row.ClearingStatus.Set(settled ? StatusAccepted : StatusWaiting);
        break;
    case 8:
    case 9:
        row.ClearingType.Set(ClearingTypeAllocation);
        row.ClearingStatus.Set(StatusAccepted);
        break;
    default:
        row.ClearingType.Set(ClearingTypeTrade);
        // Past the settled trades, one in three is accepted: i = 101 waits, i = 102 does not.
        row.ClearingStatus.Set(settled || i % 3 == 0 ? StatusAccepted : StatusWaiting);
        if (unstoredGiveUp)
            row.GiveUpFirm = TypeFirmIdentification(kUnstoredGiveUpFirm);
        break;
    }
    return Body(row);
}

void DemoDay::Add(uint32_t messageNumber, const std::string& body)
{
    char number[8];
    std::snprintf(number, sizeof number, "%05u", messageNumber);
    // The number is the list size before the push plus one, so numbers start at 1 without gaps.
    // The header is 2 + 9 + 5 = 16 characters.
    mPayloads.push_back("AS" + Nine(static_cast<uint32_t>(mPayloads.size() + 1)) + number + body);
}

std::string DemoDay::LoginAccepted(const std::string& accessMode) const
{
    return LoginAccepted(TargetSequence(), accessMode);
}

std::string DemoDay::LoginAccepted(uint32_t target, const std::string& accessMode)
{
    // Response: header, client id (9), firm id (8), error number (5), text.
    return "XR" + Nine(target) + "000000000" + std::string(kUserFirm) + "    " + "00000" + accessMode;
}

std::string DemoDay::LoginRefused(const std::string& text)
{
    // Sequence 0 and a blank firm, with error number 1 in front of the text.
    return "XR" + Nine(0) + "000000000" + "        " + "00001" + text;
}

std::string DemoDay::CommandDone(uint32_t sequence)
{
    // Error number 00000 means success; the sequence number repeats the command's.
    return "XR" + Nine(sequence) + "000000000" + std::string(kUserFirm) + "    " + "00000";
}

std::string DemoDay::CommandRefused(uint32_t sequence, uint32_t errorNumber, const std::string& text)
{
    char number[8];
    // The remainder keeps the number within its five digits.
    std::snprintf(number, sizeof number, "%05u", errorNumber % 100000);
    return "XR" + Nine(sequence) + "000000000" + std::string(kUserFirm) + "    " + number + text;
}
