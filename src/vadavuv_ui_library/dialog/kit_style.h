#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QWidget;

namespace vadavuv::ui::kit {

// Window narrower than 600 logical pixels (phone presentation). A null context uses the active window.
bool isCompactWindow(const QWidget* context);
// The window a dialog for `context` belongs over: its window, or without one the active window
// (else the visible main window), so a dialog never dims the whole screen.
QWidget* hostWindow(const QWidget* context);

// Colour roles read from the application palette, which the theme keeps current.
QColor primary(const QWidget* w = nullptr);
QColor surface(const QWidget* w = nullptr);
QColor onSurface(const QWidget* w = nullptr);
QColor outline(const QWidget* w = nullptr);
QColor errorRed();
QColor withOpacity(QColor c, double opacity);
bool isDark(const QWidget* w = nullptr);

// Repaints `widget` (after `reapply`, for colours it caches) whenever the theme changes.
void followTheme(QWidget* widget, std::function<void()> reapply = {});

// The Lucide icon font at a pixel size, and one of its glyphs as text.
QFont iconFont(int pixelSize);
QString glyph(char32_t codePoint);

inline constexpr char32_t kGlyphCheck = 0xE06C;
inline constexpr char32_t kGlyphChevronDown = 0xE06D;
inline constexpr char32_t kGlyphChevronRight = 0xE06F;
inline constexpr char32_t kGlyphChevronUp = 0xE070;
inline constexpr char32_t kGlyphClose = 0xE1B2;
inline constexpr char32_t kGlyphCalendar = 0xE063;
inline constexpr char32_t kGlyphMoreVertical = 0xE0B7;

}  // namespace vadavuv::ui::kit
