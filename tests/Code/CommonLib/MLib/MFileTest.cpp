/*
 * Exercises MFile, which works on an open stream directly: lines go into the caller's buffer with
 * their line end kept, and raw bytes can be read, written and sought. Tests write through the
 * object and compare the result on disk, or prepare bytes and read them back. Failures are checked
 * as a false result, a log record of a given level, and the state the object is left in, since
 * several operations must leave it usable.
 */
#include "MFile.h"
#include "FileTestSupport.h"

#include <sys/stat.h>

namespace
{
using MFileTest = FileTest;

TEST_F(MFileTest, ReadLineKeepsLineEndAndFoldsCrLf)
{
    const std::string path = PathOf("lines.txt");
    WriteBytes(path, "a\r\nb\rc\nlast");
    MFile file(path.c_str(), false);
    ASSERT_TRUE(file.Open(EnumFileOpenMode("r")));
    char line[64];
    // CR LF is folded to LF, while a CR elsewhere stays. The last line is returned even without a
    // line end.
    ASSERT_TRUE(file.ReadLine(line, sizeof line));
    EXPECT_STREQ(line, "a\n");
    ASSERT_TRUE(file.ReadLine(line, sizeof line));
    EXPECT_STREQ(line, "b\rc\n");
    ASSERT_TRUE(file.ReadLine(line, sizeof line));
    EXPECT_STREQ(line, "last");
    // The first read at the end returns false without a record; trying again is what gets logged.
    EXPECT_FALSE(file.ReadLine(line, sizeof line));
    EXPECT_TRUE(file.IsEof());
    EXPECT_TRUE(mRecords.mMessages.empty());
    EXPECT_FALSE(file.ReadLine(line, sizeof line));
    ASSERT_EQ(mRecords.mMessages.size(), 1u);
    EXPECT_EQ(mRecords.mMessages[0],
              "Error reading from file \"" + path + "\" since end of file already reached");
    EXPECT_EQ(mRecords.mLevels[0], ERROR_LEVEL_INFO);
}

TEST_F(MFileTest, WritesCountBytesAndRaw)
{
    const std::string path = PathOf("out.bin");
    // Without a umask, the 0600 checked below must come from the class itself.
    const mode_t old = umask(0);
    MFile file(path.c_str(), false);
    ASSERT_TRUE(file.Open(EnumFileOpenMode("wb")));
    umask(old);
    EXPECT_TRUE(file.WriteLine("abc"));
    EXPECT_TRUE(file.Printf("%05d", 7));
    EXPECT_TRUE(file.WriteRaw("\0z", 2));
    // 4 bytes for "abc" and its line end, 5 digits and 2 raw bytes make 11. GetFileSize counts
    // them before the flush; GetSize is checked after it.
    EXPECT_EQ(file.GetFileSize(), 11);
    file.Flush();
    EXPECT_EQ(file.GetSize(), 11);
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(file.GetSize(), 0); // closed
    // The explicit length keeps the zero byte inside the expected string.
    EXPECT_EQ(ReadBytes(path), std::string("abc\n00007\0z", 11));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_TRUE(file.Open(EnumFileOpenMode("rb")));
    EXPECT_EQ(file.GetFileSize(), 11);
    char buffer[32];
    EXPECT_EQ(file.ReadRaw(buffer, 4), 4);
    // 7 of the 11 bytes are left, so asking for 32 gives a short count and sets the end-of-file
    // state.
    EXPECT_EQ(file.ReadRaw(buffer, 32), 7);
    EXPECT_TRUE(file.IsEof());
}

TEST_F(MFileTest, OpenReportsAtTheCallersLevel)
{
    const std::string missing = PathOf("missing");
    MFile file(missing.c_str(), false);
    EXPECT_FALSE(file.Open(EnumFileOpenMode("r"), false, ERROR_LEVEL_WARNING));
    ASSERT_EQ(mRecords.mLevels.size(), 1u);
    EXPECT_EQ(mRecords.mLevels[0], ERROR_LEVEL_WARNING);
    EXPECT_EQ(mRecords.mMessages[0], "Error opening file \"" + missing + "\" in mode \"r\"");
    MFile unnamed;
    // A missing name is logged as an error even in quiet mode and whatever level the caller
    // passes.
    EXPECT_FALSE(unnamed.Open(EnumFileOpenMode("r"), true, ERROR_LEVEL_WARNING));
    EXPECT_EQ(mRecords.mLevels.back(), ERROR_LEVEL_ERROR);
    EXPECT_EQ(mRecords.mMessages.back(), "File has no name");
}

TEST_F(MFileTest, ExistOfOpenFileAfterRemoval)
{
    const std::string path = PathOf("x.txt");
    WriteBytes(path, "x");
    MFile file(path.c_str(), false);
    ASSERT_TRUE(file.Open(EnumFileOpenMode("r")));
    std::filesystem::remove(path);
    // While the file is open, Exist answers true although its name is gone; once closed, it
    // depends on the path.
    EXPECT_TRUE(file.Exist());
    ASSERT_TRUE(file.Close());
    EXPECT_FALSE(file.Exist());
}

TEST_F(MFileTest, CopyWholeFile)
{
    const std::string from = PathOf("from.bin");
    std::string content;
    // Multiples of 7 run through all 256 byte values, including zero and both line-end characters,
    // so any text conversion would change the copy.
    for (int i = 0; i < 3000; ++i)
        content.push_back(static_cast<char>(i * 7));
    WriteBytes(from, content);
    MFile file(from.c_str(), false);
    ASSERT_TRUE(file.Open(EnumFileOpenMode("a")));
    // Copy takes a file opened for appending, reads it in mode "r" from the start and leaves it
    // closed in that mode.
    EXPECT_TRUE(file.Copy(PathOf("to.bin").c_str()));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_STREQ(file.GetOpenMode(), "r");
    EXPECT_EQ(ReadBytes(PathOf("to.bin")), content);
}

TEST_F(MFileTest, CopyStopsAtFirstFailure)
{
    MFile missing(PathOf("missing").c_str(), false);
    EXPECT_FALSE(missing.Copy(PathOf("to").c_str()));
    EXPECT_FALSE(std::filesystem::exists(PathOf("to")));

    // /dev/full accepts the open but fails every write.
    const std::string from = PathOf("from");
    WriteBytes(from, std::string(5000, 'x'));
    MFile file(from.c_str(), false);
    EXPECT_FALSE(file.Copy("/dev/full"));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(MFileTest, RenameFaults)
{
    const std::string from = PathOf("from.txt");
    const std::string to = PathOf("to.txt");
    MFile file(from.c_str(), false);
    ASSERT_TRUE(file.Open(EnumFileOpenMode("w")));
    ASSERT_TRUE(file.WriteLine("one"));
    // After the failed rename "two" still goes to the old file, and the successful rename then
    // carries both lines along.
    EXPECT_FALSE(file.Rename(PathOf("none/x.txt").c_str()));
    EXPECT_STREQ(file.GetName(), from.c_str());
    ASSERT_TRUE(file.WriteLine("two"));
    ASSERT_TRUE(file.Rename(to.c_str()));
    EXPECT_STREQ(file.GetName(), to.c_str());
    ASSERT_TRUE(file.WriteLine("three"));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(to), "one\ntwo\nthree\n");
}

TEST_F(MFileTest, PipeAndErase)
{
    const std::string path = PathOf("piped file");
    MFile file(path.c_str(), true);
    // The blank in the path reaches the shell, so the command works only if the inserted path is
    // quoted.
    file.SetIsPipe(true, "tr a-z A-Z > %FILE%");
    ASSERT_TRUE(file.Open(EnumFileOpenMode("wb")));
    ASSERT_TRUE(file.WriteLine("shout"));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(path), "SHOUT\n");
    MFile plain(path.c_str(), false);
    EXPECT_TRUE(plain.Erase());
    EXPECT_FALSE(plain.Erase());
    MFile unnamed;
    EXPECT_FALSE(unnamed.Erase());
    EXPECT_TRUE(mRecords.Has("File has no name"));
}

TEST_F(MFileTest, SeekReachesOffsetsBeyondFourGiB)
{
    const std::string path = PathOf("sparse");
    MFile file(path.c_str(), false);
    EXPECT_FALSE(file.Seek(0)); // closed
    ASSERT_TRUE(file.Open(EnumFileOpenMode("w+b")));
    // 5368709123 lies above 2^32, so an offset cut to 32 bits would land at 1073741827 instead.
    const int64_t far = (int64_t(5) << 30) + 3;
    ASSERT_TRUE(file.Seek(far));
    ASSERT_TRUE(file.WriteRaw("xy", 2));
    // C streams need a seek between writing and reading on the same update stream.
    ASSERT_TRUE(file.Seek(far + 1));
    char byte = 0;
    EXPECT_EQ(file.ReadRaw(&byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    EXPECT_TRUE(file.Seek(-2, SEEK_END));
    EXPECT_EQ(file.GetSize(), far + 2);
    ASSERT_TRUE(file.Close());
}
} // namespace
