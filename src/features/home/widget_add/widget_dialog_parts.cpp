/*
 * Supplies the working parts of the widget dialog: preview controllers kept in a shared registry
 * under the spec's id, a timed highlight, and the type drop-down. An edit within a view goes to
 * the existing controller through syncWith, while registerFor replaces the controller altogether.
 * The drop-down is made by build and kept in step by follow, which rebuilds it when the list of
 * offered views changes.
 */
#include "features/home/widget_add/widget_dialog_parts.h"

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "features/home/dashboard_widget/widget_controllers.h"
#include "features/home/dashboard_widget/widget_kinds.h"
#include "features/home/widget_add/widget_dialog_logic.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

#include <QLayout>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

namespace vadavuv::home {

WidgetPreviewControllers::WidgetPreviewControllers(const DashboardWidgetServices& services,
                                                   ui::components::WidgetControllerRegistry& registry)
    : services_(services), registry_(registry) {}

std::shared_ptr<ui::components::AbstractVadavuvWidgetController> WidgetPreviewControllers::find(const QString& id) const {
  return registry_.find(id);
}

void WidgetPreviewControllers::registerFor(const ui::VadavuvWidgetSpecV2& spec) {
  // The old entry goes first, so when no controller can be made for the spec the id is left empty
  // and not with a stale controller.
  release(spec.id);
  if (auto controller = createWidgetControllerForSpec(services_, spec)) registry_.put(controller, spec.id);
}

void WidgetPreviewControllers::syncWith(const ui::VadavuvWidgetSpecV2& spec) {
  auto controller = registry_.find(spec.id);
  if (!controller) return;
  // The spec is set before the kind's own hook runs, so the hook works on a controller that
  // already holds the new document. Kinds without a hook need only the spec.
  controller->spec.set(spec);
  if (const auto takesEdit = widgetKind(spec.view()).previewTakesEdit) takesEdit(*controller, spec);
}

void WidgetPreviewControllers::release(const QString& id) { registry_.remove(id); }

PreviewHighlight::PreviewHighlight(std::function<void(double)> show, QObject* parent)
    : QObject(parent), show_(std::move(show)) {
  pulse_ = new QVariantAnimation(this);
  pulse_->setDuration(1000);
  pulse_->setStartValue(0.0);
  pulse_->setEndValue(1.0);
  pulse_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(pulse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    // The pulse plays once, rising from 0 to 1 within the first second. The strength then stays at
    // 1 until the timer ends the highlight at three seconds and reports 0.
    if (on_ && show_) show_(v.toDouble());
  });
  end_ = new QTimer(this);
  end_->setSingleShot(true);
  end_->setInterval(3000);
  connect(end_, &QTimer::timeout, this, [this] {
    on_ = false;
    if (show_) show_(0);
  });
}

double PreviewHighlight::strength() const { return on_ ? pulse_->currentValue().toDouble() : 0; }

void PreviewHighlight::start() {
  // Has to be set before the pulse starts, or values it emits at once would be dropped by the
  // check on on_. Calling start again restarts both clocks: a second call at 2 s moves the end to
  // 5 s.
  on_ = true;
  pulse_->stop();
  pulse_->start();
  end_->start();
}

WidgetTypeChoice::WidgetTypeChoice(std::function<void(ui::WidgetView)> onChosen) : onChosen_(std::move(onChosen)) {}

QWidget* WidgetTypeChoice::build(QWidget* parent, bool fullWidth, ui::WidgetView selected) {
  views_ = offeredWidgetViews(selected);
  QStringList labels;
  for (const ui::WidgetView view : views_) labels << widgetTypeDisplayName(view);
  const int index = static_cast<int>(std::find(views_.begin(), views_.end(), selected) - views_.begin());
  box_ = new ui::VadavuvDropdownButton(labels, index, l10n::uiText(l10n::HomeText::homeSelectType), l10n::uiText(l10n::GraphText::graphTypeLabel),
                                       fullWidth ? std::optional<int>() : std::optional<int>(240), parent);
  box_->setObjectName(QStringLiteral("widgetTypeDropdown"));
  // The callback owns copies of the handler and the list, so an index is always read against the
  // list this box was built with. The range check drops an index such as -1.
  box_->setOnChanged([onChosen = onChosen_, views = views_](int i) {
    if (onChosen && i >= 0 && i < static_cast<int>(views.size())) onChosen(views[static_cast<std::size_t>(i)]);
  });
  return box_;
}

void WidgetTypeChoice::follow(ui::WidgetView selected, bool fullWidth) {
  if (!box_) return;
  if (offeredWidgetViews(selected) != views_) {
    // A stored type this build cannot show leaves the list once another is chosen.
    QWidget* old = box_;
    QWidget* parent = old->parentWidget();
    // build overwrites box_ and views_, which is why the old box and its parent are fetched
    // beforehand.
    QWidget* next = build(parent, fullWidth, selected);
    // The old widget's layout item is the caller's to delete.
    if (parent && parent->layout()) delete parent->layout()->replaceWidget(old, next);
    old->hide();
    // Deletion waits for the event loop, so a call that comes from the old box's own callback does
    // not destroy it while it is still running.
    old->deleteLater();
  }
  box_->setCurrentIndex(static_cast<int>(std::find(views_.begin(), views_.end(), selected) - views_.begin()));
}

}  // namespace vadavuv::home
