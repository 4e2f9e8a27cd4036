/*
 * Lays out an editor's titled sections in a column and provides the helpers that read or replace
 * the metric in a widget document. The helpers return values and leave the given document
 * unchanged, which suits editors that report whole new documents.
 */
#include "common_components/widget_editor/widget_editor_frame.h"

#include "core/canonical_metrics.h"
#include "vadavuv_ui_library/form/form_row.h"
#include "vadavuv_ui_library/form/ios_settings_section.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace vadavuv::ui::components {

WidgetEditorFrame::WidgetEditorFrame(bool scrolling, QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Created without a parent; the scroll area or the frame takes ownership in the branches below.
  content_ = new QWidget;
  column_ = new QVBoxLayout(content_);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(16);
  if (scrolling) {
    content_->setMaximumWidth(600);
    auto* scroll = new QScrollArea(this);
    // Lets the content follow the viewport's width, up to the 600 px maximum, instead of keeping
    // its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content_);
    outer->addWidget(scroll);
  } else {
    content_->setParent(this);
    outer->addWidget(content_);
  }
  // This stretch must stay the last item: it pushes the sections to the top, and addSection
  // inserts at count minus one. With two sections the count is 3, so a third goes to index 2.
  column_->addStretch(1);
}

QWidget* WidgetEditorFrame::addSection(const QString& title, const std::vector<QWidget*>& controls) {
  std::vector<QWidget*> rows;
  for (QWidget* control : controls) rows.push_back(new ui::FormRow(nullptr, control));
  auto* section = new ui::IosSettingsSection(title, rows, {}, content_);
  // Before the closing stretch.
  column_->insertWidget(column_->count() - 1, section);
  return section;
}

ui::AnalyticsQueryData analyticsQueryOrEmpty(const ui::VadavuvWidgetSpecV2& spec) {
  if (const auto* q = spec.data.analyticsQuery()) return *q;
  return ui::AnalyticsQueryData{};
}

QString firstQueryMetric(const ui::VadavuvWidgetSpecV2& spec) {
  const auto* q = spec.data.analyticsQuery();
  return q && !q->metrics.empty() ? q->metrics.front().metric : QString();
}

ui::VadavuvWidgetSpecV2 withSingleQueryMetric(const ui::VadavuvWidgetSpecV2& spec, const QString& key,
                                              const QString& metric, ui::CalculationType type) {
  ui::QueryMetric m;
  m.key = key;
  m.metric = metric;
  m.name = metric;
  m.calculationType = type;
  ui::VadavuvWidgetSpecV2Changes changes;
  // The one-element list replaces any earlier metrics. A document with other data starts from an
  // empty query, so its data becomes an analytics query.
  changes.data = ui::WidgetData(analyticsQueryOrEmpty(spec).copyWith(std::vector<ui::QueryMetric>{m}));
  return spec.copyWith(changes);
}

ui::VadavuvTimeRange customTimeRange(const DateTimeRange& range) {
  return ui::VadavuvTimeRange{range.start, range.end, ui::VadavuvTimeRangeQuickSelection::custom};
}

// Scans the catalogue in order and returns a copy of the first entry whose variable equals the key
// exactly.
std::optional<ui::VadavuvQueryableMetric> catalogueMetric(const QString& key) {
  if (key.isEmpty()) return std::nullopt;
  for (const auto& m : core::canonicalMetrics()) {
    if (m.variable == key) return m;
  }
  return std::nullopt;
}

}  // namespace vadavuv::ui::components

#include "moc_widget_editor_frame.cpp"
