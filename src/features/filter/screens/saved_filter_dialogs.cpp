/*
 * Builds the two modal dialogs for saved filter sets and offers them to the filter input. Each
 * dialog function creates a content view with a callback, wraps it in a dialog and blocks in
 * run(); the callback closes the dialog through a local pointer that is filled in once the dialog
 * exists. The save view hands its name and conditions to the save use case. The list view reads
 * the repository directly but deletes through the delete use case, then reads again so that the
 * rows match the file.
 */
#include "features/filter/screens/saved_filter_dialogs.h"

#include "common_components/filter/vadavuv_filter_chip.h"
#include "features/filter/data/vadavuv_filter_repository.h"
#include "features/filter/domain/filter_use_cases.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/explorer_texts.h"
#include "utils/uuid.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/field_editor.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_list_tile.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::filter {

using l10n::CommonText;
using l10n::ExplorerText;
using l10n::uiText;

// `close` may be empty; it is tested before each call. The view never closes its dialog directly,
// so it can also stand in another container.
VadavuvFilterSaveView::VadavuvFilterSaveView(std::vector<ui::VadavuvFilter> filters,
                                             std::shared_ptr<SaveFilterUseCase> saveFilterUseCase,
                                             std::function<void()> close, QWidget* parent)
    : QWidget(parent), filters_(std::move(filters)), useCase_(std::move(saveFilterUseCase)), close_(std::move(close)) {
  setObjectName(QStringLiteral("filterSaveView"));
  const auto& theme = ui::currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  auto* title = new QLabel(uiText(ExplorerText::savedFilterSaveTitle), this);
  title->setFont(theme.titleMedium.font());
  column->addWidget(title);
  ui::TextFieldOptions options;
  options.label = uiText(ExplorerText::savedFilterName);
  options.hint = uiText(ExplorerText::savedFilterNameHint);
  options.autofocus = true;
  name_ = new ui::VadavuvTextField(options, this);
  name_->setObjectName(QStringLiteral("filterName"));
  column->addWidget(name_);
  // Focus is requested once the event loop runs again, after construction has finished. With name_
  // as the timer's context, the call is dropped if the field is destroyed first.
  QTimer::singleShot(0, name_, [n = name_] { n->editor()->focusEditor(); });
  auto* caption = new QLabel(uiText(ExplorerText::savedFilterToSave), this);
  caption->setFont(theme.labelLarge.font());
  column->addWidget(caption);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // Many conditions scroll within this height instead of stretching the dialog.
  scroll->setMaximumHeight(200);
  auto* chips = new QWidget(scroll);
  auto* wrap = new ui::FlowLayout(chips, 8, 8);
  // Every condition shown is saved: the chips' remove does nothing here.
  for (const auto& f : filters_) wrap->addWidget(new ui::components::VadavuvFilterChip(f, [] {}, {}, chips));
  scroll->setWidget(chips);
  column->addWidget(scroll);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancel_ = new ui::VadavuvTextButton(uiText(CommonText::cancelLabel), this);
  connect(cancel_, &QAbstractButton::clicked, this, [this] {
    if (close_) close_();
  });
  save_ = new ui::VadavuvButton(uiText(ExplorerText::savedFilterSave), this);
  save_->setObjectName(QStringLiteral("saveFilter"));
  save_->setOnPressed([this] { onSave(); });
  buttons->addWidget(cancel_);
  buttons->addWidget(save_);
  column->addLayout(buttons);
  setFixedWidth(600);
}

// The save failure lives only in the field, so this reads it back from there.
QString VadavuvFilterSaveView::errorText() const { return name_->errorText(); }

// Runs the save and closes on success; on failure the view stays open with its input, so the user
// can try again.
void VadavuvFilterSaveView::onSave() {
  const QString name = name_->text().trimmed();
  std::vector<ui::VadavuvFilter> copies;
  // The stored conditions get their own ids and so share none with those in filters_. Since
  // filters_ itself is untouched, a second attempt after a failure starts from the same conditions
  // with new ids.
  for (const auto& f : filters_) copies.push_back(f.copyWith(Uuid().v1()));
  // The view may be destroyed while the use case runs; the guard keeps the code below from
  // touching its members then.
  QPointer<VadavuvFilterSaveView> self(this);
  const auto result = useCase_->call(SaveFilterParams{name, std::move(copies)});
  if (!self) return;
  if (result.isSuccess()) {
    // The snackbar has to outlive this dialog, so it goes on the widget two levels up. That widget
    // is looked up before close_() runs, while the parent chain is still intact; without a
    // grandparent the save succeeds with no snackbar.
    QWidget* context = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    if (close_) close_();
    if (context) ui::showVadavuvSnackbar(context, uiText(CommonText::successTitle), uiText(ExplorerText::savedFilterSaved),
                                         ui::SnackbarType::success);
    return;
  }
  name_->setErrorText(result.error().message);
}

// The row handlers keep an index into filters_. This holds because filters_ does not change after
// construction; a changed set of filters needs a new SavedFilterList, which is how loadFilters()
// does it.
SavedFilterList::SavedFilterList(std::vector<SavedVadavuvFilter> filters,
                                 std::function<void(const SavedVadavuvFilter&)> onSelect,
                                 std::function<void(const SavedVadavuvFilter&)> onDelete, QWidget* parent)
    : QWidget(parent), filters_(std::move(filters)), onSelect_(std::move(onSelect)), onDelete_(std::move(onDelete)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  for (int i = 0; i < rowCount(); ++i) {
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 16, true);
    // The name is the same in each row, so a lookup by name finds one button per saved set.
    remove->setObjectName(QStringLiteral("deleteSavedFilter"));
    remove->setTooltipText(uiText(ExplorerText::savedFilterDelete));
    remove->setOnPressed([this, i] { tapDelete(i); });
    auto* tile = new ui::VadavuvListTile(filters_[static_cast<std::size_t>(i)].name(), QString(), remove, this);
    tile->setCornerRadius(8);
    tile->setOnTap([this, i] { tapRow(i); });
    rows_.push_back(tile);
    column->addWidget(tile);
  }
  column->addStretch(1);
}

// An index out of range throws std::out_of_range, unlike tapRow() and tapDelete(), which ignore
// it. A negative index throws too: -1 becomes the largest std::size_t.
QWidget* SavedFilterList::row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }

void SavedFilterList::tapRow(int index) {
  if (index >= 0 && index < rowCount() && onSelect_) onSelect_(filters_[static_cast<std::size_t>(index)]);
}

// The callback gets a reference into this list's own filters_, so the list must stay alive until
// the callback returns.
void SavedFilterList::tapDelete(int index) {
  if (index >= 0 && index < rowCount() && onDelete_) onDelete_(filters_[static_cast<std::size_t>(index)]);
}

// The error label is built before loadFilters() runs, because that call sets or hides it; the list
// itself is added last, below the label.
SavedFilterListView::SavedFilterListView(std::shared_ptr<AbstractVadavuvFilterRepository> filterRepository,
                                         std::shared_ptr<DeleteFilterUseCase> deleteFilterUseCase,
                                         std::function<void(const SavedVadavuvFilter&)> choose, QWidget* parent)
    : QWidget(parent),
      repository_(std::move(filterRepository)),
      deleteUseCase_(std::move(deleteFilterUseCase)),
      choose_(std::move(choose)) {
  setObjectName(QStringLiteral("savedFilterListView"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(16, 16, 16, 16);
  column_->setSpacing(8);
  auto* header = new QLabel(uiText(ExplorerText::savedFilterListTitle), this);
  header->setFont(ui::currentTheme().titleMedium.font());
  header->setAlignment(Qt::AlignCenter);
  header->setContentsMargins(8, 8, 8, 8);
  column_->addWidget(header);
  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  column_->addWidget(divider);
  readError_ = new QLabel(this);
  // The label would otherwise guess the format, and a message containing markup characters could
  // be shown as rich text.
  readError_->setTextFormat(Qt::PlainText);
  readError_->setObjectName(QStringLiteral("savedFilterReadError"));
  readError_->setWordWrap(true);
  readError_->setFont(ui::currentTheme().bodyMedium.font());
  readError_->setContentsMargins(8, 8, 8, 8);
  readError_->hide();
  column_->addWidget(readError_);
  setFixedSize(600, 600);
  loadFilters();
}

// isHidden() reports only an explicit hide, so the answer is also right before the dialog is on
// screen; isVisible() would be false then even with an error set.
QString SavedFilterListView::readError() const { return readError_->isHidden() ? QString() : readError_->text(); }

// If the read throws, filters_ keeps its previous value. On the first load there is no list yet,
// so a failure still goes on to build an empty one under the error text; on a later load the early
// return leaves the existing rows in place.
void SavedFilterListView::loadFilters() {
  try {
    filters_ = repository_->getFilters();
    readError_->hide();
  } catch (const std::exception& e) {
    // The file is left as it is; the list says so rather than looking empty, and an unreadable
    // file keeps what the list showed.
    readError_->setText(QString::fromUtf8(e.what()));
    readError_->show();
    if (list_) return;
  }
  // This can run from a delete button inside the old list, so the list is destroyed only later,
  // when that button's handler has returned. Until then it is taken out of the layout and hidden,
  // so that it neither shows nor takes up space.
  if (list_) {
    column_->removeWidget(list_);
    list_->hide();
    list_->deleteLater();
  }
  list_ = new SavedFilterList(
      filters_, [this](const SavedVadavuvFilter& f) { if (choose_) choose_(f); },
      [this](const SavedVadavuvFilter& f) { deleteFilter(f); }, this);
  column_->addWidget(list_, 1);
}

// `filter` refers to an element of the current list, which loadFilters() replaces. The id is
// copied into the parameters before that, and the deferred deletion keeps the element alive until
// this call has returned.
void SavedFilterListView::deleteFilter(const SavedVadavuvFilter& filter) {
  QPointer<SavedFilterListView> self(this);
  const auto result = deleteUseCase_->call(DeleteFilterParams{filter.id()});
  if (!self) return;
  if (result.isSuccess()) {
    loadFilters();
    return;
  }
  ui::showVadavuvSnackbar(this, uiText(CommonText::errorTitle), result.error().message, ui::SnackbarType::error);
}

void showVadavuvFilterSaveDialog(QWidget* context, const std::vector<ui::VadavuvFilter>& filters,
                                 std::shared_ptr<SaveFilterUseCase> saveFilterUseCase) {
  ui::VadavuvDialogConfig config;
  config.useStyledDialog = true;
  // The view is needed to construct the dialog, so its callback captures this pointer by reference
  // and sees the value set below. The callback is valid only while this function runs.
  QDialog* dialog = nullptr;
  auto* view = new VadavuvFilterSaveView(filters, std::move(saveFilterUseCase), [&dialog] {
    if (dialog) dialog->reject();
  });
  ui::VadavuvDialog d(context, view, config);
  dialog = &d;
  d.run();
}

std::optional<SavedVadavuvFilter> showSavedFilterListDialog(QWidget* context,
                                                           std::shared_ptr<AbstractVadavuvFilterRepository> repository,
                                                           std::shared_ptr<DeleteFilterUseCase> deleteFilterUseCase) {
  // Filled by the row callback and left empty when the dialog is dismissed. The set is copied, as
  // the reference passed in belongs to a list that goes away with the dialog.
  std::optional<SavedVadavuvFilter> chosen;
  QDialog* dialog = nullptr;
  auto* view = new SavedFilterListView(std::move(repository), std::move(deleteFilterUseCase),
                                       [&chosen, &dialog](const SavedVadavuvFilter& f) {
                                         chosen = f;
                                         if (dialog) dialog->accept();
                                       });
  ui::VadavuvDialogConfig config;
  config.useStyledDialog = true;
  ui::VadavuvDialog d(context, view, config);
  dialog = &d;
  d.run();
  return chosen;
}

SavedFilterDialogs::SavedFilterDialogs(std::shared_ptr<AbstractVadavuvFilterRepository> repository,
                                       std::shared_ptr<SaveFilterUseCase> saveFilterUseCase,
                                       std::shared_ptr<DeleteFilterUseCase> deleteFilterUseCase)
    : repository_(std::move(repository)), save_(std::move(saveFilterUseCase)), delete_(std::move(deleteFilterUseCase)) {}

void SavedFilterDialogs::showSaveDialog(QWidget* context, const std::vector<ui::VadavuvFilter>& filters) {
  showVadavuvFilterSaveDialog(context, filters, save_);
}

// Passes on only the conditions, without the set's id and name. No value means that nothing was
// chosen, whereas a chosen set without conditions gives an empty vector.
std::optional<std::vector<ui::VadavuvFilter>> SavedFilterDialogs::showSavedFilterList(QWidget* context) {
  const auto chosen = showSavedFilterListDialog(context, repository_, delete_);
  if (!chosen) return std::nullopt;
  return chosen->filters();
}

}  // namespace vadavuv::filter

#include "moc_saved_filter_dialogs.cpp"
