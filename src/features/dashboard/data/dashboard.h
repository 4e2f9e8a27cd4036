#pragma once

#include "utils/versioning/versionable.h"
#include "utils/json.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace vadavuv::dashboard {

// How the home page lays the widgets out; written in JSON by its name.
enum class DashboardLayoutType { grid, lane };

QString dashboardLayoutTypeName(DashboardLayoutType type);
// Exactly "lane" is a lane layout; anything else reads as a grid.
DashboardLayoutType parseDashboardLayoutType(const QString& text);

// The width class of the widget dialog's editing area; never stored.
enum class LayoutMode { narrow, wide, extraWide };

// extraWide above 1200, wide above 800, else narrow.
LayoutMode layoutModeForWidth(double availableWidth);

// A stored dashboard that cannot be read: wrong JSON types, a widget of another schema version.
class DashboardFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DashboardChanges {
  std::optional<QString> name = std::nullopt;
  std::optional<std::vector<ui::VadavuvWidgetSpecV2>> widgets = std::nullopt;
};

// A named, ordered list of widgets; one file per dashboard, named by its id.
class Dashboard : public Versionable {
 public:
  QString name{};
  QString id{};
  DashboardLayoutType layoutType = DashboardLayoutType::grid;
  std::vector<ui::VadavuvWidgetSpecV2> widgets{};
  bool isPublic = false;
  std::optional<QString> fileVersionValue{};
  std::optional<DateTime> updatedAtValue{};
  std::optional<DateTime> createdAtValue{};

  std::optional<QString> fileVersion() const override { return fileVersionValue; }
  std::optional<DateTime> updatedAt() const override { return updatedAtValue; }
  std::optional<DateTime> createdAt() const override { return createdAtValue; }

  // "name", "id", "layoutType", "widgets", "isPublic", then the version keys that are set.
  Json toMap() const;
  // Compact JSON text of toMap.
  QString toJson() const;
  // Strict about types; throws DashboardFormatError (a widget of a version other than 2 included).
  // With `leftOut`, reads what it can instead: a field of the wrong type is left out (a widget
  // field that cannot be left out takes its widget with it) and named there in plain words;
  // only a value that is no object still throws.
  static Dashboard fromMap(const Json& map, std::vector<QString>* leftOut = nullptr);

  Dashboard copyWith(const DashboardChanges& changes) const;

  bool operator==(const Dashboard& other) const;
  bool operator!=(const Dashboard& other) const { return !(*this == other); }
  std::size_t hash() const;
  QString toString() const;
};

}  // namespace vadavuv::dashboard
