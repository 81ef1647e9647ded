/*
 * Exercises a pull parser, which hands out one XML event each time the caller asks. Show turns an
 * event into a short string and Events drains a parser into a list, so a whole document can be
 * compared with a table row. The other tests cover the events held by the parser itself, skipping
 * and filtering, a stream supplied by the caller, and files. Reading stops in the same way at the
 * end and at an error, so the error code has to be checked afterwards.
 */
#include "MXmlStAXParser.h"
#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
std::string StaxText(const MXmlString& text)
{
    return std::string(text.GetBuffer(), text.GetSize());
}

// An event as a short text: "doc:name a=v", "<name a=v>", "</name>", "text:...", "comment:...",
// "pi:name a=v", "end".
std::string Show(const XmlStAXParser_XmlEvent& event)
{
    // Each attribute brings its own leading space, so the result can follow the name directly and
    // is empty when there are none.
    std::string attributes;
    for (const auto& attribute : event.mAttributes)
        attributes += " " + StaxText(attribute.mName) + "=" + StaxText(attribute.mValue);
    switch (event.mType)
    {
    case XmlStAXEventStartDocument:
        return "doc:" + StaxText(event.mName) + attributes;
    case XmlStAXEventStartElement:
        // A self-closing tag is shown like an open one, because the parser follows it with a
        // separate end event: <r/> gives "<r>" and "</r>".
        return "<" + StaxText(event.mName) + attributes + ">";
    case XmlStAXEventEndElement:
        return "</" + StaxText(event.mName) + ">";
    case XmlStAXEventText:
        return "text:" + StaxText(event.mValue);
    case XmlStAXEventComment:
        return "comment:" + StaxText(event.mValue);
    case XmlStAXEventProcessingInstruction:
        return "pi:" + StaxText(event.mName) + attributes;
    case XmlStAXEventEndDocument:
        return "end";
    default:
        return "none";
    }
}

std::vector<std::string> Events(MXmlStAXParser& parser)
{
    std::vector<std::string> shown;
    XmlStAXParser_XmlEvent event;
    // A false result means either the end of the document or an error. The events read before an
    // error are still returned.
    while (parser.GetNextEvent(event))
    {
        shown.push_back(Show(event));
        // The same event object is filled again and again. Clearing it keeps the attributes of one
        // event out of the next string.
        event.Clear();
    }
    return shown;
}

using Strings = std::vector<std::string>;

// The codes seen here are 0 for no error, 2 for a tag mismatch, 3 for input that ends too early, 4
// for a misplaced or unknown first processing instruction, and 5 for an invalid character or
// entity.
TEST(MXmlStAXParserTest, DocumentsGiveTheirEventsOrTheirFirstError)
{
    const struct
    {
        const char* xml;
        // Without a declaration, a nameless "doc:" still comes before the first element, but empty
        // input gives only "end". Text of nothing but whitespace is left out, while " x " keeps
        // its spaces. Text after a child, such as "tail", gives no event.
        Strings events;
        int32_t code;
        // Lines count from 1 but positions from 0: in <!DOCTYPE r> the D is at position 2. In the
        // case <a b="1'> the single quote is part of the value, so the error falls on the > at
        // position 8. A bad entity sets code 5 and leaves this text empty.
        const char* error;
    } cases[] = {
        {"<a x='1'>hi &amp; bye</a>", {"doc:", "<a x=1>", "text:hi & bye", "</a>", "end"}, 0, ""},
        {"<?xml version='1.0'?><r/>", {"doc:xml version=1.0", "<r>", "</r>", "end"}, 0, ""},
        {"<?XML?><r/>", {"doc:XML", "<r>", "</r>", "end"}, 0, ""},
        {"<!-- c --><?xml?><r/>",
         {"comment:<!-- c -->"},
         4,
         "If ProcessingInstruction 'xml' is defined it needs to be on first line. Error at line 1."},
        {"<?foo?><r/>",
         {},
         4,
         "XmlDocument only accept tag 'xml' as first ProcessingInstruction.  Invalid tag foo at line 1."},
        {"<r><?go now='1'?></r>", {"doc:", "<r>", "pi:go now=1", "</r>", "end"}, 0, ""},
        {"<r><a>1</a>tail</r>", {"doc:", "<r>", "<a>", "text:1", "</a>", "</r>", "end"}, 0, ""},
        {"<r> </r>", {"doc:", "<r>", "</r>", "end"}, 0, ""},
        {"<r> x </r>", {"doc:", "<r>", "text: x ", "</r>", "end"}, 0, ""},
        {"<r>\n\t<a\nb=\"2\"\n/>\n</r>\n", {"doc:", "<r>", "<a b=2>", "</a>", "</r>", "end"}, 0, ""},
        {"<r a='&lt;&amp;&gt;&quot;&apos;' b=\"it's\"/>",
         {"doc:", "<r a=<&>\"' b=it's>", "</r>", "end"},
         0,
         ""},
        {"<r>&xyp;&ab;</r>", {"doc:", "<r>", "text:&&ab;", "</r>", "end"}, 0, ""},
        {"<a></b>", {"doc:", "<a>"}, 2, "Xml tag mismatch detected for tag [a]."},
        {"</b>", {}, 2, "Xml tag mismatch detected for tag [b]."},
        {"<a>", {"doc:", "<a>"}, 3, "Premature End of Document.  Next tag to match is [a]."},
        {"<a b=\"1'>", {}, 5, "Invalid or misplaced character [>] in line 1 at position 8."},
        {"<a b = '1'>", {}, 5, "Invalid or misplaced character [ ] in line 1 at position 4."},
        {"<!DOCTYPE r>", {}, 5, "Invalid or misplaced character [D] in line 1 at position 2."},
        {"<r>\n<!-- a -- b --></r>",
         {"doc:", "<r>"},
         5,
         "Invalid or misplaced character [ ] in line 2 at position 9."},
        {"<r>\n <a?>", {"doc:", "<r>"}, 5, "Invalid or misplaced character [?] in line 2 at position 3."},
        {"<?pi>", {}, 5, "Invalid or misplaced character [>] in line 1 at position 4."},
        {"<a>x &y;</a>", {"doc:", "<a>", "text:x &y;"}, 5, ""},
        {"<a b='&bad;'/>", {}, 5, ""},
        {"", {"end"}, 0, ""},
    };
    for (const auto& c : cases)
    {
        MXmlStAXParser parser(c.xml, std::strlen(c.xml));
        EXPECT_EQ(Events(parser), c.events) << c.xml;
        EXPECT_EQ(parser.GetErrorCode(), c.code) << c.xml;
        EXPECT_EQ(StaxText(parser.GetErrorText()), c.error) << c.xml;
        // The error and the end are sticky.
        XmlStAXParser_XmlEvent event;
        EXPECT_FALSE(parser.GetNextEvent(event)) << c.xml;
        EXPECT_EQ(parser.GetNextEvent(), nullptr);
    }
}

TEST(MXmlStAXParserTest, SlotsPeekFilterAndSkip)
{
    const std::string xml = "<r><a><a/><b>t</b></a><c k='v'/></r>";
    MXmlStAXParser parser(xml.data(), xml.size());
    // This overload returns a pointer to an event held by the parser, while the other one fills an
    // event of the caller.
    XmlStAXParser_XmlEvent* first = parser.GetNextEvent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mType, XmlStAXEventStartDocument);
    XmlStAXParser_XmlEvent* peeked = parser.PeekNextEvent();
    ASSERT_NE(peeked, nullptr);
    EXPECT_EQ(Show(*peeked), "<r>");
    EXPECT_EQ(first->mType, XmlStAXEventStartDocument); // still valid
    EXPECT_TRUE(parser.HasNext());
    // Peeking did not consume the event: the next call returns the very same slot.
    EXPECT_EQ(parser.GetNextEvent(), peeked);
    EXPECT_EQ(Show(*parser.GetNextEvent()), "<a>");
    // Skipping runs to the end tag that matches the open a. The nested <a/> has the same name, so
    // stopping at the first </a> would leave <b> as the next event instead of <c>.
    EXPECT_TRUE(parser.SkipCurrentStartTag());
    EXPECT_EQ(Show(*parser.GetNextEvent()), "<c k=v>");

    XmlStAXParser_XmlEvent event;
    EXPECT_TRUE(parser.GetFilteredNextEvent(event, XmlStAXEventEndElement));
    EXPECT_EQ(Show(event), "</c>");
    // With the None type the filter lets any event through, so this is simply the next one.
    EXPECT_TRUE(parser.GetFilteredNextEvent(event, XmlStAXEventNone));
    EXPECT_EQ(Show(event), "</r>");
    EXPECT_EQ(Show(*parser.GetNextEvent()), "end");
    EXPECT_FALSE(parser.HasNext());
    EXPECT_FALSE(parser.SkipCurrentStartTag());
    EXPECT_FALSE(parser.GetFilteredNextEvent(event, XmlStAXEventNone));
}

TEST(MXmlStAXParserTest, CallersStreamIsUsedAndResetStartsAgain)
{
    const std::string xml = "<r/><s/>";
    XmlStAXParser_StringStream stream(xml.data(), xml.size());
    MXmlStAXParser parser(stream);
    XmlStAXParser_XmlEvent event;
    // Events of other types are consumed on the way, here the document start and <r>, and the
    // stream is left behind the first element.
    ASSERT_TRUE(parser.GetFilteredNextEvent(event, XmlStAXEventEndElement));
    // Reset clears the parser's state but does not rewind the stream. Reading goes on at <s/>,
    // which counts as a new document with its own "doc:".
    parser.Reset();
    EXPECT_EQ(Events(parser), (Strings{"doc:", "<s>", "</s>", "end"}));
}

class MXmlStAXFileTest : public FileTest
{
};

TEST_F(MXmlStAXFileTest, FilesAreReadLineByLineWithTheirLineFeeds)
{
    const std::string path = PathOf("doc.xml");
    WriteBytes(path, "<?xml version=\"1.0\"?>\r\n<r\nk='1'>\n\n<a>x</a>\n</r>");
    // The braces are needed: with parentheses this line would declare a function with a parameter
    // named path.
    MXmlStAXParser parser{MZString<260, MValAccept>(path)};
    EXPECT_EQ(Events(parser),
              (Strings{"doc:xml version=1.0", "<r k=1>", "<a>", "text:x", "</a>", "</r>", "end"}));
    EXPECT_EQ(parser.GetErrorCode(), 0);
    // The last of the six lines has no line end and is still read and counted. The empty line
    // counts too.
    EXPECT_EQ(parser.GetLine(), 6u);

    WriteBytes(path, "<r>\n\n\n  <a>\n</r>\n");
    MXmlStAXParser mismatch{MZString<260, MValAccept>(path)};
    // The events are not needed, but draining them is what takes the parser to the error.
    Events(mismatch);
    EXPECT_EQ(StaxText(mismatch.GetErrorText()), "Xml tag mismatch detected for tag [a].");
    EXPECT_EQ(mismatch.GetLine(), 5u);

    // A file that does not open gives only the end of the document.
    MXmlStAXParser missing{MZString<260, MValAccept>(PathOf("missing.xml"))};
    EXPECT_EQ(Events(missing), Strings{"end"});
    // The failed open shows up as a recorded message, since the events look like those of an empty
    // document.
    EXPECT_FALSE(mRecords.mMessages.empty());
}
} // namespace
