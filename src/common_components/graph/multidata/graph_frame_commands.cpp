/*
 * Turns clicks on a graph frame's controls into calls on the host's handlers, and builds the
 * widgets that send those clicks. A command leaves the inputs as they are: it works out a new
 * configuration, variable list or filter list and hands it over, and the frame shows it once the
 * host supplies new inputs. Metric list expansion and the correlation switch are toggled on the
 * shared controller instead. The commands hold a reference to the inputs, and the built widgets
 * hold references to the commands, so the inputs must outlive the commands and the commands must
 * outlive the widgets.
 */
#include "common_components/graph/multidata/graph_frame_commands.h"

#include "common_components/filter/filter_input.h"
#include "common_components/filter/vadavuv_filter_chip.h"
#include "common_components/graph/graph_metric_list/graph_variable_list.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/layout/flow_layout.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common_components/graph/graph_widget_editor/graph_editor_model.h"
#include "common_components/graph/multidata/graph_frame_actions.h"
#include "common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"

namespace vadavuv::ui::components {

std::vector<QString> GraphFrameCommands::distinctMetrics() const { return distinctGraphMetrics(in_.variables); }

// Judged by the distinct metrics, not by the number of series.
bool GraphFrameCommands::canShowCorrelations() const {
  return GraphWithControlButtonsController::canShowCorrelations(distinctMetrics());
}

QString GraphFrameCommands::newId() const { return in_.newId ? in_.newId() : newSeriesKey(); }

QRgb GraphFrameCommands::newColor() const { return in_.newColor ? in_.newColor() : createRandomColorWithOpacity(); }

QDateTime GraphFrameCommands::now() const { return in_.now ? in_.now() : QDateTime::currentDateTime(); }

// Sends a complete configuration in which only the members set in `changes` differ, for example
// {.xAxis = column} for a new category. Without a handler the call does nothing.
void GraphFrameCommands::changeGraph(const GraphConfigurationChanges& changes) const {
  if (in_.handlers.onGraphChanged) in_.handlers.onGraphChanged(in_.configuration.copyWith(changes));
}

void GraphFrameCommands::selectXAxisType(XAxisType type) const { changeGraph({.xAxisType = type}); }

void GraphFrameCommands::selectCategory(const QString& column) const { changeGraph({.xAxis = column}); }

// The controller toggles first, because the state reported to the host is read back from it; in
// the other order the host would store the state from before the click. The guard repeats the
// check that disables the button, so a call from elsewhere cannot get past it.
void GraphFrameCommands::toggleCorrelations() const {
  if (!in_.controller || !canShowCorrelations()) return;
  in_.controller->toggleCorrelations();
  if (in_.handlers.onGraphChanged) {
    in_.handlers.onGraphChanged(withCorrelationState(in_.configuration, in_.controller->getCorrelationState()));
  }
}

// A copy leaves through the same handler as an edit, so the fresh id is what can tell the two
// apart.
void GraphFrameCommands::copyGraph() const {
  if (in_.handlers.onGraphChanged) in_.handlers.onGraphChanged(copiedGraph(in_.configuration, newId()));
}

void GraphFrameCommands::addToDashboard() const {
  if (in_.handlers.onAddToDashboard) in_.handlers.onAddToDashboard();
}

void GraphFrameCommands::removeGraph() const {
  if (in_.handlers.onRemoveGraph) in_.handlers.onRemoveGraph();
}

void GraphFrameCommands::useGraphSpecificTimeRange() const {
  setGraphTimeRange(graphSpecificTimeRangeStart(in_.globalTimeRange, now()));
}

void GraphFrameCommands::setGraphTimeRange(const VadavuvTimeRange& range) const {
  if (in_.handlers.onGraphTimeRangeChanged) in_.handlers.onGraphTimeRangeChanged(range);
}

void GraphFrameCommands::clearGraphTimeRange() const {
  if (in_.handlers.onClearGraphTimeRange) in_.handlers.onClearGraphTimeRange();
}

// The chip names its filter by value, not by position, so the click does not depend on an index
// that an earlier change may have shifted.
void GraphFrameCommands::removeFilterChip(const VadavuvFilter& filter) const {
  if (in_.handlers.onGraphFiltersChanged) {
    in_.handlers.onGraphFiltersChanged(withoutFirstFilter(in_.configuration.filters, filter));
  }
}

// The controller holds what the editor has collected so far. With no controller there is no
// pending list, and the configuration's own filters are reported.
void GraphFrameCommands::applyPendingFilters() const {
  if (!in_.handlers.onGraphFiltersChanged) return;
  in_.handlers.onGraphFiltersChanged(in_.controller ? in_.controller->filters() : in_.configuration.filters);
}

void GraphFrameCommands::useGlobalFilters() const {
  if (in_.handlers.onClearGraphFilters) in_.handlers.onClearGraphFilters();
}

// The longer list is worked out before the handler runs, since the host may replace the inputs
// during that call. The controller is read only afterwards.
void GraphFrameCommands::addMetric() const {
  const auto longer = withNewMetric(in_.variables, newId(), newColor());
  if (in_.handlers.onVariablesChanged) in_.handlers.onVariablesChanged(longer);
  // A new row shows where the user can fill it in.
  if (in_.controller && !in_.controller->isVariableListExpanded()) in_.controller->toggleVariableList();
}

void GraphFrameCommands::copyMetric(const VadavuvVariable& variable) const {
  if (in_.handlers.onVariablesChanged) {
    in_.handlers.onVariablesChanged(withCopiedMetric(in_.variables, variable, newId(), newColor()));
  }
}

// An empty result means there was nothing to move, and the host is then not told, which spares it
// a needless refetch. moveMetricDown works the same way.
void GraphFrameCommands::moveMetricUp(const VadavuvVariable& variable) const {
  const auto moved = moveSeriesUp(in_.variables, variable.key);
  if (moved && in_.handlers.onVariablesChanged) in_.handlers.onVariablesChanged(*moved);
}

void GraphFrameCommands::moveMetricDown(const VadavuvVariable& variable) const {
  const auto moved = moveSeriesDown(in_.variables, variable.key);
  if (moved && in_.handlers.onVariablesChanged) in_.handlers.onVariablesChanged(*moved);
}

void GraphFrameCommands::changeMetrics(const std::vector<VadavuvVariable>& variables) const {
  if (in_.handlers.onVariablesChanged) in_.handlers.onVariablesChanged(variables);
}

void GraphFrameCommands::clearMetricTimeRange(const QString& key) const {
  if (in_.handlers.onClearVariableTimeRange) in_.handlers.onClearVariableTimeRange(key);
}

void GraphFrameCommands::toggleMetricList() const {
  if (in_.controller) in_.controller->toggleVariableList();
}

// Each callback keeps its own copy of the filter, because the vector walked here can be replaced
// while the chips still exist.
QWidget* buildGraphFrameFilterChips(const GraphFrameInputs& inputs, const GraphFrameCommands& commands, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("graphFrameFilterChips"));
  auto* flow = new FlowLayout(box, 6, 6);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const auto& filter : inputs.configuration.filters) {
    flow->addWidget(new VadavuvFilterChip(filter, [&commands, filter] { commands.removeFilterChip(filter); }, {}, box));
  }
  return box;
}

void buildGraphFrameMetricList(const GraphFrameInputs& inputs, const GraphFrameCommands& commands, QWidget* body,
                               QVBoxLayout* layout, GraphVariableList*& list, QWidget*& gap) {
  // Later calls update the list in place and keep the first call's callbacks, so the `commands`
  // passed then must live as long as the list. The null test also means that an owner which
  // discards the list has to reset its pointer to get a new one.
  if (list) {
    list->setSeries(inputs.variables, inputs.configuration, inputs.globalTimeRange);
    return;
  }
  GraphVariableList::Callbacks callbacks;
  callbacks.onChanged = [&commands](const std::vector<VadavuvVariable>& v) { commands.changeMetrics(v); };
  callbacks.onMoveUp = [&commands](const VadavuvVariable& v) { commands.moveMetricUp(v); };
  callbacks.onMoveDown = [&commands](const VadavuvVariable& v) { commands.moveMetricDown(v); };
  callbacks.onClearTimeRange = [&commands](const QString& key) { commands.clearMetricTimeRange(key); };
  callbacks.onCopy = [&commands](const VadavuvVariable& v) { commands.copyMetric(v); };
  list = new GraphVariableList(inputs.variables, inputs.configuration, inputs.globalTimeRange, std::move(callbacks), body);
  list->setObjectName(QStringLiteral("graphFrameMetricList"));
  layout->addWidget(list);
  gap = new QWidget(body);
  gap->setFixedHeight(4);
  layout->addWidget(gap);
}

namespace {

// The list's fade and its opacity effect, made on the first animated change.
QVariantAnimation* metricListFade(QWidget* list, QWidget* gap) {
  // Looked up by name among direct children only, so an animation nested deeper in the rows is not
  // taken for this one.
  auto* fade = list->findChild<QVariantAnimation*>(QStringLiteral("metricListFade"), Qt::FindDirectChildrenOnly);
  if (fade) return fade;
  auto* effect = new QGraphicsOpacityEffect(list);
  // Disabled until a fade starts, so that a list at rest is drawn directly.
  effect->setEnabled(false);
  list->setGraphicsEffect(effect);
  fade = new QVariantAnimation(list);
  fade->setObjectName(QStringLiteral("metricListFade"));
  fade->setDuration(kMetricListFadeMs);
  QObject::connect(fade, &QVariantAnimation::valueChanged, effect,
                   [effect](const QVariant& v) { effect->setOpacity(v.toDouble()); });
  // One connection serves both directions: the end value, read when the fade finishes, tells
  // whether the list went out (0.0) or came in (1.0). The gap is held weakly, as it is not owned
  // by the list and may go first.
  QObject::connect(fade, &QVariantAnimation::finished, list, [list, fade, effect, gap = QPointer<QWidget>(gap)] {
    const bool out = fade->endValue().toDouble() <= 0.0;
    // Opaque again, the list paints without the effect (cheaper, and charts draw sharp).
    effect->setEnabled(false);
    effect->setOpacity(1.0);
    list->setVisible(!out);
    if (gap) gap->setVisible(out);
  });
  return fade;
}

}  // namespace

void showGraphFrameMetricList(QWidget* list, QWidget* gap, QWidget* top, bool expanded, bool animate) {
  if (top) {
    if (auto* toggle = top->findChild<VadavuvIconButton*>(QStringLiteral("graphFrameToggleMetrics"))) {
      toggle->setIcon(expanded ? LucideIcon::chevronUp : LucideIcon::chevronDown);
      toggle->setTooltipText(expanded ? l10n::uiText(l10n::GraphText::graphHideMetrics) : l10n::uiText(l10n::GraphText::graphShowMetrics));
    }
  }
  // With no list yet, only the gap follows the state: it fills the place of a collapsed list.
  if (!list) {
    if (gap) gap->setVisible(!expanded);
    return;
  }
  // Stopping midway does not emit finished, so the cleanup done there does not happen and has to
  // be covered by the branches below.
  auto* running = list->findChild<QVariantAnimation*>(QStringLiteral("metricListFade"), Qt::FindDirectChildrenOnly);
  if (running) running->stop();
  // Without animation, or when the list already has the wanted visibility, the end state is set at
  // once. Example: expanding during a fade-out finds the list not hidden, so false == !true holds;
  // the effect is switched off and the list is opaque immediately. isHidden() is used rather than
  // isVisible() because it does not depend on whether the parents are on screen.
  if (!animate || list->isHidden() == !expanded) {
    if (running) {
      if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(list->graphicsEffect())) effect->setEnabled(false);
    }
    list->setVisible(expanded);
    if (gap) gap->setVisible(!expanded);
    return;
  }
  QVariantAnimation* fade = metricListFade(list, gap);
  auto* effect = static_cast<QGraphicsOpacityEffect*>(list->graphicsEffect());
  const double from = expanded ? 0.0 : 1.0;
  // The opacity is set before the list is made visible; otherwise a list fading in could flash at
  // full strength first.
  effect->setOpacity(from);
  effect->setEnabled(true);
  // When expanding, the list takes its place before the fade, since a hidden widget would show
  // none of it. When collapsing, list and gap stay as they are until finished swaps them.
  if (expanded) {
    list->setVisible(true);
    if (gap) gap->setVisible(false);
  }
  fade->setStartValue(from);
  fade->setEndValue(expanded ? 1.0 : 0.0);
  fade->start();
}

// `input` is an output: the caller receives the filter field and can compare or replace its
// content later. `close` is copied into the buttons' callbacks, so it must stay callable for as
// long as the content exists.
QWidget* buildGraphFilterEditor(const GraphFrameInputs& inputs, const GraphFrameCommands& commands,
                                const GraphFilterEditorLook& look, std::function<void(QWidget*)> close,
                                FilterInput*& input, QWidget* parent) {
  auto* content = new QWidget(parent);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(look.margins);
  column->setSpacing(10);
  auto* header = new QHBoxLayout;
  auto* title = new QLabel(l10n::uiText(l10n::GraphText::graphGraphFiltersTitle), content);
  title->setFont(look.titleFont);
  header->addWidget(title);
  header->addStretch(1);
  auto* closeButton = new VadavuvIconButton(LucideIcon::x, 18, true, content);
  closeButton->setObjectName(QStringLiteral("graphFrameFilterClose"));
  closeButton->setTooltipText(l10n::uiText(l10n::CommonText::commonClose));
  closeButton->setOnPressed([close, content] { close(content); });
  header->addWidget(closeButton);
  column->addLayout(header);
  const auto pending = inputs.controller ? inputs.controller->filters() : inputs.configuration.filters;
  // Each edit goes straight to the controller, not to the host; the host hears of it when Apply
  // runs applyPendingFilters. The captured shared pointer keeps the controller alive while the
  // field exists, even if the inputs move on to another one.
  input = new FilterInput(pending, [c = inputs.controller](const std::vector<VadavuvFilter>& f) {
    if (c) c->onFiltersChanged(f);
  }, content);
  input->setObjectName(QStringLiteral("graphFrameFilterInput"));
  column->addWidget(input, look.inputStretch);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  auto* global = new VadavuvTextButton(l10n::uiText(l10n::GraphText::graphUseGlobalFiltersTitle), content);
  global->setObjectName(QStringLiteral("graphFrameUseGlobalFilters"));
  global->setOnPressed([&commands, close, content] {
    close(content);
    commands.useGlobalFilters();
  });
  actions->addWidget(global);
  auto* apply = new VadavuvButton(l10n::uiText(l10n::GraphText::graphApply), content);
  apply->setObjectName(QStringLiteral("graphFrameApplyFilters"));
  apply->setOnPressed([&commands, close, content] {
    close(content);
    commands.applyPendingFilters();
  });
  actions->addWidget(apply);
  column->addLayout(actions);
  return content;
}

}  // namespace vadavuv::ui::components
