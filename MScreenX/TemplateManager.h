#pragma once

#include <string>
#include <vector>

class BaseIniFile;

// A copy of one window kind's template section as "key=value" lines, carried through a
// workspace save, which writes the file anew.
class TemplateManager
{
public:
    explicit TemplateManager(std::string section) : mSection(std::move(section)) {}

    void Reset() { mLines.clear(); }
    // The section's lines; a missing section leaves the list empty.
    void Set(BaseIniFile* ini);
    // Every line back into the section, split at its first "="; lines without one are dropped.
    void Save(BaseIniFile* ini) const;

    const std::string& GetSection() const { return mSection; }
    const std::vector<std::string>& GetLines() const { return mLines; }

private:
    std::vector<std::string> mLines;
    std::string mSection;
};
