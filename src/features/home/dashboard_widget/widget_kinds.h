#pragma once

#include "utils/json.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "widget_spec/widget_enums.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace vadavuv::ui {
struct VadavuvWidgetSpecV2;
}
namespace vadavuv::ui::components {
class AbstractVadavuvWidgetController;
class WidgetControllerRegistry;
}

namespace vadavuv::home {

struct DashboardWidgetServices;

// The table of widget kinds: one row per `WidgetView`, saying how the home page makes the
// kind's controller, content and editor, and when it can. A new kind is its folder (controller,
// query view, editor, state notifier) and its row here.

// The data a new widget of the kind starts with.
enum class WidgetStartData { analyticsQuery, entitySelection, staticContent };

// How the add/edit dialog edits the kind.
enum class WidgetEditorForm {
  none,         // "Can't edit this widget"
  own,          // the kind's editor is the whole form
  belowHeader,  // the header editor, then the kind's (or a "not available yet" text without one)
};

// What a tapped table row or chart point of the kind opens.
enum class WidgetDataPointOpens {
  nothing,
  trainingSession,  // the session of the row's or point's id
  tableRow,         // by the table's domain: a training session by id, a night by id and provider
};

// The phone list's frame of the kind: its height at the compact, normal and tall size presets,
// in pixels or as shares of the list's width, and whether the size switch shows.
struct WidgetPhoneFrame {
  bool resizable;
  bool widthShares;
  std::array<double, 3> heights;
  // Text frames (notes): the least and the most height their wrapped text may take; 0 for none.
  std::array<double, 2> byContent{0, 0};
};

// Handlers a content hands its view; bound to the content that built them.
struct WidgetContentCallbacks {
  // A row or a selected point (keyed by column or metric name) to open in a detail view.
  std::function<void(const ui::VadavuvWidgetSpecV2& spec, const Json& dataPoint)> onOpenDataPoint;
};

struct WidgetContentRequest {
  const DashboardWidgetServices& services;
  ui::components::WidgetControllerRegistry& controllers;
  const ui::VadavuvWidgetSpecV2& spec;
  const WidgetContentCallbacks& callbacks;
  // The chart's controller tag when not its document's id.
  const std::optional<QString>& controllerTag;
  bool isFullScreen;
  QWidget* parent;
};

struct WidgetEditorRequest {
  const DashboardWidgetServices& services;
  ui::components::WidgetControllerRegistry& controllers;
  // The working copy the editor starts from, and the one at the time of an edit.
  const ui::VadavuvWidgetSpecV2& widget;
  std::function<ui::VadavuvWidgetSpecV2()> current;
  // Every edit, as a whole new document.
  std::function<void(const ui::VadavuvWidgetSpecV2&)> onChanged;
  QWidget* parent;
};

struct WidgetEditor {
  QWidget* widget = nullptr;
  // A document from outside (the assistant, the header editor's edit) handed to the editor.
  std::function<void(const ui::VadavuvWidgetSpecV2&)> setSpec;
  // The editor takes the dialog's whole height (no stretch below it).
  bool fills = false;
};

using WidgetControllerPtr = std::shared_ptr<ui::components::AbstractVadavuvWidgetController>;
using WidgetControllerFactory = WidgetControllerPtr (*)(
    const DashboardWidgetServices& services, ui::components::WidgetControllerRegistry* controllers,
    const ui::VadavuvWidgetSpecV2& spec, const QString* tag);

// A row names what differs from these defaults.
struct WidgetKindRow {
  ui::WidgetView view = ui::WidgetView::chart;
  // "Graph", "Query Value", ... as the type drop-down shows it.
  const char* typeName = "";
  ui::LucideIcon icon = ui::LucideIcon::layoutDashboard;
  // Offered in the type drop-down; the others show a neutral tile text.
  bool offered = true;
  WidgetStartData startData = WidgetStartData::analyticsQuery;
  // Notes and markdown hide their header.
  bool hidesHeader = false;
  // The tile frames the kind's data controller in a card with a title; the others are shown bare.
  bool tileController = true;
  // Makes (`tag` null) or finds-or-makes under `tag` in the controllers the kind's controller;
  // null when a service it needs is missing. Null for kinds without a controller.
  WidgetControllerFactory controller = nullptr;
  // Whether the services have what `controller` needs.
  bool (*canMakeController)(const DashboardWidgetServices& services) = nullptr;
  // The tile's content; null shows "This widget type is not available yet."
  QWidget* (*content)(const WidgetContentRequest& request) = nullptr;
  WidgetEditorForm editorForm = WidgetEditorForm::belowHeader;
  WidgetEditor (*editor)(const WidgetEditorRequest& request) = nullptr;
  // The tile's frame is the chart's (tighter padding and margin, a smaller title).
  bool chartFrame = false;
  WidgetDataPointOpens dataPoint = WidgetDataPointOpens::nothing;
  // How the add/edit dialog's preview controller takes an edited document beyond its `spec`;
  // null when it needs nothing more.
  void (*previewTakesEdit)(ui::components::AbstractVadavuvWidgetController& controller,
                           const ui::VadavuvWidgetSpecV2& spec) = nullptr;
  WidgetPhoneFrame phoneFrame{false, false, {140, 140, 140}};
  // A tile's height in a lane, for placing the view over a new widget; null gives 200.
  double (*laneHeight)(const ui::VadavuvWidgetSpecV2& spec) = nullptr;
  // A fixed phone frame's height where it follows the document (a ring stands taller than a
  // bar); null keeps `phoneFrame`'s.
  double (*phoneHeight)(const ui::VadavuvWidgetSpecV2& spec) = nullptr;
};

// Every kind, in `WidgetView` order.
const std::vector<WidgetKindRow>& widgetKinds();
const WidgetKindRow& widgetKind(ui::WidgetView view);

// The tile's lookup: the controller of the document's view kept under `tag` in `controllers`,
// created from the document and the services when missing (one of another class under the tag is
// replaced). Null for views without a controller, and for views whose controller this build
// cannot make (no such class yet, or a service it needs is not registered).
WidgetControllerPtr getOrCreateWidgetControllerForSpec(const DashboardWidgetServices& services,
                                                      ui::components::WidgetControllerRegistry& controllers,
                                                      const ui::VadavuvWidgetSpecV2& spec, const QString& tag);

}  // namespace vadavuv::home
