/*
 * Runs buffered text files through real files in a test folder and compares return values, log
 * records and the bytes on disk. Each test names a file, opens it with a mode key, reads or writes
 * lines, closes it and then reads the content back by separate helpers. Reading goes through a
 * fixed-size buffer from which a splitter cuts lines, so small buffer sizes are chosen to force
 * refills and overflow. Pipes, renaming, erasing, saved positions, large sizes and folder creation
 * follow the same pattern.
 */
#include "FileTestSupport.h"
#include "MFileBaseText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using MFileBaseTextTest = FileTest;

// Collects lines until ReadLine returns null, which happens at the end of the data and also on an
// error, so callers check records or IsEof where the difference matters.
std::vector<std::string> ReadAllLines(MFileBase& file)
{
    std::vector<std::string> lines;
    uint64_t length = 0;
    while (const char* line = file.ReadLine(length))
        lines.emplace_back(line, length);
    return lines;
}

TEST(EnumFileBaseOpenMode, KeysTextsAndExactLookup)
{
    EXPECT_STREQ(ListFileBaseTextOpenModeNo[0], "r");
    EXPECT_STREQ(ListFileBaseTextOpenModeNo[11], "a+b");
    EXPECT_STREQ(ListFileOpenModeString[1], "Truncate to  zero  length or create file for writing");
    // The key list and the two enums must keep the same order, since an index from one is used in
    // the others.
    for (size_t i = 0; i < 12; ++i)
    {
        EXPECT_EQ(EnumFileBaseOpenMode(ListFileBaseTextOpenModeNo[i]).FindKeyExactLength(), i);
        EXPECT_STREQ(EnumFileOpenMode::FromIndex(i).ToBaseOpenMode().GetModeText(),
                     ListFileBaseTextOpenModeNo[i]);
    }
    // An unknown key yields 0, which is also the index of "r", so the result alone does not tell
    // the two apart.
    EXPECT_EQ(EnumFileBaseOpenMode("rw").FindKeyExactLength(), 0u);
    EXPECT_EQ(EnumFileBaseOpenMode("r+").FindKeyExactLength(), 3u); // not "r" followed by junk
    EXPECT_STREQ(EnumFileBaseOpenMode("a+").GetString(),
                 "Append; open or create file for update, writing  at EOF");
}

// Every mode opens; what a mode does to existing content and whether it can read and write.
TEST_F(MFileBaseTextTest, AllTwelveModes)
{
    // What each mode promises: whether old content survives the open, whether lines can be read,
    // whether they can be written, and whether a missing file is created.
    const struct
    {
        const char* key;
        bool keepsContent;
        bool reads;
        bool writes;
        bool createsMissing;
    } cases[] = {
        {"r", true, true, false, false},  {"w", false, false, true, true},  {"a", true, false, true, true},
        {"r+", true, true, true, false},  {"w+", false, true, true, true},  {"a+", true, true, true, true},
        {"rb", true, true, false, false}, {"wb", false, false, true, true}, {"ab", true, false, true, true},
        {"r+b", true, true, true, false}, {"w+b", false, true, true, true}, {"a+b", true, true, true, true},
    };
    // Each mode meets three situations in turn: reading an existing file, writing to an existing
    // file and opening a missing one.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        const std::string path = PathOf("mode.txt");
        WriteBytes(path, "old\n");
        {
            MFileBaseText file(path.c_str(), 64, false);
            ASSERT_TRUE(file.Open(EnumFileBaseOpenMode(c.key)));
            EXPECT_STREQ(file.GetOpenMode(), c.key);
            EXPECT_EQ(file.GetFileSize(), c.keepsContent ? 4 : 0);
            uint64_t length = 0;
            // Reading needs both a readable mode and content: "w+" may read, but finds the file
            // emptied.
            EXPECT_EQ(file.ReadLine(length) != nullptr, c.reads && c.keepsContent);
        }
        // The truncating modes emptied the file in the block above, so the content is put back.
        WriteBytes(path, "old\n");
        {
            MFileBaseText file(path.c_str(), 64, false);
            ASSERT_TRUE(file.Open(EnumFileBaseOpenMode(c.key)));
            // Write and close are judged together because a buffered write may fail as late as the
            // close.
            EXPECT_EQ(file.WriteLine("new") && file.Close(true), c.writes);
        }
        const std::string content = ReadBytes(path);
        EXPECT_EQ(content.find("new") != std::string::npos, c.writes);
        // The old text is left if nothing was written or if the mode appends. With "r+" the four
        // bytes of "new" and its line end land at the start and cover "old" exactly.
        EXPECT_EQ(content.find("old") != std::string::npos, !c.writes || c.key[0] == 'a');

        std::filesystem::remove(path);
        MFileBaseText missing(path.c_str(), 64, false);
        EXPECT_EQ(missing.Open(EnumFileBaseOpenMode(c.key), true), c.createsMissing);
    }
}

TEST_F(MFileBaseTextTest, CreatedFilesAreOwnerOnly)
{
    const std::string path = PathOf("log.txt");
    // With an empty umask the permission bits on disk are those the class itself asks for, so 0600
    // cannot come from the environment.
    const mode_t old = umask(0);
    {
        MFileBaseText file(path.c_str(), 64, false);
        ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("a")));
    }
    umask(old);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(MFileBaseTextTest, LinesWithCrLfAndMissingLastLineEnd)
{
    const std::string path = PathOf("lines.txt");
    WriteBytes(path, "a\r\nb\n\r\n\rc\nlast");
    MFileBaseText file(path.c_str(), 64, false);
    ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("r")));
    // A CR is dropped just before an LF; the one in front of c stays. An empty line is returned as
    // an empty string, while "last" has no line end and is not returned or counted.
    EXPECT_EQ(ReadAllLines(file), (std::vector<std::string>{"a", "b", "", "\rc"}));
    EXPECT_EQ(file.GetLineCount(), 4u);
    EXPECT_TRUE(file.IsEof());
}

TEST_F(MFileBaseTextTest, LinesAcrossBufferRefills)
{
    const std::string path = PathOf("long.txt");
    std::string content;
    std::vector<std::string> expected;
    // The longest line takes 17 bytes: 12 x, three digits and CR LF. Each line therefore fits the
    // 32-byte buffer, but many straddle a refill.
    for (int i = 0; i < 200; ++i)
    {
        expected.push_back(std::string(static_cast<size_t>(i % 13), 'x') + std::to_string(i));
        content += expected.back() + (i % 2 ? "\r\n" : "\n");
    }
    WriteBytes(path, content);
    MFileBaseText file(path.c_str(), 32, false);
    ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("rb")));
    EXPECT_EQ(ReadAllLines(file), expected);
}

TEST_F(MFileBaseTextTest, LineLongerThanBufferGivesCriticalRecordOnce)
{
    const std::string path = PathOf("toolong.txt");
    WriteBytes(path, std::string(40, 'x') + "\n");
    MFileBaseText file(path.c_str(), 16, false);
    ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("r")));
    uint64_t length = 0;
    // The 16-byte buffer fills up without a line end, so no further refill could complete the
    // line; ReadLine gives up and names the buffer size in the record.
    EXPECT_EQ(file.ReadLine(length), nullptr);
    ASSERT_EQ(mRecords.mMessages.size(), 1u);
    EXPECT_EQ(mRecords.mMessages[0], "LineFeed not found in full buffer 16");
    EXPECT_EQ(mRecords.mLevels[0], ERROR_LEVEL_CRITICAL);
}

TEST_F(MFileBaseTextTest, EofMarkDroppedOnlyByDefaultSplitter)
{
    const std::string path = PathOf("eof.txt");
    WriteBytes(path, "a\nb\x1a");
    MFileBaseText dropping(path.c_str(), 64, false);
    ASSERT_TRUE(dropping.Open(EnumFileBaseOpenMode("r")));
    ReadAllLines(dropping);
    EXPECT_EQ(dropping.mBufferLen - dropping.mBufferPos, 1u); // "b" waits for its line end

    // Declared before the file that points to it, so it is destroyed after it. With false the mark
    // stays as data, and "b" plus the mark leave two bytes waiting.
    MFileLineSplitter keeping(false);
    MFileBaseText kept(path.c_str(), 64, false);
    kept.mpLineSplitter = &keeping;
    ASSERT_TRUE(kept.Open(EnumFileBaseOpenMode("r")));
    ReadAllLines(kept);
    EXPECT_EQ(kept.mBufferLen - kept.mBufferPos, 2u);
}

TEST_F(MFileBaseTextTest, OpenTwiceKeepsFirstModeAndTracesAtLevelTwo)
{
    MTrace::mTraceLevel = 2;
    const std::string path = PathOf("twice.txt");
    MFileBaseText file(path.c_str(), 64, false);
    ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("w")));
    // Opening an open file succeeds without doing anything: mode "w" stays and no second trace
    // line appears. A second Close behaves the same way.
    EXPECT_TRUE(file.Open(EnumFileBaseOpenMode("r")));
    EXPECT_STREQ(file.GetOpenMode(), "w");
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(mTrace.str(), "Open file [" + path + "] in mode [w]\nClose file [" + path + "]\n");
    MFileBaseText quiet(path.c_str(), 64, false);
    // The second argument silences the trace lines, and in the tests below also the error records.
    ASSERT_TRUE(quiet.Open(EnumFileBaseOpenMode("r"), true));
    ASSERT_TRUE(quiet.Close(true));
    EXPECT_EQ(mTrace.str(), "Open file [" + path + "] in mode [w]\nClose file [" + path + "]\n");
}

TEST_F(MFileBaseTextTest, OpenFailures)
{
    MFileBaseText unnamed(64);
    EXPECT_FALSE(unnamed.Open(EnumFileBaseOpenMode("r")));
    EXPECT_TRUE(mRecords.Has("File has no name"));
    const std::string missing = PathOf("missing.txt");
    MFileBaseText file(missing.c_str(), 64, false);
    EXPECT_FALSE(file.Open(EnumFileBaseOpenMode("r")));
    EXPECT_TRUE(mRecords.Has("Error opening file \"" + missing + "\" in mode \"r\""));
    mRecords.Clear();
    EXPECT_FALSE(file.Open(EnumFileBaseOpenMode("r"), true));
    EXPECT_TRUE(mRecords.mMessages.empty());
    // The failed opens left no file behind the object, so writing is refused with a record.
    EXPECT_FALSE(file.WriteLine("x"));
    EXPECT_TRUE(mRecords.Has("File is not opened"));
}

TEST_F(MFileBaseTextTest, TooLongPathIsRefusedNotCut)
{
    // A shortened path would name a different file, which "w" would then create. The constructor
    // logs one record and leaves the name empty, so the later Open fails.
    const std::string longPath = "/tmp/" + std::string(300, 'p');
    MFileBaseText file(longPath.c_str(), 64, false);
    EXPECT_STREQ(file.GetName(), "");
    EXPECT_EQ(mRecords.mLevels.size(), 1u);
    EXPECT_FALSE(file.Open(EnumFileBaseOpenMode("w"), true));
}

TEST_F(MFileBaseTextTest, WritePipeThroughCommandWithQuotedPath)
{
    // The path holds a blank and a quote: the command must still write exactly this file.
    const std::string path = PathOf("it's here.txt");
    MFileBaseText file(path.c_str(), 64, false);
    // Each %FILE% becomes the path in single quotes. The quote inside the path closes the quoting,
    // adds an escaped quote and opens it again, and the shell joins the unquoted .copy to the end.
    file.SetIsPipe(true, "cat > %FILE%; cat %FILE% > %FILE%.copy");
    EXPECT_EQ(file.GetPipeName(), "cat > '" + mDir + "/it'\\''s here.txt'; cat '" + mDir +
                                      "/it'\\''s here.txt' > '" + mDir + "/it'\\''s here.txt'.copy");
    ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("w")));
    EXPECT_TRUE(file.WriteLine("through the pipe"));
    EXPECT_TRUE(file.Printf("%d\n", 42));
    EXPECT_TRUE(file.Close());
    // The second cat starts once the first has seen the end of its input, so both files are
    // compared after Close.
    EXPECT_EQ(ReadBytes(path), "through the pipe\n42\n");
    EXPECT_EQ(ReadBytes(path + ".copy"), "through the pipe\n42\n");
}

TEST_F(MFileBaseTextTest, PipeModesAndEmptyTemplate)
{
    const std::string script = PathOf("produce.sh");
    WriteBytes(script, "#!/bin/sh\necho one\necho two\n");
    // With an empty template the file name itself is run as the command, so the script must be
    // executable.
    chmod(script.c_str(), 0700);
    for (const char* key : {"r", "a", "r+"}) // only "w" and "wb" write to the command
    {
        MFileBaseText file(script.c_str(), 64, false);
        file.SetIsPipe(true, "");
        EXPECT_EQ(file.GetPipeName(), script);
        ASSERT_TRUE(file.Open(EnumFileBaseOpenMode(key)));
        EXPECT_EQ(ReadAllLines(file), (std::vector<std::string>{"one", "two"})) << key;
        EXPECT_TRUE(file.Close());
    }
    // The command false starts normally and then exits with 1, so Open succeeds and the failure
    // appears at Close.
    MFileBaseText failing("false", 64, false);
    failing.SetIsPipe(true, "");
    ASSERT_TRUE(failing.Open(EnumFileBaseOpenMode("r")));
    mRecords.Clear();
    EXPECT_FALSE(failing.Close());
    EXPECT_TRUE(mRecords.Has("Error closing file \"false\" which was opened in mode \"r\""));
}

TEST_F(MFileBaseTextTest, SetStdoutIsNeverClosed)
{
    MFileBaseText file(64);
    // The handle is borrowed: Close reports success but must leave the descriptor open, which
    // fcntl confirms by not returning -1.
    file.Set(stdout);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Close());
    EXPECT_NE(fcntl(fileno(stdout), F_GETFD), -1);
}

TEST_F(MFileBaseTextTest, RenameKeepsContentAndReopensWithoutTruncating)
{
    const std::string from = PathOf("from.txt");
    const std::string to = PathOf("to.txt");
    MFileBaseText file(from.c_str(), 64, false);
    ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("w")));
    ASSERT_TRUE(file.WriteLine("first"));
    // The file is open in mode "w" while it is renamed. Opening the new path with that same mode
    // would truncate it, so "first" in the final content proves that this does not happen.
    ASSERT_TRUE(file.Rename(to.c_str()));
    EXPECT_STREQ(file.GetName(), to.c_str());
    EXPECT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.WriteLine("second"));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(to), "first\nsecond\n");
    EXPECT_FALSE(MFileBase::Exist(from.c_str()));
}

TEST_F(MFileBaseTextTest, FailedRenameKeepsOldPathAndContent)
{
    const std::string from = PathOf("keep.txt");
    const std::string to = PathOf("no/such/dir/x.txt");
    MFileBaseText file(from.c_str(), 64, false);
    ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("wb")));
    ASSERT_TRUE(file.WriteLine("kept"));
    // The target folder does not exist. After the failure the object must still write to the old
    // path, as "more" shows.
    EXPECT_FALSE(file.Rename(to.c_str()));
    EXPECT_TRUE(mRecords.Has("Error renaming file from \"" + from + "\" to \"" + to +
                             "\", file or path specified by oldname not found"));
    EXPECT_STREQ(file.GetName(), from.c_str());
    EXPECT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.WriteLine("more"));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(from), "kept\nmore\n");
}

TEST_F(MFileBaseTextTest, EraseAndExist)
{
    const std::string path = PathOf("gone.txt");
    WriteBytes(path, "x");
    MFileBaseText file(path.c_str(), 64, false);
    ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("r")));
    // Erasing an open file also closes it. The second call returns false because nothing is left
    // to remove.
    EXPECT_TRUE(file.Erase());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Exist());
    EXPECT_FALSE(file.Erase());
    MFileBaseText unnamed(64);
    EXPECT_FALSE(unnamed.Exist());
    EXPECT_TRUE(mRecords.Has("File has no name"));
}

TEST_F(MFileBaseTextTest, SavedPositionIsRecalled)
{
    const std::string path = PathOf("pos.txt");
    MFileBaseText file(path.c_str(), 64, false);
    ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("w+")));
    ASSERT_TRUE(file.WriteLine("head"));
    file.SavePosition();
    EXPECT_EQ(file.mSavedPosition, 5);
    ASSERT_TRUE(file.WriteLine("tail"));
    // Returns 0 on success and goes back to offset 5, just behind "head" and its line end. "TAIL"
    // is as long as "tail", so no old bytes remain.
    EXPECT_EQ(file.RecallPosition(), 0);
    ASSERT_TRUE(file.WriteLine("TAIL"));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(path), "head\nTAIL\n");
}

TEST_F(MFileBaseTextTest, SizesBeyondTwoGigabytes)
{
    const std::string path = PathOf("big.bin");
    // 3221225472 bytes, above the signed 32-bit maximum of 2147483647, so a 32-bit offset anywhere
    // on the way would show.
    const int64_t size = int64_t{3} << 30; // sparse: takes no room
    // The comma expression creates the empty file before truncate extends it.
    ASSERT_EQ(truncate((WriteBytes(path, ""), path.c_str()), size), 0);
    MFileBaseText file(path.c_str(), 64, false);
    ASSERT_TRUE(file.Open(EnumFileBaseOpenMode("a")));
    EXPECT_EQ(file.GetFileSize(), size);
    ASSERT_TRUE(file.WriteLine("x"));
    file.SavePosition();
    EXPECT_EQ(file.mSavedPosition, size + 2);
    EXPECT_EQ(file.GetSize(), size); // not flushed yet
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(file.GetSize(), size + 2);
}

TEST_F(MFileBaseTextTest, CreateFolderMakesNestedFolders)
{
    const std::string path = PathOf("outer/inner/file.txt");
    // The last part of the path is taken as a file name and not created. Null means success;
    // otherwise an error text is returned.
    EXPECT_EQ(MFileBase::CreateFolder(path.c_str()), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("outer/inner")));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(MFileBase::CreateFolder(path.c_str()), nullptr); // already there
    // A name without a folder part needs nothing made.
    EXPECT_EQ(MFileBase::CreateFolder("bare.txt"), nullptr);
    EXPECT_FALSE(std::filesystem::exists("bare.txt"));

    // A file in the way: the error text comes back instead of endless retries.
    WriteBytes(PathOf("plain"), "x");
    EXPECT_NE(MFileBase::CreateFolder(PathOf("plain/sub/file.txt").c_str()), nullptr);
}
} // namespace
