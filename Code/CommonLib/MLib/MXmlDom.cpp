/*
 * Holds an XML document as a tree of heap nodes, writes it through an MXmlWriter and builds one
 * from parsed text. Reading runs from Deserialize through Build, where an MXmlSAXParser pushes its
 * calls into MXmlDomSAXParserHandler, which appends nodes below mpCurrent and moves that pointer
 * down and up the tree. An element owns what is linked into its two lists, so deleting the
 * document also frees a partly built tree. Element and attribute names are held as pointers into
 * one shared set.
 */
#include "MXmlDom.h"

#include "MXmlSAXParser.h"
#include "MXmlWriter.h"

const MXmlString MXmlDomElement::sEmptyString;

std::set<MXmlString>& MXmlDomNode::msSet()
{
    // Never destroyed: nodes that outlive static destruction still refer to their names.
    static auto* names = new std::set<MXmlString>();
    return *names;
}

// insert leaves an equal entry in place and returns it, so equal names share one object. Nodes
// keep its address, which stays good because std::set does not move its elements as it grows.
const MXmlString& MXmlDomNode::Intern(const MXmlString& name)
{
    return *msSet().insert(name).first;
}

// Where a neighbour is missing, the parent's first or last pointer is updated instead; FirstOf and
// LastOf pick the list by this node's type. Call it before deleting a node that is still linked,
// as the node destructor does not unlink.
void MXmlDomNode::Remove()
{
    if (mpPrevious != nullptr)
        mpPrevious->mpNext = mpNext;
    else if (mpParent != nullptr && mpParent->FirstOf(*this) == this)
        mpParent->FirstOf(*this) = mpNext;
    if (mpNext != nullptr)
        mpNext->mpPrevious = mpPrevious;
    else if (mpParent != nullptr && mpParent->LastOf(*this) == this)
        mpParent->LastOf(*this) = mpPrevious;
    mpParent = nullptr;
    mpPrevious = nullptr;
    mpNext = nullptr;
}

void MXmlDomNode::SetPreviousSibling(MXmlDomNode* node)
{
    // The two lists must not mix: FindAttribute casts what the attribute list holds to
    // MXmlDomAttribute without a check.
    if (node == nullptr || node == this || (node->mType == NodeAttribute) != (mType == NodeAttribute))
        return;
    // Detaching comes before mpPrevious is read, because it may change it. With siblings A, B and
    // a call on B with node A, Remove leaves B first with no previous; A then goes back in front
    // of it.
    node->Remove();
    node->mpParent = mpParent;
    node->mpNext = this;
    node->mpPrevious = mpPrevious;
    if (mpPrevious != nullptr)
        mpPrevious->mpNext = node;
    else if (mpParent != nullptr)
        mpParent->FirstOf(*this) = node;
    mpPrevious = node;
}

void MXmlDomNode::SetNextSibling(MXmlDomNode* node)
{
    if (node == nullptr || node == this || (node->mType == NodeAttribute) != (mType == NodeAttribute))
        return;
    node->Remove();
    node->mpParent = mpParent;
    node->mpPrevious = this;
    node->mpNext = mpNext;
    if (mpNext != nullptr)
        mpNext->mpPrevious = node;
    else if (mpParent != nullptr)
        mpParent->LastOf(*this) = node;
    mpNext = node;
}

bool MXmlDomAttribute::Serialize(MXmlWriter& writer) const
{
    writer.AddAttribute(MXmlWriter::String(mpName->GetBuffer(), mpName->GetSize()),
                        MXmlWriter::String(mValue.GetBuffer(), mValue.GetSize()));
    return true;
}

bool MXmlDomText::Serialize(MXmlWriter& writer) const
{
    writer.SetElementValue(MXmlWriter::String(mValue.GetBuffer(), mValue.GetSize()));
    return true;
}

// Deleting an element child runs this destructor for its own subtree, so the recursion goes as
// deep as the nesting.
MXmlDomElement::~MXmlDomElement()
{
    while (mpLastChild != nullptr)
    {
        MXmlDomNode* node = mpLastChild;
        mpLastChild = node->mpPrevious;
        delete node;
    }
    while (mpLastAttribute != nullptr)
    {
        MXmlDomNode* node = mpLastAttribute;
        mpLastAttribute = node->mpPrevious;
        delete node;
    }
}

// Attributes go out before the children, since they belong to the start tag. Results of the nested
// calls are not passed on.
bool MXmlDomElement::Serialize(MXmlWriter& writer) const
{
    writer.OpenElement(MXmlWriter::String(mpName->GetBuffer(), mpName->GetSize()));
    for (const MXmlDomNode* node = mpFirstAttribute; node != nullptr; node = node->mpNext)
        node->Serialize(writer);
    for (const MXmlDomNode* node = mpFirstChild; node != nullptr; node = node->mpNext)
        node->Serialize(writer);
    writer.CloseElement();
    return true;
}

void MXmlDomElement::AppendChild(MXmlDomNode* node)
{
    if (node == nullptr || node->mType == NodeAttribute)
        return;
    node->Remove();
    node->mpParent = this;
    node->mpPrevious = mpLastChild;
    if (mpLastChild != nullptr)
        mpLastChild->mpNext = node;
    else
        mpFirstChild = node;
    mpLastChild = node;
}

void MXmlDomElement::AppendAttribute(MXmlDomAttribute* attribute)
{
    if (attribute == nullptr)
        return;
    attribute->Remove();
    attribute->mpParent = this;
    attribute->mpPrevious = mpLastAttribute;
    if (mpLastAttribute != nullptr)
        mpLastAttribute->mpNext = attribute;
    else
        mpFirstAttribute = attribute;
    mpLastAttribute = attribute;
}

namespace
{
// The node after node in document order within root's subtree (attributes are not visited).
MXmlDomNode* NextInSubtree(MXmlDomNode* node, const MXmlDomElement* root, bool skipChildren)
{
    if (!skipChildren && node->GetType() == MXmlDomNode::NodeElement)
    {
        if (MXmlDomNode* child = static_cast<MXmlDomElement*>(node)->GetFirstChild())
            return child;
    }
    // Climbs until an ancestor has a next sibling, and stops at root to stay inside the subtree.
    // In a(b(c), d) the node after c is d when root is a, but null when root is b.
    while (node != nullptr && node != root)
    {
        if (node->GetNextSibling() != nullptr)
            return node->GetNextSibling();
        node = node->GetParent();
    }
    return nullptr;
}
} // namespace

MXmlDomElement* MXmlDomElement::FindElement(const MXmlString& name, MXmlDomElement* start, bool skipChildren)
{
    // start has to lie inside this element's subtree; from elsewhere the walk would visit elements
    // outside it.
    MXmlDomNode* node = start == nullptr ? this : NextInSubtree(start, this, skipChildren);
    for (; node != nullptr; node = NextInSubtree(node, this, false))
    {
        if (node->GetType() == NodeElement && static_cast<MXmlDomElement*>(node)->GetName() == name)
            return static_cast<MXmlDomElement*>(node);
    }
    return nullptr;
}

MXmlDomElement* MXmlDomElement::FindElement(const MXmlString& name, const MXmlString& attributeName,
                                            const MXmlString& attributeValue)
{
    // Passing the last match back as start resumes right behind it, descendants included, so
    // nested elements of the same name are tried too.
    for (MXmlDomElement* element = FindElement(name); element != nullptr;
         element = FindElement(name, element))
    {
        const MXmlDomAttribute* attribute = element->FindAttribute(attributeName);
        if (attribute != nullptr && attribute->GetValue() == attributeValue)
            return element;
    }
    return nullptr;
}

MXmlDomAttribute* MXmlDomElement::FindAttribute(const MXmlString& name) const
{
    // Walking backwards makes the last of several attributes with one name win; the parser handler
    // appends duplicates without a check.
    for (MXmlDomNode* node = mpLastAttribute; node != nullptr; node = node->mpPrevious)
    {
        auto* attribute = static_cast<MXmlDomAttribute*>(node);
        if (attribute->GetName() == name)
            return attribute;
    }
    return nullptr;
}

uint64_t MXmlDomElement::GetAttributeCount() const
{
    uint64_t count = 0;
    for (const MXmlDomNode* node = mpFirstAttribute; node != nullptr; node = node->mpNext)
        ++count;
    return count;
}

MXmlDomText* MXmlDomElement::GetFirstText() const
{
    for (MXmlDomNode* node = mpFirstChild; node != nullptr; node = node->mpNext)
    {
        if (node->mType == NodeText)
            return static_cast<MXmlDomText*>(node);
    }
    return nullptr;
}

const MXmlString& MXmlDomElement::GetValue() const
{
    // The returned reference points into the text node, so it lasts as long as that node and
    // changes with SetValue.
    const MXmlDomText* text = GetFirstText();
    return text == nullptr ? sEmptyString : text->GetValue();
}

bool MXmlDomElement::SetValue(const MXmlString& value)
{
    if (MXmlDomText* text = GetFirstText())
        text->SetValue(value);
    else
        AppendChild(new MXmlDomText(value));
    return true;
}

bool MXmlDomDocument::Serialize(MXmlWriter& writer) const
{
    if (GetFirstChild() != nullptr)
        GetFirstChild()->Serialize(writer);
    return true;
}

namespace
{
template <class Input> MXmlDomDocument* Build(const Input& parse)
{
    // The whole input goes in with one call, so a result of 1, more input expected, counts as
    // failure like 2. The handler's flag matters too because the parser does not compare tag
    // names: for <a></b> it returns 0, and OnEndElement is what sets mFailed. On success the
    // caller owns the document.
    auto* document = new MXmlDomDocument;
    MXmlDomSAXParserHandler handler(*document);
    MXmlSAXParser<MXmlDomSAXParserHandler> parser(handler);
    if (parse(parser) == 0 && !handler.HasFailed())
        return document;
    delete document;
    return nullptr;
}
} // namespace

MXmlDomDocument* MXmlDomDocument::Deserialize(const MZString<260, MValAccept>& fileName)
{
    return Build([&](MXmlSAXParser<MXmlDomSAXParserHandler>& parser) { return parser.Parse(fileName); });
}

MXmlDomDocument* MXmlDomDocument::Deserialize(const char* buffer, uint64_t length)
{
    return Build([&](MXmlSAXParser<MXmlDomSAXParserHandler>& parser)
                 { return parser.Parse(buffer, length); });
}

MXmlDomDocument* MXmlDomDocument::Deserialize(std::istream&)
{
    return nullptr;
}

void MXmlDomSAXParserHandler::OnStartDocument()
{
    if (mFailed)
        return;
    if (mpCurrent != nullptr)
        mFailed = true;
    else
        mpCurrent = mpDocument;
}

void MXmlDomSAXParserHandler::OnStartElement(const MXmlString& name)
{
    if (mFailed)
        return;
    if (mpCurrent == nullptr)
    {
        mFailed = true;
        return;
    }
    // Linked into the tree at once, so deleting the document frees it if a later call fails.
    auto* element = new MXmlDomElement(name);
    mpCurrent->AppendChild(element);
    mpCurrent = element;
}

void MXmlDomSAXParserHandler::OnAttribute(const MXmlString& name, const MXmlString& value)
{
    if (mFailed)
        return;
    if (mpCurrent == nullptr || mpCurrent->GetFirstChild() != nullptr)
    {
        mFailed = true;
        return;
    }
    mpCurrent->AppendAttribute(new MXmlDomAttribute(name, value));
}

void MXmlDomSAXParserHandler::OnElementValue(const MXmlString& text)
{
    if (mFailed)
        return;
    if (mpCurrent == nullptr)
    {
        mFailed = true;
        return;
    }
    mpCurrent->AppendChild(new MXmlDomText(text));
}

void MXmlDomSAXParserHandler::OnEndElement(const MXmlString& name)
{
    if (mFailed)
        return;
    // The document itself is never closed by an end tag, not even by one without a name.
    if (mpCurrent == nullptr || mpCurrent == mpDocument || !(mpCurrent->GetName() == name))
    {
        mFailed = true;
        return;
    }
    mpCurrent = mpCurrent->GetParent();
}

void MXmlDomSAXParserHandler::OnEndDocument()
{
    if (mFailed)
        return;
    // Still being inside an element here means an end tag is missing. Once mpCurrent is cleared, a
    // further element, attribute or text call fails.
    if (mpCurrent != mpDocument)
        mFailed = true;
    else
        mpCurrent = nullptr;
}
