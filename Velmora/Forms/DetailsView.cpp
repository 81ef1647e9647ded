#include "DetailsView.h"

#include "Prompt.h"

#include <algorithm>
#include <sstream>
#include <vector>

void ShowRecordDetails(const std::string& text, const std::string& caption)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    std::string sorted;
    for (const std::string& line : lines)
        sorted += line + "\n";
    Prompt::MessageBox(sorted, caption, MB_OK);
}
