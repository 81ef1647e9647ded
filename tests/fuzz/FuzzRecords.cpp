// Every record the client decodes from the server through the wire message format (and the
// commands it writes): read, written back, and what was written must read again.

#include "FuzzRecordTypes.h"
#include "MException.h"
#include "MMsgFormat.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
template <class Record> bool Read(Record& record, std::string bytes)
{
    MMsgFormat reader(bytes.data(), static_cast<int32_t>(bytes.size()), false);
    try
    {
        record.ObjectIterator(reader);
    }
    catch (const MException&)
    {
        return false;
    }
    return true;
}

template <class Record> std::string Write(Record& record)
{
    std::vector<char> buffer(1 << 16);
    MMsgFormat writer(buffer.data(), static_cast<int32_t>(buffer.size()), true);
    record.ObjectIterator(writer);
    return std::string(buffer.data(), writer.GetBufferLen());
}

template <class Record> void RoundTrip(const std::string& bytes)
{
    Record first;
    if (!Read(first, bytes))
        return;
    const std::string written = Write(first);
    Record second;
    if (!Read(second, written))
        std::abort(); // what the client writes it must read
    Write(second);
}

using RoundTripFunction = void (*)(const std::string&);
#define FUZZ_ROUND_TRIP(Record) RoundTrip<Record>,
const RoundTripFunction kRecords[] = {FUZZ_RECORD_TYPES(FUZZ_ROUND_TRIP)};
#undef FUZZ_ROUND_TRIP
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    kRecords[data[0] % std::size(kRecords)](bytes);
    return 0;
}
