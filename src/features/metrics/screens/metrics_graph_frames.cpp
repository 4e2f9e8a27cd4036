/*
 * Keeps one frame per graph of the controller and arranges them in a column or in rows of two.
 * Every sync takes the layout apart and fills it again in the controller's order, reusing the
 * frame known under a graph's id, making those that are missing and retiring those whose graph is
 * gone. The map of shown frames carries the widgets and their data versions from one sync to the
 * next. User actions inside a frame return to the controller through handlers bound to the graph's
 * id. A change of arrangement is covered by a fading picture of the old one.
 */
#include "features/metrics/screens/metrics_graph_frames.h"

#include "common_components/graph/multidata/graph_full_screen.h"
#include "common_components/graph/multidata/graph_with_control_buttons.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/layout/layout_builder.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <exception>

namespace vadavuv::metrics {
namespace {

constexpr int kListGraphHeight = 440;
constexpr int kGridGraphHeight = 220;
constexpr int kLayoutFadeMs = 300;

}  // namespace

MetricsGraphFrames::MetricsGraphFrames(std::shared_ptr<MetricsPageController> controller, PagePusher pushPage, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), pushPage_(std::move(pushPage)) {
  setObjectName(QStringLiteral("metricsGraphs"));
  layout_ = ui::Column{ui::Spacing{16}}.attachTo(this);
  fade_ = new QVariantAnimation(this);
  fade_->setObjectName(QStringLiteral("metricsLayoutFade"));
  fade_->setDuration(kLayoutFadeMs);
  fade_->setEasingCurve(QEasingCurve::InOutCubic);
  fade_->setStartValue(1.0);
  fade_->setEndValue(0.0);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    if (!still_) return;
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(still_->graphicsEffect())) effect->setOpacity(v.toDouble());
  });
  // Reached when a fade runs to its end; one stopped early does not emit this, so
  // fadeOutArrangement lets go of the picture itself.
  connect(fade_, &QVariantAnimation::finished, this, [this] {
    if (still_) still_->deleteLater();
    still_ = nullptr;
  });
}

std::vector<ui::components::DataGraphWithControlButtons*> MetricsGraphFrames::frames() const {
  std::vector<ui::components::DataGraphWithControlButtons*> out;
  // Grid rows are layouts inside the column, so the search goes down into them. The result is in
  // reading order, the same in list and grid.
  std::function<void(QLayout*)> collect = [&](QLayout* layout) {
    for (int i = 0; i < layout->count(); ++i) {
      QLayoutItem* item = layout->itemAt(i);
      if (auto* frame = qobject_cast<ui::components::DataGraphWithControlButtons*>(item->widget())) out.push_back(frame);
      else if (item->layout()) collect(item->layout());
    }
  };
  collect(layout_);
  return out;
}

void MetricsGraphFrames::sync() {
  using ui::components::DataGraphWithControlButtons;
  using ui::components::GraphFrameInputs;
  // A copy, so the loop below walks a fixed list even if the controller's changes meanwhile.
  const auto graphs = controller_->graphs();
  std::map<QString, Shown> kept;
  // Deleting a layout item does not delete its widget: the frames remain children of this widget
  // and can be laid out again. Nested rows are emptied first, then deleted as items themselves.
  std::function<void(QLayout*)> empty = [&](QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
      if (item->layout()) empty(item->layout());
      delete item;
    }
  };
  const bool grid = controller_->layoutMode() == GraphLayoutMode::grid;
  // The picture has to be taken before the layout is emptied. The first sync has no earlier
  // arrangement, so a page that starts in grid mode does not fade.
  if (everSynced_ && grid != grid_) fadeOutArrangement();
  everSynced_ = true;
  empty(layout_);
  grid_ = grid;
  QHBoxLayout* gridRow = nullptr;
  for (const auto& g : graphs) {
    const QString id = g.id;
    GraphFrameInputs in;
    in.configuration = g;
    in.variables = g.metrics;
    const auto& data = controller_->graphData();
    // A graph with no entry yet still gets its frame, with the data left at its default.
    if (const auto it = data.find(id); it != data.end()) in.data = it->second;
    in.graphHeight = grid_ ? kGridGraphHeight : kListGraphHeight;
    in.controller = controller_->frameController(id);
    in.globalFilters = controller_->globalFilters();
    in.globalTimeRange = controller_->globalTimeRange();
    in.shownRange = controller_->shownRange(id);
    auto c = controller_;
    // The handlers hold the controller and the id by value, not references to this loop's
    // variables, which are gone when the user acts.
    in.handlers.onGraphChanged = [c](const GraphConfiguration& changed) { c->onChangeGraphChanged(changed); };
    in.handlers.onVariablesChanged = [c, id](const std::vector<ui::VadavuvVariable>& v) { c->saveVariables(id, v); };
    in.handlers.onRemoveGraph = [c, id] { c->removeGraph(id); };
    // Left unset when the controller cannot add to a dashboard. It takes this widget rather than
    // the controller because the dialog is opened on it.
    if (c->canAddToDashboard()) in.handlers.onAddToDashboard = [this, id] { showAddToDashboardDialog(id); };
    in.handlers.onClearVariableTimeRange = [c, id](const QString& key) { c->onClearVariableTimeRange(id, key); };
    in.handlers.onGraphFiltersChanged = [c, id](const std::vector<ui::VadavuvFilter>& f) {
      c->setGraphSpecificFilters(id, f);
    };
    in.handlers.onClearGraphFilters = [c, id] { c->clearGraphSpecificFilters(id); };
    in.handlers.onGraphTimeRangeChanged = [c, id](const ui::VadavuvTimeRange& r) { c->setGraphSpecificTimeRange(id, r); };
    in.handlers.onClearGraphTimeRange = [c, id] { c->clearGraphSpecificTimeRange(id); };
    in.pushPage = pushPage_;

    Shown shown;
    // The frame is a guarded pointer: if it was destroyed elsewhere, the entry is found but empty,
    // and a new frame is made.
    if (const auto it = shown_.find(id); it != shown_.end() && it->second.frame) {
      shown = it->second;
      const auto& before = shown.frame->inputs();
      // Data is compared by its version number, which spares comparing the values themselves.
      const bool same = before.configuration == g && shown.dataVersion == controller_->dataVersion(id) &&
                        before.globalTimeRange == in.globalTimeRange && before.globalFilters == in.globalFilters &&
                        before.shownRange == in.shownRange;
      if (!same) shown.frame->setInputs(std::move(in));
    } else {
      shown.frame = new DataGraphWithControlButtons(std::move(in), this);
      shown.frame->setObjectName(QStringLiteral("metricsGraph_") + id);
    }
    shown.dataVersion = controller_->dataVersion(id);
    if (grid_) {
      // Two cells share a row.
      if (!gridRow || gridRow->count() == 2) {
        // A row is full at two, so five graphs give rows of two, two and one.
        gridRow = ui::Row{ui::Spacing{16}}.build();
        layout_->addLayout(gridRow);
      }
      gridRow->addWidget(shown.frame, 1);
    } else {
      layout_->addWidget(shown.frame);
    }
    kept[id] = shown;
  }
  // With a, b and c shown and only a and c left in the controller, b is retired here. It is
  // already out of the layout, which was emptied above.
  for (auto& [id, shown] : shown_) {
    if (!kept.count(id) && shown.frame) ui::components::retireWidget(shown.frame);
  }
  shown_ = std::move(kept);
  // Frames made during this sync are stacked above older children, so a picture that is still
  // fading is brought back on top.
  if (still_) still_->raise();
}

void MetricsGraphFrames::fadeOutArrangement() {
  // With nothing on screen there is nothing to fade, and the change is simply made.
  if (!isVisible() || width() <= 0 || height() <= 0) return;
  if (fade_->state() == QAbstractAnimation::Running) fade_->stop();
  // The picture of a fade that was cut short would otherwise stay over the frames.
  if (still_) still_->deleteLater();
  auto* still = new QLabel(this);
  still->setObjectName(QStringLiteral("metricsLayoutFadeStill"));
  // The label has not been shown yet, so it does not appear in its own picture.
  still->setPixmap(grab());
  still->setGeometry(0, 0, width(), height());
  // Clicks pass through to the new frames while the old arrangement fades.
  still->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* effect = new QGraphicsOpacityEffect(still);
  effect->setOpacity(1.0);
  still->setGraphicsEffect(effect);
  still->show();
  still->raise();
  still_ = still;
  fade_->start();
}

void MetricsGraphFrames::showAddToDashboardDialog(const QString& graphId) {
  QPointer<MetricsGraphFrames> self = this;
  const auto names = controller_->getAvailableDashboards();
  if (!self) return;
  // An error is shown instead of a dialog that would offer nothing but Cancel.
  if (names.empty()) {
    ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::MetricsText::metricsNoDashboards));
    return;
  }
  const QString widgetTitle = l10n::uiText(l10n::MetricsText::metricsNewGraph);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("addToDashboardContent"));
  body->setFixedWidth(300);
  QVBoxLayout* column =
      ui::Column{ui::Spacing{8}, new QLabel(l10n::uiText(l10n::MetricsText::metricsSelectDashboard), body), ui::Space{8}}.attachTo(body);
  for (const auto& name : names) {
    auto* button = new ui::VadavuvButton(name, body);
    button->setObjectName(QStringLiteral("addToDashboard_") + name);
    button->setOnPressed([this, self, body, name, graphId, widgetTitle] {
      try {
        controller_->addToDashboard(name, graphId, widgetTitle);
      } catch (const std::exception& e) {
        // The dialog stays open: the user can pick another dashboard or cancel.
        ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::CommonText::errorTitle), QString::fromUtf8(e.what()));
        return;
      }
      // The work is already done in this handler, so the dialog is closed without a result.
      if (auto* dialog = qobject_cast<QDialog*>(body->window())) dialog->reject();
      if (self) ui::showVadavuvSuccessSnackbar(this, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::MetricsText::metricsAddedToDashboard));
    });
    column->addWidget(button);
  }
  // The dialog's own result is not used: Cancel carries none, and a choice is handled by the
  // pressed button.
  ui::VadavuvDialogOptions<int> options;
  options.title = l10n::uiText(l10n::MetricsText::metricsAddToDashboardTitle);
  options.actions = std::vector<ui::VadavuvDialogAction<int>>{
      {l10n::uiText(l10n::CommonText::cancelLabel), std::nullopt, ui::VadavuvDialogActionStyle::cancel}};
  ui::VadavuvDialog::show<int>(this, body, options);
}

}  // namespace vadavuv::metrics

#include "moc_metrics_graph_frames.cpp"
