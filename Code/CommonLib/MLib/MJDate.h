#pragma once

#include <cstdint>
#include <string>

// A date held as the number YYYYMMDD; 0 is no date.
class MJDate
{
public:
    static constexpr uint32_t Null = 0;
    static constexpr uint32_t MinDate = 15851015;
    static constexpr uint32_t MaxDate = 99991231;

    static constexpr const char* DATE_FRMT_YYYYMMDD = "YMD";
    static constexpr const char* DATE_FRMT_DDMMYYYY = "DMY";
    static constexpr const char* DATE_FRMT_YYMMDD = "yMD";
    static constexpr const char* DATE_FRMT_YYMM = "yM";
    static constexpr const char* DATE_FRMT_YYYYMM = "YM";
    static constexpr const char* DATE_FRMT_DDMM = "DM";
    static constexpr const char* DATE_FRMT_MMDD = "MD";
    static constexpr const char* MSG_FORMAT_NULL_EMPTY = "";

    constexpr MJDate() = default;
    constexpr explicit MJDate(uint32_t value) : mValue(value) {}

    uint32_t Get() const { return mValue; }
    void Set(uint32_t value) { mValue = value; }

    // Y year, y year modulo 100, M month, m month without leading zero, D day,
    // d day without leading zero; other characters are copied.
    static std::string Format(const MJDate& date, const char* format);
    // The eight digits, or the empty text for no date; in a process-wide buffer.
    const char* GetCharArray(uint64_t& length, bool& zeroTerminated) const;

private:
    uint32_t mValue = Null;
};
