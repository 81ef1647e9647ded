/*
 * Checks reading and writing of gzip files through MFileBasegz: mode mapping, line access,
 * refusals, pipes and files that grow while being read. Files are built and inspected with zlib or
 * the plain helpers of FileTest where the class itself should not vouch for its own result. Log
 * records land in mRecords and trace text in mTrace, so the tests also check what is reported and
 * when nothing is. A file has to be closed before its content is read back.
 */
#include "MFileBasegz.h"
#include "../MLib/FileTestSupport.h"

#include <cstring>
#include <sys/stat.h>
#include <zlib.h>

namespace
{
using MFileBasegzTest = FileTest;

std::string Gzip(const std::string& path, const std::string& bytes)
{
    gzFile out = gzopen(path.c_str(), "wb");
    gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(out);
    return path;
}

TEST(EnumFileBasegzOpenMode, MapsTheTwelveModes)
{
    // The second half repeats the first, because the text and binary form of a mode map to the
    // same string. Index 9, for example, is 9 % 6 = 3: "r+b", 'R' and a size check. Just the two
    // modes that start with r ask for that check.
    const char* expected[] = {"rb", "wb", "ab", "r+b", "w+b", "a+b", "rb", "wb", "ab", "r+b", "w+b", "a+b"};
    for (size_t i = 0; i < 12; ++i)
    {
        const EnumFileBasegzOpenMode mode =
            EnumFileBasegzOpenMode::FromOpenMode(EnumFileBaseOpenMode::FromIndex(i));
        EXPECT_STREQ(mode.GetString(), expected[i]);
        EXPECT_EQ(mode.GetChar(), "rwaRWA"[i % 6]);
        EXPECT_EQ(mode.NeedsSizeCheck(), i % 6 == 0 || i % 6 == 3);
    }
}

TEST_F(MFileBasegzTest, RoundTripsLines)
{
    const std::string path = PathOf("log.gz");
    // With the mask cleared, the 0600 checked below must come from the class itself and not from
    // the environment of the test run.
    const mode_t old = umask(0);
    std::vector<std::string> lines;
    {
        MFileBasegz file(path.c_str(), 64, false);
        ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("w")));
        for (int i = 0; i < 500; ++i)
        {
            // Adds 0 to 16 dots so that line lengths vary; the longest stays well below the
            // 64-byte buffer.
            lines.push_back("line " + std::to_string(i) + std::string(static_cast<size_t>(i % 17), '.'));
            ASSERT_TRUE(file.WriteLine(lines.back().c_str()));
        }
        EXPECT_TRUE(file.Flush());
        EXPECT_TRUE(file.Close());
    }
    umask(old);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    MFileBasegz file(path.c_str(), 64, false);
    ASSERT_TRUE(file.Open(EnumFileOpenMode("r")));
    char line[64];
    for (const std::string& expected : lines)
    {
        // Zeroing the buffer and holding back its last byte keeps the text terminated and free of
        // leftovers from a longer line before it.
        std::memset(line, 0, sizeof line);
        ASSERT_TRUE(file.Read(line, sizeof line - 1));
        EXPECT_EQ(std::string(line), expected);
    }
    EXPECT_FALSE(file.Read(line, sizeof line));
    EXPECT_TRUE(file.IsEof());
    EXPECT_TRUE(mRecords.mMessages.empty());
}

TEST_F(MFileBasegzTest, AppendAndMissingLastLineEnd)
{
    // The first line ends in CR LF and is expected back as "one", without the CR.
    const std::string path = Gzip(PathOf("a.gz"), "one\r\ntwo\n");
    MFileBasegz append(path.c_str(), 64, false);
    // Appending adds a second gzip member; zlib reads joined members as one stream, so the lines
    // simply go on.
    ASSERT_TRUE(append.Open(EnumFileBaseOpenMode("ab")));
    ASSERT_TRUE(append.WriteString("three\nfour"));
    ASSERT_TRUE(append.Close());

    MFileBasegz file(path.c_str(), 64, false);
    ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("rb")));
    std::vector<std::string> lines;
    uint64_t length = 0;
    while (const char* line = file.ReadLine(length))
        lines.emplace_back(line, length);
    // "four" has no line end and is not returned: ReadLine gives null there.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));

    const std::string missing = PathOf("created.gz");
    MFileBasegz created(missing.c_str(), 64, false);
    EXPECT_TRUE(created.Open(EnumFileBaseOpenMode("a")));
    EXPECT_TRUE(MFileBase::Exist(missing.c_str()));
}

TEST_F(MFileBasegzTest, Refusals)
{
    MTrace::mTraceLevel = 2;
    const std::string small = PathOf("small.gz");
    // Nine bytes are one too few for the size check on opening, so the open fails and the file
    // stays untouched.
    WriteBytes(small, std::string(9, '\x1f'));
    MFileBasegz file(small.c_str(), 64, false);
    EXPECT_FALSE(file.Open(EnumFileBaseOpenMode("r")));
    EXPECT_TRUE(mRecords.Has("Error opening file \"" + small + "\" in mode \"rb\""));
    EXPECT_EQ(ReadBytes(small), std::string(9, '\x1f'));

    // Ten bytes reach zlib; a non-gzip file is read as it stands.
    WriteBytes(small, "0123456789");
    EXPECT_TRUE(file.Open(EnumFileBaseOpenMode("r")));
    EXPECT_TRUE(file.Close());

    const std::string kept = Gzip(PathOf("kept.gz"), "content\n");
    const std::string before = ReadBytes(kept);
    // Modes that read and write at once are refused with a single record each.
    for (const char* key : {"r+", "w+b", "a+", "r+b", "w+", "a+b"})
    {
        mRecords.Clear();
        MFileBasegz update(kept.c_str(), 64, false);
        EXPECT_FALSE(update.Open(EnumFileBaseOpenMode(key))) << key;
        EXPECT_EQ(mRecords.mMessages.size(), 1u) << key;
    }
    EXPECT_EQ(ReadBytes(kept), before); // "w+b" did not truncate

    mRecords.Clear();
    MFileBasegz missing(PathOf("missing.gz").c_str(), 64, false);
    // The second argument keeps a failed open silent, so no record is expected.
    EXPECT_FALSE(missing.Open(EnumFileBaseOpenMode("rb"), true));
    EXPECT_TRUE(mRecords.mMessages.empty());
    EXPECT_FALSE(MFileBase::Exist(PathOf("missing.gz").c_str()));
    EXPECT_FALSE(missing.Flush());
    EXPECT_TRUE(mRecords.Has("File is not opened"));

    MFileBasegz unnamed(64, false);
    EXPECT_FALSE(unnamed.Open(EnumFileBaseOpenMode("w")));
    EXPECT_TRUE(mRecords.Has("File has no name"));

    // Drops earlier trace text, so that the comparison sees this one open. The trace names the
    // mapped mode "ab", not the "a" passed in.
    mTrace.str("");
    MFileBasegz traced(PathOf("t.gz").c_str(), 64, false);
    ASSERT_TRUE(traced.Open(EnumFileBaseOpenMode("a")));
    EXPECT_EQ(mTrace.str(), "Open file [" + PathOf("t.gz") + "] in mode [ab]\n");
}

TEST_F(MFileBasegzTest, PipeThroughCommand)
{
    const std::string path = PathOf("piped.gz");
    const std::string command = "cat > '" + path + "'";
    MFileBasegz writer(command.c_str(), 64, false);
    // From here the name is a shell command: the writer sends its compressed data to it, and the
    // reader further down takes its input from one.
    writer.SetIsPipe(true, "");
    ASSERT_TRUE(writer.Open(EnumFileBaseOpenMode("w")));
    ASSERT_TRUE(writer.WriteLine("through"));
    ASSERT_TRUE(writer.Close());

    const std::string reading = "cat '" + path + "'";
    MFileBasegz reader(reading.c_str(), 64, false);
    reader.SetIsPipe(true, "");
    ASSERT_TRUE(reader.Open(EnumFileBaseOpenMode("r")));
    char line[16] = {};
    ASSERT_TRUE(reader.Read(line, sizeof line - 1));
    EXPECT_STREQ(line, "through");
}

TEST_F(MFileBasegzTest, RetryAtEofPicksUpAppendedData)
{
    const std::string path = PathOf("grow.txt");
    // Eleven bytes of plain text, enough to pass the ten-byte minimum; zlib hands them on
    // unchanged.
    WriteBytes(path, "first line\n");
    MFileBasegz file(path.c_str(), 64, true);
    ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("r")));
    char line[32] = {};
    ASSERT_TRUE(file.Read(line, sizeof line - 1));
    EXPECT_FALSE(file.Read(line, sizeof line));
    // With the retry argument set to true, a failed read at the end does not count as end of file,
    // so the same object can go on reading.
    EXPECT_FALSE(file.IsEof());
    // The temporary stream closes at the end of this statement, so the new line is in the file
    // before the next read.
    std::ofstream(path, std::ios::app) << "second\n";
    std::memset(line, 0, sizeof line);
    ASSERT_TRUE(file.Read(line, sizeof line - 1));
    EXPECT_STREQ(line, "second");
}
} // namespace
