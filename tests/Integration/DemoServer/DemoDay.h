#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A generated business day as a VLX server sends it after a login: firms, agreements,
// allocation keys and trade allocations of the user's firm, each an "AS" payload with its
// sequence number (1, 2, ...) and message number.
class DemoDay
{
public:
    // The firm the demo user belongs to.
    static constexpr const char* kUserFirm = "0042";

    // oddKeys adds allocation keys that no command may name as they are: of firm 0:0 ("NOFIRM"),
    // of a firm that is not sent ("UNKNOWN", 26253:99), of another firm ("OTHER", 0102), of the
    // user's firm with a give-up firm that is not sent ("BADGIVEUP", 26251:97), and of the user's
    // firm giving up to any firm ("ANYGIVEUP", the wildcard 999:0 shown "000*"), which no trade
    // can be given up to.
    // unstoredGiveUpEvery (n > 0) names on every n-th trade to allocate a give-up firm that is
    // not sent (kUnstoredGiveUpFirm): the client refuses to allocate it as it is.
    explicit DemoDay(uint32_t trades, bool oddKeys = false, uint32_t unstoredGiveUpEvery = 0);
    static constexpr const char* kUnstoredGiveUpFirm = "0999";

    // Every payload of the download, in order; the last one carries the target sequence number.
    const std::vector<std::string>& Payloads() const { return mPayloads; }
    uint32_t TargetSequence() const { return static_cast<uint32_t>(mPayloads.size()); }

    // The reply to a login: accepted, with the target sequence number, the firm and the access.
    std::string LoginAccepted(const std::string& accessMode) const;
    // The same for a download of target payloads.
    static std::string LoginAccepted(uint32_t target, const std::string& accessMode);
    static std::string LoginRefused(const std::string& text);
    // The success answer to a command whose envelope carries the sequence number.
    static std::string CommandDone(uint32_t sequence);
    // The refusal of such a command, with the server's error number and text.
    static std::string CommandRefused(uint32_t sequence, uint32_t errorNumber, const std::string& text);
    // The code of firm id (1 to kFirms) of session kFirmSession, as the day's records carry it.
    static constexpr int32_t kFirmSession = 1;
    static constexpr int32_t kFirms = 12;
    static std::string FirmCode(int32_t id);
    // The wire body of trade allocation number i (0-based) of a day.
    static std::string TradeBody(uint32_t i, bool unstoredGiveUp = false);
    // The day's first trades are settled: none waits for the clearing house (the trades are
    // cleared, the give-ups accepted), so that a report, which stops at the first row still
    // waiting, holds their allocations and give-ups. The rest of the day waits as it comes.
    static constexpr uint32_t kSettledTrades = 100;

private:
    void Add(uint32_t messageNumber, const std::string& body);

    std::vector<std::string> mPayloads;
};
