/*
 * Drives LoggerBase through real files and checks the text it leaves behind. A typical test makes
 * a temporary directory, starts the log on a path in it, calls the logging methods, stops the log
 * and then reads the file back. Lines cuts the text into lines and Body strips the time prefix, so
 * that the expected texts do not depend on the clock. The first line of a log is a header with the
 * application and version, hence the indexes that begin at 1.
 */
#include "LoggerBase.h"
#include "TestFiles.h"
#include "VersionResource.h"

#include "MBool.h"
#include "MGlobalTime.h"
#include "MRPString.h"
#include "MRecord.h"
#include "MVal.h"

#include <gtest/gtest.h>

#include <regex>
#include <sys/stat.h>

namespace
{
// Nested inside LogRecord, so that the description of a record has to build a dotted name such as
// Inner.Flag.
#define LOG_INNER_FIELDS(X) X((MBool), Flag)
struct LogInner
{
    M_RECORD_FIELDS(LOG_INNER_FIELDS)
    M_RECORD_WALKS(LogInner, LOG_INNER_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};
#define LOG_RECORD_FIELDS(X) X((MRPString<3, ' ', MValAccept>), Name) X((LogInner), Inner)
struct LogRecord
{
    M_RECORD_FIELDS(LOG_RECORD_FIELDS)
    M_RECORD_WALKS(LogRecord, LOG_RECORD_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

// Splits at newlines; the last newline ends a line and does not begin another, so "a\nb\n" gives a
// and b, and an empty text gives no lines. The exact line counts below rest on this.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const std::size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The body of a line after its "[hh:mm:ss.mmm] - " prefix; empty when the prefix is wrong.
std::string Body(const std::string& line)
{
    static const std::regex prefix(R"(^\[([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]\.[0-9]{3}\] - )");
    std::smatch match;
    return std::regex_search(line, match, prefix) ? match.suffix().str() : std::string();
}
} // namespace

TEST(LoggerBase, FileNameJoinsDirectoryDateAndTime)
{
    EXPECT_EQ(LoggerBase::MakeFileName("/var/log", "20250102", "140307"), "/var/log/VLR_Log_20250102_140307");
    EXPECT_EQ(LoggerBase::MakeFileName("/var/log/", "20250102", "140307"),
              "/var/log/VLR_Log_20250102_140307");
    // The one-argument form takes the current time, so only the shape of the name can be checked.
    const std::string now = LoggerBase::MakeFileName("/logs");
    EXPECT_TRUE(
        std::regex_match(now, std::regex(R"(/logs/VLR_Log_20[0-9]{6}_[0-2][0-9][0-5][0-9][0-5][0-9])")))
        << now;
}

TEST(LoggerBase, NameAndLineTimesFollowTheProcessClock)
{
    // The process clock reads its test settings at start-up: a child process with its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child tells its result by its exit code and prints the name and text to stderr for a
    // failure. Both comparisons stop at the minute: from 14:03:07 the child has until 14:03:59
    // before they would differ.
    EXPECT_EXIT(
        {
            ::setenv("TZ", "UTC", 1);
            ::setenv("QORA_EXEC_MODE", "TEST", 1);
            ::setenv("QORA_TIME_OVERWRITE_DATE", "20250102140307", 1);
            InitTimeModel();
            TempDir dir;
            const std::string name = LoggerBase::MakeFileName(dir.Path());
            LoggerBase log;
            log.StartLogging(name);
            log.LogError("x");
            log.StopLogging();
            const std::string text = ReadFile(name);
            const bool ok = name.rfind(dir / "VLR_Log_20250102_1403", 0) == 0 &&
                            text.find("\n[14:03:") != std::string::npos;
            std::fprintf(stderr, "%s\n%s", name.c_str(), text.c_str());
            std::filesystem::remove_all(dir.Path()); // no destructors run after _Exit
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(LoggerBase, EveryLineKindWritesItsBody)
{
    TempDir dir;
    const std::string path = dir / "VLR_Log_20250102_140307";
    LoggerBase log;
    log.StartLogging(path);
    EXPECT_TRUE(log.IsActive());
    log.LogServerMsg("AS00000000100005body", 20, false);
    log.LogServerMsg(nullptr, 0, false);
    log.LogServerMsg("Process Windows Messages", 24, false);
    log.LogRecordData("Agreement", "BaseKey [1:2]", false);
    log.LogRecordData("ClearingSS", "MsgType [SS],SeqNumber [000000001],Body [x]", true);
    log.LogClientLogin("USER", true);
    log.LogClientLogin("USER", false);
    log.LogError("VLR client has received a message before it has been logged in");
    log.LogError(7, "Gateway", "down");
    log.LogResponseMsgBase(3, "Connect");
    log.LogResponseMsgBase("Name", -2, "Act");
    // The option of 40 characters is expected back as 30, so long options are cut one by one and
    // not the joined list.
    log.LogClientSendOptions("Opt", 1, {"a", "b", std::string(40, 'c')});
    log.LogClientSendOptions("Opt", 1, {});
    log.LogClientRegisterMsg("Reg", 4, true);
    log.LogClientRegisterMsg("Reg", 4, false);
    log.LogClientRequestBase("Req", 5, "Get", 12);
    log.LogRecordData("Rec", 6, 13, "trades", "3 rows", false, true, false);
    log.StopLogging();

    const std::vector<std::string> lines = Lines(ReadFile(path));
    // 17 calls and the header make 18 lines; stopping here on a wrong count keeps lines[i + 1]
    // below within range.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "Application: Velmora --- Version: " + VersionResource::GetValue("FileVersion"));
    const std::vector<std::string> bodies = {
        "Message received (AS00000000100005body)",
        "Message received ()",
        "Message received (Process Windows Messages)",
        "Agreement received (BaseKey [1:2])",
        "ClearingSS sent (MsgType [SS],SeqNumber [000000001],Body [x])",
        "Login(USER)",
        "Logout(USER)",
        "Error(VLR client has received a message before it has been logged in)",
        "Gateway(7) - Error(down)",
        "EventId(3) - Action(Connect)",
        "Name(-2) - Action(Act)",
        "Opt(1) - Options(a,b," + std::string(30, 'c') + ")",
        "Opt(1) - Options()",
        "Reg(4) - Action(Send Register)",
        "Reg(4) - Action(Send Unregister)",
        "Req(5) - Action(Get) - Sequence Number(12)",
        "Rec(6) - Sequence Number(13) - Details: Empty(No) - First(Yes) - Last(No) - Reception of trades (3 "
        "rows)",
    };
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(Body(lines[i + 1]), bodies[i]) << lines[i + 1];
}

TEST(LoggerBase, RecordsAreLoggedByTheirDescription)
{
    TempDir dir;
    LoggerBase log;
    LogRecord record;
    record.Name = "ab";
    // The same text is checked twice: first straight from GetDataStream, then in the log line,
    // where the third argument stands before "received".
    EXPECT_EQ(LoggerBase::GetDataStream(record), "Name [ab],Inner.Flag [false]");
    log.StartLogging(dir / "log");
    log.LogServerMsg(record, false, "LogRecord");
    log.StopLogging();
    const std::vector<std::string> lines = Lines(ReadFile(dir / "log"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Body(lines[1]), "LogRecord received (Name [ab],Inner.Flag [false])");
}

TEST(LoggerBase, OffWritesNothingAndTheFileIsTheUsersOwn)
{
    TempDir dir;
    const std::string path = dir / "log";
    LoggerBase log;
    log.LogError("before");
    EXPECT_FALSE(std::filesystem::exists(path));

    // The file exists first with mode 0644 and other content, so the checks show that starting the
    // log both replaces the text and narrows the mode to 0600.
    WriteFile(path, "old content\n");
    ::chmod(path.c_str(), 0644);
    log.StartLogging(path); // replaces the file of the same name
    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    log.LogError("during");
    log.StopLogging();
    EXPECT_FALSE(log.IsActive());
    EXPECT_EQ(log.GetFileName(), "");
    log.LogError("after");
    const std::vector<std::string> lines = Lines(ReadFile(path));
    // Header and "during": neither the old content nor the calls made before the start and after
    // the stop are in the file.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Body(lines[1]), "Error(during)");

    const std::string fresh = dir / "fresh";
    log.StartLogging(fresh);
    log.StopLogging();
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(LoggerBase, PasswordDigestOfALoginRequestIsMasked)
{
    TempDir dir;
    LoggerBase log;
    log.StartLogging(dir / "log");
    // Fixed-width fields: 2 + 9 + 10 characters come first, so the 12 characters to be masked
    // begin at offset 21. The mask has the same length, which leaves the fields after it in place.
    const std::string request = std::string("RS") + "020240305" + "USER01    " + "Zm9vYmFyYmE=" + "A3" +
                                "Velmora" + std::string(57, ' ');
    log.LogServerMsg(request.data(), request.size(), true);
    log.StopLogging();
    const std::string text = ReadFile(dir / "log");
    EXPECT_EQ(text.find("Zm9vYmFyYmE="), std::string::npos);
    EXPECT_NE(text.find("Message sent (RS020240305USER01    ************A3Velmora"), std::string::npos);
}

TEST(LoggerBase, UnwritableDirectoryKeepsTheLogOnAndWritesNothing)
{
    LoggerBase log;
    // A file that cannot be opened does not turn the log off: IsActive stays true, LogError drops
    // its text and the missing directory is not created.
    log.StartLogging("/nonexistent-dir/velmora/VLR_Log_20250102_140307");
    EXPECT_TRUE(log.IsActive());
    log.LogError("dropped");
    log.StopLogging();
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-dir/velmora"));
}
