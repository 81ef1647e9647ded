/*
 * Turns a walk over a described record into a list of strings that a test can compare, and
 * supplies three small records to walk. Outer places an Inner between two strings, and Derived
 * adds one field to Inner, so nesting and inheritance can both be exercised. Each record expands
 * its field list twice, once for the members and once for the walk, so one list feeds both.
 */
#pragma once

// Small described records and a call-recording format shared by the field-description tests.

#include "MArray.h"
#include "MObjectClassFunction.h"
#include "MObjectFormat.h"
#include "MObjectFunction.h"
#include "MRPString.h"
#include "MRecord.h"
#include "MStaticFormat.h"
#include "MZString.h"

#include <string>
#include <vector>

// Records every call of a walk as a line: "start Name", "attr", "add", "end", "loop",
// "item", "loopend"; ClassAttribute answers from an optional list (default true).
class RecordingFormat : public MObjectFormat
{
public:
    RecordingFormat() : MObjectFormat(true, true) {}

    void AddFunction(MObjectFunction& function) override
    {
        uint64_t length = 0;
        bool terminated = false;
        const char* text = function.GetCharArray(length, terminated);
        // Pointer and length are enough to build the text, so the terminated flag is left unused.
        mCalls.push_back("add " + std::string(text, length));
    }
    void ClassStart(MObjectClassFunction& descriptor) override
    {
        mCalls.push_back(std::string("start ") + descriptor.GetAttribut(0));
    }
    bool ClassAttribute() override
    {
        // The index runs on through nested records because ClassStart does not reset it. With
        // mAnswers {true, false} the calls log "attr", "attr-skip", then "attr" for the rest.
        const bool answer = mAttributeIndex < mAnswers.size() ? mAnswers[mAttributeIndex] : true;
        ++mAttributeIndex;
        mCalls.push_back(answer ? "attr" : "attr-skip");
        return answer;
    }
    void ClassEnd() override { mCalls.push_back("end"); }
    void LoopStart(MObjectClassFunction& descriptor) override
    {
        mCalls.push_back(std::string("loop ") + descriptor.GetAttribut(0));
    }
    bool LoopItem() override
    {
        mCalls.push_back("item");
        return true;
    }
    void LoopEnd() override { mCalls.push_back("loopend"); }

    std::vector<std::string> mCalls;
    std::vector<bool> mAnswers;
    size_t mAttributeIndex = 0;
};

// The extra parentheses around each type keep the commas of its template arguments from splitting
// the macro argument.
#define INNER_FIELDS(X) X((MZString<8, MValAccept>), Code) X((MRPString<3, ' ', MValAccept>), Kind)
struct Inner
{
    M_RECORD_FIELDS(INNER_FIELDS)
    M_RECORD_WALKS(Inner, INNER_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

#define OUTER_FIELDS(X)                                                                                      \
    X((MZString<4, MValAccept>), Name) X((Inner), Nested) X((MZString<4, MValAccept>), Last)
struct Outer
{
    M_RECORD_FIELDS(OUTER_FIELDS)
    M_RECORD_WALKS(Outer, OUTER_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

#define DERIVED_FIELDS(X) X((MZString<4, MValAccept>), Extra)
struct Derived : Inner
{
    M_RECORD_FIELDS(DERIVED_FIELDS)
    M_RECORD_WALKS_DERIVED(Derived, Inner, DERIVED_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};
