/*
 * Turns a dashboard widget into JSON and back, and copies, compares and hashes it. A document from
 * outside enters through fromExternalMap, which checks the version and then hands over to fromMap;
 * fromMap checks the nesting depth and passes each nested object to the reader of its own type.
 * toMap goes the other way and leaves out optional parts that are absent, so they are absent again
 * after reading. Copies are driven by change structs in which an empty optional means "keep". The
 * two free version functions at the end are more lenient than fromExternalMap and work apart from
 * it.
 */
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include "utils/util.h"
#include "widget_spec/enum_json.h"
#include "widget_spec/json_depth_limit.h"
#include "widget_spec/json_fields.h"

#include <array>
#include <cmath>

namespace vadavuv::ui {
namespace {

// An absent value hashes to a constant, so it takes its place in the mix like a present one. A
// present value may land on the same hash; that only costs a collision, since equality compares
// the optionals themselves.
std::size_t optHash(const std::optional<qint64>& v) { return v ? std::hash<qint64>{}(*v) : 0x77; }

}  // namespace

// The fallbacks repeat the member defaults of the struct, so an empty object reads as a default
// layout. Change both together.
WidgetLayout WidgetLayout::fromMap(const Json& map) {
  json::requireObject(map, "layout");
  WidgetLayout l;
  l.x = json::integer(map, "x", 0);
  l.y = json::integer(map, "y", 0);
  l.z = json::integer(map, "z", 0);
  l.width = json::integer(map, "width", 1);
  l.height = json::integer(map, "height", 1);
  l.smallScreenX = json::optionalInteger(map, "smallScreenX");
  l.smallScreenY = json::optionalInteger(map, "smallScreenY");
  l.smallScreenWidth = json::optionalInteger(map, "smallScreenWidth");
  l.smallScreenHeight = json::optionalInteger(map, "smallScreenHeight");
  l.hideHeader = json::flag(map, "hideHeader", false);
  return l;
}

Json WidgetLayout::toMap() const {
  Json out = Json::object();
  out["x"] = x;
  out["y"] = y;
  out["z"] = z;
  out["width"] = width;
  out["height"] = height;
  // The test is for presence, not for the value: a small-screen x of 0 is written, an absent one
  // is left out.
  if (smallScreenX) out["smallScreenX"] = *smallScreenX;
  if (smallScreenY) out["smallScreenY"] = *smallScreenY;
  if (smallScreenWidth) out["smallScreenWidth"] = *smallScreenWidth;
  if (smallScreenHeight) out["smallScreenHeight"] = *smallScreenHeight;
  out["hideHeader"] = hideHeader;
  return out;
}

WidgetLayout WidgetLayout::copyWith(const Changes& c) const {
  WidgetLayout l = *this;
  if (c.x) l.x = *c.x;
  if (c.y) l.y = *c.y;
  if (c.z) l.z = *c.z;
  if (c.width) l.width = *c.width;
  if (c.height) l.height = *c.height;
  // The target is optional too, so the whole optional is assigned. Without the test, an empty
  // change would erase the stored value.
  if (c.smallScreenX) l.smallScreenX = c.smallScreenX;
  if (c.smallScreenY) l.smallScreenY = c.smallScreenY;
  if (c.smallScreenWidth) l.smallScreenWidth = c.smallScreenWidth;
  if (c.smallScreenHeight) l.smallScreenHeight = c.smallScreenHeight;
  if (c.hideHeader) l.hideHeader = *c.hideHeader;
  return l;
}

// Mixes the same fields that the defaulted equality compares, so equal layouts get equal hashes.
// Nothing that equality ignores may be added here.
std::size_t WidgetLayout::hash() const {
  std::size_t h = 0;
  for (qint64 v : {x, y, z, width, height}) hashMix(h, std::hash<qint64>{}(v));
  for (const auto& v : {smallScreenX, smallScreenY, smallScreenWidth, smallScreenHeight}) hashMix(h, optHash(v));
  hashMix(h, hideHeader ? 1 : 2);
  return h;
}

WidgetContent WidgetContent::fromMap(const Json& map) {
  json::requireObject(map, "content");
  return {json::text(map, "text")};
}

Json WidgetContent::toMap() const { return Json{{"text", text.toStdString()}}; }

VadavuvWidgetSpecV2 VadavuvWidgetSpecV2::fromMap(const Json& map) {
  json::requireObject(map, "widget");
  // Runs before the nested readers, so they only walk a document whose depth has been checked.
  json::requireDepthWithin(map, "widget");
  VadavuvWidgetSpecV2 s;
  s.id = json::text(map, "id");
  s.title = json::text(map, "title");
  // The kind matches by its exact name only.
  if (const Json* kind = json::field(map, "kind"); kind && kind->is_string() && *kind == "content")
    s.kind = WidgetKind::content;
  // A missing layout is read from an empty object, which leaves its defaults to
  // WidgetLayout::fromMap. Data and presentation cannot do the same, because their readers refuse
  // an object without a type or view; their fallbacks, static content and a note, are therefore
  // named here.
  const Json* layout = json::object(map, "layout");
  s.layout = WidgetLayout::fromMap(layout ? *layout : Json::object());
  const Json* data = json::object(map, "data");
  s.data = data ? WidgetData::fromMap(*data) : WidgetData(StaticContentData{});
  const Json* presentation = json::object(map, "presentation");
  s.presentation = presentation ? WidgetPresentation::fromMap(*presentation) : WidgetPresentation(NotePresentation{});
  if (const Json* content = json::object(map, "content")) s.content = WidgetContent::fromMap(*content);
  if (const Json* range = json::object(map, "timeRange")) s.timeRange = VadavuvTimeRange::fromMap(*range);
  s.filters = readFilters(map, "filters");
  return s;
}

VadavuvWidgetSpecV2 VadavuvWidgetSpecV2::fromExternalMap(const Json& map) {
  // Tested first so that a payload that is no object gets its own message instead of the one about
  // versions.
  if (!map.is_object()) throw FormatError("Invalid widget payload");
  const auto version = map.find("version");
  // The type test is needed beside the comparison: Json compares numbers by value, so 2.0 would
  // equal 2. The text "2" is refused as well, though parseVadavuvWidgetSpecVersion reads both as
  // 2.
  if (version == map.end() || !version->is_number_integer() || *version != kVersion)
    throw FormatError(unsupportedWidgetSchemaVersionMessage().toStdString());
  return fromMap(map);
}

Json VadavuvWidgetSpecV2::toMap() const {
  Json out = Json::object();
  // Writes the constant, not the member, so the result carries the version that fromExternalMap
  // asks for.
  out["version"] = kVersion;
  out["id"] = json::str(id);
  out["title"] = json::str(title);
  out["kind"] = enumJson(kind);
  out["layout"] = layout.toMap();
  out["data"] = data.toMap();
  out["presentation"] = presentation.toMap();
  if (content) out["content"] = content->toMap();
  out["timeRange"] = timeRange.toMap();
  out["filters"] = json::maps(filters);
  return out;
}

QString VadavuvWidgetSpecV2::toJson() const { return QString::fromStdString(toMap().dump()); }

// Presence decides, not content: an empty filter list that is given replaces the current filters,
// while an absent one keeps them.
VadavuvWidgetSpecV2 VadavuvWidgetSpecV2::copyWith(const VadavuvWidgetSpecV2Changes& c) const {
  VadavuvWidgetSpecV2 s = *this;
  if (c.id) s.id = *c.id;
  if (c.title) s.title = *c.title;
  if (c.layout) s.layout = *c.layout;
  if (c.data) s.data = *c.data;
  if (c.presentation) s.presentation = *c.presentation;
  if (c.content) s.content = c.content;
  if (c.timeRange) s.timeRange = *c.timeRange;
  if (c.filters) s.filters = *c.filters;
  return s;
}

VadavuvWidgetSpecV2 VadavuvWidgetSpecV2::copyWithLayout(const WidgetLayout::Changes& changes) const {
  VadavuvWidgetSpecV2 s = *this;
  // Merges into the current layout, whereas copyWith replaces the layout whole. With x 1 and width
  // 4, a change of width to 6 keeps x at 1 here.
  s.layout = layout.copyWith(changes);
  return s;
}

// A row holds width, height, small-screen width and small-screen height, the member order of the
// result. A chart is 8 by 4, and 4 by 4 on a small screen.
VadavuvWidgetDimensions VadavuvWidgetSpecV2::getDefaultDimensions(WidgetView view) {
  // In WidgetView order.
  static constexpr std::array<std::array<qint64, 4>, 16> kSizes = {{
      {8, 4, 4, 4},  // chart
      {2, 2, 1, 1},  // statCard: one row of the grid is too low for its title
      {6, 2, 1, 1},  // progressBar
      {6, 8, 6, 8},  // progressCalendar
      {4, 4, 2, 2},  // table
      {6, 8, 6, 8},  // basicCalendar
      {6, 6, 4, 4},  // clockGraph
      {6, 4, 2, 2},  // sessionMap
      {8, 4, 4, 4},  // trainingSessionSamples
      {4, 4, 2, 2},  // trainingSessionTemplate
      {2, 3, 2, 2},  // recentTraining
      {2, 3, 2, 2},  // recentSleep
      {2, 2, 1, 1},  // note
      {4, 2, 2, 2},  // markdown
      {4, 4, 2, 2},  // performanceManagement
      {3, 3, 2, 2},  // readiness
  }};
  // This counts up to readiness, so a view appended after it still compiles; the bounds test below
  // covers that case.
  static_assert(kSizes.size() == static_cast<std::size_t>(WidgetView::readiness) + 1, "one size per view");
  // A view added without its row gets the table's size rather than a read past the array.
  const auto index = static_cast<std::size_t>(view);
  const auto& s = index < kSizes.size() ? kSizes[index] : kSizes[static_cast<std::size_t>(WidgetView::table)];
  return {s[0], s[1], s[2], s[3]};
}

bool VadavuvWidgetSpecV2::operator==(const VadavuvWidgetSpecV2& o) const {
  return id == o.id && title == o.title && kind == o.kind && layout == o.layout && data == o.data &&
         presentation == o.presentation && content == o.content && timeRange == o.timeRange && filters == o.filters;
}

std::size_t VadavuvWidgetSpecV2::hash() const {
  std::size_t h = hashOf(id);
  hashMix(h, hashOf(title));
  hashMix(h, static_cast<std::size_t>(kind));
  hashMix(h, layout.hash());
  hashMix(h, data.hash());
  hashMix(h, presentation.hash());
  // An absent content and one with an empty text are unequal, so absence mixes in a constant of
  // its own.
  hashMix(h, content ? hashOf(content->text) : 0x99);
  hashMix(h, timeRange.hash());
  hashMix(h, filters.size());
  for (const VadavuvFilter& f : filters) hashMix(h, f.hash());
  return h;
}

QString VadavuvWidgetSpecV2::toString() const {
  // One arg call with three texts replaces all the places in a single pass, so a "%2" inside an id
  // is not taken for a place.
  return QStringLiteral("VadavuvWidgetSpecV2(id: %1, title: %2, view: %3)").arg(id, title, enumText(view()));
}

QString unsupportedWidgetSchemaVersionMessage() {
  return QStringLiteral("Unsupported widget schema version. Expected VadavuvWidgetSpecV2 with version: 2.");
}

std::optional<qint64> parseVadavuvWidgetSpecVersion(const Json& value) {
  if (value.is_number_integer()) {
    // A larger unsigned value would wrap when read as signed: 18446744073709551615 would come out
    // as -1.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
      return std::nullopt;
    return value.get<qint64>();
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Converting a double outside the range of qint64 is undefined, so such values are refused
    // before the cast. The bound lies just below 2^63, which is about 9.22e18. Within it, 2.9
    // gives 2 and -2.9 gives -2.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
    return static_cast<qint64>(std::trunc(d));
  }
  if (value.is_string()) {
    bool ok = false;
    // The whole trimmed text must be an integer: " 2 " gives 2, while "2.0" and "v2" leave ok
    // false and end in no value.
    const qint64 v = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok, 10);
    if (ok) return v;
  }
  return std::nullopt;
}

qint64 normalizeVadavuvWidgetSpecVersionFromMap(const Json& map) {
  // A value that is no object counts as a document without a version and gets the current one, as
  // does a null version.
  const auto it = map.is_object() ? map.find("version") : map.end();
  if (it == map.end() || it->is_null()) return VadavuvWidgetSpecV2::kVersion;
  // Whatever number can be read is returned, 3 as well; whether that version is supported is not
  // decided here.
  if (auto v = parseVadavuvWidgetSpecVersion(*it)) return *v;
  throw FormatError("Invalid VadavuvWidgetSpecV2 \"version\" value: " + jsonValueText(*it).toStdString());
}

}  // namespace vadavuv::ui
