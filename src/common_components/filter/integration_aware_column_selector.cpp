/*
 * Lets the user pick table columns and shows the picked ones as chips. The constructor computes
 * the offered metrics once, and both the picker and the chip labels use them. Adding or removing a
 * column only passes a proposed list to `onColumnsChanged_`; `selected_` and the chips change when
 * the owner answers with `setSelectedColumns`. An owner that never calls it back keeps seeing the
 * old chips.
 */
#include "common_components/filter/integration_aware_column_selector.h"

#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "common_components/widgets/column_chip/column_chip.h"
#include "core/canonical_metrics.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace vadavuv::ui::components {

// The longer phrase is tried first, so "Share of time of the day" becomes "Share of time" and not
// "Share". A plain " of " counts only at positions 1 to 39. Otherwise 40 characters stay whole,
// and 41 or more become 37 plus three dots.
QString shortMetricDescription(const QString& description) {
  const auto ofThe = description.indexOf(QLatin1String(" of the "));
  if (ofThe > 0) return description.left(ofThe);
  const auto of = description.indexOf(QLatin1String(" of "));
  if (of >= 1 && of <= 39) return description.left(of);
  if (description.size() > 40) return description.left(37) + QStringLiteral("...");
  return description;
}

std::vector<IntegrationWithMethod> IntegrationAwareColumnSelector::connectedIntegrations() {
  return {{QStringLiteral("polar"), IntegrationMethod::oauth},
          {QStringLiteral("garmin"), IntegrationMethod::oauth},
          {QStringLiteral("oura"), IntegrationMethod::oauth}};
}

VadavuvQueryableMetric IntegrationAwareColumnSelector::tagsColumn() {
  return VadavuvQueryableMetric{QStringLiteral("tags"), QStringLiteral("Training session tags"), false,
                               MetricKind::dimension, {}};
}

IntegrationAwareColumnSelector::IntegrationAwareColumnSelector(db::DomainType domain, QStringList selectedColumns,
                                                               ColumnsChanged onColumnsChanged,
                                                               QStringList requiredColumns, QWidget* parent)
    : QWidget(parent),
      domain_(domain),
      selected_(std::move(selectedColumns)),
      onColumnsChanged_(std::move(onColumnsChanged)),
      required_(std::move(requiredColumns)) {
  setObjectName(QStringLiteral("integrationAwareColumnSelector"));
  // Must come before the picker options, which copy this list, and before `rebuildChips`, whose
  // labels look descriptions up in it.
  offered_ = getAvailableColumns(connectedIntegrations());
  std::stable_sort(offered_.begin(), offered_.end(),
                   [](const VadavuvQueryableMetric& a, const VadavuvQueryableMetric& b) { return a.variable < b.variable; });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  QueryableMetricsDropdownOptions options;
  options.label = l10n::uiText(l10n::CommonText::columnAdd);
  options.showLabelAbove = true;
  options.items = offered_;
  options.width = std::numeric_limits<double>::infinity();
  options.onChanged = [this](const VadavuvQueryableMetric& m) { addColumn(m); };
  picker_ = new QueryableMetricsDropdown(options, this);
  column->addWidget(picker_);
  chipBox_ = new QWidget(this);
  chipBox_->setObjectName(QStringLiteral("columnChips"));
  auto* wrap = new FlowLayout(chipBox_, 8, 8);
  wrap->setContentsMargins(0, 0, 0, 12);
  column->addWidget(chipBox_);
  rebuildChips();
}

std::vector<VadavuvQueryableMetric> IntegrationAwareColumnSelector::getAvailableColumns(
    const std::vector<IntegrationWithMethod>& integrations) const {
  QSet<QString> names;
  // Only this side is lowercased, so a metric's supported names must be lower case to match.
  for (const auto& i : integrations) names.insert(i.name.toLower());
  // The dot keeps out a domain whose name merely begins with the same letters.
  const QString prefix = db::domainTypeName(domain_) + QLatin1Char('.');
  std::vector<VadavuvQueryableMetric> out;
  for (const auto& m : core::canonicalMetrics()) {
    if (!m.variable.startsWith(prefix)) continue;
    const bool supported = std::any_of(m.supportedIntegrations.begin(), m.supportedIntegrations.end(),
                                       [&names](const QString& n) { return names.contains(n); });
    if (supported) out.push_back(m);
  }
  // "tags" has no domain prefix, so the loop above could not have let it in.
  if (domain_ == db::DomainType::training) out.push_back(tagsColumn());
  return out;
}

void IntegrationAwareColumnSelector::setSelectedColumns(QStringList columns) {
  selected_ = std::move(columns);
  rebuildChips();
}

QString IntegrationAwareColumnSelector::columnChipLabel(const QString& column) const {
  // The catalogue's descriptions are English only: another language names the column as its table header does.
  const auto* language = l10n::AppLocalizations::of();
  if (language && language->localeName() != QLatin1String("en")) return getVariableFieldName(column);
  std::optional<VadavuvQueryableMetric> entry;
  for (const auto& m : offered_)
    if (m.variable == column) entry = m;
  // A chosen column need not be among the offered ones, for instance when none of the connected
  // integrations supports it, so the whole catalogue is searched next.
  if (!entry) {
    for (const auto& m : core::canonicalMetrics())
      if (m.variable == column) entry = m;
  }
  if (entry && !entry->description.isEmpty()) return shortMetricDescription(entry->description);
  return getVariableFieldName(column);
}

// Works on a copy and leaves `selected_` alone. A column that is already chosen is ignored,
// without a callback.
void IntegrationAwareColumnSelector::addColumn(const VadavuvQueryableMetric& metric) {
  if (selected_.contains(metric.variable)) return;
  QStringList next = selected_;
  next << metric.variable;
  if (onColumnsChanged_) onColumnsChanged_(next);
}

void IntegrationAwareColumnSelector::removeColumn(const QString& column) {
  // A required column stays whoever asks; a column not chosen changes nothing.
  if (required_.contains(column) || !selected_.contains(column)) return;
  QStringList next = selected_;
  next.removeOne(column);
  if (onColumnsChanged_) onColumnsChanged_(next);
}

// Walks the layout and not the children of `chipBox_`, because chips dropped by `rebuildChips`
// remain children until their deferred deletion.
std::vector<ColumnChip*> IntegrationAwareColumnSelector::chips() const {
  std::vector<ColumnChip*> out;
  auto* layout = chipBox_->layout();
  for (int i = 0; i < layout->count(); ++i)
    if (auto* chip = qobject_cast<ColumnChip*>(layout->itemAt(i)->widget())) out.push_back(chip);
  return out;
}

void IntegrationAwareColumnSelector::rebuildChips() {
  auto* layout = chipBox_->layout();
  // `takeAt` hands over the layout item, which must be deleted here. The chip itself may be the
  // one whose remove callback led to this rebuild, so it is deleted later, and hidden now because
  // it would otherwise stay visible until then.
  while (auto* item = layout->takeAt(0)) {
    if (auto* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // Each group is sorted by column name, not by label: with "b" required, a selection of c, b, a
  // shows as b, a, c.
  QStringList required;
  QStringList others;
  for (const QString& c : selected_) (required_.contains(c) ? required : others) << c;
  std::sort(required.begin(), required.end());
  std::sort(others.begin(), others.end());
  for (const QString& c : required + others) {
    const bool isRequired = required_.contains(c);
    std::function<void()> onRemove;
    // Captures the name by value, since the loop's reference is gone by the time the chip is
    // clicked. A required column keeps an empty callback.
    if (!isRequired) onRemove = [this, c] { removeColumn(c); };
    layout->addWidget(new ColumnChip(columnChipLabel(c), onRemove, isRequired, chipBox_));
  }
  // With no columns the box is hidden, so its bottom margin takes up no room.
  chipBox_->setVisible(!selected_.isEmpty());
}

}  // namespace vadavuv::ui::components

#include "moc_integration_aware_column_selector.cpp"
