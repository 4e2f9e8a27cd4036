/*
 * Shows a searchable list of metrics and remembers the one tapped, without closing anything
 * itself. Text from the search field goes to applyFilter, which rebuilds filtered_ and the list
 * together, so a list row number is also an index into filtered_. tapRow depends on that match to
 * turn a tap into a metric, stores it and then calls the callback set by the opener. When nothing
 * is left to show, the stack switches to a page with a title and a message.
 */
#include "common_components/queryable_metrics_dropdown/mobile_bottom_sheet_content.h"

#include "common_components/queryable_metrics_dropdown/metric_picker_texts.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_filtering.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/input/field_editor.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::ui::components {

MobileBottomSheetContent::MobileBottomSheetContent(QString title, std::vector<VadavuvQueryableMetric> items,
                                                   std::optional<VadavuvQueryableMetric> selectedMetric,
                                                   const QString& initialSearchText, const MetricPickerTexts& texts,
                                                   QWidget* parent)
    : QWidget(parent),
      items_(std::move(items)),
      selected_(std::move(selectedMetric)),
      emptyTitleText_(texts.emptyTitle),
      emptyMessageText_(texts.emptyMessage),
      noMatchTitle_(texts.noMatchTitle),
      noMatchMessage_(texts.noMatchMessage) {
  setObjectName(QStringLiteral("metricPickerSheet"));
  const auto& theme = currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 8, 16, 16);
  column->setSpacing(12);
  if (!title.isEmpty()) {
    auto* heading = new QLabel(title, this);
    QFont f = theme.titleMedium.font();
    f.setWeight(QFont::DemiBold);
    heading->setFont(f);
    column->addWidget(heading);
  }
  TextFieldOptions options;
  options.hint = texts.searchHint;
  options.maxLines = 1;
  search_ = new VadavuvDenseTextField(options, this);
  search_->setObjectName(QStringLiteral("metricPickerSheetSearch"));
  search_->setText(initialSearchText);
  column->addWidget(search_);
  // Focus waits for the next pass of the event loop, because the sheet is not on screen while it
  // is being constructed. With search_ as the context, the call is dropped if the field is
  // destroyed first.
  QTimer::singleShot(0, search_, [s = search_] { s->editor()->focusEditor(); });

  stack_ = new QStackedWidget(this);
  list_ = new QListWidget(stack_);
  list_->setObjectName(QStringLiteral("metricPickerSheetList"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSpacing(2);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setWordWrap(true);
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { tapRow(list_->row(item)); });
  stack_->addWidget(list_);
  auto* empty = new QWidget(stack_);
  auto* emptyColumn = new QVBoxLayout(empty);
  emptyColumn->setAlignment(Qt::AlignCenter);
  emptyTitle_ = new QLabel(empty);
  emptyTitle_->setTextFormat(Qt::PlainText);
  emptyTitle_->setFont(theme.titleSmall.font());
  emptyTitle_->setAlignment(Qt::AlignCenter);
  emptyTitle_->setWordWrap(true);
  emptyMessage_ = new QLabel(empty);
  emptyMessage_->setTextFormat(Qt::PlainText);
  emptyMessage_->setAlignment(Qt::AlignCenter);
  emptyMessage_->setWordWrap(true);
  emptyColumn->addWidget(emptyTitle_);
  emptyColumn->addWidget(emptyMessage_);
  stack_->addWidget(empty);
  column->addWidget(stack_, 1);
  // Connected only after the initial setText above and after the list, stack and labels exist,
  // because applyFilter uses them all. The direct call that follows does the first fill.
  connect(search_, &OutlinedTextFieldBase::textChanged, this, [this](const QString& text) { applyFilter(text); });
  applyFilter(initialSearchText);
}

void MobileBottomSheetContent::applyFilter(const QString& text) {
  // The sheet searches keys only.
  filtered_ = filterQueryableMetrics(items_, text, false);
  // Rows are added in the order of filtered_ with nothing in between; a header or separator row
  // here would shift what tapRow picks.
  list_->clear();
  const auto& theme = currentTheme();
  const auto brightness = theme.colorScheme.dark ? Brightness::dark : Brightness::light;
  for (const auto& m : filtered_) {
    const bool selected = selected_ && selected_->variable == m.variable;
    // The name a user reads first, then the key the search matches, then what it means.
    QString label = metricDisplayName(m.variable) + QLatin1Char('\n') + m.variable;
    if (!m.description.isEmpty()) label += QLatin1Char('\n') + m.description;
    auto* item = new QListWidgetItem(selected ? label + QStringLiteral("  ✓") : label, list_);
    item->setFont(theme.bodyMedium.font());
    item->setForeground(getColorForVariable(m.variable, brightness));
    // A row with a description has a third line and gets 80 pixels instead of 60. The width of 0
    // leaves the width to the list.
    item->setSizeHint(QSize(0, m.description.isEmpty() ? 60 : 80));
    if (selected) item->setBackground(withOpacity(theme.colorScheme.primary, 0.1));
  }
  const bool empty = filtered_.empty();
  // Page 0 is the list and page 1 the empty state, in the order the constructor added them;
  // showsEmptyState tests the same number.
  stack_->setCurrentIndex(empty ? 1 : 0);
  // Spaces alone do not count as a search, so an empty result for them shows the general text
  // rather than the "no match" one.
  const bool searching = !text.trimmed().isEmpty();
  emptyTitle_->setText(searching ? noMatchTitle_ : emptyTitleText_);
  emptyMessage_->setText(searching ? noMatchMessage_ : emptyMessageText_);
}

QString MobileBottomSheetContent::emptyTitle() const { return emptyTitle_->text(); }
bool MobileBottomSheetContent::showsEmptyState() const { return stack_->currentIndex() == 1; }

void MobileBottomSheetContent::tapRow(int row) {
  if (row < 0 || row >= static_cast<int>(filtered_.size())) return;
  // Stored before the callback runs, because the callback may close the sheet and the opener reads
  // pickedMetric() afterwards.
  picked_ = filtered_[static_cast<std::size_t>(row)];
  if (onPicked_) onPicked_(*picked_);
}

}  // namespace vadavuv::ui::components

#include "moc_mobile_bottom_sheet_content.cpp"
