/*
 * Picks the visible TForm2 windows out of the application's top-level widgets; the caller does not
 * own the pointers returned.
 */
#pragma once
// The About windows open now, oldest first.

#include <QApplication>
#include <QList>

#include "app/Unit2.h"

inline QList<TForm2*> openAboutWindows() {
    QList<TForm2*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* about = qobject_cast<TForm2*>(window); about != nullptr && about->isVisible())
            windows.append(about);
    return windows;
}
