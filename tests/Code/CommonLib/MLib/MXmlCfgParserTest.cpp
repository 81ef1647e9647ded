#include "MXmlCfgParser.h"
#include "FileTestSupport.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class MXmlCfgParserTest : public FileTest
{
protected:
    // Writes text as the file name (".xml" added) and parses it.
    bool Parse(const std::string& text, const std::string& name = "cfg")
    {
        WriteBytes(PathOf(name + ".xml"), text);
        return mParser.ParseFile(PathOf(name).c_str());
    }
    std::string Value(const char* tag) const { return mParser.FindTagStringValue(tag); }

    MXmlCfgParser mParser;
};

TEST_F(MXmlCfgParserTest, ValuesAndFlatList)
{
    const struct
    {
        const char* text;
        std::vector<std::pair<std::string, std::string>> tags;
    } cases[] = {
        {"<A>1</A><B>x y</B>", {{"A", "1"}, {"B", "xy"}}},
        {"<B>\"x y\"</B>", {{"B", "x y"}}},
        {"<A>1</A><C>3</C><A>2</A>", {{"A", "2"}, {"C", "3"}}},
        {"<Root>\n  <A>1</A>\n</Root>", {{"Root", ""}, {"A", "1"}}},
        {"<A>1</A>tail", {{"A", "1"}}},
        {"<?xml version=\"1.0\"?><!-- a - b --><A>&lt;b&gt; &amp;</A>", {{"A", "<b>&amp;"}}},
        {"<A>\t1\r\n</A><B/>", {{"A", "1"}, {"B", ""}}},
        {"<A>unclosed", {}},
    };
    for (const auto& c : cases)
    {
        mParser.Clear();
        ASSERT_TRUE(Parse(c.text)) << c.text;
        std::vector<std::pair<std::string, std::string>> tags;
        for (const auto& tag : mParser.mTags)
            tags.emplace_back(tag.mName, tag.mValue);
        EXPECT_EQ(tags, c.tags) << c.text;
    }
}

TEST_F(MXmlCfgParserTest, Attributes)
{
    setenv("VELMORA_T_XML", "e v", 1);
    ASSERT_TRUE(Parse("<A k = 'v 1' n=\"2\" n='3'/><B x='$Env{VELMORA_T_XML}'>b</B>"));
    EXPECT_EQ(Value("A"), "");
    EXPECT_EQ(mParser.GetNbTagAttr("A"), 3u);
    EXPECT_EQ(mParser.FindTagAttrStringValue("A", "k"), "v 1");
    EXPECT_EQ(mParser.FindTagAttrStringValue("A", "n"), "2");
    EXPECT_EQ(mParser.GetTagAttrStringValue(0, 2), "3");
    EXPECT_EQ(mParser.GetTagAttrStringName(0, 9), "");
    EXPECT_EQ(mParser.GetTagStringName(1), "B");
    EXPECT_EQ(mParser.GetTagStringValue(7), "");
    EXPECT_EQ(mParser.FindTagAttrStringValue("Nope", "k"), "");
    EXPECT_EQ(mParser.GetNbTagAttr("Nope"), 0u);
    EXPECT_EQ(mParser.FindTagAttrStringValue("B", "x"), "e v");
}

TEST_F(MXmlCfgParserTest, SyntaxErrorsEmptyTheTagsAndGiveTheLine)
{
    const struct
    {
        const char* text;
        int line;
    } cases[] = {
        {"<A>1<A>2</A>", 1},  {"<A><A>1</A></A>", 1}, {"<!DOCTYPE x>", 1}, {"<![CDATA[x]]>", 1},
        {"<A-B>1</A-B>", 1},  {"<1A>1</1A>", 1},      {"<A k=v>", 1},      {"<!-- a -> b -->", 1},
        {"\n\n<A>1</A>>", 3}, {"<!\n-->", 2},         {"<A>1</A <B>", 1},
    };
    for (const auto& c : cases)
    {
        mParser.Clear();
        mRecords.Clear();
        WriteBytes(PathOf("good.xml"), "<Kept>1</Kept>");
        ASSERT_TRUE(mParser.ParseFile(PathOf("good").c_str()));
        EXPECT_FALSE(Parse(c.text)) << c.text;
        EXPECT_TRUE(mParser.mTags.empty()) << c.text;
        EXPECT_EQ(mParser.mFiles.size(), 2u);
        EXPECT_TRUE(mRecords.Has("Syntax Error in Xml file \"" + PathOf("cfg.xml") + "\" at Line " +
                                 std::to_string(c.line)))
            << c.text;
    }
}

TEST_F(MXmlCfgParserTest, References)
{
    setenv("VELMORA_T_XML", "env $value", 1);
    const struct
    {
        const char* content;
        const char* expected;
    } cases[] = {
        {"$A+$A/y", "xx/y"},
        {"$A$A", "x$A"},
        {"${A}z", "xz"},
        {"$Var{A}", "x"},
        {"$A/", "x/"},
        {"$A \"q $A\"", "x q $A"},
        {"$Env{VELMORA_T_XML}", "env $value"},
        {"${VELMORA_T_XML}", "env $value"},
        {"pre$", "pre"},
        {"$Q", "xy"}, // a second pass drops the blank quotes kept         {"$A\"b c\"", "xb c"},
    };
    for (const auto& c : cases)
    {
        mParser.Clear();
        const std::string text = std::string("<A>x</A><Q>\"x y\"</Q><B>") + c.content + "</B>";
        ASSERT_TRUE(Parse(text)) << c.content;
        EXPECT_EQ(Value("B"), c.expected) << c.content;
    }
}

TEST_F(MXmlCfgParserTest, UnresolvedReferenceDoesNotShowExpandedText)
{
    unsetenv("Nope");
    ASSERT_FALSE(Parse("<Secret>s3cr3t</Secret>\n<B>$Secret/$Nope</B>"));
    EXPECT_TRUE(mParser.mTags.empty());
    EXPECT_EQ(mRecords.mMessages.back(), "Undefined Variable \"$Nope\" for Tag \"B\" in Xml File \"" +
                                             PathOf("cfg.xml") + "\" at Line 2");
    EXPECT_EQ(mRecords.mMessages.back().find("s3cr3t"), std::string::npos);
    mParser.Clear();
    EXPECT_FALSE(Parse("<A>1</A><B k='$/'/>"));
    EXPECT_TRUE(mRecords.Has("Undefined Variable \"$\" for Tag \"B\" in Xml File \"" + PathOf("cfg.xml") +
                             "\" at Line 1"));
}

TEST_F(MXmlCfgParserTest, SelfReferenceIsUnresolvedNotEndless)
{
    unsetenv("A");
    ASSERT_FALSE(Parse("<A>\"$A\"</A><B>$A</B>"));
    EXPECT_TRUE(mRecords.Has("Undefined Variable \"$A\" for Tag \"B\" in Xml File \"" + PathOf("cfg.xml") +
                             "\" at Line 1"));
}

TEST_F(MXmlCfgParserTest, ExpansionOfOneValueStopsAtOneMebibyte)
{
    // A is 1 KiB, B 32 KiB; C of 32 B's is exactly 1 MiB, of 33 one reference too many.
    auto config = [](int copies)
    {
        std::string text = "<A>" + std::string(1024, 'x') + "</A>\n<B>";
        for (int i = 0; i < 32; ++i)
            text += "${A}";
        text += "</B>\n<C>";
        for (int i = 0; i < copies; ++i)
            text += "${B}";
        return text + "</C>";
    };
    ASSERT_TRUE(Parse(config(32)));
    EXPECT_EQ(Value("C").size(), MXmlCfgParser::kMaxExpandedSize);
    mParser.Clear();
    EXPECT_FALSE(Parse(config(33)));
    EXPECT_TRUE(mParser.mTags.empty());
    EXPECT_TRUE(mRecords.Has("Undefined Variable \"${B}\" for Tag \"C\" in Xml File \"" + PathOf("cfg.xml") +
                             "\" at Line 3"));
}

TEST_F(MXmlCfgParserTest, IncludesAndCycles)
{
    WriteBytes(PathOf("second.xml"), "<S>2</S><Include>cfg</Include><T>$M</T>");
    ASSERT_TRUE(Parse("<M>1</M><Include>second</Include><M>3</M><Include/>", "cfg"));
    EXPECT_EQ(Value("S"), "2");
    EXPECT_EQ(Value("T"), "1");
    EXPECT_EQ(Value("M"), "3");
    EXPECT_EQ(Value("Include"), "");
    // The first file was reached by the same full name from the second file: read once.
    EXPECT_EQ(mParser.mFiles, (std::vector<std::string>{PathOf("cfg.xml"), PathOf("second.xml")}));

    mParser.Clear();
    EXPECT_FALSE(Parse("<M>1</M><Include>missing</Include><N>2</N>", "third"));
    EXPECT_EQ(Value("M"), "1");
    EXPECT_EQ(Value("N"), "");
    // Worded from the open that failed, with its reason.
    EXPECT_TRUE(mRecords.Has("Error opening file \"" + PathOf("missing.xml") +
                             "\" in mode \"r\": No such file or directory"));

    // A file that includes itself under another name is read once, and the loop is named.
    mParser.Clear();
    mRecords.Clear();
    ASSERT_TRUE(Parse("<A>1</A><Include>./self</Include><Include>././self.xml</Include><B>2</B>", "self"));
    EXPECT_EQ(Value("A"), "1");
    EXPECT_EQ(Value("B"), "2");
    EXPECT_EQ(mParser.mFiles, (std::vector<std::string>{PathOf("self.xml")}));
    EXPECT_TRUE(mRecords.Has("Xml file \"" + PathOf("self.xml") + "\" includes \"" + PathOf("") +
                             "./self.xml\", which is \"" + PathOf("self.xml") +
                             "\", being read: a loop of includes, not read again"));
}

// A chain of files each including the next is read up to kMaxIncludeDepth files; one more is
// refused with a record naming the file that includes it, not read until the stack runs out.
TEST_F(MXmlCfgParserTest, IncludeChainsAreBounded)
{
    const auto chain = [this](const std::string& prefix, size_t files)
    {
        for (size_t i = 0; i < files; ++i)
        {
            const std::string next = i + 1 < files
                                         ? "<Include>" + prefix + std::to_string(i + 1) + "</Include>"
                                         : "<End>yes</End>";
            WriteBytes(PathOf(prefix + std::to_string(i) + ".xml"), "<F" + std::to_string(i) + ">" +
                                                                        std::to_string(i) + "</F" +
                                                                        std::to_string(i) + ">" + next);
        }
        return PathOf(prefix + "0");
    };
    const size_t bound = MXmlCfgParser::kMaxIncludeDepth;
    ASSERT_TRUE(mParser.ParseFile(chain("ok", bound).c_str()));
    EXPECT_EQ(Value("End"), "yes");
    EXPECT_EQ(mParser.mFiles.size(), bound);

    mParser.Clear();
    mRecords.Clear();
    EXPECT_FALSE(mParser.ParseFile(chain("deep", bound + 1).c_str()));
    EXPECT_EQ(Value("End"), "");
    EXPECT_EQ(mParser.mFiles.size(), bound);
    EXPECT_TRUE(mRecords.Has("Xml file \"" + PathOf("deep" + std::to_string(bound - 1) + ".xml") +
                             "\" includes \"" + PathOf("deep" + std::to_string(bound) + ".xml") +
                             "\" beyond 64 files read one inside another: too deep a chain of includes, not "
                             "read"));

    // Far beyond the bound: refused as soon, without exhausting the stack.
    mParser.Clear();
    EXPECT_FALSE(mParser.ParseFile(chain("far", 2000).c_str()));
    EXPECT_EQ(mParser.mFiles.size(), bound);
}

// The value drops white space written outside quotes; when some lay inside one of the value's
// items, the value with it kept is held beside it, without the white space around its items.
TEST_F(MXmlCfgParserTest, ValueWithTheBlanksWrittenInsideItsItems)
{
    setenv("VELMORA_T_XML_PORT", "71 00", 1);
    const struct
    {
        const char* content;
        const char* value;
        const char* withBlanks;
    } cases[] = {
        {"127.0.0.1,7 100", "127.0.0.1,7100", "127.0.0.1,7 100"},
        {"P 7101", "P7101", "P 7101"},
        {"  127.0.0.1 ,  7100  ", "127.0.0.1,7100", ""},
        {"\n  10.0.0.1,\n  10.0.0.2\n", "10.0.0.1,10.0.0.2", ""},
        {"host; 7100", "host;7100", ""},
        {"7\t100", "7100", "7 100"},
        {"10.0.0.1,\n 10.0.\n0.2", "10.0.0.1,10.0.0.2", "10.0.0.1,10.0. 0.2"},
        {"$A  , 7 1", "x ,71", "x,7 1"}, // the blank that ends a reference stays in the value
        {"\"a b\",c", "a b,c", ""},
        {"a \"b\"", "ab", "a b"},
        {"2027/01/15 08:00:00", "2027/01/1508:00:00", "2027/01/15 08:00:00"},
        {"$Env{VELMORA_T_XML_PORT}", "71 00", ""},
    };
    for (const auto& c : cases)
    {
        mParser.Clear();
        ASSERT_TRUE(Parse(std::string("<A>x</A><B>") + c.content + "</B>")) << c.content;
        EXPECT_EQ(Value("B"), c.value) << c.content;
        EXPECT_EQ(mParser.FindTagValueWithBlanks("B"), c.withBlanks) << c.content;
    }
    // A later element of the name replaces it with the rest of the tag.
    mParser.Clear();
    ASSERT_TRUE(Parse("<B>7 100</B><B>7100</B>"));
    EXPECT_EQ(mParser.FindTagValueWithBlanks("B"), "");
    EXPECT_TRUE(mParser.HasTag("B"));
    EXPECT_FALSE(mParser.HasTag("C"));
    mParser.Clear();
    ASSERT_TRUE(Parse("<B>  </B><C/>"));
    EXPECT_TRUE(mParser.HasTag("B"));
    EXPECT_TRUE(mParser.HasTag("C"));
    EXPECT_EQ(Value("B"), "");
}

namespace
{
// Processor time of this thread to read a file of count distinct elements, the best of three.
int64_t ReadNs(MXmlCfgParser& parser, const std::string& path, size_t count)
{
    std::string text = "<CONFIG>\n";
    for (size_t i = 0; i < count; ++i)
        text += "<T" + std::to_string(i) + ">" + std::to_string(i) + "</T" + std::to_string(i) + ">\n";
    text += "</CONFIG>\n";
    std::ofstream(path + ".xml", std::ios::binary) << text;
    int64_t best = INT64_MAX;
    for (int run = 0; run < 3; ++run)
    {
        parser.Clear();
        timespec start{};
        timespec end{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        EXPECT_TRUE(parser.ParseFile(path.c_str()));
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        best =
            std::min<int64_t>(best, (end.tv_sec - start.tv_sec) * 1000000000ll + end.tv_nsec - start.tv_nsec);
    }
    EXPECT_EQ(parser.mTags.size(), count + 1);
    EXPECT_EQ(parser.FindTagStringValue(("T" + std::to_string(count - 1)).c_str()),
              std::to_string(count - 1));
    return best;
}
} // namespace

// Reading takes time in proportion to the number of elements: four times the elements take
// about four times as long, not sixteen.
TEST_F(MXmlCfgParserTest, ReadingTimeGrowsWithTheFileNotItsSquare)
{
    const int64_t small = ReadNs(mParser, PathOf("small"), 10000);
    const int64_t large = ReadNs(mParser, PathOf("large"), 40000);
    EXPECT_LT(large, small * 9) << small << " ns for 10,000 elements, " << large << " ns for 40,000";
}

// Only a regular file of a bounded size is read; a FIFO is refused without waiting for a writer,
// a device and a folder without reading them.
TEST_F(MXmlCfgParserTest, OnlyARegularFileOfABoundedSizeIsRead)
{
    ASSERT_EQ(::mkfifo(PathOf("fifo.xml").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", PathOf("zero.xml").c_str()), 0);
    std::filesystem::create_directory(PathOf("folder.xml"));
    {
        std::ofstream big(PathOf("big.xml"), std::ios::binary);
        big << "<CONFIG>";
        big.seekp(static_cast<std::streamoff>(MXmlCfgParser::kMaxFileSize));
        big << "</CONFIG>";
    }
    const struct
    {
        const char* name;
        const char* refusal;
    } cases[] = {
        {"fifo", "is not a regular file"},
        {"zero", "is not a regular file"},
        {"folder", "is not a regular file"},
        {"big", "is larger than 16 MiB"},
    };
    for (const auto& c : cases)
    {
        mParser.Clear();
        mRecords.Clear();
        EXPECT_FALSE(mParser.ParseFile(PathOf(c.name).c_str())) << c.name;
        EXPECT_TRUE(mRecords.Has("Xml file \"" + PathOf(std::string(c.name) + ".xml") + "\" " + c.refusal))
            << c.name;
        EXPECT_TRUE(mParser.mFiles.empty()) << c.name;
    }
    // An included one is refused the same way and fails the file that includes it.
    mParser.Clear();
    EXPECT_FALSE(Parse("<A>1</A><Include>fifo</Include><B>2</B>", "outer"));
    EXPECT_EQ(Value("B"), "");
}

// With a required root, a file is read only when it is one whole element of that name; anything
// else is refused with the reason and leaves no tag behind. Included files are held to it too.
TEST_F(MXmlCfgParserTest, RequiredRootRefusesWhatIsNotOneWholeElement)
{
    const struct
    {
        const char* text;
        const char* problem; // nullptr: read
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<!-- gw -->\n<CONFIG>\n<A>1</A>\n<B k='v'/>\n</CONFIG>\n<!-- end -->\n",
         nullptr},
        {"<CONFIG/>", nullptr},
        {"", "it holds no element"},
        {"  \n\t\n", "it holds no element"},
        {"<!-- only a comment -->", "it holds no element"},
        {"KILL_DELAY=3\n", "text outside the root element at line 1"},
        {"KILL_DELAY=3\n<CONFIG><A>1</A></CONFIG>", "text outside the root element at line 1"},
        {"<CONFIG><A>1</A></CONFIG>\ntrailing", "text outside the root element at line 2"},
        {"<CONFIG>\n<A>1</A>\n<B>2</", "it ends before the end of its root element <CONFIG>"},
        {"<CONFIG>\n<A>1</A>\n", "it ends before the end of its root element <CONFIG>"},
        {"<CONFIG><A>1</A></CONFIG><!-- unclosed", "it ends inside a comment, a declaration or a tag"},
        {"<SETTINGS><A>1</A></SETTINGS>", "its root element is <SETTINGS>, not <CONFIG>"},
        {"<A>1</A><B>2</B>", "a second root element <B> at line 1"},
        {"<CONFIG><A>1</A></CONFIG>\n<CONFIG><B>2</B></CONFIG>", "a second root element <CONFIG> at line 2"},
        {"</CONFIG>", "an end tag without its element at line 1"},
    };
    mParser.SetRequiredRoot("CONFIG");
    for (const auto& c : cases)
    {
        mParser.Clear();
        mRecords.Clear();
        const bool read = Parse(c.text);
        if (c.problem == nullptr)
        {
            EXPECT_TRUE(read) << c.text;
            continue;
        }
        EXPECT_FALSE(read) << c.text;
        EXPECT_TRUE(mParser.mTags.empty()) << c.text;
        EXPECT_TRUE(
            mRecords.Has("Xml file \"" + PathOf("cfg.xml") + "\" is not a <CONFIG> document: " + c.problem))
            << c.text;
    }
    EXPECT_EQ(Value("A"), "");

    // A cut included file fails the file that includes it.
    WriteBytes(PathOf("part.xml"), "<CONFIG><P>1</P>");
    mParser.Clear();
    mRecords.Clear();
    EXPECT_FALSE(Parse("<CONFIG><A>1</A><Include>part</Include></CONFIG>"));
    EXPECT_TRUE(
        mRecords.Has("Xml file \"" + PathOf("part.xml") +
                     "\" is not a <CONFIG> document: it ends before the end of its root element <CONFIG>"));
    WriteBytes(PathOf("part.xml"), "<CONFIG><P>1</P></CONFIG>");
    mParser.Clear();
    EXPECT_TRUE(Parse("<CONFIG><A>1</A><Include>part</Include></CONFIG>"));
    EXPECT_EQ(Value("P"), "1");
}

TEST_F(MXmlCfgParserTest, FileNames)
{
    EXPECT_EQ(MXmlCfgParser::GetFileName("cfg"), "cfg.xml");
    EXPECT_EQ(MXmlCfgParser::GetFileName("a.xml.bak"), "a.xml.bak");
    EXPECT_EQ(MXmlCfgParser::GetFileName("cfg.XML"), "cfg.XML.xml");
    EXPECT_EQ(MXmlCfgParser::GetFullPath("/etc/gw/cfg.xml"), "/etc/gw/");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(MXmlCfgParser::GetFullPath("sub/cfg.xml"), std::string(cwd) + "/sub/");
    EXPECT_FALSE(mParser.ParseFile(PathOf("absent").c_str()));
    EXPECT_TRUE(mParser.mFiles.empty());
}
} // namespace
