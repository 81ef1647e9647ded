#pragma once
// Grid columns of one record type, addressed by column index: the grid windows read and
// set cells, validate typed text, filter and sort records through it without knowing the
// record type. Walk one record into the format, then call AdjustOffSet with its address.

#include "MInterface.h"
#include "MObjectFormat.h"

#include <cstdint>
#include <string>
#include <vector>

// One sort key: column index and direction.
struct MInterfaceSortingData
{
    MInterfaceSortingData() = default;
    MInterfaceSortingData(uint64_t column, bool ascending) : mColumn(column), mAscending(ascending) {}

    uint64_t mColumn = 0;
    bool mAscending = true;
};

// Sort keys, most significant first.
using ColumnVector = std::vector<MInterfaceSortingData>;

// Owns the column list and answers the column metadata. Its value, order and filter
// operations are inert (empty text, false); MInterfaceFormat forwards them to the columns.
// A column index outside the list (or of a field without column) reads as no column:
// empty texts, false, no message.
class MInterfaceFormatBase : public MObjectFormat
{
public:
    MInterfaceFormatBase();
    ~MInterfaceFormatBase() override;
    MInterfaceFormatBase(const MInterfaceFormatBase&) = delete;
    MInterfaceFormatBase& operator=(const MInterfaceFormatBase&) = delete;

    void AddFunction(MObjectFunction& function) override;
    bool ClassAttribute() override { return mLoopDepth == 0; }
    void LoopStart(MObjectClassFunction&) override { ++mLoopDepth; }
    bool LoopItem() override { return false; }
    void LoopEnd() override { --mLoopDepth; }

    // Appends a column built by the caller; the format owns it from now on.
    void Add(MInterface* column) { mColumns.push_back(column); }
    uint64_t get_Size() const { return mColumns.size(); }
    // Binds every column to record-relative addressing, from a record of the walked type.
    void AdjustOffSet(const void* record);

    StringVector GetValueList(uint64_t column) const;
    EditInterfaceType GetInterfaceType(uint64_t column) const;
    const char* GetEditMask(uint64_t column) const;
    const char* GetAll_SetItem(uint64_t column) const;
    const char* GetNone_SetItem(uint64_t column) const;
    char GetSeparator_SetItem(uint64_t column) const;
    uint64_t GetMaxInputLength(uint64_t column) const;
    const char* GetName(uint64_t column) const;
    const char* Validate(uint64_t column, const char* text) const;

    virtual const char* get_Value(const void* record, uint64_t column, uint64_t& length);
    virtual void set_Value(void* record, uint64_t column, const char* text);
    virtual bool smaller(const void* a, const void* b, const ColumnVector& keys);
    virtual bool equal(const void* a, const void* b, uint64_t column);
    // Puts the records in the order of smaller over the keys; records equal on every key
    // keep their order.
    virtual void Sort(std::vector<const void*>& records, const ColumnVector& keys);
    virtual bool IsLessThan(const void* record, uint64_t column, const std::string& operand);
    virtual bool IsLessOrEqual(const void* record, uint64_t column, const std::string& operand);
    virtual bool IsGreaterOrEqual(const void* record, uint64_t column, const std::string& operand);
    virtual bool IsGreaterThan(const void* record, uint64_t column, const std::string& operand);
    virtual bool IsHaving(const void* record, uint64_t column, const std::string& pattern, bool acceptEmpty,
                          bool matchAny);
    virtual bool IsLike(const void* record, uint64_t column, const std::string& operand);
    virtual bool IsEqualTo(const void* record, uint64_t column, const StringVector& values);
    virtual bool IsBetween(const void* record, uint64_t column, const std::string& minimum,
                           const std::string& maximum, bool minimumIncluded, bool maximumIncluded);

protected:
    // The column at an index, or null when the index is outside the list.
    MInterface* Column(uint64_t column) const
    {
        return column < mColumns.size() ? mColumns[column] : nullptr;
    }

    std::vector<MInterface*> mColumns;
    uint64_t mLoopDepth = 0;
};

class MInterfaceFormat : public MInterfaceFormatBase
{
public:
    const char* get_Value(const void* record, uint64_t column, uint64_t& length) override;
    void set_Value(void* record, uint64_t column, const char* text) override;
    // Multi-key order: the first key on which the records differ decides.
    bool smaller(const void* a, const void* b, const ColumnVector& keys) override;
    bool equal(const void* a, const void* b, uint64_t column) override;
    // Reads the leading number keys of each record once into a flat array and sorts that;
    // the remaining keys compare through the columns.
    void Sort(std::vector<const void*>& records, const ColumnVector& keys) override;
    // The order Sort gives, as positions into records: order[i] is the input position of the
    // i-th record in sorted order. Without keys the order is the input order.
    void SortOrder(const std::vector<const void*>& records, const ColumnVector& keys,
                   std::vector<uint32_t>& order);
    bool IsLessThan(const void* record, uint64_t column, const std::string& operand) override;
    bool IsLessOrEqual(const void* record, uint64_t column, const std::string& operand) override;
    bool IsGreaterOrEqual(const void* record, uint64_t column, const std::string& operand) override;
    bool IsGreaterThan(const void* record, uint64_t column, const std::string& operand) override;
    // Several patterns separated by ';': any of them (matchAny) or all of them must be found.
    bool IsHaving(const void* record, uint64_t column, const std::string& pattern, bool acceptEmpty,
                  bool matchAny) override;
    bool IsLike(const void* record, uint64_t column, const std::string& operand) override;
    bool IsEqualTo(const void* record, uint64_t column, const StringVector& values) override;
    bool IsBetween(const void* record, uint64_t column, const std::string& minimum,
                   const std::string& maximum, bool minimumIncluded, bool maximumIncluded) override;
};
