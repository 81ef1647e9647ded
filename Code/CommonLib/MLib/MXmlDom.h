#pragma once

#include "MVal.h"
#include "MXmlText.h"
#include "MZString.h"

#include <cstdint>
#include <istream>
#include <set>

class MXmlWriter;
class MXmlDomElement;

// A node of an in-memory XML tree. Attributes and children are two separate doubly linked lists
// of siblings under their element.
class MXmlDomNode
{
public:
    enum EnumNodeType : int32_t
    {
        NodeElement = 0,
        NodeAttribute = 1,
        NodeText = 2
    };

    explicit MXmlDomNode(EnumNodeType type) : mType(type) {}
    MXmlDomNode(const MXmlDomNode&) = delete;
    MXmlDomNode& operator=(const MXmlDomNode&) = delete;
    virtual ~MXmlDomNode() = default;

    virtual bool Serialize(MXmlWriter& writer) const = 0;

    // Inserts node before (after) this one in this node's list, under the same parent; a node
    // still attached elsewhere is detached first, and a node of the other list is refused.
    void SetPreviousSibling(MXmlDomNode* node);
    void SetNextSibling(MXmlDomNode* node);
    // Detaches this node from its parent and siblings; it then belongs to the caller.
    void Remove();

    EnumNodeType GetType() const { return mType; }
    MXmlDomElement* GetParent() const { return mpParent; }
    MXmlDomNode* GetPreviousSibling() const { return mpPrevious; }
    MXmlDomNode* GetNextSibling() const { return mpNext; }

    // The shared entry of a name in the process-wide name set, inserted when missing.
    static const MXmlString& Intern(const MXmlString& name);
    // The name set: never emptied.
    static std::set<MXmlString>& msSet();

protected:
    friend class MXmlDomElement;

    EnumNodeType mType;
    MXmlDomElement* mpParent = nullptr;
    MXmlDomNode* mpPrevious = nullptr;
    MXmlDomNode* mpNext = nullptr;
};

class MXmlDomAttribute : public MXmlDomNode
{
public:
    MXmlDomAttribute(const MXmlString& name, const MXmlString& value)
        : MXmlDomNode(NodeAttribute), mpName(&Intern(name)), mValue(value)
    {
    }
    bool Serialize(MXmlWriter& writer) const override;

    const MXmlString& GetName() const { return *mpName; }
    const MXmlString& GetValue() const { return mValue; }
    void SetValue(const MXmlString& value) { mValue = value; }

private:
    const MXmlString* mpName;
    MXmlString mValue;
};

class MXmlDomText : public MXmlDomNode
{
public:
    explicit MXmlDomText(const MXmlString& value) : MXmlDomNode(NodeText), mValue(value) {}
    bool Serialize(MXmlWriter& writer) const override;

    const MXmlString& GetValue() const { return mValue; }
    void SetValue(const MXmlString& value) { mValue = value; }

private:
    MXmlString mValue;
};

// An element: a name, its attributes and its children (elements and texts in document order).
// It owns them and deletes them with itself.
class MXmlDomElement : public MXmlDomNode
{
public:
    explicit MXmlDomElement(const MXmlString& name) : MXmlDomNode(NodeElement), mpName(&Intern(name)) {}
    ~MXmlDomElement() override;
    bool Serialize(MXmlWriter& writer) const override;

    // The next element of that name in document order within this element's subtree: with no
    // start this element first, then its descendants; with a start, what follows it (its own
    // descendants unless skipChildren).
    MXmlDomElement* FindElement(const MXmlString& name, MXmlDomElement* start = nullptr,
                                bool skipChildren = false);
    // The first element of that name whose attribute of that name (the last one) has the value.
    MXmlDomElement* FindElement(const MXmlString& name, const MXmlString& attributeName,
                                const MXmlString& attributeValue);
    // The last attribute of that name.
    MXmlDomAttribute* FindAttribute(const MXmlString& name) const;
    uint64_t GetAttributeCount() const;
    MXmlDomText* GetFirstText() const;
    // The first text's value, or an empty text.
    const MXmlString& GetValue() const;
    // Sets the first text's value, adding a text at the end of the children when there is none.
    bool SetValue(const MXmlString& value);

    void AppendChild(MXmlDomNode* node);
    void AppendAttribute(MXmlDomAttribute* attribute);

    const MXmlString& GetName() const { return *mpName; }
    MXmlDomNode* GetFirstChild() const { return mpFirstChild; }
    MXmlDomNode* GetLastChild() const { return mpLastChild; }
    MXmlDomAttribute* GetFirstAttribute() const { return static_cast<MXmlDomAttribute*>(mpFirstAttribute); }

    static const MXmlString sEmptyString;

private:
    friend class MXmlDomNode;
    MXmlDomNode*& FirstOf(const MXmlDomNode& node)
    {
        return node.mType == NodeAttribute ? mpFirstAttribute : mpFirstChild;
    }
    MXmlDomNode*& LastOf(const MXmlDomNode& node)
    {
        return node.mType == NodeAttribute ? mpLastAttribute : mpLastChild;
    }

    const MXmlString* mpName;
    MXmlDomNode* mpFirstAttribute = nullptr;
    MXmlDomNode* mpLastAttribute = nullptr;
    MXmlDomNode* mpFirstChild = nullptr;
    MXmlDomNode* mpLastChild = nullptr;
};

// The root of a tree: an element with an empty name whose first child is the root element.
class MXmlDomDocument : public MXmlDomElement
{
public:
    MXmlDomDocument() : MXmlDomElement(MXmlString("")) {}
    // Writes the root element (no header).
    bool Serialize(MXmlWriter& writer) const override;

    // A new document read from a file or a buffer; none when the input does not make one
    // complete, well-formed document.
    static MXmlDomDocument* Deserialize(const MZString<260, MValAccept>& fileName);
    static MXmlDomDocument* Deserialize(const char* buffer, uint64_t length);
    // Reading from a stream is not supported: none.
    static MXmlDomDocument* Deserialize(std::istream& stream);
};

// Builds a DOM document from the push parser's calls; once failed it ignores every call.
class MXmlDomSAXParserHandler
{
public:
    explicit MXmlDomSAXParserHandler(MXmlDomDocument& document) : mpDocument(&document) {}

    void OnStartDocument();
    void OnStartElement(const MXmlString& name);
    void OnAttribute(const MXmlString& name, const MXmlString& value);
    void OnElementValue(const MXmlString& text);
    void OnEndElement(const MXmlString& name);
    void OnEndDocument();

    bool HasFailed() const { return mFailed; }

private:
    MXmlDomDocument* mpDocument;
    MXmlDomElement* mpCurrent = nullptr;
    bool mFailed = false;
};
