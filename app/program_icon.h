#pragma once
// The program's own icon, drawn from the SVG built into the program.

#include <QIcon>
#include <QString>

/// Where the icon's SVG lies among the program's built-in resources.
QString programIconPath();

/// The icon of the main window and the About windows, drawn at the usual sizes.
QIcon programIcon();
