/*
 * Shows the entries a filter field offers and reports the one that is clicked. The constructor
 * builds three stacked widgets once, and each `show` call refills the list and decides which of
 * them are visible. `entries_` mirrors the rows in order, which lets `tap` turn a row number back
 * into its text. Choices and requests for more leave through the two callbacks, and the panel
 * changes nothing itself.
 */
#include "common_components/filter/filter_suggestion_panel.h"

#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/explorer_texts.h"

namespace vadavuv::ui::components {

FilterSuggestionPanel::FilterSuggestionPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("filterSuggestions"));
  const auto& scheme = currentTheme().colorScheme;
  // A QWidget subclass paints a style sheet background only with this attribute; the
  // `#filterSuggestions` selector keeps the border off the child widgets.
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(QStringLiteral("#filterSuggestions { background: %1; border: 1px solid %2; border-radius: 8px; }")
                    .arg(scheme.surface.name(), scheme.outlineVariant.name()));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(2);
  loadingLabel_ = new QLabel(l10n::uiText(l10n::CommonText::commonLoading), this);
  loadingLabel_->setTextFormat(Qt::PlainText);
  loadingLabel_->setAlignment(Qt::AlignCenter);
  column->addWidget(loadingLabel_);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("filterSuggestionList"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setFocusPolicy(Qt::NoFocus);
  // The highlight is a background that `show` sets on the item, so the list's own selection stays
  // off.
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { tap(list_->row(item)); });
  column->addWidget(list_, 1);
  loadMore_ = new VadavuvTextButton(l10n::uiText(l10n::ExplorerText::filterLoadMore), this);
  loadMore_->setObjectName(QStringLiteral("loadMoreSuggestions"));
  connect(loadMore_, &QAbstractButton::clicked, this, [this] {
    if (onLoadMore_) onLoadMore_();
  });
  column->addWidget(loadMore_, 0, Qt::AlignLeft);
  setMaximumHeight(240);
  setVisible(false);
}

// Hides the inherited `show()` by name and sets the visibility itself.
void FilterSuggestionPanel::show(const QStringList& entries, int highlighted, bool loading, bool moreAvailable,
                                 std::function<QString(const QString&)> colorKey) {
  entries_ = entries;
  highlighted_ = highlighted;
  loading_ = loading;
  const auto& scheme = currentTheme().colorScheme;
  const auto brightness = scheme.dark ? Brightness::dark : Brightness::light;
  list_->clear();
  QFont f = font();
  f.setPixelSize(12);
  for (int i = 0; i < entries.size(); ++i) {
    auto* item = new QListWidgetItem(entries[i], list_);
    item->setFont(f);
    item->setForeground(getColorForVariable(colorKey ? colorKey(entries[i]) : entries[i], brightness));
    if (i == highlighted) item->setBackground(QColor(33, 150, 243, 51));
  }
  loadingLabel_->setVisible(loading);
  // While loading, the list stays hidden even when entries were passed.
  list_->setVisible(!loading && !entries.isEmpty());
  loadMore_->setVisible(!loading && moreAvailable);
  if (highlighted >= 0 && highlighted < list_->count()) list_->scrollToItem(list_->item(highlighted));
  // Height for 1 to 8 rows: 3 entries give 3 * 24 + 4 = 76, and 20 entries give 8 * 24 + 4 = 196
  // and scroll.
  const int rows = static_cast<int>(std::min<qsizetype>(entries.size(), 8));
  list_->setFixedHeight(std::max(1, rows) * 24 + 4);
  // `moreAvailable` alone does not open the panel.
  setVisible(loading || !entries.isEmpty());
}

void FilterSuggestionPanel::tap(int index) {
  if (index < 0 || index >= entries_.size()) return;
  if (onTapped_) onTapped_(entries_[index]);
}

}  // namespace vadavuv::ui::components

#include "moc_filter_suggestion_panel.cpp"
