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
