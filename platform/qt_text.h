#pragma once
// Engine texts and Qt strings meet here and nowhere else: both are UTF-16,
// so the conversion is a copy of the code units.

#include <QString>
#include <QStringView>

#include "solver/solve.h"

namespace tvime {

inline QString toQString(TextView text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

inline Text fromQString(const QString& text) {
    return text.toStdU16String();
}

} // namespace tvime
