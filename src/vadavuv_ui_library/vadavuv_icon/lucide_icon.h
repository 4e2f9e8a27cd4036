/*
 * Defines the icon set once, as a macro list, and lets each use expand the part it needs. The enum
 * below takes identifier and code point, so an icon's value is its character in the font; the
 * table in lucide_icon.cpp takes identifier and glyph name. Adding an icon therefore means adding
 * one list line, after which both follow. Callers pass the enum value around and hand it to the
 * paint function, which turns it back into a character and picks the font.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <span>

// Declared, not included: both types appear here by reference alone, so a source file that paints
// includes the Qt headers itself.
class QPainter;
class QRectF;

namespace vadavuv::ui {

// The one table from icon name to Lucide code point (lucide-static 1.87.0): identifier,
// code point, the font's own glyph name.
#define VADAVUV_LUCIDE_ICONS(X)                \
  X(activity, 0xE038, "activity")                \
  X(appWindow, 0xE426, "app-window")             \
  X(arrowDown, 0xE042, "arrow-down")             \
  X(arrowLeft, 0xE048, "arrow-left")             \
  X(arrowRight, 0xE049, "arrow-right")           \
  X(arrowUp, 0xE04A, "arrow-up")                 \
  X(arrowUpDown, 0xE37D, "arrow-up-down")        \
  X(bed, 0xE2C1, "bed")                          \
  X(bike, 0xE1D2, "bike")                        \
  X(calendar, 0xE063, "calendar")                \
  X(calendarDays, 0xE2B9, "calendar-days")       \
  X(chartArea, 0xE4D3, "chart-area")             \
  X(chartLine, 0xE2A5, "chart-line")             \
  X(check, 0xE06C, "check")                      \
  X(chevronDown, 0xE06D, "chevron-down")         \
  X(chevronLeft, 0xE06E, "chevron-left")         \
  X(chevronRight, 0xE06F, "chevron-right")       \
  X(chevronUp, 0xE070, "chevron-up")             \
  X(circleAlert, 0xE077, "circle-alert")         \
  X(circleCheck, 0xE226, "circle-check")         \
  X(circleHelp, 0xE082, "circle-help")           \
  X(circleUser, 0xE461, "circle-user")           \
  X(clock, 0xE087, "clock")                      \
  X(command, 0xE09A, "command")                  \
  X(compass, 0xE09B, "compass")                  \
  X(copy, 0xE09E, "copy")                        \
  X(dumbbell, 0xE3A1, "dumbbell")                \
  X(ellipsis, 0xE0B6, "ellipsis")                \
  X(externalLink, 0xE0B9, "external-link")       \
  X(eye, 0xE0BA, "eye")                          \
  X(eyeOff, 0xE0BB, "eye-off")                   \
  X(fileCode, 0xE0C3, "file-code")               \
  X(fileInput, 0xE0C5, "file-input")             \
  X(fileUp, 0xE32A, "file-up")                   \
  X(filter, 0xE0DC, "filter")                    \
  X(flame, 0xE0D2, "flame")                      \
  X(flower, 0xE2D3, "flower")                    \
  X(folderOpen, 0xE247, "folder-open")           \
  X(footprints, 0xE3B9, "footprints")            \
  X(gauge, 0xE1BF, "gauge")                      \
  X(gripHorizontal, 0xE0EA, "grip-horizontal")   \
  X(gripVertical, 0xE0EB, "grip-vertical")       \
  X(heart, 0xE0F2, "heart")                      \
  X(house, 0xE0F5, "house")                      \
  X(info, 0xE0F9, "info")                        \
  X(layoutDashboard, 0xE1C1, "layout-dashboard") \
  X(link, 0xE102, "link")                        \
  X(listFilter, 0xE460, "list-filter")           \
  X(loaderCircle, 0xE10A, "loader-circle")       \
  X(lock, 0xE10B, "lock")                        \
  X(maximize2, 0xE113, "maximize-2")             \
  X(logOut, 0xE10E, "log-out")                   \
  X(map, 0xE110, "map")                          \
  X(mapPinOff, 0xE2A6, "map-pin-off")            \
  X(minimize2, 0xE11B, "minimize-2")             \
  X(minus, 0xE11C, "minus")                      \
  X(moon, 0xE11E, "moon")                        \
  X(mountain, 0xE231, "mountain")                \
  X(moveDiagonal2, 0xE1C5, "move-diagonal-2")    \
  X(panelLeftClose, 0xE21C, "panel-left-close")  \
  X(panelLeftOpen, 0xE21D, "panel-left-open")    \
  X(pencil, 0xE1F9, "pencil")                    \
  X(personStanding, 0xE21E, "person-standing")   \
  X(plug, 0xE37F, "plug")                        \
  X(plus, 0xE13D, "plus")                        \
  X(refreshCw, 0xE145, "refresh-cw")             \
  X(route, 0xE53E, "route")                      \
  X(save, 0xE14D, "save")                        \
  X(scissors, 0xE14E, "scissors")                \
  X(search, 0xE151, "search")                    \
  X(settings, 0xE154, "settings")                \
  X(settings2, 0xE245, "settings-2")             \
  X(snowflake, 0xE165, "snowflake")              \
  X(sparkles, 0xE412, "sparkles")                \
  X(squarePen, 0xE172, "square-pen")             \
  X(sun, 0xE178, "sun")                          \
  X(tag, 0xE17F, "tag")                          \
  X(tags, 0xE35C, "tags")                        \
  X(target, 0xE180, "target")                    \
  X(trash, 0xE18E, "trash-2")                    \
  X(trendingDown, 0xE190, "trending-down")       \
  X(trendingUp, 0xE191, "trending-up")           \
  X(triangleAlert, 0xE193, "triangle-alert")     \
  X(unlink, 0xE19C, "unlink")                    \
  X(user, 0xE19F, "user")                        \
  X(waves, 0xE283, "waves")                      \
  X(x, 0xE1B2, "x")                              \
  X(zap, 0xE1B4, "zap")                          \
  X(zoomIn, 0xE1B6, "zoom-in")                   \
  X(zoomOut, 0xE1B7, "zoom-out")

// The underlying type is fixed to char16_t, which makes the conversion to and from a code point
// lossless and lets a 16-bit value without an enumerator be cast to this type, as
// sessionMarkerIcon does with its table values.
enum class LucideIcon : char16_t {
  // Zero is kept for "no icon": lucideGlyph gives an empty text for it and paintLucideIcon returns
  // at once. It is not part of the list, so lucideIconTable does not contain it.
  none = 0,
// The entry X(bed, 0xE2C1, "bed") becomes "bed = 0xE2C1,". Values are explicit, so the order of
// the list does not matter, but an identifier used twice will not compile.
#define VADAVUV_LUCIDE_ENUM(id, cp, name) id = cp,
  VADAVUV_LUCIDE_ICONS(VADAVUV_LUCIDE_ENUM)
#undef VADAVUV_LUCIDE_ENUM
};

// One list entry without its code point, which codePoint gives from the icon itself.
struct LucideIconEntry {
  LucideIcon icon;
  // The spelling may differ from the identifier: trash stands for "trash-2". It points to a string
  // literal, so nobody frees it.
  const char* lucideName;
};

// Every named icon with the font's glyph name (for checking against the font's table).
std::span<const LucideIconEntry> lucideIconTable();

// The value is the code point already, so this is a plain cast: LucideIcon::bed gives 0xE2C1 and
// none gives 0.
constexpr char16_t codePoint(LucideIcon icon) { return static_cast<char16_t>(icon); }
// The glyph as a one-character text in the icon font; empty for `none`.
QString lucideGlyph(LucideIcon icon);

// Family name of the loaded icon font (loaded from VADAVUV_LUCIDE_FONT_PATH on first use);
// empty when the font could not be loaded.
QString lucideFontFamily();
// The icon font at pixelSize rounded to whole pixels, at least 1. When the font file could not be
// loaded the family name is empty, and Qt picks a font by its own rules.
QFont lucideFont(qreal pixelSize);

// Draws the glyph centred in `rect` at `pixelSize`.
void paintLucideIcon(QPainter& painter, const QRectF& rect, LucideIcon icon, const QColor& color,
                     qreal pixelSize);

}  // namespace vadavuv::ui
