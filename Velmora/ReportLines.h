#pragma once

#include "BroadcastTradeAllocation.h"

#include <cstdint>
#include <string>
#include <string_view>

// The lines of the clearing report files, as plain functions of a row, its received give-up
// G (null when none) and the price decimals d. Each appends one line and its CR LF to out.
namespace ReportLines
{
constexpr std::size_t kBsiRecordWidth = 290;
constexpr std::size_t kBsiEdgeWidth = 21;
constexpr std::size_t kTrexRecordWidth = 185;
constexpr std::size_t kTrexGiveUpWidth = 242;

// The 4th to 6th characters of a firm code, right-aligned in three with the fill character.
std::string FirmDigits(std::string_view firm, char fill);
// The code's first three characters without leading '0', then from its 6th character on up
// to the end or the first blank.
std::string TraderShortCode(std::string_view trader);

// BSI header (line number 0) and trailer (line number m), both dated "yyyymmdd".
void AppendBsiHeader(std::string& out, std::string_view date);
void AppendBsiTrailer(std::string& out, int32_t lineNumber, std::string_view date);
// BSI record number n.
void AppendBsiRecord(std::string& out, int32_t n, const BroadcastTradeAllocation& row,
                     const BroadcastTradeAllocation* giveUp, int decimals);
// Trex record, with the give-up extension for a Give-Up row or a row with a received give-up.
void AppendTrexRecord(std::string& out, const BroadcastTradeAllocation& row,
                      const BroadcastTradeAllocation* giveUp, int decimals);
} // namespace ReportLines
