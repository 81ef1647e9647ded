#pragma once
// Members of a client row form: the business record Record followed by the extra display
// fields FIELDS (an X-macro of (type, name) pairs). Generates the fields, the walks (the
// record's whole walk first, then the row form's own class), equality, the default
// constructor, the constructor from a record and the extra fields, and the description.

#include "BaseBusiness.h"
#include "MRecord.h"

#include <string>

#define M_ROW_FORM(Class, Record, FIELDS)                                                                    \
    M_RECORD_FIELDS(FIELDS)                                                                                  \
    M_RECORD_WALKS_DERIVED(Class, Record, FIELDS)                                                            \
    static const char* GetTag(uint64_t)                                                                      \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }                                                                                                        \
    Class() = default;                                                                                       \
    explicit Class(const Record& record FIELDS(M_BUSINESS_PARAM))                                            \
        : Record(record) FIELDS(M_BUSINESS_INIT) {}                                                          \
    Record& GetRecord()                                                                                      \
    {                                                                                                        \
        return *this;                                                                                        \
    }                                                                                                        \
    const Record& GetRecord() const                                                                          \
    {                                                                                                        \
        return *this;                                                                                        \
    }                                                                                                        \
    void GetDescFormat(MDescFormat& format, const std::string& root)                                         \
    {                                                                                                        \
        format.Initialise(root, true);                                                                       \
        ObjectIterator(format);                                                                              \
    }
