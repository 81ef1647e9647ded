#pragma once

#include <cstdint>
#include <string>
#include <vector>

using StringVector = std::vector<std::string>;

// Kind of editor a grid column asks for.
enum EditInterfaceType : int32_t
{
    EditInterfaceNone = 0,
    EditInterfaceDate = 1,
    EditInterfaceTime = 2,
    EditInterfaceDateTime = 3,
    EditInterfaceChoice = 4,
    EditInterfaceText = 5,
    EditInterfaceNumber = 6,
    EditInterfaceSet = 7,
};

// Edit description of one grid column: the metadata a cell editor needs. The value
// operations are supplied by MTInterface<T>, one instantiation per value type.
class MInterface
{
public:
    MInterface();
    virtual ~MInterface();
    MInterface(const MInterface&) = delete;
    MInterface& operator=(const MInterface&) = delete;

    // Display text of the field of the record; valid until the next Get on a column of
    // the same value type.
    virtual const char* Get(const void* record, uint64_t& length) = 0;
    virtual const char* GetName() = 0;
    virtual void Set(void* record, const char* text) = 0;
    virtual const char* Validate(const char* text) = 0;
    virtual bool Smaller(const void* a, const void* b) = 0;
    virtual bool Equal(const void* a, const void* b) = 0;
    virtual void SetOffSet(const void* record) = 0;

    // Filter predicates of the grid's filter dialog ("<", "<=", ">=", ">", "Having",
    // "Is Like", "=", "Between"). They never change the record.
    virtual bool IsLessThan(const void* record, const std::string& operand) = 0;
    virtual bool IsLessOrEqual(const void* record, const std::string& operand) = 0;
    virtual bool IsGreaterOrEqual(const void* record, const std::string& operand) = 0;
    virtual bool IsGreaterThan(const void* record, const std::string& operand) = 0;
    virtual bool IsHaving(const void* record, const std::string& pattern, bool acceptEmpty) = 0;
    virtual bool IsLike(const void* record, const std::string& pattern) = 0;
    // The list must be sorted in the text order of MInterfaceCompareText.
    virtual bool IsEqualTo(const void* record, const StringVector& values) = 0;
    virtual bool IsBetween(const void* record, const std::string& minimum, const std::string& maximum,
                           bool minimumIncluded, bool maximumIncluded) = 0;
    // <0, 0, >0: the order of Smaller and Equal in one call (sorting).
    virtual int Compare(const void* a, const void* b) = 0;
    // Columns whose order is that of a signed 64-bit number per record give that number,
    // so a sort reads each record once; the others (texts, display-text order) sort
    // through Compare.
    virtual bool HasSortKey() const { return false; }
    virtual int64_t SortKey(const void*) { return 0; }

    EditInterfaceType GetInterfaceType() const { return mInterfaceType; }
    void SetInterfaceType(EditInterfaceType type) { mInterfaceType = type; }
    StringVector GetValueList() const { return *mValueList; }
    // Appends the names to the list (the list is not cleared first).
    void SetValueList(const char* const* names, uint64_t count);
    const char* GetEditMask() const { return mEditMask.c_str(); }
    void SetEditMask(const char* mask) { mEditMask = mask ? mask : ""; }
    const char* GetAll_SetItem() const { return mAllSetItem.c_str(); }
    void SetAll_SetItem(const char* text) { mAllSetItem = text ? text : ""; }
    const char* GetNone_SetItem() const { return mNoneSetItem.c_str(); }
    void SetNone_SetItem(const char* text) { mNoneSetItem = text ? text : ""; }
    char GetSeparator_SetItem() const { return mSeparatorSetItem; }
    void SetSeparator_SetItem(char separator) { mSeparatorSetItem = separator; }
    uint64_t GetMaxInputLength() const { return mMaxInputLength; }
    void SetMaxInputLength(uint64_t length) { mMaxInputLength = length; }

    // Columns of kind 4 and 7 compare display texts; the others stored values.
    bool ComparesTexts() const
    {
        return mInterfaceType == EditInterfaceChoice || mInterfaceType == EditInterfaceSet;
    }

private:
    EditInterfaceType mInterfaceType = EditInterfaceNone;
    StringVector* mValueList;
    std::string mEditMask;
    std::string mAllSetItem;
    std::string mNoneSetItem;
    char mSeparatorSetItem = ',';
    uint64_t mMaxInputLength = 25;
};

// Text order of display texts: characters compare as signed 8-bit values, a proper
// prefix first.
int MInterfaceCompareText(const char* a, uint64_t lengthA, const char* b, uint64_t lengthB);

// Whole-text wildcard match: "\0" digit, "\9" non-digit, "\A"/"\a" letter, "\Z"/"\z"
// non-letter, "\." any character, "\*" any run, "\\" a backslash; other characters match
// themselves.
bool MTInterface_IsLikeChar(const char* text, const char* pattern);
// Binary search of a text in a list sorted in the order of MInterfaceCompareText.
bool MTInterface_IsEqualTo(const std::string& text, const StringVector& values);
// Substring test of the "Having" filter on a display text.
bool MTInterface_IsHavingText(const std::string& text, const std::string& pattern, bool acceptEmpty);
