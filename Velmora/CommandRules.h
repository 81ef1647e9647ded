#pragma once
// The rules every command meets at the moment it is sent, whichever window built it: the access
// mode and data of the session, the user's own firm, the stored firms and the exchange records.

#include "WindowSession.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace CommandRules
{
// Why the session refuses the command now; empty when it may go out. Only ReadWrite and
// SuperUser send, and only on live data; trade allocations are a ReadWrite user's, for the own
// firm. No command names as its firm, source firm or give-up firm (beyond "none" and the
// wildcard) firm 0:0 or a firm that is not stored, except a SuperUser's delete, which carries
// the row as the server gave it. A ReadWrite user's agreement and allocation-key commands name
// the own firm, never set or change an exchange record, and delete none.
std::string Refusal(const WindowSession& session, const CommandNames& names);

// A firm's key as the messages show it: "1:42", with the code when stored ("1:42 (0042)");
// FirmText puts "firm " before it.
std::string KeyText(const WindowSession& session, const BaseKey& key);
std::string FirmText(const WindowSession& session, const BaseKey& key);

// Whether a give-up firm of the key goes out: none (0:0), the wildcard or a stored firm.
bool IsGiveUpSendable(const WindowSession& session, const BaseKey& key);

// Whether the give-up firm is the wildcard of an allocation key (any firm, "000*"). It names no
// firm a trade can be given up to: an allocation made with such a key goes without a give-up,
// and the user is told so first.
bool IsAnyGiveUpFirm(const BaseKey& key);
// "Allocation key <quick id> gives up to any firm (000*), which names no firm a trade can be
// given up to".
std::string AnyGiveUpFirmText(const std::string& quickId);

// The advice for a record whose firm (or give-up firm) is not among the stored firms.
std::string UnstoredFirmAdvice(const WindowSession& session, const char* role, const BaseKey& key);

// The refusals of a multiple command in one text: a single command refused gives its reason;
// otherwise how many of the commands were refused, and each reason with its count (the ten
// most frequent first met, then the count of the rest).
std::string RefusalSummary(std::size_t commands,
                           const std::vector<std::pair<std::string, std::size_t>>& reasons);
} // namespace CommandRules
