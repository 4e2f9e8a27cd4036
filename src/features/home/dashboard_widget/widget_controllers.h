#pragma once

#include "data/domain_type/domain_type.h"
#include "widget_spec/widget_enums.h"

#include <QString>

#include <memory>

namespace vadavuv::ui {
struct VadavuvWidgetSpecV2;
}
namespace vadavuv::ui::components {
class AbstractVadavuvWidgetController;
class WidgetControllerRegistry;
}

namespace vadavuv::home {

struct DashboardWidgetServices;

using WidgetControllerPtr = std::shared_ptr<ui::components::AbstractVadavuvWidgetController>;

// `sleep` when the analytics query's dataset or the entity selection's source is "sleep" in any
// letter case; `training` otherwise.
db::DomainType listWidgetDomainTypeFromSpec(const ui::VadavuvWidgetSpecV2& spec);

// The tile frames views with a data controller in a card with a title; the others (recent
// cards, notes, markdown, performance, readiness) are shown bare.
bool viewHasTileController(ui::WidgetView view);
// The add/edit dialog's preview also keeps a note controller for notes and markdown.
bool viewNeedsPreviewController(ui::WidgetView view);

// The tile's lookup: the controller of the document's view kept under `tag` in `controllers`,
// created from the document and the services when missing (one of another class under the tag is
// replaced). Null for views without a controller, and for views whose controller this build
// cannot make (no such class yet, or a service it needs is not registered).
WidgetControllerPtr getOrCreateWidgetControllerForSpec(const DashboardWidgetServices& services,
                                                      ui::components::WidgetControllerRegistry& controllers,
                                                      const ui::VadavuvWidgetSpecV2& spec, const QString& tag);

// Whether this build, with these services, can make the view's controller.
bool canMakeWidgetController(const DashboardWidgetServices& services, ui::WidgetView view);

// A new controller of the document's view (kept nowhere); null as above.
WidgetControllerPtr createWidgetControllerForSpec(const DashboardWidgetServices& services,
                                                  const ui::VadavuvWidgetSpecV2& spec);

}  // namespace vadavuv::home
