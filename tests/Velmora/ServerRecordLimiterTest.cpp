#include "ServerRecordLimiter.h"

#include "MError.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
class RecordCollector : public MPublishErrorBase
{
public:
    RecordCollector() : mPrevious(MError::pPublishError) { MError::pPublishError = this; }
    ~RecordCollector() override { MError::pPublishError = mPrevious; }
    void Publish(ERROR_LEVEL level, const char* message) override { mRecords.emplace_back(level, message); }
    const std::vector<std::pair<ERROR_LEVEL, std::string>>& Records() const { return mRecords; }

private:
    MPublishErrorBase* mPrevious;
    std::vector<std::pair<ERROR_LEVEL, std::string>> mRecords;
};

constexpr int64_t kSecond = ServerRecordLimiter::kIntervalNs;

std::vector<std::string> Texts(const RecordCollector& records)
{
    std::vector<std::string> texts;
    for (const auto& record : records.Records())
    {
        EXPECT_EQ(record.first, ERROR_LEVEL_ERROR);
        const std::string& text = record.second;
        const std::size_t start = text.find("msg ");
        texts.push_back(start == std::string::npos ? text : text.substr(start));
    }
    return texts;
}
} // namespace

// One record a second of each kind; what was held back meanwhile is counted in the next record
// of its kind, or said by the flush once its second is over.
TEST(ServerRecordLimiter, OneRecordASecondOfEachKindWithTheCountOfTheRest)
{
    RecordCollector records;
    ServerRecordLimiter limiter;
    const int64_t t = 1'700'000'000 * kSecond;
    limiter.Record("a", "msg a1", t);
    limiter.Record("a", "msg a2", t + 1);
    limiter.Record("b", "msg b1", t + 2); // another kind goes out at once
    limiter.Record("a", "msg a3", t + kSecond / 2);
    EXPECT_EQ(limiter.HeldCount(), 2u);
    limiter.Flush(t + kSecond - 1);             // the second is not over
    limiter.Record("a", "msg a4", t + kSecond); // a second after a1
    EXPECT_EQ(limiter.HeldCount(), 0u);
    limiter.Record("a", "msg a5", t + kSecond + 1);
    limiter.Record("a", "msg a6", t + kSecond + 2);
    limiter.Record("a", "msg a7", t + kSecond + 3);
    limiter.Flush(t + 2 * kSecond); // the flood stopped: its last record with the count of the others
    limiter.Flush(t + 5 * kSecond); // nothing left
    limiter.Record("a", "msg a8", t + 2 * kSecond + 5);
    limiter.Record("a", "msg a9", t); // the clock set back counts as a second gone by
    EXPECT_EQ(Texts(records), (std::vector<std::string>{"msg a1", "msg b1", "msg a4 (2 more since)",
                                                        "msg a7 (2 more since)", "msg a9 (1 more since)"}));
}

// A kind that keeps coming all night is said ever more seldom, and every record is counted; a
// kind that stopped for a minute is said again at once, then once a second.
TEST(ServerRecordLimiter, AFloodThatLastsIsSaidEverMoreSeldom)
{
    RecordCollector records;
    ServerRecordLimiter limiter;
    const int64_t t = 1'700'000'000 * kSecond;
    constexpr int64_t kHours = 10;
    constexpr int64_t kEvery = kSecond / 10; // ten a second
    uint64_t sent = 0;
    int64_t now = t;
    for (; now < t + kHours * 3600 * kSecond; now += kEvery, ++sent)
    {
        limiter.Record("short frame", "msg flood", now);
        limiter.Flush(now);
    }
    limiter.Flush(now + ServerRecordLimiter::kLongestIntervalNs); // the flood stopped
    uint64_t said = 0;
    for (const std::string& text : Texts(records))
    {
        const std::size_t open = text.find(" (");
        said += 1 + (open == std::string::npos ? 0 : std::stoull(text.substr(open + 2)));
    }
    EXPECT_EQ(said, sent);
    // At one a second it would be 36,000: more than the client keeps.
    EXPECT_LT(records.Records().size(), 200u);
    EXPECT_EQ(limiter.HeldCount(), 0u);

    // A minute later it is a new flood: said at once, then after a second.
    const std::size_t before = records.Records().size();
    now += ServerRecordLimiter::kLongestIntervalNs + ServerRecordLimiter::kQuietNs;
    limiter.Record("short frame", "msg again 1", now);
    limiter.Record("short frame", "msg again 2", now + kSecond / 2);
    limiter.Record("short frame", "msg again 3", now + kSecond);
    const std::vector<std::string> texts = Texts(records);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end()),
              (std::vector<std::string>{"msg again 1", "msg again 3 (1 more since)"}));
}

// At the end of a session every kind's records held back are said with their count at once,
// their second over or not, at the level they came with; nothing is said twice.
TEST(ServerRecordLimiter, TheEndOfASessionSaysEveryRecordHeldBack)
{
    RecordCollector records;
    ServerRecordLimiter limiter;
    const int64_t t = ServerRecordLimiter::Now();
    limiter.Record("a", "msg a1", t);
    limiter.Record("a", "msg a2", t + 1);
    limiter.Record("a", "msg a3", t + 2);
    limiter.Record("b", "msg b1", t);
    limiter.Record("b", "msg b2", t + 1);
    limiter.Record("c", "msg c1", t); // none held
    EXPECT_EQ(limiter.HeldCount(), 3u);
    limiter.FlushAll();
    EXPECT_EQ(limiter.HeldCount(), 0u);
    limiter.FlushAll();
    EXPECT_EQ(Texts(records),
              (std::vector<std::string>{"msg a1", "msg b1", "msg c1", "msg a3 (1 more since)", "msg b2"}));
}
