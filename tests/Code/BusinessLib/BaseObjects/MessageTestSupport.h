#pragma once
// Helpers of the broadcast message tests: wire text, description and title walks.

#include "../RecordChecks.h"
#include "BaseBusiness.h"
#include "MDescFormat.h"
#include "MObjectClassFunction.h"
#include "MTTimePoint.h"
#include "MTitleFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace messagetest
{
inline const std::string D(1, MMsgFormat::msDelimiter);

inline MDateTime At(int64_t milliseconds)
{
    MDateTime time;
    time.SetValue(milliseconds * 1000000);
    return time;
}

template <class R> std::string Encode(R& record)
{
    return WriteWire(record);
}

// The body a growing writer makes of a record.
template <class R> std::string WriterEncode(R& record)
{
    MMsgWriter writer;
    record.ObjectIterator(writer);
    return std::string(writer.GetBuffer(), writer.GetBufferLen());
}

// A record (default-constructed, or the one given) read from a body.
template <class R> R Decode(std::string body, R record = R())
{
    ReadWire(record, std::move(body));
    return record;
}

// The body ends with tail.
inline void ExpectTail(const std::string& body, const std::string& tail)
{
    ASSERT_GE(body.size(), tail.size());
    EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
}

// The sample (built by the all-fields constructor) is in no table. Copy and assignment
// equal the sample, also with the creation date's validity flag
// cleared; the header-plus-fields constructor keeps the header's row index; each change
// makes a copy unequal.
template <class R>
void ExpectValueSemantics(const R& sample, const std::function<R(const BaseBusiness&, const R&)>& fromHeader,
                          const std::vector<std::function<void(R&)>>& changes)
{
    EXPECT_EQ(sample.DataIndex, -1);
    R copy(sample);
    EXPECT_EQ(copy, sample);
    R assigned;
    assigned = sample;
    EXPECT_EQ(assigned, sample);
    copy.CreationDate.SetRaw(copy.CreationDate.GetValue(), false);
    copy.DataIndex = 9;
    EXPECT_TRUE(copy == sample);
    EXPECT_FALSE(copy != sample);

    BaseBusiness header = sample;
    header.DataIndex = 4;
    const R built = fromHeader(header, sample);
    EXPECT_EQ(built.DataIndex, 4);
    EXPECT_EQ(built, sample);

    for (size_t i = 0; i < changes.size(); ++i)
    {
        R changed = sample;
        changes[i](changed);
        EXPECT_TRUE(changed != sample) << "change " << i;
        EXPECT_FALSE(changed == sample) << "change " << i;
    }
}

// The label of every description entry, in walk order.
class LabelFormat : public MDescFormat
{
public:
    LabelFormat() : MDescFormat(",", 0, false) { set_Stream(mOut); }
    void AddFunction(MObjectFunction& function) override
    {
        mLabels.push_back(GetPath());
        MDescFormat::AddFunction(function);
    }
    std::vector<std::string> mLabels;
    std::string mOut;
};

template <class R> std::vector<std::string> Labels(R& record)
{
    LabelFormat format;
    record.GetDescFormat(format, "");
    return format.mLabels;
}

template <class R> std::vector<std::string> Titles()
{
    MTitleFormat format;
    R::StaticIterator(format);
    return format.get_Titles();
}

// "name/tag" of every attribute an object walk offers, in walk order.
class AttributeRecorder : public MObjectFormat
{
public:
    AttributeRecorder() : MObjectFormat(true, true) {}
    void ClassStart(MObjectClassFunction& descriptor) override { mStack.push_back({&descriptor, 0}); }
    void ClassEnd() override { mStack.pop_back(); }
    bool ClassAttribute() override
    {
        auto& [descriptor, index] = mStack.back();
        const char* tag = descriptor->GetTag(index);
        mSeen.push_back(std::string(descriptor->GetAttribut(index)) + "/" + (tag ? tag : ""));
        ++index;
        return true;
    }
    std::vector<std::string> mSeen;

private:
    std::vector<std::pair<MObjectClassFunction*, uint64_t>> mStack;
};

// "name/tag#length" of each attribute the record's own class offers (the class after the
// header's), as its class descriptor reports them.
class DescriptorFormat : public MObjectFormat
{
public:
    DescriptorFormat() : MObjectFormat(true, true) {}
    void ClassStart(MObjectClassFunction& descriptor) override
    {
        ++mClasses;
        mStack.push_back({&descriptor, 0});
    }
    void ClassEnd() override { mStack.pop_back(); }
    bool ClassAttribute() override
    {
        auto& [descriptor, index] = mStack.back();
        if (mClasses == 2 && mStack.size() == 1)
        {
            const char* tag = descriptor->GetTag(index);
            mEntries.push_back(std::string(descriptor->GetAttribut(index)) + "/" + (tag ? tag : "") + "#" +
                               std::to_string(descriptor->GetAttributeLength(index)) + "#" +
                               std::to_string(descriptor->GetTagLength(index)));
        }
        ++index;
        return false;
    }
    std::vector<std::string> mEntries;

private:
    int mClasses = 0;
    std::vector<std::pair<MObjectClassFunction*, uint64_t>> mStack;
};

// The entries of DescriptorFormat; R's own static lookups must report the same.
template <class R> std::vector<std::string> Descriptors(R& record)
{
    DescriptorFormat format;
    record.ObjectIterator(format);
    std::vector<std::string> lookups;
    for (uint64_t i = 0; i < format.mEntries.size(); ++i)
    {
        const char* tag = R::GetTag(i);
        lookups.push_back(std::string(R::GetAttribut(i)) + "/" + (tag ? tag : "") + "#" +
                          std::to_string(R::GetAttributeLength(i)) + "#" +
                          std::to_string(R::GetTagLength(i)));
    }
    EXPECT_EQ(lookups, format.mEntries);
    return format.mEntries;
}
} // namespace messagetest
