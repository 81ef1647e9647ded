#pragma once

// The record lines the printer's canvas recorded, for the tests of a print: per record number
// (the line's first text) the texts after it in print order. A record printed twice is a test
// failure.
#include "Printers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

inline std::map<int, std::vector<std::string>> PrintedLines()
{
    std::map<std::pair<int, int>, std::map<int, std::string>> byLine;
    for (const TCanvas::TRecordedText& text : Printer().Canvas().RecordedTexts())
        if (text.FontSize == 8)
            byLine[{text.Page, text.Y}][text.X] = text.Text;
    std::map<int, std::vector<std::string>> lines;
    for (const auto& [at, texts] : byLine)
    {
        std::vector<std::string> line;
        for (const auto& [x, text] : texts)
            line.push_back(text);
        const int record = std::stoi(line.front());
        EXPECT_EQ(lines.count(record), 0u) << record;
        lines[record] = std::vector<std::string>(line.begin() + 1, line.end());
    }
    return lines;
}
