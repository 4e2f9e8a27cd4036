/*
 * Builds the settings form of a clock graph widget, in which each change is saved at once. An edit
 * runs from a control's callback through a save method to `onChanged_`, which receives a changed
 * copy of the document; `spec_` itself stays as it was. The new document comes back through
 * setSpec(), which takes filters and time range from the controller and refreshes the range picker
 * and the dropdowns. The owner therefore has to hand a saved document back before the next edit,
 * or that edit is built on the old one.
 */
#include "common_components/clock_graph/clock_graph_editor.h"

#include "common_components/clock_graph/clock_graph_with_query_controller.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/data_display/attempt_to_format_data.h"
#include "common_components/filter/filter_input.h"
#include "common_components/query/widget_query_scope.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"

#include <QVBoxLayout>

namespace vadavuv::ui::components {

namespace {

// The dropdown's labels, viewModeIndex() and the change callback all rely on this one order, so an
// index means the same mode in each.
const std::vector<ui::ClockGraphViewMode>& viewModes() {
  static const std::vector<ui::ClockGraphViewMode> all = ui::enumTexts(ui::ClockGraphViewMode::sleepPhases).values();
  return all;
}
// The order must match the labels given to the display mode dropdown and the literal 0 and 1 used
// to select them: circular first, linear second.
const std::vector<ui::ClockGraphDisplayMode> kDisplayModes = {ui::ClockGraphDisplayMode::circular,
                                                              ui::ClockGraphDisplayMode::linear};

int viewModeIndex(ui::ClockGraphViewMode mode) {
  // A mode that is not in the list yields the list's size, one past the last valid index.
  return static_cast<int>(std::find(viewModes().begin(), viewModes().end(), mode) - viewModes().begin());
}

}  // namespace

QString clockGraphViewModeLabel(ui::ClockGraphViewMode mode) {
  // Without a default label, compilers that warn about unhandled enumerators can point at a mode
  // added without a text; the empty string below serves values outside the enumeration.
  switch (mode) {
    case ui::ClockGraphViewMode::sleepStartTime:
      return l10n::uiText(l10n::CommonText::clockSleepStartTime);
    case ui::ClockGraphViewMode::sleepEndTime:
      return l10n::uiText(l10n::CommonText::clockSleepEndTime);
    case ui::ClockGraphViewMode::sleepStartAndEnd:
      return l10n::uiText(l10n::CommonText::clockSleepStartAndEnd);
    case ui::ClockGraphViewMode::sleepPhases:
      return l10n::uiText(l10n::CommonText::clockSleepPhases);
    case ui::ClockGraphViewMode::deepSleep:
      return l10n::uiText(l10n::CommonText::clockDeepSleep);
    case ui::ClockGraphViewMode::remSleep:
      return l10n::uiText(l10n::CommonText::clockRemSleep);
    case ui::ClockGraphViewMode::lightSleep:
      return l10n::uiText(l10n::CommonText::clockLightSleep);
    case ui::ClockGraphViewMode::sleepDisruptions:
      return l10n::uiText(l10n::CommonText::clockSleepDisruptions);
  }
  return {};
}

ClockGraphEditor::ClockGraphEditor(QString widgetId, ui::VadavuvWidgetSpecV2 spec, OnWidgetChanged onChanged,
                                   WidgetControllerRegistry& controllers,
                                   std::function<std::shared_ptr<ClockGraphWithQueryController>()> createController,
                                   QWidget* parent)
    : WidgetEditorFrame(true, parent),
      widgetId_(std::move(widgetId)),
      spec_(std::move(spec)),
      onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("clockGraphEditor"));
  controller_ = getOrCreateWidgetController<ClockGraphWithQueryController>(controllers, widgetId_, createController);
  // The first filters and time range are resolved from the document; later ones come from the
  // controller, see setSpec().
  const WidgetQueryScope scope = resolveWidgetQueryScope(spec_);
  filters_ = scope.filters;
  timeRange_ = scope.timeRange;

  filterInput_ = new FilterInput(filters_, [this](const std::vector<ui::VadavuvFilter>& f) { saveFilters(f); }, content());
  addSection(l10n::uiText(l10n::HomeText::homeCalFilters), {filterInput_});
  timeRangePicker_ = new ui::VadavuvWidgetTimeRangePickerWithSettings(timeRange_, false, content());
  timeRangePicker_->setOnChanged([this](const ui::VadavuvTimeRange& r) { saveTimeRange(r); });
  addSection(l10n::uiText(l10n::GraphText::queryTimeRange), {timeRangePicker_});

  // The dropdown is replaced whenever the integrations change, so it sits in a box of its own that
  // keeps the section's place in the form.
  integrationBox_ = new QWidget(content());
  auto* box = new QVBoxLayout(integrationBox_);
  box->setContentsMargins(0, 0, 0, 0);
  // Needs the box's layout from above, because it adds the dropdown to it.
  rebuildIntegrations();
  addSection(l10n::uiText(l10n::MetricsText::metricFieldIntegration), {integrationBox_});

  QStringList modeLabels;
  for (auto m : viewModes()) modeLabels << clockGraphViewModeLabel(m);
  // A document without a view mode shows sleep start and end; refreshControls() has to use the
  // same fallback.
  viewMode_ = new ui::VadavuvDropdownButton(
      modeLabels, viewModeIndex(presentation().viewMode.value_or(ui::ClockGraphViewMode::sleepStartAndEnd)),
      l10n::uiText(l10n::CommonText::clockSelectViewMode), l10n::uiText(l10n::CommonText::clockViewMode), {}, content());
  viewMode_->setObjectName(QStringLiteral("clockViewMode"));
  viewMode_->setOnChanged([this](int i) {
    // An index outside the list, such as -1 for no selection, saves nothing.
    if (i >= 0 && i < static_cast<int>(viewModes().size())) saveViewMode(viewModes()[i]);
  });
  addSection(l10n::uiText(l10n::CommonText::clockViewModeStructured), {viewMode_});

  displayMode_ = new ui::VadavuvDropdownButton(
      {l10n::uiText(l10n::CommonText::clockCircular), l10n::uiText(l10n::CommonText::clockLinear)},
      presentation().displayMode == ui::ClockGraphDisplayMode::linear ? 1 : 0, l10n::uiText(l10n::CommonText::clockSelectDisplayMode),
      l10n::uiText(l10n::CommonText::clockDisplayMode), {}, content());
  displayMode_->setObjectName(QStringLiteral("clockDisplayMode"));
  displayMode_->setOnChanged([this](int i) {
    if (i >= 0 && i < static_cast<int>(kDisplayModes.size())) saveDisplayMode(kDisplayModes[i]);
  });
  addSection(l10n::uiText(l10n::CommonText::clockDisplayMode), {displayMode_});
}

ClockGraphEditor::~ClockGraphEditor() = default;

ui::ClockGraphPresentation ClockGraphEditor::presentation() const {
  // Returns a copy, so the save methods can change one field and keep the others. A document with
  // another kind of presentation gives the defaults.
  if (const auto* p = spec_.presentation.as<ui::ClockGraphPresentation>()) return *p;
  return ui::ClockGraphPresentation{};
}

QStringList ClockGraphEditor::integrationLabels() const {
  // The entry for all integrations takes index 0 and moves each integration up by one.
  QStringList out{l10n::uiText(l10n::CommonText::clockAllIntegrations)};
  for (const auto& i : integrations_) out << getIntegrationDisplayName(i);
  return out;
}

void ClockGraphEditor::setActiveIntegrations(QStringList integrations) {
  integrations_ = std::move(integrations);
  rebuildIntegrations();
}

void ClockGraphEditor::rebuildIntegrations() {
  if (integration_) {
    // Deletion waits for the event loop because this can run inside the dropdown's own callback,
    // when the owner answers a save with setSpec() directly. Hiding it keeps the old dropdown from
    // showing beside the new one until then.
    integration_->hide();
    integration_->deleteLater();
  }
  const auto selected = presentation().selectedIntegration;
  // With integrations {A, B}, a saved B is found at 1 and selects entry 2, and no saved
  // integration selects 0. A saved one that is no longer in the list gives -1, so it does not pass
  // for "all".
  int index = 0;
  if (selected) {
    const int at = static_cast<int>(integrations_.indexOf(*selected));
    index = at >= 0 ? at + 1 : -1;
  }
  integration_ = new ui::VadavuvDropdownButton(integrationLabels(), index, l10n::uiText(l10n::CommonText::clockSelectIntegration),
                                               l10n::uiText(l10n::MetricsText::metricFieldIntegration), {}, integrationBox_);
  integration_->setObjectName(QStringLiteral("clockIntegration"));
  integration_->setOnChanged([this](int i) {
    // Undoes the shift by one: entry 2 saves integrations_[1]. Entry 0 clears the choice, and a
    // negative index is ignored.
    if (i == 0) {
      saveIntegration(std::nullopt);
    } else if (i > 0 && i <= integrations_.size()) {
      saveIntegration(integrations_[i - 1]);
    }
  });
  integrationBox_->layout()->addWidget(integration_);
}

void ClockGraphEditor::savePresentation(const ui::ClockGraphPresentation& p) {
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.presentation = ui::WidgetPresentation(p);
  if (onChanged_) onChanged_(spec_.copyWith(changes));
}

void ClockGraphEditor::saveFilters(const std::vector<ui::VadavuvFilter>& filters) {
  filters_ = filters;
  getLogger().debug(QStringLiteral("💾 ClockGraphEditor._saveFilters() called"));
  // Only the filters are named here; saveTimeRange() likewise names only the range.
  if (onChanged_) onChanged_(applyWidgetQueryScope(spec_, {.filters = filters}));
}

void ClockGraphEditor::saveTimeRange(const ui::VadavuvTimeRange& range) {
  timeRange_ = range;
  if (onChanged_) onChanged_(applyWidgetQueryScope(spec_, {.timeRange = range}));
}

void ClockGraphEditor::saveIntegration(const std::optional<QString>& integration) {
  // copyWith cannot clear a field: the presentation is rebuilt with it.
  ui::ClockGraphPresentation p = presentation();
  // An empty optional stands for all integrations and overwrites an earlier choice.
  p.selectedIntegration = integration;
  savePresentation(p);
}

void ClockGraphEditor::saveViewMode(ui::ClockGraphViewMode mode) {
  ui::ClockGraphPresentation p = presentation();
  p.viewMode = mode;
  savePresentation(p);
}

void ClockGraphEditor::saveDisplayMode(ui::ClockGraphDisplayMode mode) {
  ui::ClockGraphPresentation p = presentation();
  p.displayMode = mode;
  savePresentation(p);
}

void ClockGraphEditor::setSpec(const ui::VadavuvWidgetSpecV2& spec) {
  // An unchanged document ends here, which spares the controls a rebuild.
  if (spec.id == spec_.id && spec == spec_) return;
  // Has to precede refreshControls(), which reads the presentation from `spec_`.
  spec_ = spec;
  if (controller_) {
    // These are the values the controller holds at this moment, so it should have received the new
    // document before this call.
    filters_ = controller_->filters();
    timeRange_ = customTimeRange(controller_->dateRange());
  }
  refreshControls();
}

void ClockGraphEditor::refreshControls() {
  timeRangePicker_->setTimeRange(timeRange_);
  // The selected entry depends on the document as well as on the list, so the dropdown is built
  // anew here too.
  rebuildIntegrations();
  viewMode_->setCurrentIndex(viewModeIndex(presentation().viewMode.value_or(ui::ClockGraphViewMode::sleepStartAndEnd)));
  displayMode_->setCurrentIndex(presentation().displayMode == ui::ClockGraphDisplayMode::linear ? 1 : 0);
}

}  // namespace vadavuv::ui::components

#include "moc_clock_graph_editor.cpp"
