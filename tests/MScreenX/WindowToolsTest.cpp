/*
 * Exercises log and console output, file name parsing, ZIP writing, the choice of a dated log file
 * and start times counted back from now. File results are read back from temporary directories and
 * compared byte for byte or field by field, with zlib unpacking the archive independently of the
 * code that wrote it. The log file test steers the configuration lookup through XDG_CONFIG_HOME
 * and restores it at the end. The last test holds the clock so that elapsed time can be compared
 * exactly.
 */
#include "WindowTools.h"
#include "TestFiles.h"
#include "TimeTestSupport.h"
#include "WindowDateTools.h"

#include "ScriptedPromptResponder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace WindowTools;

namespace
{
// Reads two bytes, low byte first: 0x50 0x4b gives 0x4b50. The casts matter where char is signed,
// since a byte such as 0x80 would otherwise turn negative and set the upper bits. The caller must
// ensure that at + 1 lies inside the data.
unsigned Get16(const std::string& data, std::size_t at)
{
    return static_cast<unsigned char>(data[at]) | (static_cast<unsigned char>(data[at + 1]) << 8);
}

// Joins two Get16 halves, low half first, so the bytes 50 4b 03 04 give 0x04034b50. Four bytes
// must be available from the given position.
unsigned long Get32(const std::string& data, std::size_t at)
{
    return Get16(data, at) | (static_cast<unsigned long>(Get16(data, at + 2)) << 16);
}

// The text of a file written through a stdio stream.
std::string Written(const std::function<void(std::FILE*)>& write)
{
    TempDir dir;
    std::FILE* file = std::fopen((dir / "out.txt").c_str(), "wb");
    write(file);
    // Closing flushes the stream's buffer; reading the file before this could miss text.
    std::fclose(file);
    return ReadFile(dir / "out.txt");
}
} // namespace

TEST(WindowToolsTest, OutputAndLogLines)
{
    // Counts 0, 1 and 2 are taken literally, while 5 and -1 both fall back to a single line end.
    const struct
    {
        int lineEnds;
        const char* expected;
    } cases[] = {{0, "msg"}, {1, "msg\n"}, {2, "msg\n\n"}, {5, "msg\n"}, {-1, "msg\n"}};
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        // The same text must reach both the file and standard output. Capturing starts anew for
        // each case, so the console text belongs to that case alone.
        EXPECT_EQ(Written([&c](std::FILE* file) { WriteOutputMsg(file, "msg", c.lineEnds); }), c.expected);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
    }
    // The %s must come out unchanged, which shows that the text is not used as a format. The
    // number leads the entry, and 0 leaves that first field empty.
    EXPECT_EQ(Written([](std::FILE* file) { CreateLogEntry(file, "a", "b%s", 12); }), "12;a;b%s;\n");
    EXPECT_EQ(Written([](std::FILE* file) { CreateLogEntry(file, "a", "b", 0); }), ";a;b;\n");
    CreateLogEntry(nullptr, "a", "b", 1); // no file: nothing
    EXPECT_EQ(Written(
                  [](std::FILE* file) {
                      // Neither the warning level nor the form path appears in the written line.
                      CreateErrorLogEntry(file, "Export", "100% failed", ERROR_LEVEL_WARNING,
                                          "Velmora/Forms/X", 42);
                  }),
              "42;Export;100% failed;\n");
}

TEST(WindowToolsTest, FileNamesAndBooleanWords)
{
    EXPECT_EQ(GetShortFileName("/data/report.csv"), "/data/report");
    // Only a dot after the last slash starts an extension, so the one in the directory name stays.
    EXPECT_EQ(GetShortFileName("/data.d/report"), "/data.d/report");
    EXPECT_EQ(GetShortFileName("report"), "report");
    // The firm is the part before the underscore; a name without one gives an empty string.
    EXPECT_EQ(GetBillingFirmFromFile("0042_20240131.csv"), "0042");
    EXPECT_EQ(GetBillingFirmFromFile("report.csv"), "");

    const struct
    {
        const char* text;
        bool accepted;
        bool value;
    } words[] = {{"true", true, true},   {"TRUE", true, true},    {"fAlSe", true, false}, {"", false, true},
                 {" true", false, true}, {"false ", false, true}, {"yes", false, true},   {"1", false, true}};
    for (const auto& w : words)
    {
        // Starting from true shows that a refused word leaves the value alone. Case is ignored,
        // but surrounding blanks are not trimmed.
        bool value = true;
        EXPECT_EQ(ValidateBoolString(value, w.text), w.accepted) << w.text;
        EXPECT_EQ(value, w.value) << w.text;
    }
}

TEST(WindowToolsTest, ZipReadBackByZlib)
{
    TempDir dir;
    // The repetitive lines ensure that packing shrinks the data, and the non-ASCII bytes and CR LF
    // pairs would expose any text conversion.
    std::string content;
    for (int i = 0; i < 2000; ++i)
        content += "line " + std::to_string(i) + ";\xE9\x80\r\n";
    WriteFile(dir / "export.csv", content);
    // An existing archive must be replaced, and the result must be readable and writable by its
    // owner only.
    WriteFile(dir / "export.zip", "old archive");
    ASSERT_TRUE(SaveToZIP(dir / "export.csv"));
    const std::string zip = ReadFile(dir / "export.zip");
    struct stat info
    {
    };
    ASSERT_EQ(stat((dir / "export.zip").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The fixed part of a local header takes 30 bytes, so this guards the reads below.
    ASSERT_GT(zip.size(), 30u);
    ASSERT_EQ(Get32(zip, 0), 0x04034b50ul);
    EXPECT_EQ(Get16(zip, 8), 8u); // deflated
    // Checksum and sizes are expected in the local header itself. A writer that deferred them to a
    // record after the data would leave zeros here and break the unpacking below.
    const unsigned long crc = Get32(zip, 14);
    const unsigned long packed = Get32(zip, 18);
    const unsigned long size = Get32(zip, 22);
    const unsigned nameLength = Get16(zip, 26);
    const unsigned extra = Get16(zip, 28);
    EXPECT_EQ(zip.substr(30, nameLength), "export.csv");
    EXPECT_EQ(size, content.size());
    EXPECT_LT(packed, size);

    std::string out(size, '\0');
    z_stream stream{};
    // Negative window bits select raw deflate data, since ZIP entries carry no zlib header or
    // trailer.
    ASSERT_EQ(inflateInit2(&stream, -MAX_WBITS), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + 30 + nameLength + extra));
    stream.avail_in = static_cast<uInt>(packed);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // The output buffer has exactly the declared size, so Z_STREAM_END in one call also shows that
    // the unpacked data does not exceed it.
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    inflateEnd(&stream);
    EXPECT_EQ(out, content);
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())), crc);
    // The end record points at one central entry of the same name.
    const std::size_t end = zip.size() - 22;
    // The end record is 22 bytes long only without an archive comment, so this signature also
    // confirms that there is none.
    ASSERT_EQ(Get32(zip, end), 0x06054b50ul);
    EXPECT_EQ(Get16(zip, end + 10), 1u);
    const unsigned long central = Get32(zip, end + 16);
    EXPECT_EQ(Get32(zip, central), 0x02014b50ul);
    EXPECT_EQ(zip.substr(central + 46, Get16(zip, central + 28)), "export.csv");

    EXPECT_FALSE(SaveToZIP(dir / "missing.csv"));
}

TEST(WindowToolsTest, DatedLogFileInTheWorkingDirectory)
{
    // The ini is found through the registry's "IniFile" directory.
    TempDir dir;
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards
    // oldConfig serves only to tell unset from empty.
    const std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    std::filesystem::create_directories(dir / "OrboTools");
    WriteFile(dir / "OrboTools/registry.ini", "[OrboTools/Velmora]\nIniFile=" + dir.Path() + "\n");
    const std::string ini = dir / "WindowToolsTest.ini";
    std::filesystem::create_directories(dir / "logs");
    ScriptedPromptResponder responder;
    // With or without a trailing slash, the directory must lead to the same path with a single
    // separator.
    for (const std::string& workingDir : {dir / "logs", dir / "logs/"})
    {
        WriteFile(ini, "[Gateway]\nWorkingDir=" + workingDir + "\n");
        std::string logFile;
        std::string iniPath;
        ASSERT_TRUE(GetLogFile("/opt/velmora/Velmora.exe", logFile, "Gateway", "Velmora",
                               "WindowToolsTest.ini", iniPath));
        EXPECT_EQ(iniPath, ini);
        const std::string today = std::to_string(GetCurrentJDate().Get());
        const std::string prefix = dir / "logs/Velmora_" + today + "_";
        ASSERT_EQ(logFile.substr(0, prefix.size()), prefix) << logFile;
        // Six characters follow the date and underscore, then the four of ".log".
        EXPECT_EQ(logFile.size(), prefix.size() + 6 + 4);
        EXPECT_EQ(logFile.substr(logFile.size() - 4), ".log");
    }
    // A program without extension keeps its whole name.
    std::string logFile;
    std::string iniPath;
    ASSERT_TRUE(
        GetLogFile("/opt/velmora/Velmora", logFile, "Gateway", "Velmora", "WindowToolsTest.ini", iniPath));
    EXPECT_NE(logFile.find("/logs/Velmora_"), std::string::npos);

    WriteFile(ini, "[Gateway]\nWorkingDir=" + dir / "none" + "\n");
    logFile = "unchanged";
    EXPECT_FALSE(GetLogFile("Velmora.exe", logFile, "Gateway", "Velmora", "WindowToolsTest.ini", iniPath));
    EXPECT_EQ(logFile, "unchanged");
    // One responder covers all calls in this test, so a count of one also shows that the
    // successful calls raised no message box. The assertion also protects the indexing below.
    ASSERT_EQ(responder.MessageBoxes().size(), 1u);
    EXPECT_EQ(responder.MessageBoxes()[0].text,
              "The working directory: '" + dir / "none" + "' doesn't exist!");
    EXPECT_EQ(responder.MessageBoxes()[0].caption, "Velmora Setup Error");
    EXPECT_EQ(responder.MessageBoxes()[0].flags, MB_OK | MB_ICONERROR);
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(WindowToolsTest, TimeFromADeltaCountsBackFromNow)
{
    // The clock moves on during the call, so readings before and after it bracket the result
    // instead of one exact value.
    const MDateTime before = GetCurrentDateTime();
    const MDateTime start = CalculateTimeFromDelta("01:00:00");
    const MDateTime after = GetCurrentDateTime();
    ASSERT_TRUE(start.IsValid());
    EXPECT_GE(start.GetValue(), before.GetValue() - 3600 * kNanoPerSecond);
    EXPECT_LE(start.GetValue(), after.GetValue() - 3600 * kNanoPerSecond);
}

// A duration of a day or more is counted back as elapsed time too, on the days the clock changes
// (23 and 25 hours long) as on any other.
TEST(WindowToolsTest, TimeFromADeltaIsElapsedTimeAcrossAClockChange)
{
    RunInZone("Europe/Berlin",
              []
              {
                  struct Case
                  {
                      int64_t now; // seconds since 1970
                      const char* duration;
                      int64_t back; // seconds
                  };
                  // The clock changed at 01:00 UTC on both days, and each duration below reaches
                  // back across it. Going back one calendar day to 12:00 would cover only 23 hours
                  // in spring and 25 in autumn, so the 24:00:00 cases tell that apart from elapsed
                  // time.
                  const int64_t spring = UtcSeconds(2021, 3, 28, 10);  // 12:00 summer time
                  const int64_t autumn = UtcSeconds(2021, 10, 31, 11); // 12:00 winter time
                  const Case cases[] = {
                      {spring, "22:00:00", 22 * 3600}, {spring, "23:00:00", 23 * 3600},
                      {spring, "24:00:00", 24 * 3600}, {spring, "48:00:00", 48 * 3600},
                      {autumn, "24:00:00", 24 * 3600}, {autumn, "30:30:00", 30 * 3600 + 1800},
                  };
                  int failures = 0;
                  for (const Case& c : cases)
                  {
                      // A held clock allows an exact comparison: 30:30:00 must give precisely
                      // 109800 seconds before now.
                      HoldClockAt(c.now * kNanoPerSecond);
                      const MDateTime start = CalculateTimeFromDelta(c.duration);
                      CHILD_CHECK(start.IsValid(), failures);
                      CHILD_CHECK(start.GetValue() == (c.now - c.back) * kNanoPerSecond, failures);
                  }
                  return failures;
              });
}
