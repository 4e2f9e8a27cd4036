/*
 * Lists the lines a callback supplies, narrowed by a query kept in the controller. Typing only
 * updates the controller; its change signal leads to refresh(), which reads the callback again and
 * rebuilds the whole list. Either the list or the text explaining its absence is showing, never
 * both.
 */
#include "features/settings_pages/settings_http_logs_page.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "features/settings_pages/advanced_settings_controller.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

namespace vadavuv::settings {

SettingsHttpLogsPage::SettingsHttpLogsPage(std::shared_ptr<HttpLogsController> controller,
                                           std::function<QStringList()> lines, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), log_(std::move(lines)) {
  setObjectName(QStringLiteral("httpLogsPage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  ui::TextFieldOptions options;
  options.label = l10n::uiText(l10n::SettingsText::httpLogsSearch);
  options.hint = l10n::uiText(l10n::SettingsText::httpLogsSearchHint);
  options.maxLines = 1;
  search_ = new ui::VadavuvTextField(options, this);
  search_->setObjectName(QStringLiteral("httpLogsSearch"));
  search_->setAccessibleName(l10n::uiText(l10n::SettingsText::httpLogsSearchName));
  // The query may already be set when the page opens. Filling the field before textChanged is
  // connected keeps this from being sent back to the controller.
  search_->setText(controller_->searchQuery());
  column->addWidget(search_);
  empty_ = new QLabel(this);
  // The text can contain what the user typed, so a query like <b> must show as it is.
  empty_->setTextFormat(Qt::PlainText);
  empty_->setObjectName(QStringLiteral("httpLogsEmpty"));
  empty_->setAlignment(Qt::AlignHCenter);
  empty_->setWordWrap(true);
  column->addWidget(empty_);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("httpLogsList"));
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  column->addWidget(list_, 1);

  connect(search_, &ui::OutlinedTextFieldBase::textChanged, this,
          [this](const QString& text) { controller_->setSearchText(text); });
  connect(controller_.get(), &HttpLogsController::searchQueryChanged, this, &SettingsHttpLogsPage::refresh);
  // The signal reports only later changes, so the first fill is made here.
  refresh();
}

// isHidden() reflects the label's own flag, so the answer is right even before the page itself is
// shown.
QString SettingsHttpLogsPage::emptyText() const { return empty_->isHidden() ? QString() : empty_->text(); }

void SettingsHttpLogsPage::refresh() {
  const QStringList all = log_ ? log_() : QStringList();
  QStringList shown = controller_->filter(all);
  std::reverse(shown.begin(), shown.end());
  list_->clear();
  list_->addItems(shown);
  // The unfiltered log picks the message: with no lines at all there is nothing to search, while
  // 12 lines and no match name the query.
  if (all.isEmpty()) {
    empty_->setText(l10n::uiText(l10n::SettingsText::httpLogsNone));
  } else if (shown.isEmpty()) {
    empty_->setText(l10n::uiText(l10n::SettingsText::httpLogsNoMatch).arg(controller_->searchQuery()));
  }
  empty_->setVisible(shown.isEmpty());
  list_->setVisible(!shown.isEmpty());
}

}  // namespace vadavuv::settings

#include "moc_settings_http_logs_page.cpp"
