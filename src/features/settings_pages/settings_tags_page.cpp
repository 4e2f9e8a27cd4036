/*
 * Lets the user browse, add, edit and assign tags. A choice in the list or the add button goes
 * through openForm(), which splits by width: the wide layout records it in the controller, whose
 * changed() signal drives the panel, while the narrow one passes the tag straight to a sheet and
 * leaves the controller alone. Without a database the buttons remain, but no list, form or dialog
 * is created.
 */
#include "features/settings_pages/settings_tags_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "data/table/database.h"
#include "features/settings_pages/live_section.h"
#include "features/tags/screens/add_tag_view.h"
#include "features/tags/screens/assign_tag_dialog.h"
#include "features/tags/screens/tag_list_dialog.h"
#include "l10n/texts/tag_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::settings {

// Editing and adding exclude each other, so each start clears the other's state. Both members are
// set before the signal, as listeners read them while it runs.
void SettingsTagsPageController::startEditing(const tags::AbstractTag& tag) {
  editingTag_ = tag;
  isAddingTag_ = false;
  Q_EMIT changed();
}

void SettingsTagsPageController::startAdding() {
  editingTag_.reset();
  isAddingTag_ = true;
  Q_EMIT changed();
}

// With neither a tag nor the adding flag left, panelShown() turns false and the panel's next build
// is an empty widget.
void SettingsTagsPageController::cancelEditing() {
  editingTag_.reset();
  isAddingTag_ = false;
  Q_EMIT changed();
}

SettingsTagsPage::SettingsTagsPage(std::shared_ptr<db::Database> database,
                                   std::shared_ptr<SettingsTagsPageController> controller,
                                   std::function<QString()> newId, QWidget* parent)
    : WidthSwitchedPage(QStringLiteral("settingsTagsPage"), parent),
      database_(std::move(database)),
      controller_(std::move(controller)),
      newId_(std::move(newId)) {}

QWidget* SettingsTagsPage::buildBody() {
  auto* column = new QWidget;
  // The list is held narrower in the wide layout, 600 px against 800 px, to leave room for the
  // panel.
  column->setMaximumWidth(isWideLayout() ? 600 : 800);
  auto* list = new QVBoxLayout(column);
  list->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  auto* assign = new ui::VadavuvTextIconButton(ui::LucideIcon::tag, l10n::uiText(l10n::TagText::tagsAssignTags));
  assign->setObjectName(QStringLiteral("assignTagsButton"));
  assign->setOnPressed([this] { assignTags(); });
  auto* add = new ui::VadavuvTextIconButton(ui::LucideIcon::plus, l10n::uiText(l10n::TagText::tagsAddTag));
  add->setObjectName(QStringLiteral("addTagButton"));
  add->setOnPressed([this] { openForm(std::nullopt); });
  buttons->addWidget(assign);
  buttons->addStretch(1);
  buttons->addWidget(add);
  list->addLayout(buttons);
  list->addSpacing(16);
  // The list takes the page's height: it scrolls by itself, and types made while it shows would
  // otherwise stay in a strip as high as its first contents.
  if (database_) list->addWidget(new tags::TagList(*database_, [this](const tags::AbstractTag& t) { openForm(t); }), 1);
  else list->addStretch(1);

  // Stays null in the narrow layout, which tells listBesideForm() to leave the form's column out.
  LiveSection* panel = nullptr;
  if (isWideLayout()) {
    panel = new LiveSection([this] { return buildPanel(); });
    panel->setObjectName(QStringLiteral("tagFormPanel"));
    panel->follow(controller_.get(), &SettingsTagsPageController::changed);
  }
  return listBesideForm(column, {}, panel);
}

QWidget* SettingsTagsPage::buildPanel() {
  if (!controller_->panelShown() || !database_) return new QWidget;
  // The form keeps these callbacks, so they hold the controller weakly: they don't prolong its
  // life, and do nothing once it is gone.
  std::weak_ptr<SettingsTagsPageController> weak(controller_);
  const auto done = [weak] {
    if (auto c = weak.lock()) c->cancelEditing();
  };
  return formCard(QStringLiteral("tagFormClose"), done, new tags::AddTagView(*database_, controller_->editingTag(), done, done));
}

void SettingsTagsPage::openForm(std::optional<tags::AbstractTag> tag) {
  if (isWideLayout()) {
    if (tag) controller_->startEditing(*tag);
    else controller_->startAdding();
    return;
  }
  // The sheet's builder dereferences the database, so this has to be settled before the sheet
  // opens.
  if (!database_) return;
  showFormSheet({tag ? l10n::uiText(l10n::TagText::tagsEditTag) : l10n::uiText(l10n::TagText::tagsAddTag), 0.6, 0.9},
                [this, tag](std::function<void()> close) -> QWidget* {
                  return new tags::AddTagView(*database_, tag, close, close);
                });
}

void SettingsTagsPage::assignTags() {
  if (!database_) return;
  tags::AssignTagServices services;
  // The dialog is given a plain pointer; ownership stays with the page and the others sharing the
  // database.
  services.database = database_.get();
  services.newId = newId_;
  tags::AssignTagDialog::show(this, QDateTime::currentDateTime(), services);
}

}  // namespace vadavuv::settings

#include "moc_settings_tags_page.cpp"
