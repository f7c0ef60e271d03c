#pragma once
// The program's look: Tahoma at 8 point (11 pixels), from the fonts Wine
// ships for Debian, or the system's sans-serif when it is not installed.

#include <QString>
#include <QStringList>

namespace tvime {

/// The folders where Debian and other systems install Wine's Tahoma.
QStringList usualTahomaFolders();

/// The first of `folders` holding `fileName`, as a full path; empty when none does.
QString findFontFile(const QString& fileName, const QStringList& folders);

/// Makes Tahoma 8 point the font of every window; falls back quietly to the
/// system's sans-serif at the same size. Returns true when Tahoma was loaded.
bool useProgramFont();

} // namespace tvime
