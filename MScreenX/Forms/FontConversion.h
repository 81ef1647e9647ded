#pragma once

#include "BaseGridOption.h"

#include <QFont>

// A font value of the grid options as the window layer draws it, and back (effects dropped on the
// way back, colour kept apart): the one conversion the grid windows and their dialogs share.
QFont FontDataToQFont(const FontData& data);
FontData QFontToFontData(const QFont& font, const FontData& base);
