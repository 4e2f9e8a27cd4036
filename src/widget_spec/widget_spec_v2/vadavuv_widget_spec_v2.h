#pragma once

#include "utils/json.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_time_range.h"
#include "widget_spec/widget_enums.h"
#include "widget_spec/widget_spec_v2/widget_data.h"
#include "widget_spec/widget_spec_v2/widget_presentation.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::ui {

// Placement and size of a widget tile; the small-screen values are absent unless set.
struct WidgetLayout {
  qint64 x = 0;
  qint64 y = 0;
  qint64 z = 0;
  qint64 width = 1;
  qint64 height = 1;
  std::optional<qint64> smallScreenX{};
  std::optional<qint64> smallScreenY{};
  std::optional<qint64> smallScreenWidth{};
  std::optional<qint64> smallScreenHeight{};
  bool hideHeader = false;

  // A value not given keeps the current one, so a small-screen value cannot be removed.
  struct Changes {
    std::optional<qint64> x = std::nullopt;
    std::optional<qint64> y = std::nullopt;
    std::optional<qint64> z = std::nullopt;
    std::optional<qint64> width = std::nullopt;
    std::optional<qint64> height = std::nullopt;
    std::optional<qint64> smallScreenX = std::nullopt;
    std::optional<qint64> smallScreenY = std::nullopt;
    std::optional<qint64> smallScreenWidth = std::nullopt;
    std::optional<qint64> smallScreenHeight = std::nullopt;
    std::optional<bool> hideHeader = std::nullopt;
  };

  // Every number must be a JSON integer (4.0 is a type error).
  static WidgetLayout fromMap(const Json& map);
  Json toMap() const;
  WidgetLayout copyWith(const Changes& changes) const;
  bool operator==(const WidgetLayout&) const = default;
  std::size_t hash() const;
};

// The free text of note and markdown widgets.
struct WidgetContent {
  QString text{};

  static WidgetContent fromMap(const Json& map);
  Json toMap() const;
  bool operator==(const WidgetContent&) const = default;
};

struct VadavuvWidgetDimensions {
  qint64 width = 0;
  qint64 height = 0;
  qint64 smallScreenWidth = 0;
  qint64 smallScreenHeight = 0;
  bool operator==(const VadavuvWidgetDimensions&) const = default;
};

struct VadavuvWidgetSpecV2Changes;

// One dashboard widget, version 2 of the widget document.
struct VadavuvWidgetSpecV2 {
  static constexpr int kVersion = 2;

  int version = kVersion;  // always 2
  QString id{};
  QString title{};
  WidgetKind kind = WidgetKind::visualization;
  WidgetLayout layout;
  WidgetData data;
  WidgetPresentation presentation;
  std::optional<WidgetContent> content{};
  // Fallbacks for the data-level scope: the data's filters when not empty, its time range when set.
  VadavuvTimeRange timeRange;
  std::vector<VadavuvFilter> filters{};

  WidgetView view() const { return presentation.view(); }
  qint64 y() const { return layout.y; }

  // Does not look at "version" (see fromExternalMap). Throws JsonTypeError on a wrong JSON type
  // and std::invalid_argument on an unknown view or data type, anywhere in the document.
  static VadavuvWidgetSpecV2 fromMap(const Json& map);
  // For documents from outside (dashboard files, imports, the assistant): refuses every
  // "version" but the integer 2 with a FormatError, then reads.
  static VadavuvWidgetSpecV2 fromExternalMap(const Json& map);
  Json toMap() const;
  QString toJson() const;

  // `kind` and `version` always stay; no copy removes `content`.
  VadavuvWidgetSpecV2 copyWith(const VadavuvWidgetSpecV2Changes& changes) const;
  VadavuvWidgetSpecV2 copyWithLayout(const WidgetLayout::Changes& changes) const;

  static VadavuvWidgetDimensions getDefaultDimensions(WidgetView view);

  // The version takes no part.
  bool operator==(const VadavuvWidgetSpecV2& other) const;
  std::size_t hash() const;
  QString toString() const;
};

struct VadavuvWidgetSpecV2Changes {
  std::optional<QString> id = std::nullopt;
  std::optional<QString> title = std::nullopt;
  std::optional<WidgetLayout> layout = std::nullopt;
  std::optional<WidgetData> data = std::nullopt;
  std::optional<WidgetPresentation> presentation = std::nullopt;
  std::optional<WidgetContent> content = std::nullopt;
  std::optional<VadavuvTimeRange> timeRange = std::nullopt;
  std::optional<std::vector<VadavuvFilter>> filters = std::nullopt;
};

// "Unsupported widget schema version. Expected VadavuvWidgetSpecV2 with version: 2."
QString unsupportedWidgetSchemaVersionMessage();
// An integer as it is, another number truncated, a text trimmed and read as a decimal integer;
// nothing otherwise.
std::optional<qint64> parseVadavuvWidgetSpecVersion(const Json& value);
// The version of a document, 2 when it has none; throws FormatError on one that is no number.
qint64 normalizeVadavuvWidgetSpecVersionFromMap(const Json& map);

}  // namespace vadavuv::ui
