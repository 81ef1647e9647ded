// Time texts and wire forms: every time point kind and durations read from text and from the
// wire; what is written back reads back into the same value and the same bytes.

#include "FuzzInput.h"
#include "MDateTimeUtil.h"
#include "MException.h"
#include "MMsgFormat.h"
#include "MTTimePoint.h"
#include "MTimeDuration.h"

#include <cstdlib>
#include <string>

namespace
{
// Formats a point read from text, then the same point after adding and after subtracting the
// duration. The formatted texts are dropped: these calls are there to run the code on unusual
// values, valid or not.
template <class Point> void Texts(const std::string& text, const MTimeDuration& duration)
{
    Point point(Point::NoInit);
    point = text.c_str();
    point.GetText('/', ':');
    uint64_t length = 0;
    bool terminated = false;
    point.GetCharArray(length, terminated);
    Point sum = point;
    // The sum is formatted between the two steps, so a value pushed past the end of the range is
    // written too, not just the one brought back.
    sum += duration;
    sum.GetText('/', ':');
    sum -= duration;
    sum.GetCharArray(length, terminated);
    if constexpr (Point::kIsTime)
    {
        // A time of day stays within the day whatever is added.
        if (point.IsValid() && duration.IsValid() && !sum.IsValid())
            std::abort();
    }
}

// Reads a value from the wire, writes it, reads that back and writes it again; the two written
// forms must have the same bytes. Read and write are passed in, so one check serves each kind of
// value that fits an int64_t.
template <class Read, class Write> void WireRoundTrip(const std::string& bytes, Read read, Write write)
{
    // A copy, since the reader takes a writable buffer and the caller uses the same bytes for five
    // round trips.
    std::string input = bytes;
    MMsgFormat reader(input.data(), static_cast<int32_t>(input.size()), true);
    int64_t value = 0;
    try
    {
        value = read(reader);
    }
    catch (const MException&)
    {
        // Input refused at the first reading is no failure; from here on a refusal is one, as the
        // bytes are the writer's own.
        return;
    }
    char first[128];
    MMsgFormat writer(first, sizeof first, false);
    write(value, writer);
    const std::string written(first, writer.GetBufferLen());
    std::string again = written;
    MMsgFormat rereader(again.data(), static_cast<int32_t>(again.size()), true);
    int64_t reread = 0;
    try
    {
        reread = read(rereader);
    }
    catch (const MException&)
    {
        std::abort(); // a written field must read back
    }
    if (rereader.Available() != 0)
        std::abort(); // and be read whole
    char second[128];
    MMsgFormat rewriter(second, sizeof second, false);
    write(reread, rewriter);
    if (std::string(second, rewriter.GetBufferLen()) != written)
        std::abort();
}
} // namespace

// The first piece is the time text, the second the duration text, and what is left is the wire
// form, which may hold separators itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const std::string text = input.Piece();
    const std::string durationText = input.Piece();
    const std::string wire(input.Rest());

    MTimeDuration duration;
    duration = durationText.c_str();
    duration.GetString(':', true);
    MTimeDuration::Validate(durationText.c_str());

    Texts<MTime>(text, duration);
    Texts<MDate>(text, duration);
    Texts<MDateTime>(text, duration);
    Texts<MUTCDateTime>(text, duration);
    MExtendedTm tm;
    MDateTimeUtil::Convert(text.c_str(), DateTimeStringDateTime, tm);
    MDateTimeUtil::GetFormatDateTime(text.c_str(), tm, true);

    // Seen from the value, SetMsgFormat is the reading side and GetMsgFormat the writing side,
    // hence this order of arguments.
    WireRoundTrip(wire, MTimeTraits::SetMsgFormat, MTimeTraits::GetMsgFormat);
    WireRoundTrip(wire, MDateTraits::SetMsgFormat, MDateTraits::GetMsgFormat);
    WireRoundTrip(wire, MDateWithNullTimeTraits::SetMsgFormat, MDateWithNullTimeTraits::GetMsgFormat);
    WireRoundTrip(wire, MDateTimeTraits::SetMsgFormat, MDateTimeTraits::GetMsgFormat);
    // MTimeDuration reads and writes through member functions, so lambdas carry its count in and
    // out as int64_t.
    WireRoundTrip(
        wire,
        [](MMsgFormat& format)
        {
            MTimeDuration read;
            read.SetMsgFormat(format);
            return read.GetCount();
        },
        [](int64_t count, MMsgFormat& format)
        {
            // The count of msNull stands for the null duration, so such a value is replaced by
            // msNull itself before it is written.
            MTimeDuration value;
            value.Set(count, TimeUnitNanoSecond);
            if (count == MTimeDuration::msNull.GetCount())
                value = MTimeDuration::msNull;
            value.GetMsgFormat(format);
        });
    return 0;
}
