#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <optional>

namespace vadavuv::ui {

// A small TeX subset drawn with QPainter: fractions, scripts, roots, Greek letters, common
// operators and symbols, \text, \left and \right. Anything else gives no image, and the caller
// shows the source instead.
struct TexImage {
  QImage image;
  // Distance from the image's top to the text baseline, in device-independent pixels.
  qreal baseline = 0;
};

std::optional<TexImage> typesetTex(const QString& source, const QFont& font, const QColor& color, bool display,
                                   qreal devicePixelRatio = 1.0);

// Whether the source is within the subset (no drawing).
bool isSupportedTex(const QString& source);

}  // namespace vadavuv::ui
