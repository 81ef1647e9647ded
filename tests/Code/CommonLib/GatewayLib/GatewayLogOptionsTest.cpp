// The event-log choices of the log file name list.

#include "GatewayLogOptions.h"

#include <gtest/gtest.h>

// The first item of the list names the file, and the words after it switch options. Without any
// words the log is written, as is, with a size of 256.
TEST(GatewayLogOptions, WordsOfTheList)
{
    GatewayLogOptions defaults;
    defaults.Apply("TGW", "");
    EXPECT_EQ(defaults.mFileName, "TGW.log");
    EXPECT_TRUE(defaults.mAsIs);
    EXPECT_FALSE(defaults.mNoLog);
    EXPECT_EQ(defaults.mSizeMeg, 256);

    struct Case
    {
        const char* list;
        bool noLog, asIs, gzip, inMemory;
        int32_t size;
        const char* pipe;
        const char* binary;
    };
    // Words match in either case, and xy and empty items change nothing here. A size that is not a
    // number becomes 0, as in RAM_MEG:abc. The text after pipe: or bin: is kept with its case and
    // trailing blanks, and the Gzip inside a pipe command does not set the gzip option.
    const Case cases[] = {
        {"TGW,nolog", true, true, false, false, 256, "", ""},
        {"TGW,nul,", true, true, false, false, 256, "", ""},
        {"TGW,gzip,size_meg:100", false, true, true, false, 100, "", ""},
        {"TGW,,No_SetAsIs,xy,", false, false, false, false, 256, "", ""},
        {"TGW,RAM_MEG:abc", false, true, false, true, 0, "", ""},
        {"TGW,Pipe:Gzip -C > Out File", false, true, false, false, 256, "Gzip -C > Out File", ""},
        {"TGW,bin:QORABinEventLog 1.0 ", false, true, false, false, 256, "", "QORABinEventLog 1.0 "},
        {"TGW, gzip , size_meg:100 , pipe:cat %FILE% ", false, true, true, false, 100, "cat %FILE% ", ""},
    };
    for (const Case& c : cases)
    {
        // New options for each list, so that no choice carries over from the case before. The
        // suffix goes between name and extension: TGW and _A give TGW_A.log.
        GatewayLogOptions options;
        options.Apply(c.list, "_A");
        EXPECT_EQ(options.mFileName, "TGW_A.log") << c.list;
        EXPECT_EQ(options.mNoLog, c.noLog) << c.list;
        EXPECT_EQ(options.mAsIs, c.asIs) << c.list;
        EXPECT_EQ(options.mGzip, c.gzip) << c.list;
        EXPECT_EQ(options.mInMemory, c.inMemory) << c.list;
        EXPECT_EQ(options.mSizeMeg, c.size) << c.list;
        EXPECT_EQ(options.mPipe, c.pipe) << c.list;
        EXPECT_EQ(options.mBinaryHeader, c.binary) << c.list;
    }
}

// A word written wrong is named, not passed over; blanks around a word and empty items are none.
TEST(GatewayLogOptions, UnknownWordIsNamed)
{
    // An empty second value means that every word is known. Blanks are cut only at the ends of a
    // word: " size meg:100 " is reported as "size meg:100", its inner blank kept.
    const std::pair<const char*, const char*> cases[] = {
        {"TGW", ""},
        {"TGW,,No_SetAsIs,", ""},
        {"TGW, gzip ,RAM_MEG:16 ,bin:QORABinEventLog 1.0 ", ""},
        {"TGW,GZIPP", "GZIPP"},
        {"TGW,nolog,xy,", "xy"},
        {"TGW,gzip, size meg:100 ", "size meg:100"},
    };
    for (const auto& [list, word] : cases)
        EXPECT_EQ(GatewayLogOptions::UnknownWord(list), word) << list;
}
