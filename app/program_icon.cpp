#include "app/program_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QString programIconPath() {
    return QStringLiteral(":/tvime/tvime.svg");
}

// Drawn here rather than left to an icon plugin, so the icon shows wherever
// the Qt SVG library is, whether or not its plugins were installed with it.
QIcon programIcon() {
    QSvgRenderer renderer(programIconPath());
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
