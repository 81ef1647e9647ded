/*
 * Exercises a push parser and an XML tree, from raw bytes to calls, to nodes, and back to text.
 * MXmlSAXParser calls a handler as it reads. CallRecorder turns those calls into strings that can
 * be compared, while MXmlDomSAXParserHandler builds an MXmlDomDocument from them. The tree is then
 * searched, edited, and written through StringXmlWriter, so most expectations compare short texts.
 * Parser and handler both keep state between calls, which is why input may arrive in pieces.
 */
#include "MXmlDom.h"
#include "FileTestSupport.h"
#include "MXmlSAXParser.h"
#include "XmlTestWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Copies by pointer and size, so nothing here relies on a terminating zero.
std::string XmlText(const MXmlString& text)
{
    return std::string(text.GetBuffer(), text.GetSize());
}

MXmlString X(const char* text)
{
    return MXmlString(text);
}

std::unique_ptr<MXmlDomDocument> Parse(const std::string& xml)
{
    // The caller owns the returned document. Refused input gives a null pointer, so a test must
    // check for null before it uses the tree.
    return std::unique_ptr<MXmlDomDocument>(MXmlDomDocument::Deserialize(xml.data(), xml.size()));
}

// The tree without indentation, as the writer writes it.
std::string Written(const MXmlDomNode& node)
{
    StringXmlWriter writer;
    writer.SetIndentation(false);
    node.Serialize(writer);
    return writer.mText;
}

// Records the calls of the push parser.
class CallRecorder
{
public:
    // Each callback appends one string, so the vector keeps the order of the calls. Attributes
    // arrive after their element as calls of their own, which is why the start is recorded as "<r"
    // without a closing bracket: <r a='1'> gives "<r", then "a=1".
    void OnStartDocument() { mCalls.push_back("start"); }
    void OnStartElement(const MXmlString& name) { mCalls.push_back("<" + XmlText(name)); }
    void OnAttribute(const MXmlString& name, const MXmlString& value)
    {
        mCalls.push_back(XmlText(name) + "=" + XmlText(value));
    }
    void OnElementValue(const MXmlString& text) { mCalls.push_back("text:" + XmlText(text)); }
    void OnEndElement(const MXmlString& name) { mCalls.push_back("/" + XmlText(name)); }
    void OnEndDocument() { mCalls.push_back("end"); }
    std::vector<std::string> mCalls;
};

using Strings = std::vector<std::string>;

// The results are 0 for a completed document, 1 for input that needs more, and 2 for an error. The
// parser does not compare tag names: in <r><c></r> the handler still gets "/r", but the document
// stays open with result 1.
TEST(MXmlSAXParserTest, CallsTheHandlerAndReportsCompletion)
{
    const struct
    {
        const char* xml;
        int result;
        // Whitespace before a child and text after one are not reported, so "tail" is absent from
        // the second case. The control byte 0x01 is dropped, while the two UTF-8 bytes before it
        // are kept.
        Strings calls;
        // Positions count from 1 within the line: in <r a=1/> the unquoted 1 is the sixth
        // character. A bad entity gives result 2 but leaves this text empty.
        const char* error;
    } cases[] = {
        {"<r a='1'><c>t</c></r>", 0, {"start", "<r", "a=1", "<c", "text:t", "/c", "/r", "end"}, ""},
        {"<?xml version='1.0'?>\n<!-- note -->\n<r>\n  <c x=\"&lt;&amp;\"/>tail\n</r>\n",
         0,
         {"start", "<r", "<c", "x=<&", "/c", "/r", "end"},
         ""},
        {"<r>a &amp; b \xC3\xA9\x01</r>", 0, {"start", "<r", "text:a & b \xC3\xA9", "/r", "end"}, ""},
        {"<r>", 1, {"start", "<r"}, ""},
        {"<r><c></r>", 1, {"start", "<r", "<c", "/r"}, ""},
        {"<r><r/>", 1, {"start", "<r", "<r", "/r"}, ""},
        {"<r>\n<1/></r>", 2, {"start", "<r"}, "Invalid or misplaced character [1] in line 2 at position 2!"},
        {"<r a=1/>", 2, {"start", "<r"}, "Invalid or misplaced character [1] in line 1 at position 6!"},
        {"<r>x &bad;</r>", 2, {"start", "<r", "text:x &bad;"}, ""},
    };
    for (const auto& c : cases)
    {
        CallRecorder recorder;
        MXmlSAXParser<CallRecorder> parser(recorder);
        EXPECT_EQ(parser.Parse(c.xml, std::strlen(c.xml)), c.result) << c.xml;
        EXPECT_EQ(recorder.mCalls, c.calls) << c.xml;
        EXPECT_EQ(XmlText(parser.GetErrorText()), c.error) << c.xml;
    }

    // The root completes only when it closes itself, across calls too.
    CallRecorder recorder;
    MXmlSAXParser<CallRecorder> parser(recorder);
    // The inner r has the name of the root, yet closing it must not complete the document.
    EXPECT_EQ(parser.Parse("<r><r/>", 7), 1);
    EXPECT_EQ(parser.Parse("</r>", 4), 0);
    EXPECT_EQ(recorder.mCalls.back(), "end");
    // After completion a new document starts.
    EXPECT_EQ(parser.Parse("<s/>", 4), 0);
    // The recorder was never cleared, so it holds both documents. A self-closing element gives a
    // start and an end call, just like a written pair.
    EXPECT_EQ(recorder.mCalls, (Strings{"start", "<r", "<r", "/r", "/r", "end", "start", "<s", "/s", "end"}));
}

TEST(MXmlDomTest, BuildsSearchesAndSerialisesATree)
{
    auto document = Parse("<r a='1'><c>t</c></r>");
    ASSERT_NE(document, nullptr);
    // The cast is unchecked. It holds because this input has nothing before the root, so the first
    // child is an element.
    MXmlDomElement* r = static_cast<MXmlDomElement*>(document->GetFirstChild());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(XmlText(r->GetName()), "r");
    EXPECT_EQ(r->GetAttributeCount(), 1u);
    EXPECT_EQ(XmlText(r->FindAttribute(X("a"))->GetValue()), "1");
    // The text "t" belongs to c, and an element's value does not gather the text of its children.
    EXPECT_EQ(XmlText(r->GetValue()), "");
    MXmlDomElement* c = r->FindElement(X("c"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetParent(), r);
    EXPECT_EQ(XmlText(c->GetValue()), "t");
    EXPECT_EQ(document->FindElement(X("r")), r);
    // Equal names share one entry of the name set.
    EXPECT_EQ(&r->GetName(), &MXmlDomNode::Intern(X("r")));

    StringXmlWriter writer;
    document->Serialize(writer);
    // The default output indents by three spaces and keeps an element that holds only text on one
    // line. Attributes come out in double quotes, whichever quotes were read.
    EXPECT_EQ(writer.mText, "<r a=\"1\">\n   <c>t</c>\n</r>\n");
}

TEST(MXmlDomTest, FindElementFollowsDocumentOrderAndAttributes)
{
    auto document = Parse("<r><c/><c x='2'><d><c x='3' x='4'/></d></c><e><c x='2'/></e></r>");
    ASSERT_NE(document, nullptr);
    MXmlDomElement* r = document->FindElement(X("r"));
    MXmlDomElement* first = r->FindElement(X("c"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetAttributeCount(), 0u);
    // The search goes on after the given element in document order, and that includes its own
    // descendants. After second, the next c is therefore the one nested in d.
    MXmlDomElement* second = r->FindElement(X("c"), first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(XmlText(second->FindAttribute(X("x"))->GetValue()), "2");
    MXmlDomElement* third = r->FindElement(X("c"), second);
    EXPECT_EQ(XmlText(third->FindAttribute(X("x"))->GetValue()), "4"); // the last of the same name
    // With true, the descendants of the given element are passed over. The c inside d is skipped,
    // and the next match lies in e.
    MXmlDomElement* fourth = r->FindElement(X("c"), second, true);
    EXPECT_EQ(fourth->GetParent(), r->FindElement(X("e")));
    EXPECT_EQ(r->FindElement(X("c"), fourth), nullptr);
    // The search stays within the element it starts from.
    MXmlDomElement* d = r->FindElement(X("d"));
    // The only c below d is third itself. The next one in the document is under e, outside d, so
    // nothing is found.
    EXPECT_EQ(d->FindElement(X("c"), third), nullptr);
    // The c under e also has x='2', but the first match in document order wins.
    EXPECT_EQ(r->FindElement(X("c"), X("x"), X("2")), second);
    EXPECT_EQ(r->FindElement(X("c"), X("x"), X("4")), third);
    // The search by value also sees only the last of two equal attributes, so the overwritten 3
    // cannot be found.
    EXPECT_EQ(r->FindElement(X("c"), X("x"), X("3")), nullptr);
    EXPECT_EQ(r->FindElement(X("zz")), nullptr);
}

TEST(MXmlDomTest, InputSplitInTwoCallsGivesTheSameTree)
{
    auto whole = Parse("<r><c>t</c></r>");
    auto document = std::make_unique<MXmlDomDocument>();
    MXmlDomSAXParserHandler handler(*document);
    MXmlSAXParser<MXmlDomSAXParserHandler> parser(handler);
    // The cut falls between the text and its end tag, so the parser must carry both the open
    // elements and the text over to the second call.
    EXPECT_EQ(parser.Parse("<r><c>t", 7), 1);
    EXPECT_EQ(parser.Parse("</c></r>", 8), 0);
    // The parser's result does not tell whether the tree accepted each call, so the handler is
    // asked separately.
    EXPECT_FALSE(handler.HasFailed());
    EXPECT_EQ(Written(*document), Written(*whole));
    EXPECT_EQ(Written(*document), "<r><c>t</c></r>");
}

TEST(MXmlDomTest, IncompleteOrMalformedInputGivesNoDocument)
{
    // A closed root is not enough: a stray end tag or text behind it also voids the document. So
    // do a mismatched end tag, input without a root, and an attribute after the slash.
    for (const char* xml : {"<r>", "<r><c></r>", "<r></x>", "<r><c/><c>", "<r><c/>", "</>", "<r></r></>",
                            "<r><c/></r><!-- after -->x</r>", "<!-- only -->", "", "<r><c/ x='1'></r>"})
        EXPECT_EQ(Parse(xml), nullptr) << xml;
    // An attribute after a child fails the handler.
    auto document = std::make_unique<MXmlDomDocument>();
    MXmlDomSAXParserHandler handler(*document);
    handler.OnStartDocument();
    handler.OnStartElement(X("r"));
    handler.OnElementValue(X("t"));
    handler.OnAttribute(X("a"), X("1"));
    EXPECT_TRUE(handler.HasFailed());

    std::istringstream stream("<r/>");
    EXPECT_EQ(MXmlDomDocument::Deserialize(stream), nullptr);
}

TEST(MXmlDomTest, ValuesRoundTripThroughTheWriter)
{
    MXmlDomDocument document;
    // Nodes made with new are handed over to the tree when they are appended, so the test does not
    // delete them.
    auto* root = new MXmlDomElement(X("r"));
    document.AppendChild(root);
    root->AppendAttribute(new MXmlDomAttribute(X("k"), X("a&b<c>\"d'e")));
    auto* child = new MXmlDomElement(X("c"));
    root->AppendChild(child);
    EXPECT_EQ(child->GetFirstText(), nullptr);
    EXPECT_TRUE(child->SetValue(X("first")));
    EXPECT_TRUE(child->SetValue(X("x & <y> \"q\" 'z'")));
    // The second SetValue replaced the first text. Had it added another, the first and last child
    // would differ.
    EXPECT_EQ(child->GetFirstChild(), child->GetLastChild());

    // Both layouts must escape the reserved characters, and the whitespace added by indentation
    // must not end up in the values read back.
    for (bool indented : {true, false})
    {
        StringXmlWriter writer;
        writer.SetIndentation(indented);
        document.Serialize(writer);
        auto back = Parse(writer.mText);
        ASSERT_NE(back, nullptr) << writer.mText;
        MXmlDomElement* r = back->FindElement(X("r"));
        EXPECT_EQ(XmlText(r->FindAttribute(X("k"))->GetValue()), "a&b<c>\"d'e");
        EXPECT_EQ(XmlText(r->FindElement(X("c"))->GetValue()), "x & <y> \"q\" 'z'");
    }
}

TEST(MXmlDomTest, SiblingsAreInsertedAndRemoved)
{
    auto document = Parse("<r a='1'><b/><d/></r>");
    ASSERT_NE(document, nullptr);
    MXmlDomElement* r = document->FindElement(X("r"));
    MXmlDomElement* b = r->FindElement(X("b"));
    MXmlDomElement* d = r->FindElement(X("d"));
    // The three insertions cover the front, the middle and the end of the child list: b, d becomes
    // a, b, c, d, e.
    b->SetPreviousSibling(new MXmlDomElement(X("a")));
    b->SetNextSibling(new MXmlDomElement(X("c")));
    d->SetNextSibling(new MXmlDomElement(X("e")));
    // Attributes form a sibling list of their own, apart from the children. Adding z after a and y
    // before it gives y, a, z.
    r->FindAttribute(X("a"))->SetNextSibling(new MXmlDomAttribute(X("z"), X("2")));
    r->FindAttribute(X("a"))->SetPreviousSibling(new MXmlDomAttribute(X("y"), X("0")));
    EXPECT_EQ(Written(*document), "<r y=\"0\" a=\"1\" z=\"2\"><a/><b/><c/><d/><e/></r>");
    // A node of the other list is refused.
    MXmlDomText stray(X("s"));
    // stray lives on the stack, so the tree must not take it over, or it would later delete memory
    // that did not come from new.
    r->FindAttribute(X("a"))->SetNextSibling(&stray);
    EXPECT_EQ(stray.GetParent(), nullptr);

    // Remove detaches a node without deleting it, and the pointer then owns it. Until Remove has
    // run, the tree holds the node too, so the two steps belong together.
    std::unique_ptr<MXmlDomNode> first(r->GetFirstChild());
    first->Remove();
    std::unique_ptr<MXmlDomNode> last(r->GetLastChild());
    last->Remove();
    std::unique_ptr<MXmlDomNode> middle(r->FindElement(X("c")));
    middle->Remove();
    std::unique_ptr<MXmlDomNode> attribute(r->FindAttribute(X("y")));
    attribute->Remove();
    EXPECT_EQ(Written(*document), "<r a=\"1\" z=\"2\"><b/><d/></r>");
    EXPECT_EQ(middle->GetParent(), nullptr);
    // A removed node keeps no link into its old list.
    EXPECT_EQ(middle->GetNextSibling(), nullptr);
}

class MXmlDomFileTest : public FileTest
{
};

// The line feed inside the first root tag matters: if lines were joined without it, <r and k='1'
// would run together into one name.
TEST_F(MXmlDomFileTest, FilesAreReadWithTheirLineFeeds)
{
    const std::string path = PathOf("doc.xml");
    const struct
    {
        const char* content;
        bool document;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<r\nk='1'>\n\n  <c>t</c>\n</r>\n\n", true},
        {"<r><c>t</c></r>", true}, // a last line without a line end is read
        {"<r>\n<c>t</c>\n", false},
        {"<!-- no root -->\n", false},
        {"", false},
        {"<r>\n</r>\n<!-- after -->\n", true},
    };
    for (const auto& c : cases)
    {
        WriteBytes(path, c.content);
        std::unique_ptr<MXmlDomDocument> document(
            MXmlDomDocument::Deserialize(MZString<260, MValAccept>(path)));
        EXPECT_EQ(document != nullptr, c.document) << c.content;
        // The last case has a root but no c, so looking one up there would give null and must be
        // skipped.
        if (document != nullptr && std::strstr(c.content, "<c>") != nullptr)
        {
            EXPECT_EQ(XmlText(document->FindElement(X("c"))->GetValue()), "t");
            if (std::strstr(c.content, "k='1'") != nullptr)
            {
                EXPECT_EQ(XmlText(document->FindElement(X("r"))->FindAttribute(X("k"))->GetValue()), "1");
            }
        }
    }
    // A file that cannot be opened gives null, just as malformed content does.
    EXPECT_EQ(MXmlDomDocument::Deserialize(MZString<260, MValAccept>(PathOf("missing.xml"))), nullptr);
}
} // namespace
