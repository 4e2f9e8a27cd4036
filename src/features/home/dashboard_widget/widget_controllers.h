#pragma once

#include "features/home/dashboard_widget/widget_kinds.h"
#include "widget_spec/widget_enums.h"

namespace vadavuv::ui {
struct VadavuvWidgetSpecV2;
}

namespace vadavuv::home {

struct DashboardWidgetServices;

// The tile frames views with a data controller in a card with a title; the others (recent
// cards, notes, markdown, performance, readiness) are shown bare.
bool viewHasTileController(ui::WidgetView view);
// The add/edit dialog's preview also keeps a note controller for notes and markdown.
bool viewNeedsPreviewController(ui::WidgetView view);

// Whether this build, with these services, can make the view's controller.
bool canMakeWidgetController(const DashboardWidgetServices& services, ui::WidgetView view);

// A new controller of the document's view (kept nowhere); null as above.
WidgetControllerPtr createWidgetControllerForSpec(const DashboardWidgetServices& services,
                                                  const ui::VadavuvWidgetSpecV2& spec);

}  // namespace vadavuv::home
