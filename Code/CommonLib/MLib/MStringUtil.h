#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// In-place edits of 8-bit strings: selective replacement, removal and insertion of a pattern,
// splitting at a separator and the expansion of {NAME} environment references.
// first and last number the occurrences from 1; every caller but one asks for 1 to 32767.

void Replace(std::string& text, std::string_view pattern, std::string_view replacement, int16_t first,
             int16_t last);
void ReplaceFromEnd(std::string& text, std::string_view pattern, std::string_view replacement, int16_t first,
                    int16_t last);
void Remove(std::string& text, std::string_view pattern, int16_t first, int16_t last);
void RemoveFromEnd(std::string& text, std::string_view pattern, int16_t first, int16_t last);
void InsertAfter(std::string& text, std::string_view pattern, std::string_view insertion, int16_t first,
                 int16_t last);
void InsertBefore(std::string& text, std::string_view pattern, std::string_view insertion, int16_t first,
                  int16_t last);

// Appends the pieces of text between separators to list (not cleared first); a trailing separator
// adds no empty piece.
void Split(std::vector<std::string>& list, std::string_view text, char separator);

// text without its trailing blanks.
std::string TrimRightBlanks(std::string_view text);

// Replaces each {NAME} by the value of the environment variable NAME (nothing when unset).
void ReplaceVariableEnvironment(std::string& text);
