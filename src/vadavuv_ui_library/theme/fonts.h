#pragma once

#include <QString>

class QFont;

namespace vadavuv::ui {

// The family used for all text ("Inter"), or the platform's sans-serif when Inter is missing.
QString textFontFamily();
// The family of the small monospaced styles (JetBrains Mono), or the platform's monospace.
QString monoFontFamily();
// The font made `factor` times larger. Theme fonts are sized in pixels, where pointSizeF() is -1
// and setPointSizeF() of it only warns; this scales whichever unit the font has.
QFont scaledFont(QFont font, double factor);
// The font as painters resolve it, its engine loaded: kept beside a font, it holds the engine
// (and its glyphs) through Qt's font cache clean-ups, which drop the engines no live font uses.
QFont fontEngineKeeper(const QFont& font);

}  // namespace vadavuv::ui
