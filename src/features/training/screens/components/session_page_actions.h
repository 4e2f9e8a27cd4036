#pragma once

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QDateTime>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv {
class Uuid;
}
namespace vadavuv::ui {
class VadavuvIconButton;
struct VadavuvMenuItem;
}  // namespace vadavuv::ui

namespace vadavuv::training {

class SessionTagStore;
struct TrainingSession;

// The page's action buttons: "Tag options" (a menu that assigns an existing tag type to the
// session) and whatever the page adds after it (trim, routes).
class SessionPageActions : public QWidget {
  Q_OBJECT

 public:
  SessionPageActions(const TrainingSession& session, std::shared_ptr<SessionTagStore> tags, std::shared_ptr<Uuid> uuid,
                     QWidget* parent = nullptr);

  ui::VadavuvIconButton* addAction(ui::LucideIcon icon, const QString& tooltip, std::function<void()> onPressed,
                                   const QString& objectName = {});
  // What the menu's first item "Tag session" does: opens the assign dialog for the session and
  // calls the given function once that dialog has stored tags. Without it the item is left out.
  using AssignTags = std::function<void(std::function<void()> onSaved)>;
  void setOnAssignTags(AssignTags onAssignTags) { onAssignTags_ = std::move(onAssignTags); }

  // The menu's items, in order ("Tag session" when the dialog is given, then one per tag type),
  // and where it opens: under the button, 48 px per item.
  std::vector<ui::VadavuvMenuItem> tagMenuItems();
  std::optional<QRect> tagMenuAnchor(std::size_t itemCount) const;
  void showTagMenu();
  // Places a tag of the tag type on the session, from its start to its start.
  void assignTag(const QString& abstractTagId, const QString& label);

 private:
  QString sessionId_;
  QDateTime start_;
  std::shared_ptr<SessionTagStore> tags_;
  std::shared_ptr<Uuid> uuid_;
  ui::VadavuvIconButton* tagOptions_ = nullptr;
  AssignTags onAssignTags_;
};

}  // namespace vadavuv::training
