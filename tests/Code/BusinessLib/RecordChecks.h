/*
 * Turns what a business record reports about itself into plain strings that a test can compare.
 * Two collectors take part in an instance or static walk and gather one path per value offered,
 * using a stack that pairs the open class with a count of its attributes. A walk must open a class
 * and announce an attribute before it offers a value. The wire and description helpers hand the
 * record a format bound to a string instead, once for writing and once for reading.
 */
#pragma once
// Walk, wire and description checks shared by the business-record tests.

#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MObjectClassFunction.h"
#include "MObjectFormat.h"
#include "MObjectFunction.h"
#include "MStaticFormat.h"
#include "MStaticFunction.h"

#include <string>
#include <vector>

// Attribute paths ("Class.Attribute") of the values an instance walk offers.
class PathFormat : public MObjectFormat
{
public:
    PathFormat() : MObjectFormat(true, true) {}
    void ClassStart(MObjectClassFunction& descriptor) override { mFrames.push_back({&descriptor, 0}); }
    bool ClassAttribute() override
    {
        // Counts from 1 while GetAttribut is asked from 0: the first attribute raises the count to
        // 1 and AddFunction looks up index 0. A value offered before this call would wrap 0 - 1 to
        // a huge index.
        ++mFrames.back().second;
        return true;
    }
    void AddFunction(MObjectFunction&) override
    {
        auto& frame = mFrames.back();
        mPaths.push_back(frame.first->GetAttribut(frame.second - 1));
    }
    void ClassEnd() override { mFrames.pop_back(); }
    void LoopStart(MObjectClassFunction&) override {}
    bool LoopItem() override { return true; }
    void LoopEnd() override {}

    std::vector<std::pair<MObjectClassFunction*, uint64_t>> mFrames;
    std::vector<std::string> mPaths;
};

class StaticPathFormat : public MStaticFormat
{
public:
    void ClassStart(MStaticClassFunction& descriptor) override { mFrames.push_back({&descriptor, 0}); }
    bool ClassAttribute() override
    {
        ++mFrames.back().second;
        return true;
    }
    void AddFunction(MStaticFunction&) override
    {
        auto& frame = mFrames.back();
        mPaths.push_back(frame.first->GetAttribut(frame.second - 1));
    }
    void ClassEnd() override { mFrames.pop_back(); }
    // Loops push no frame, so a value inside one is filed under the attribute of the enclosing
    // class.
    void LoopStart(MStaticClassFunction&) override {}
    bool LoopItem() override { return true; }
    void LoopEnd() override {}

    std::vector<std::pair<MStaticClassFunction*, uint64_t>> mFrames;
    std::vector<std::string> mPaths;
};

template <class R> std::vector<std::string> ObjectPaths(R& record)
{
    PathFormat format;
    record.ObjectIterator(format);
    return format.mPaths;
}

template <class R> std::vector<std::string> StaticPaths()
{
    StaticPathFormat format;
    R::StaticIterator(format);
    return format.mPaths;
}

template <class R> std::string WriteWire(R& record)
{
    // The format gets a raw pointer and a size, so the bytes must exist beforehand; the resize
    // then cuts the zero filling after the position reached.
    std::string buffer(4096, '\0');
    MMsgFormat format(buffer.data(), static_cast<int32_t>(buffer.size()), true);
    record.ObjectIterator(format);
    buffer.resize(static_cast<std::size_t>(format.GetPos()));
    return buffer;
}

template <class R> void ReadWire(R& record, std::string message)
{
    MMsgFormat format(message.data(), static_cast<int32_t>(message.size()), false);
    record.ObjectIterator(format);
}

template <class R> std::string Describe(R& record, bool verbose = false)
{
    std::string out;
    MDescFormat format(";", 0, verbose);
    format.set_Stream(out);
    record.GetDescFormat(format, "R");
    return out;
}

template <class R> void ReadDescription(R& record, std::string text)
{
    MDescFormat format(";", 0, false);
    format.set_Stream(text);
    record.SetDescFormat(format, "R");
}
