#pragma once

#include <QString>

namespace vadavuv::ui {

// The family used for all text ("Inter"), or the platform's sans-serif when Inter is missing.
QString textFontFamily();
// The family of the small monospaced styles (JetBrains Mono), or the platform's monospace.
QString monoFontFamily();

}  // namespace vadavuv::ui
