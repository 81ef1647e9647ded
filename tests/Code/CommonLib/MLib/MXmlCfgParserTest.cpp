#include "MXmlCfgParser.h"
#include "FileTestSupport.h"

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
    EXPECT_TRUE(mRecords.Has("Error opening file \"" + PathOf("missing.xml") + "\" in mode \"r\""));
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
