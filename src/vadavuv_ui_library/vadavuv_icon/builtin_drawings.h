#pragma once

#include <QByteArray>
#include <QString>

namespace vadavuv::ui {

// The app's own drawings, compiled in, by asset path ("assets/icons/vadavuv_bike.svg"); empty
// for an unknown path. A file of the same path in the assets folder takes their place.
QByteArray builtinDrawing(const QString& relativePath);

}  // namespace vadavuv::ui
