#pragma once

#include <string>

// The settings the main window hands to a new data window.
struct BaseGridConfig
{
    std::string ConfigFile;
    std::string CSVExportDir;
    std::string Section;
    std::string TitlesSection;
    std::string TemplateSection;
    std::string WindowTitle;
    bool UseTemplate = false;
};
