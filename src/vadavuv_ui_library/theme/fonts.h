#pragma once

#include <QString>

class QFont;

namespace vadavuv::ui {

// The family used for all text ("Inter"), or the platform's sans-serif when Inter is missing.
QString textFontFamily();
// The font made `factor` times larger. Theme fonts are sized in pixels, where pointSizeF() is -1
// and setPointSizeF() of it only warns; this scales whichever unit the font has.
QFont scaledFont(QFont font, double factor);
// Fonts kept for the life of the thread under a key (a text style, an icon size), each beside
// the font as painters resolve it, its engine loaded: that keeps the engine and its glyphs through
// Qt's font cache clean-ups, which drop the engines no live font uses. The kept font for the key,
// or null; and keeps `font` under the key and returns it.
const QFont* findKeptFont(const QString& key);
QFont keepFont(const QString& key, const QFont& font);

}  // namespace vadavuv::ui
