#pragma once

#include "Colors.h"

#include <map>
#include <string>
#include <vector>

class BaseIniFile;

// The settings of one column: the title shown and its cell colours.
struct TitleProperty
{
    bool operator==(const TitleProperty&) const = default;

    std::string Title;
    TColor Background = clWindow;
    TColor Foreground = clWindowText;
};

using TitlePropertyMap = std::map<std::string, TitleProperty>;

// The user titles and colours of the columns of one window kind, keyed by default title and
// kept in an ini section of their own. A title equal to its default title and the colours
// clWindow and clWindowText mean "nothing of its own".
class TitleManager
{
public:
    TitleManager(const std::vector<std::string>& defaultTitles, const std::string& section);

    // Every column back to its default title and colours.
    void Reset();
    // The title shown for a default title; empty for an unknown one.
    std::string GetTitle(const std::string& defaultTitle) const;
    // The default title of the first column (in default-title order) showing title; empty if none.
    std::string GetDefaultTitle(const std::string& title) const;
    TColor GetBkgColor(const std::string& defaultTitle, TColor fallback) const;
    TColor GetFgColor(const std::string& defaultTitle, TColor fallback) const;
    TitlePropertyMap& GetProperties() { return mProperties; }
    const TitlePropertyMap& GetProperties() const { return mProperties; }
    void SetProperties(const TitlePropertyMap& properties) { mProperties = properties; }
    const std::string& GetSection() const { return mSection; }
    const std::vector<std::string>& GetDefaultTitles() const { return mDefaultTitles; }

    // Loads from the manager's section; colours that are not numbers are skipped and recorded.
    void Set(BaseIniFile* ini);
    void Save(BaseIniFile* ini) const;

    // The dialog's check of user titles: empty text when valid, else the message, with the
    // default title of the faulty entry.
    static std::string ValidateTitles(const TitlePropertyMap& properties, std::string& faultyColumn);
    // Whether a user title reads back from the ini intact.
    static bool IsStorableTitle(const std::string& title);

private:
    std::vector<std::string> mDefaultTitles;
    std::string mSection;
    TitlePropertyMap mProperties;
};
