/*
 * Holds the row of buttons on a session page and runs the menu that puts tags on the session. With
 * a tag store the row starts with the tag button; the page appends its own through the same
 * method. A press builds the menu from the stored tag types at that moment, and a chosen type is
 * turned into a tag and stored, with a snackbar for the outcome. Callbacks can run after the page
 * has gone, so they hold guarded pointers or are tied to the widget's life.
 */
#include "features/training/screens/components/session_page_actions.h"

#include "vadavuv_ui_library/layout/flow_layout.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "features/training/model/session_model.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QPointer>
#include <QTimer>

#include <exception>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

SessionPageActions::SessionPageActions(const TrainingSession& session, std::shared_ptr<SessionTagStore> tags,
                                       std::shared_ptr<Uuid> uuid, QWidget* parent)
    : QWidget(parent),
      sessionId_(session.id),
      start_(session.startTime.toQDateTime()),
      tags_(std::move(tags)),
      uuid_(std::move(uuid)) {
  setObjectName(QStringLiteral("sessionPageActions"));
  auto* flow = new ui::FlowLayout(this, 8, 8);
  flow->setContentsMargins(0, 0, 0, 0);
  // Needs the layout above, because addAction adds to it. Without a store tagOptions_ stays null,
  // and tagMenuAnchor and showTagMenu then do nothing.
  if (tags_) tagOptions_ = addAction(ui::LucideIcon::tags, l10n::uiText(l10n::SessionText::detailsTagOptions), [this] { showTagMenu(); },
                                     QStringLiteral("tagOptionsButton"));
}

ui::VadavuvIconButton* SessionPageActions::addAction(ui::LucideIcon icon, const QString& tooltip,
                                                     std::function<void()> onPressed, const QString& objectName) {
  auto* button = new ui::VadavuvIconButton(icon, 16, false, this);
  button->setObjectName(objectName);
  button->setTooltipText(tooltip);
  button->setOnPressed(std::move(onPressed));
  // Buttons appear in the order of the calls. The returned pointer is for further setup; the
  // widget keeps ownership as parent.
  layout()->addWidget(button);
  return button;
}

// May throw when the store cannot be read; showTagMenu catches that, other callers must do so
// themselves.
std::vector<ui::VadavuvMenuItem> SessionPageActions::tagMenuItems() {
  std::vector<ui::VadavuvMenuItem> items;
  if (!tags_) return items;
  if (onAssignTags_) {
    ui::VadavuvMenuItem tagSession;
    tagSession.icon = ui::LucideIcon::tags;
    tagSession.label = l10n::uiText(l10n::SessionText::detailsTagSession);
    QPointer<SessionPageActions> self(this);
    // Handed to the assign dialog and called when it has stored tags, by which time this widget
    // may no longer exist.
    const auto saved = [self] {
      if (self) {
        ui::showVadavuvSnackbar(self, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::SessionText::detailsTagsAssigned),
                                ui::SnackbarType::success);
      }
    };
    // Once the menu has closed: the dialog runs its own loop.
    tagSession.onTap = [this, onAssignTags = onAssignTags_, saved] {
      // With this as the context the timer's call is dropped if the widget is destroyed first. The
      // handler is captured as a copy, so replacing it does not affect a menu that is already
      // built.
      QTimer::singleShot(0, this, [onAssignTags, saved] { onAssignTags(saved); });
    };
    items.push_back(std::move(tagSession));
  }
  for (const auto& type : tags_->abstractTags()) {
    // An empty custom name counts as none, so the item falls back to the type's code instead of
    // showing a blank label.
    const QString label = type.customName && !type.customName->isEmpty() ? *type.customName : type.tagTypeCode;
    ui::VadavuvMenuItem item;
    item.icon = ui::LucideIcon::tag;
    item.iconColor = ui::parseColor(type.color).value_or(QColor::fromRgba(0xFF3B82F6));
    item.label = label;
    // The id and label are copied because the item outlives the loop and the list it runs over.
    const QString id = type.id;
    QPointer<SessionPageActions> self(this);
    item.onTap = [self, id, label] {
      if (self) self->assignTag(id, label);
    };
    items.push_back(std::move(item));
  }
  return items;
}

std::optional<QRect> SessionPageActions::tagMenuAnchor(std::size_t itemCount) const {
  // A hidden or not yet laid out button has no usable position, so no menu can be placed.
  if (!tagOptions_ || !tagOptions_->isVisible() || tagOptions_->width() <= 0) return std::nullopt;
  const QPoint topLeft = tagOptions_->mapTo(window(), QPoint(0, tagOptions_->height()));
  // In the coordinates of the top-level window, starting at the button's lower left corner. Three
  // items give a height of 144.
  return QRect(topLeft, QSize(tagOptions_->width(), static_cast<int>(48 * itemCount)));
}

void SessionPageActions::showTagMenu() {
  // Asks with zero items just to learn whether the button can anchor a menu, before the store is
  // read.
  if (!tagMenuAnchor(0)) return;
  std::vector<ui::VadavuvMenuItem> items;
  try {
    items = tagMenuItems();
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Tag types not loaded: ") + QString::fromUtf8(e.what()));
    return;
  }
  (void)ui::showVadavuvContextMenu(this, items, tagMenuAnchor(items.size()));
}

void SessionPageActions::assignTag(const QString& abstractTagId, const QString& label) {
  QPointer<SessionPageActions> self(this);
  try {
    // Thrown here so that the catch below reports it to the user like a failed insert.
    if (!tags_) throw std::runtime_error("tags are not available");
    // Uses the generator passed in, or a temporary one when none was given.
    const QString tagId = uuid_ ? uuid_->v4() : Uuid().v4();
    tags_->insertTag(buildAssignedTag(abstractTagId, sessionId_, start_, tagId));
    if (self) {
      ui::showVadavuvSnackbar(this, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::SessionText::detailsTagQuoteOpen) + label + l10n::uiText(l10n::SessionText::detailsTagAssignedClose),
                              ui::SnackbarType::success);
    }
  } catch (const std::exception& e) {
    if (self) {
      ui::showVadavuvSnackbar(this, l10n::uiText(l10n::CommonText::errorTitle),
                              l10n::uiText(l10n::SessionText::detailsAssignTagFailed) + QString::fromUtf8(e.what()),
                              ui::SnackbarType::error);
    }
  }
}

}  // namespace vadavuv::training

#include "moc_session_page_actions.cpp"
