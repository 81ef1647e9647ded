/*
 * Drives an XML writer through StringXmlWriter, which gathers the output in mText, and compares
 * that text byte for byte. The writer keeps state between calls: a header or element is opened,
 * takes its attributes, then its value or children, and is closed last. The cases cover layout
 * with and without indentation, escaping, a value larger than a small buffer could hold, and the
 * capacity limit of the Buffer class. Expected strings hold the line feeds too, so any change of
 * layout shows here.
 */
#include "MXmlWriter.h"
#include "XmlTestWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(MXmlWriterTest, ElementsAreIndentedAndClosed)
{
    StringXmlWriter writer;
    writer.OpenElement("r");
    writer.AddElement("a", "1");
    writer.OpenElement("b");
    writer.CloseElement();
    writer.CloseElement();
    writer.CloseElement(); // more closes than opens write nothing
    EXPECT_EQ(writer.mText, "<r>\n   <a>1</a>\n   <b/>\n</r>\n");

    StringXmlWriter single;
    // Opened and closed with nothing between, an element shrinks to one empty tag.
    single.OpenElement("a");
    single.CloseElement();
    EXPECT_EQ(single.mText, "<a/>\n");
}

TEST(MXmlWriterTest, WithoutIndentationNoBlankOrLineFeedIsWritten)
{
    StringXmlWriter writer;
    writer.SetIndentation(false);
    writer.OpenHeader();
    writer.AddHeaderAttribute("version", "1.0");
    writer.CloseHeader();
    writer.OpenElement("r");
    writer.AddAttribute("k", "v");
    writer.OpenElement("a");
    writer.OpenElement("b");
    writer.SetElementValue("x");
    writer.CloseElement();
    writer.CloseElement();
    // An empty value still counts as a value, so this gives <c></c> and not the short <c/>.
    writer.AddElement("c", "");
    writer.CloseElement();
    EXPECT_EQ(writer.mText, "<?xml version=\"1.0\"?><r k=\"v\"><a><b>x</b></a><c></c></r>");
}

TEST(MXmlWriterTest, ValuesAndAttributesAreEscaped)
{
    StringXmlWriter writer;
    writer.OpenElement("a");
    writer.AddAttribute("k", "x&y<\"'>");
    writer.SetElementValue("1 < 2");
    writer.SetElementValue("again");   // a value is set once
    writer.AddAttribute("late", "no"); // and attributes only before it
    writer.CloseElement();
    EXPECT_EQ(writer.mText, "<a k=\"x&amp;y&lt;&quot;&apos;&gt;\">1 &lt; 2</a>\n");

    StringXmlWriter kept;
    kept.OpenElement("a");
    kept.AddAttribute("at", "a@b\xE9");
    // In an element value '@' becomes a blank and single bytes above 0x7F become two-byte UTF-8:
    // E9 turns into C3 A9, and 8C into C5 92.
    kept.SetElementValue("mail@host \xE9\x8C\xAB\xFC&");
    kept.CloseElement();
    // Attribute values get only the five entities; element values the whole table.
    EXPECT_EQ(kept.mText, "<a at=\"a@b\xE9\">mail host \xC3\xA9\xC5\x92\xC2\xAB\xC3\xBC&amp;</a>\n");

    StringXmlWriter header;
    header.OpenHeader();
    header.AddHeaderAttribute("version", "1.0");
    header.CloseHeader();
    EXPECT_EQ(header.mText, "<?xml version=\"1.0\"?>\n");
}

TEST(MXmlWriterTest, EscapeStringAndUnicodeBytes)
{
    EXPECT_EQ(MXmlWriter::EscapeString("a<b"), "a&lt;b");
    // The result is a reference to one string that the next call overwrites. After
    // EscapeString("e") this same reference reads "e", so a caller who needs the text longer has
    // to copy it.
    const std::string& result = MXmlWriter::EscapeString("c&d");
    EXPECT_EQ(result, "c&amp;d");
    EXPECT_EQ(&result, &MXmlWriter::EscapeString("e"));
    EXPECT_EQ(result, "e");

    int count = 0;
    for (int c = 0; c < 256; ++c)
        count += MXmlWriter::IsUnicode(static_cast<unsigned char>(c)) ? 1 : 0;
    EXPECT_EQ(count, 33); // three lead bytes and 30 distinct second bytes
    for (unsigned char c : {0xC2, 0xC3, 0xC5, 0xA9, 0x92, 0x93, 0xAB, 0xBB, 0x80})
        EXPECT_TRUE(MXmlWriter::IsUnicode(c)) << int(c);
    for (unsigned char c : {0x61, 0xE9, 0xC4, 0x81})
        EXPECT_FALSE(MXmlWriter::IsUnicode(c)) << int(c);
    EXPECT_EQ(std::string(MXmlWriter::sString_id.mpData, MXmlWriter::sString_id.mLength), "id");
}

TEST(MXmlWriterTest, LongValuesAndDeepIndentationAreWrittenWhole)
{
    StringXmlWriter writer;
    // With 100 blanks a level, the innermost of the 12 elements is indented by 1100 blanks.
    writer.SetIndentationWidth(100);
    const std::string value(10000, '<');
    std::string names[12];
    for (int i = 0; i < 12; ++i)
    {
        names[i] = "e" + std::to_string(i);
        writer.OpenElement(names[i]);
    }
    writer.SetElementValue(value);
    for (int i = 0; i < 12; ++i)
        writer.CloseElement();
    std::string expected;
    // The first eleven start tags end their line; e11 does not, because its value follows
    // directly.
    for (int i = 0; i < 12; ++i)
        expected +=
            std::string(static_cast<size_t>(i) * 100, ' ') + "<" + names[i] + ">" + (i < 11 ? "\n" : "");
    for (int i = 0; i < 10000; ++i)
        expected += "&lt;";
    // The end tag of e11 stays on the line of its value, so the indented end tags begin with e10.
    expected += "</e11>\n";
    for (int i = 10; i >= 0; --i)
        expected += std::string(static_cast<size_t>(i) * 100, ' ') + "</" + names[i] + ">\n";
    EXPECT_EQ(writer.mText, expected);

    // Elements are pooled and reused after Reset.
    writer.Reset();
    EXPECT_EQ(writer.GetDepth(), 0u);
    writer.OpenElement("z");
    EXPECT_EQ(writer.GetDepth(), 1u);
}

TEST(MXmlWriterTest, BufferRefusesToPassItsCapacity)
{
    char storage[8];
    MXmlWriter::Buffer buffer(storage, sizeof storage);
    EXPECT_TRUE(buffer.Write("abcde", 5));
    // 5 + 4 passes the 8 bytes, and a refused write leaves nothing behind: the 3 blanks still fit
    // afterwards and fill the buffer exactly.
    EXPECT_FALSE(buffer.Write("xyzw", 4));
    EXPECT_FALSE(buffer.WriteSpaces(4));
    EXPECT_TRUE(buffer.WriteSpaces(3));
    EXPECT_EQ(buffer.GetCount(), 8u);
    EXPECT_EQ(std::string(storage, 8), "abcde   ");
    EXPECT_FALSE(buffer.Write("x", 1));
    buffer.Reset();
    EXPECT_EQ(buffer.GetCount(), 0u);

    MXmlWriter::Buffer owned(4);
    EXPECT_TRUE(owned.Write("abcd", 4));
    EXPECT_EQ(std::string(owned.GetData(), owned.GetCount()), "abcd");
}
} // namespace
