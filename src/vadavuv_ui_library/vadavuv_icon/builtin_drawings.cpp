/*
 * Serves the app's compiled-in SVG drawings as UTF-8 bytes, chosen by file name and coloured on
 * the way out. The white and black versions of a drawing share one template, so a change of shape
 * reaches both names. The names accepted here have to match the paths svgAssetFor gives, because
 * loadDrawing hands the result for an unmatched one to the renderer as empty data.
 */
#include "vadavuv_ui_library/vadavuv_icon/builtin_drawings.h"

namespace vadavuv::ui {
namespace {

// Stroke drawings on a 64 × 64 grid; %1 is the stroke colour.
constexpr const char* kBike =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64" fill="none" stroke="%1" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round">)"
    R"(<circle cx="15" cy="42" r="11"/><circle cx="49" cy="42" r="11"/>)"
    R"(<path d="M15 42 L25 22 L41 22 L49 42 M25 22 L32 42 L41 22 M32 42 L15 42 M22 16 L30 16 M41 22 L39 14 L45 14"/></svg>)";

constexpr const char* kShoe =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64" fill="none" stroke="%1" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round">)"
    R"(<path d="M8 44 L10 20 L22 22 C24 28 30 30 36 30 L50 34 C56 36 58 40 58 44 Z M8 50 L58 50 M24 27 L28 23 M30 29 L34 25"/></svg>)";

constexpr const char* kSleep =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64" fill="none" stroke="%1" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round">)"
    R"(<path d="M40 10 A22 22 0 1 0 54 40 A17 17 0 0 1 40 10 Z M44 14 L52 14 L44 22 L52 22"/></svg>)";

// Filled instead of stroked: here %1 sits in the fill attribute and the outlines are closed paths.
constexpr const char* kAssistant =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64" fill="%1" stroke="none">)"
    R"(<path d="M28 6 C30 20 34 26 48 28 C34 30 30 36 28 50 C26 36 22 30 8 28 C22 26 26 20 28 6 Z"/>)"
    R"(<path d="M50 38 C51 44 53 46 58 47 C53 48 51 50 50 56 C49 50 47 48 42 47 C47 46 49 44 50 38 Z"/></svg>)";

// The template must contain %1, since arg() puts the colour wherever that marker stands;
// fromLatin1 limits the drawings to Latin-1 text.
QByteArray coloured(const char* drawing, const char* colour) { return QString::fromLatin1(drawing).arg(QLatin1String(colour)).toUtf8(); }

}  // namespace

QByteArray builtinDrawing(const QString& relativePath) {
  // Just the part after the last slash counts: "assets/icons/vadavuv_bike.svg" becomes
  // "vadavuv_bike.svg", and a bare file name stays as it is.
  const QString name = relativePath.section(QLatin1Char('/'), -1);
  if (name == QLatin1String("vadavuv_bike.svg")) return coloured(kBike, "#FFFFFF");
  if (name == QLatin1String("vadavuv_bike_black.svg")) return coloured(kBike, "#000000");
  if (name == QLatin1String("vadavuv_shoe.svg")) return coloured(kShoe, "#FFFFFF");
  if (name == QLatin1String("vadavuv_shoe_black.svg")) return coloured(kShoe, "#000000");
  if (name == QLatin1String("vadavuv_icon_sleep.svg")) return coloured(kSleep, "#8AB4F8");
  // Tinted when drawn; the colour only has to be opaque.
  if (name == QLatin1String("ai_assistant.svg") || name == QLatin1String("ai_assistant_white.svg")) {
    return coloured(kAssistant, "#FFFFFF");
  }
  return {};
}

}  // namespace vadavuv::ui
