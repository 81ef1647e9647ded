#pragma once

#include <string>

// The settings the main window hands to a new data window.
struct BaseGridConfig
{
    std::string ConfigFile;
    std::string CSVExportDir;
    // Where the window's file dialogs start while it has no configuration file.
    std::string FileFolder;
    std::string Section;
    std::string TitlesSection;
    std::string TemplateSection;
    std::string WindowTitle;
    bool UseTemplate = false;
};
