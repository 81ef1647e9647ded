#pragma once

#include <string>

// Shows the description text of a record (one "name [value]" line per field) modally, its lines
// sorted alphabetically, under the caption.
void ShowRecordDetails(const std::string& text, const std::string& caption);
