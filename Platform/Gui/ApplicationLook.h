#pragma once

#include <QIcon>

#include <string>

// The application's identity on the desktop: its name and the icon every window carries.
namespace ApplicationLook
{
// Names the application without a display name, so that the toolkit adds nothing to the
// captions of its windows, and gives every window the application's icon.
void Install(const std::string& name);
// The application's icon, drawn at the sizes of title bars, task lists and the window menu.
QIcon Icon();
// A printer, for print commands: the toolkit's own icons have none.
QIcon PrinterIcon();
} // namespace ApplicationLook
