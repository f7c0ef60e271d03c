#pragma once
// Gives Qt's offscreen platform one screen of a chosen size, through its
// configuration file; on any other platform (xcb under Xvfb) it does nothing.
// Construct it before the QApplication.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class OffscreenScreen {
  public:
    OffscreenScreen(int width, int height) {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (!platform.isEmpty() && platform != "offscreen")
            return;
        const QString path = folder_.filePath(QStringLiteral("screen.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral(R"({"screens":[{"name":"screen","x":0,"y":0,"width":%1,)"
                                  R"("height":%2,"logicalDpi":96,"logicalBaseDpi":96}]})")
                       .arg(width)
                       .arg(height)
                       .toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    }

  private:
    QTemporaryDir folder_;
};
