/*
 * Lets a widget editor choose metrics, show filters and manage a table's columns. User picks
 * travel outwards through callbacks: the metric picker and the column selector report a choice
 * without storing it, so the owner has to hand the accepted value back through the setter before
 * it shows. The filter control differs, as it stores and displays a new list before reporting it.
 * The column selector embeds a metric picker limited to one domain and uses it purely as an add
 * button.
 */
#include "common_components/widget_editor/editor_controls.h"

#include "core/canonical_metrics.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vadavuv::ui::components {

EditorMetricPicker::EditorMetricPicker(MetricPickerOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  // The labels below are built in the order of this list, so an index from the select addresses
  // the same entry here. Reordering one without the other would report the wrong metric.
  items_ = options_.items ? *options_.items : core::canonicalMetrics();
  QStringList labels;
  for (const auto& m : items_) labels << m.variable;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  select_ = new VadavuvDropdownButton(labels, -1, options_.label, options_.label, {}, this);
  if (options_.decoration) {
    select_->setDecoration(options_.decoration->border, options_.decoration->borderWidth, options_.decoration->radius);
  }
  select_->setOnChanged([this](int i) {
    // The range check also drops -1, the index used for no selection.
    if (i >= 0 && i < static_cast<int>(items_.size())) pick(items_[static_cast<std::size_t>(i)]);
  });
  layout->addWidget(select_);
  setSelectedMetric(options_.selectedMetric);
}

// Matching goes by variable name, and the last match wins if names repeat. A metric that is not
// among the items sets the select to -1, yet it is still kept and returned as the selected one.
void EditorMetricPicker::setSelectedMetric(std::optional<VadavuvQuerableMetric> metric) {
  options_.selectedMetric = std::move(metric);
  int index = -1;
  if (options_.selectedMetric) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].variable == options_.selectedMetric->variable) index = static_cast<int>(i);
    }
  }
  select_->setCurrentIndex(index);
}

QString EditorMetricPicker::shownText() const {
  return options_.selectedMetric ? options_.selectedMetric->variable : options_.label;
}

// Leaves the stored selection alone; it changes only through the setter.
void EditorMetricPicker::pick(const VadavuvQuerableMetric& metric) {
  if (options_.onChanged) options_.onChanged(metric);
}

EditorFilterInput::EditorFilterInput(std::vector<VadavuvFilter> initialFilters, FiltersChanged onFiltersChanged,
                                     QWidget* parent)
    : QWidget(parent), filters_(std::move(initialFilters)), onFiltersChanged_(std::move(onFiltersChanged)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  text_ = new QLabel(this);
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  layout->addWidget(text_);
  refresh();
}

// The display is refreshed before the callback runs, so a listener that reads this control back
// sees the new list.
void EditorFilterInput::changeFilters(std::vector<VadavuvFilter> filters) {
  filters_ = std::move(filters);
  refresh();
  if (onFiltersChanged_) onFiltersChanged_(filters_);
}

QString EditorFilterInput::shownText() const { return text_->text(); }

void EditorFilterInput::refresh() {
  if (filters_.empty()) {
    text_->setText(QStringLiteral("No filters"));
    return;
  }
  QStringList lines;
  for (const auto& f : filters_) {
    QStringList values;
    // String values appear without JSON quotes; others appear as their JSON text, so the number 5
    // reads 5 and a list keeps its brackets.
    for (const auto& v : f.values) values << QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump());
    lines << f.metric + QLatin1Char(' ') + enumTexts(f.comparison).name(f.comparison) + QLatin1Char(' ') +
                 values.join(QStringLiteral(", "));
  }
  text_->setText(lines.join(QLatin1Char('\n')));
}

namespace {
std::vector<VadavuvQuerableMetric> domainCatalogue(db::DomainType domain) {
  // The dot belongs to the prefix so that one domain cannot match another whose name merely starts
  // the same: "ab." accepts "ab.x" but not "abc.x".
  const QString prefix = db::domainTypeName(domain) + QLatin1Char('.');
  std::vector<VadavuvQuerableMetric> out;
  for (const auto& m : core::canonicalMetrics()) {
    if (m.variable.startsWith(prefix)) out.push_back(m);
  }
  return out;
}
}  // namespace

EditorColumnSelector::EditorColumnSelector(db::DomainType domain, QStringList selectedColumns,
                                           ColumnsChanged onColumnsChanged, QStringList requiredColumns,
                                           QWidget* parent)
    : QWidget(parent),
      selected_(std::move(selectedColumns)),
      onColumnsChanged_(std::move(onColumnsChanged)),
      required_(std::move(requiredColumns)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  text_ = new QLabel(this);
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  MetricPickerOptions options;
  options.items = domainCatalogue(domain);
  options.label = QStringLiteral("Add column");
  options.onChanged = [this](const VadavuvQuerableMetric& m) { addColumn(m); };
  add_ = new EditorMetricPicker(options, this);
  layout->addWidget(text_);
  layout->addWidget(add_);
  // Has to come after both children exist, because refreshing writes the text and resets the
  // picker.
  refresh();
}

void EditorColumnSelector::setSelectedColumns(QStringList columns) {
  selected_ = std::move(columns);
  refresh();
}

QString EditorColumnSelector::shownText() const { return text_->text(); }

// Reports the extended list but keeps the current one until the owner calls setSelectedColumns. A
// column already chosen is ignored without a callback, which keeps names unique.
void EditorColumnSelector::addColumn(const VadavuvQuerableMetric& metric) {
  if (selected_.contains(metric.variable)) return;
  QStringList next = selected_;
  next << metric.variable;
  if (onColumnsChanged_) onColumnsChanged_(next);
}

// Required or unselected columns are ignored without a callback; otherwise every occurrence of the
// name is dropped from the reported copy.
void EditorColumnSelector::removeColumn(const QString& column) {
  if (required_.contains(column) || !selected_.contains(column)) return;
  QStringList next = selected_;
  next.removeAll(column);
  if (onColumnsChanged_) onColumnsChanged_(next);
}

// Changes only the displayed order, not the stored one. With required a, b and selected c, b, a
// the text is "a, b, c"; a required column that is not selected is not shown.
void EditorColumnSelector::refresh() {
  // Required columns first.
  QStringList shown;
  for (const auto& r : required_) {
    if (selected_.contains(r)) shown << r;
  }
  for (const auto& c : selected_) {
    if (!required_.contains(c)) shown << c;
  }
  text_->setText(shown.isEmpty() ? QStringLiteral("No columns") : shown.join(QStringLiteral(", ")));
  // Clears the picker so that it shows its "Add column" label again instead of the last pick.
  add_->setSelectedMetric(std::nullopt);
}

}  // namespace vadavuv::ui::components
