#include "MInterfaceFormat.h"

#include "MObjectFunction.h"

MInterfaceFormatBase::MInterfaceFormatBase() : MObjectFormat(true, true) {}

MInterfaceFormatBase::~MInterfaceFormatBase()
{
    for (MInterface* column : mColumns)
        delete column;
}

void MInterfaceFormatBase::AddFunction(MObjectFunction& function) { mColumns.push_back(function.GetInterface()); }

void MInterfaceFormatBase::AdjustOffSet(const void* record)
{
    for (MInterface* column : mColumns)
        if (column)
            column->SetOffSet(record);
}

StringVector MInterfaceFormatBase::GetValueList(uint64_t column) const
{
    const MInterface* c = Column(column);
    return c ? c->GetValueList() : StringVector();
}

EditInterfaceType MInterfaceFormatBase::GetInterfaceType(uint64_t column) const
{
    const MInterface* c = Column(column);
    return c ? c->GetInterfaceType() : EditInterfaceNone;
}

const char* MInterfaceFormatBase::GetEditMask(uint64_t column) const
{
    const MInterface* c = Column(column);
    return c ? c->GetEditMask() : "";
}

const char* MInterfaceFormatBase::GetAll_SetItem(uint64_t column) const
{
    const MInterface* c = Column(column);
    return c ? c->GetAll_SetItem() : "";
}

const char* MInterfaceFormatBase::GetNone_SetItem(uint64_t column) const
{
    const MInterface* c = Column(column);
    return c ? c->GetNone_SetItem() : "";
}

char MInterfaceFormatBase::GetSeparator_SetItem(uint64_t column) const
{
    const MInterface* c = Column(column);
    return c ? c->GetSeparator_SetItem() : ',';
}

uint64_t MInterfaceFormatBase::GetMaxInputLength(uint64_t column) const
{
    const MInterface* c = Column(column);
    return c ? c->GetMaxInputLength() : 0;
}

const char* MInterfaceFormatBase::GetName(uint64_t column) const
{
    MInterface* c = Column(column);
    return c ? c->GetName() : "";
}

const char* MInterfaceFormatBase::Validate(uint64_t column, const char* text) const
{
    MInterface* c = Column(column);
    return c ? c->Validate(text) : nullptr;
}

const char* MInterfaceFormatBase::get_Value(const void*, uint64_t, uint64_t&) { return ""; }
void MInterfaceFormatBase::set_Value(void*, uint64_t, const char*) {}
bool MInterfaceFormatBase::smaller(const void*, const void*, const ColumnVector&) { return false; }
bool MInterfaceFormatBase::equal(const void*, const void*, uint64_t) { return false; }
bool MInterfaceFormatBase::IsLessThan(const void*, uint64_t, const std::string&) { return false; }
bool MInterfaceFormatBase::IsLessOrEqual(const void*, uint64_t, const std::string&) { return false; }
bool MInterfaceFormatBase::IsGreaterOrEqual(const void*, uint64_t, const std::string&) { return false; }
bool MInterfaceFormatBase::IsGreaterThan(const void*, uint64_t, const std::string&) { return false; }
bool MInterfaceFormatBase::IsHaving(const void*, uint64_t, const std::string&, bool, bool) { return false; }
bool MInterfaceFormatBase::IsLike(const void*, uint64_t, const std::string&) { return false; }
bool MInterfaceFormatBase::IsEqualTo(const void*, uint64_t, const StringVector&) { return false; }
bool MInterfaceFormatBase::IsBetween(const void*, uint64_t, const std::string&, const std::string&, bool, bool)
{
    return false;
}

const char* MInterfaceFormat::get_Value(const void* record, uint64_t column, uint64_t& length)
{
    MInterface* c = Column(column);
    if (!c)
    {
        length = 0;
        return "";
    }
    return c->Get(record, length);
}

void MInterfaceFormat::set_Value(void* record, uint64_t column, const char* text)
{
    if (MInterface* c = Column(column))
        c->Set(record, text);
}

bool MInterfaceFormat::smaller(const void* a, const void* b, const ColumnVector& keys)
{
    for (const MInterfaceSortingData& key : keys)
    {
        MInterface* c = Column(key.mColumn);
        if (!c)
            continue;
        const int order = c->Compare(a, b);
        if (order < 0)
            return key.mAscending;
        if (order > 0)
            return !key.mAscending;
    }
    return false;
}

bool MInterfaceFormat::equal(const void* a, const void* b, uint64_t column)
{
    MInterface* c = Column(column);
    return c && c->Equal(a, b);
}

bool MInterfaceFormat::IsLessThan(const void* record, uint64_t column, const std::string& operand)
{
    MInterface* c = Column(column);
    return c && c->IsLessThan(record, operand);
}

bool MInterfaceFormat::IsLessOrEqual(const void* record, uint64_t column, const std::string& operand)
{
    MInterface* c = Column(column);
    return c && c->IsLessOrEqual(record, operand);
}

bool MInterfaceFormat::IsGreaterOrEqual(const void* record, uint64_t column, const std::string& operand)
{
    MInterface* c = Column(column);
    return c && c->IsGreaterOrEqual(record, operand);
}

bool MInterfaceFormat::IsGreaterThan(const void* record, uint64_t column, const std::string& operand)
{
    MInterface* c = Column(column);
    return c && c->IsGreaterThan(record, operand);
}

bool MInterfaceFormat::IsHaving(const void* record, uint64_t column, const std::string& pattern, bool acceptEmpty,
                                bool matchAny)
{
    MInterface* c = Column(column);
    if (!c)
        return false;
    if (pattern.find(';') == std::string::npos)
        return c->IsHaving(record, pattern, acceptEmpty);
    size_t start = 0;
    while (start < pattern.size())
    {
        size_t end = pattern.find(';', start);
        if (end == std::string::npos)
            end = pattern.size();
        const bool found = c->IsHaving(record, pattern.substr(start, end - start), acceptEmpty);
        if (matchAny && found)
            return true;
        if (!matchAny && !found)
            return false;
        start = end + 1;
    }
    return !matchAny;
}

bool MInterfaceFormat::IsLike(const void* record, uint64_t column, const std::string& operand)
{
    MInterface* c = Column(column);
    return c && c->IsLike(record, operand);
}

bool MInterfaceFormat::IsEqualTo(const void* record, uint64_t column, const StringVector& values)
{
    MInterface* c = Column(column);
    return c && c->IsEqualTo(record, values);
}

bool MInterfaceFormat::IsBetween(const void* record, uint64_t column, const std::string& minimum,
                                 const std::string& maximum, bool minimumIncluded, bool maximumIncluded)
{
    MInterface* c = Column(column);
    return c && c->IsBetween(record, minimum, maximum, minimumIncluded, maximumIncluded);
}
