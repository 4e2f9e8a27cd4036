/*
 * Keeps a list of filter conditions and draws it as one line per filter above a row of input
 * fields. Adding from the fields or removing a line changes filters_ first, then redraws the
 * lines, then hands the whole list to the callback. setFilters takes a list from outside and
 * redraws without reporting, so an owner that pushes its own state back in starts no loop.
 */
#include "features/explorer/training/filter_list_editor.h"

#include "utils/util.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace vadavuv::explorer {
namespace {

// Numbers stay numbers so that comparisons are numeric; anything else is text.
Json valueOf(const QString& text) {
  // "10" becomes the integer 10, "10.5" fails the first parse and becomes a real, "run" fails both
  // and stays text. A whole number too large for 64 bits also ends up as a real.
  bool ok = false;
  const qlonglong whole = text.toLongLong(&ok);
  if (ok) return Json(static_cast<qint64>(whole));
  const double real = text.toDouble(&ok);
  if (ok) return Json(real);
  return Json(text.toStdString());
}

}  // namespace

FilterListEditor::FilterListEditor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("explorerFilterEditor"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  list_ = new QVBoxLayout;
  list_->setSpacing(4);
  layout->addLayout(list_);

  metric_ = new QComboBox(this);
  metric_->setObjectName(QStringLiteral("filterMetric"));
  metric_->setPlaceholderText(QStringLiteral("Metric"));
  comparison_ = new QComboBox(this);
  comparison_->setObjectName(QStringLiteral("filterComparison"));
  // Each item's data is the enum's integer, which addFromFields casts back, so the values 0 to 5
  // must stay valid comparisons.
  for (int i = 0; i < 6; ++i) {
    const auto c = static_cast<ui::QuerableItemFilterComparison>(i);
    comparison_->addItem(ui::getQuerableItemFilterComparisonString(c), i);
  }
  comparison_->setCurrentIndex(2);
  values_ = new QLineEdit(this);
  values_->setObjectName(QStringLiteral("filterValues"));
  values_->setPlaceholderText(QStringLiteral("Values, comma-separated"));
  auto* add = new QPushButton(QStringLiteral("Add Filter"), this);
  add->setObjectName(QStringLiteral("filterAdd"));
  connect(add, &QPushButton::clicked, this, [this] { addFromFields(); });
  connect(values_, &QLineEdit::returnPressed, this, [this] { addFromFields(); });

  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  row->addWidget(comparison_);
  row->addWidget(values_, 1);
  layout->addWidget(metric_);
  layout->addLayout(row);
  layout->addWidget(add, 0, Qt::AlignLeft);
}

void FilterListEditor::setMetrics(const QStringList& metrics) {
  // clear() drops the selection, so the metric is remembered by its full name and looked up again
  // in the new list.
  const QString current = metric_->currentData().toString();
  metric_->clear();
  for (const auto& m : metrics) metric_->addItem(ui::getVariableFieldName(m), m);
  const int index = metric_->findData(current);
  // A metric that is no longer offered gives index -1: nothing is selected, and addFromFields
  // refuses until one is picked.
  metric_->setCurrentIndex(index);
}

void FilterListEditor::setFilters(const std::vector<ui::VadavuvFilter>& filters) {
  if (filters == filters_) return;
  filters_ = filters;
  rebuildList();
}

bool FilterListEditor::addFromFields() {
  const QString metric = metric_->currentData().toString();
  QStringList parts;
  for (const auto& p : values_->text().split(QLatin1Char(','))) {
    // Blank parts are dropped: "10, ,20" yields 10 and 20.
    if (!p.trimmed().isEmpty()) parts << p.trimmed();
  }
  if (metric.isEmpty() || parts.isEmpty()) return false;
  ui::VadavuvFilter filter;
  filter.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  filter.metric = metric;
  filter.comparison = static_cast<ui::QuerableItemFilterComparison>(comparison_->currentData().toInt());
  for (const auto& p : parts) filter.values.push_back(valueOf(p));
  filters_.push_back(std::move(filter));
  // Metric and comparison stay as they are, ready for a further filter on the same metric.
  values_->clear();
  rebuildList();
  report();
  return true;
}

void FilterListEditor::removeAt(int index) {
  if (index < 0 || index >= static_cast<int>(filters_.size())) return;
  filters_.erase(filters_.begin() + index);
  rebuildList();
  report();
}

void FilterListEditor::rebuildList() {
  while (auto* item = list_->takeAt(0)) {
    // deleteLater, because this can run inside the press handler of a remove button that sits in
    // one of these lines.
    if (auto* w = item->widget()) w->deleteLater();
    delete item;
  }
  for (int i = 0; i < static_cast<int>(filters_.size()); ++i) {
    const auto& f = filters_[static_cast<std::size_t>(i)];
    QStringList values;
    for (const auto& v : f.values) values << jsonValueText(v);
    auto* line = new QWidget(this);
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(ui::getVariableFieldName(f.metric) + QLatin1Char(' ') +
                                 ui::getQuerableItemFilterComparisonString(f.comparison) + QLatin1Char(' ') +
                                 values.join(QStringLiteral(", ")),
                             line);
    label->setToolTip(f.metric);
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::x, 14, true, line);
    remove->setTooltipText(QStringLiteral("Remove filter"));
    // The captured index stays right because every change to filters_ rebuilds all lines.
    remove->setOnPressed([this, i] { removeAt(i); });
    h->addWidget(label, 1);
    h->addWidget(remove);
    list_->addWidget(line);
  }
}

void FilterListEditor::report() {
  if (onChanged_) onChanged_(filters_);
}

}  // namespace vadavuv::explorer
