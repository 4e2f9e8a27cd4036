/*
 * Turns dashboards into JSON and back, and compares, hashes and prints them. Reading has two
 * paths: the strict one throws at the first field of a wrong type, while the lenient one keeps
 * what it can and names the rest in a list for the user. Both accept only widgets of schema
 * version 2 and treat a missing field like a null one, leaving the default in place. Writing,
 * equality, hash and text cover the same eight fields, so a new field has to be added to each of
 * them and to both readers.
 */
#include "features/dashboard/data/dashboard.h"

#include <QStringList>

namespace vadavuv::dashboard {

QString dashboardLayoutTypeName(DashboardLayoutType type) {
  return type == DashboardLayoutType::lane ? QStringLiteral("lane") : QStringLiteral("grid");
}

DashboardLayoutType parseDashboardLayoutType(const QString& text) {
  return text == QLatin1String("lane") ? DashboardLayoutType::lane : DashboardLayoutType::grid;
}

// Both bounds are exclusive: 1200 is still wide and 800 is still narrow.
LayoutMode layoutModeForWidth(double availableWidth) {
  if (availableWidth > 1200) return LayoutMode::extraWide;
  if (availableWidth > 800) return LayoutMode::wide;
  return LayoutMode::narrow;
}

namespace {

// Gives null for a missing key and for a JSON null alike, so callers handle both as "not set". The
// pointer leads into the map and is good only while that map lives unchanged.
const Json* member(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

QString textMember(const Json& map, const char* key) {
  const Json* value = member(map, key);
  if (!value) return {};
  if (!value->is_string()) throw DashboardFormatError(std::string("\"") + key + "\" must be a text");
  return QString::fromStdString(value->get<std::string>());
}

// The widget fields that may be left out of a widget that cannot be read otherwise; without
// its data or presentation a widget would turn into another kind, so those take the widget.
constexpr const char* kDroppableWidgetFields[] = {"title", "kind", "layout", "content", "timeRange", "filters"};

// Names a widget for a notice by its title, or by its place counted from one when it has no usable
// title: index 0 becomes "widget 1".
QString widgetLabel(const Json& item, std::size_t index) {
  const auto title = item.is_object() ? item.find("title") : item.end();
  if (title != item.end() && title->is_string() && !title->get_ref<const std::string&>().empty())
    return QStringLiteral("the widget \"%1\"").arg(QString::fromStdString(title->get<std::string>()));
  return QStringLiteral("widget %1").arg(index + 1);
}

// A widget as far as it reads: whole, without one droppable field, or not at all.
std::optional<ui::VadavuvWidgetSpecV2> readWidgetKeepingWhatReads(const Json& item, std::size_t index,
                                                                  std::vector<QString>& leftOut) {
  // Checked before the widget is parsed, so a widget of another schema gets the version message
  // instead of some parse error. No field is dropped to rescue such a widget.
  const auto version = item.is_object() ? item.find("version") : item.end();
  if (!item.is_object() || version == item.end() || !version->is_number() || *version != 2) {
    leftOut.push_back(widgetLabel(item, index) + QStringLiteral(" (") + ui::unsupportedWidgetSchemaVersionMessage() +
                      QStringLiteral(")"));
    return std::nullopt;
  }
  // Keeps the error of the whole widget, which is what the notice shows; errors from the retries
  // below are discarded.
  QString reason;
  try {
    return ui::VadavuvWidgetSpecV2::fromMap(item);
  } catch (const std::exception& e) {
    reason = QString::fromUtf8(e.what());
  }
  // Each retry starts from the full widget and drops a single field, so the first field in the
  // list whose removal helps is the one lost. With a bad "title" and a bad "layout", dropping
  // either still fails on the other, and the whole widget is left out.
  for (const char* field : kDroppableWidgetFields) {
    if (!item.contains(field)) continue;
    Json without = item;
    without.erase(field);
    try {
      auto spec = ui::VadavuvWidgetSpecV2::fromMap(without);
      leftOut.push_back(QStringLiteral("the field \"%1\" of ").arg(QString::fromLatin1(field)) + widgetLabel(item, index) +
                        QStringLiteral(" (") + reason + QStringLiteral(")"));
      return spec;
    } catch (const std::exception&) {
    }
  }
  leftOut.push_back(widgetLabel(item, index) + QStringLiteral(" (") + reason + QStringLiteral(")"));
  return std::nullopt;
}

// Reads a dashboard field by field and adds a phrase to leftOut for what it had to skip. The
// phrases are joined into one sentence by the repository, so they are fragments without a full
// stop.
Dashboard dashboardKeepingWhatReads(const Json& map, std::vector<QString>& leftOut) {
  Dashboard out;
  const auto lenientText = [&](const char* key) -> QString {
    const Json* value = member(map, key);
    if (!value) return {};
    if (value->is_string()) return QString::fromStdString(value->get<std::string>());
    leftOut.push_back(QStringLiteral("the field \"%1\" (not a text)").arg(QString::fromLatin1(key)));
    return {};
  };
  out.name = lenientText("name");
  out.id = lenientText("id");
  // A layout type that is not a text leaves the grid default without a notice; the strict reader
  // passes over it in the same way.
  if (const Json* layout = member(map, "layoutType"); layout && layout->is_string())
    out.layoutType = parseDashboardLayoutType(QString::fromStdString(layout->get<std::string>()));
  if (const Json* list = member(map, "widgets")) {
    if (!list->is_array()) {
      leftOut.push_back(QStringLiteral("the field \"widgets\" (not a list)"));
    } else {
      out.widgets.reserve(list->size());
      for (std::size_t i = 0; i < list->size(); ++i) {
        // The index is the place in the stored list, not in the widgets kept so far, so labels
        // still match the file after an earlier widget was dropped.
        if (auto widget = readWidgetKeepingWhatReads((*list)[i], i, leftOut)) out.widgets.push_back(std::move(*widget));
      }
    }
  }
  if (const Json* flag = member(map, "isPublic")) {
    if (flag->is_boolean()) out.isPublic = flag->get<bool>();
    else leftOut.push_back(QStringLiteral("the field \"isPublic\" (not true or false)"));
  }
  // Each version field on its own, so one unreadable time keeps the others.
  for (const char* key : {"fileVersion", "updatedAt", "createdAt"}) {
    const Json* value = member(map, key);
    if (!value) continue;
    try {
      const VersionFields version = Versionable::parseVersion(Json{{key, *value}});
      // Copies only what is set: each pass parses a single key, and a plain assignment would wipe
      // the values found by the passes before it.
      if (version.fileVersion) out.fileVersionValue = version.fileVersion;
      if (version.updatedAt) out.updatedAtValue = version.updatedAt;
      if (version.createdAt) out.createdAtValue = version.createdAt;
    } catch (const std::exception& e) {
      leftOut.push_back(QStringLiteral("the field \"%1\" (%2)").arg(QString::fromLatin1(key), QString::fromUtf8(e.what())));
    }
  }
  return out;
}

}  // namespace

// Widgets are written in list order, which is the order they are read back in.
Json Dashboard::toMap() const {
  Json out = Json::object();
  out["name"] = name.toStdString();
  out["id"] = id.toStdString();
  out["layoutType"] = dashboardLayoutTypeName(layoutType).toStdString();
  Json list = Json::array();
  for (const auto& widget : widgets) list.push_back(widget.toMap());
  out["widgets"] = std::move(list);
  out["isPublic"] = isPublic;
  appendVersionTo(out);
  return out;
}

QString Dashboard::toJson() const { return QString::fromStdString(toMap().dump()); }

// The caller picks the path by passing a list or not. The object check comes first because both
// paths look up keys in the map.
Dashboard Dashboard::fromMap(const Json& map, std::vector<QString>* leftOut) {
  if (!map.is_object()) throw DashboardFormatError("a dashboard must be a JSON object");
  if (leftOut) return dashboardKeepingWhatReads(map, *leftOut);
  Dashboard out;
  out.name = textMember(map, "name");
  out.id = textMember(map, "id");
  if (const Json* layout = member(map, "layoutType"); layout && layout->is_string())
    out.layoutType = parseDashboardLayoutType(QString::fromStdString(layout->get<std::string>()));
  if (const Json* list = member(map, "widgets")) {
    if (!list->is_array()) throw DashboardFormatError("\"widgets\" must be a list");
    out.widgets.reserve(list->size());
    for (const Json& item : *list) {
      // Same version test as in the lenient reader, but here one unsuitable widget refuses the
      // whole dashboard.
      const auto version = item.is_object() ? item.find("version") : item.end();
      if (!item.is_object() || version == item.end() || !version->is_number() || *version != 2)
        throw DashboardFormatError(ui::unsupportedWidgetSchemaVersionMessage().toStdString());
      try {
        out.widgets.push_back(ui::VadavuvWidgetSpecV2::fromMap(item));
      } catch (const std::exception& e) {
        throw DashboardFormatError(std::string("a widget cannot be read: ") + e.what());
      }
    }
  }
  if (const Json* flag = member(map, "isPublic")) {
    if (!flag->is_boolean()) throw DashboardFormatError("\"isPublic\" must be true or false");
    out.isPublic = flag->get<bool>();
  }
  // Version errors are rethrown as DashboardFormatError, so callers of the strict path meet one
  // type for a badly formed dashboard.
  try {
    const VersionFields version = parseVersion(map);
    out.fileVersionValue = version.fileVersion;
    out.updatedAtValue = version.updatedAt;
    out.createdAtValue = version.createdAt;
  } catch (const std::exception& e) {
    throw DashboardFormatError(e.what());
  }
  return out;
}

// An unset change keeps the old value, while a set but empty one replaces it: an empty widget list
// removes every widget. The id, layout and version fields carry over as they are.
Dashboard Dashboard::copyWith(const DashboardChanges& changes) const {
  Dashboard out = *this;
  if (changes.name) out.name = *changes.name;
  if (changes.widgets) out.widgets = *changes.widgets;
  return out;
}

// The version fields count too, so two dashboards that differ only in updatedAt are not equal.
bool Dashboard::operator==(const Dashboard& other) const {
  return name == other.name && id == other.id && layoutType == other.layoutType && widgets == other.widgets &&
         isPublic == other.isPublic && fileVersionValue == other.fileVersionValue &&
         updatedAtValue == other.updatedAtValue && createdAtValue == other.createdAtValue;
}

// Must mix no field that equality ignores, or equal dashboards could hash differently. Widgets are
// mixed one after another, so their order matters as it does in the comparison.
std::size_t Dashboard::hash() const {
  std::size_t h = qHash(name);
  const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(qHash(id));
  mix(static_cast<std::size_t>(layoutType));
  for (const auto& widget : widgets) mix(widget.hash());
  mix(isPublic ? 1 : 0);
  mix(fileVersionValue ? qHash(*fileVersionValue) : 0);
  mix(updatedAtValue ? qHash(*updatedAtValue) : 0);
  mix(createdAtValue ? qHash(*createdAtValue) : 0);
  return h;
}

QString Dashboard::toString() const {
  QStringList widgetTexts;
  for (const auto& widget : widgets) widgetTexts << widget.toString();
  const auto optionalText = [](const auto& value, auto&& text) { return value ? text(*value) : QStringLiteral("null"); };
  return QStringLiteral("Dashboard(name: ") + name + QStringLiteral(", id: ") + id +
         QStringLiteral(", layoutType: ") + dashboardLayoutTypeName(layoutType) + QStringLiteral(", widgets: [") +
         widgetTexts.join(QStringLiteral(", ")) + QStringLiteral("], isPublic: ") +
         (isPublic ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", fileVersion: ") +
         optionalText(fileVersionValue, [](const QString& s) { return s; }) + QStringLiteral(", updatedAt: ") +
         optionalText(updatedAtValue, [](const DateTime& d) { return d.toIso8601String(DateTime::YearForm::expanded); }) +
         QStringLiteral(", createdAt: ") +
         optionalText(createdAtValue, [](const DateTime& d) { return d.toIso8601String(DateTime::YearForm::expanded); }) + QStringLiteral(")");
}

}  // namespace vadavuv::dashboard
