/*
 * Sets the application's default font. useProgramFont searches the usual folders for tahoma.ttf,
 * loads the file and passes its family name on. An empty path or family means failure at that step
 * and leads to the sans-serif fallback.
 */
#include "platform/program_font.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

namespace tvime {

namespace {

constexpr int fontPixelSize = 11;

// Registers the font file with the application; gives its family, or empty.
QString loadFontFamily(const QString& path) {
    if (path.isEmpty())
        return {};
    const int id = QFontDatabase::addApplicationFont(path);
    // addApplicationFont gives -1 when the file cannot be loaded.
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.front();
}

QFont programFont(const QString& family) {
    QFont font;
    if (family.isEmpty()) {
        font.setStyleHint(QFont::SansSerif);
        font.setFamily(QStringLiteral("sans-serif"));
    } else {
        font.setFamily(family);
    }
    // A size in pixels does not change with the screen's dots per inch, as a size in points would.
    font.setPixelSize(fontPixelSize);
    return font;
}

} // namespace

// The order matters: findFontFile takes the first match, so the system folders win over those in
// the home directory.
QStringList usualTahomaFolders() {
    return {
        QStringLiteral("/usr/share/fonts/truetype/wine"),
        QStringLiteral("/usr/share/wine/fonts"),
        QStringLiteral("/usr/share/fonts/wine"),
        QStringLiteral("/usr/local/share/fonts"),
        QDir::homePath() + QStringLiteral("/.local/share/fonts"),
        QDir::homePath() + QStringLiteral("/.fonts"),
    };
}

QString findFontFile(const QString& fileName, const QStringList& folders) {
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder), fileName);
        // An unreadable file, or a folder of that name, is passed over and the search goes on.
        if (candidate.isFile() && candidate.isReadable())
            return candidate.absoluteFilePath();
    }
    return {};
}

bool useProgramFont() {
    const QString family =
        loadFontFamily(findFontFile(QStringLiteral("tahoma.ttf"), usualTahomaFolders()));
    QApplication::setFont(programFont(family));
    return !family.isEmpty();
}

} // namespace tvime
