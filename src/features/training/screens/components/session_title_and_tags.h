#pragma once

#include "features/training/screens/details_view/session_tag_store.h"

#include <QDateTime>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;

namespace vadavuv {
class Uuid;
}
namespace vadavuv::ui::components {
class TagInputField;
}

namespace vadavuv::training {

struct TrainingSession;

// The session's sport as its title and, beside it, its tags with a field that adds one. The
// chips follow the tag tables; adding and removing need no other refresh.
class SessionTitleAndTags : public QWidget {
  Q_OBJECT

 public:
  SessionTitleAndTags(const TrainingSession& session, std::shared_ptr<SessionTagStore> tags,
                      std::shared_ptr<Uuid> uuid, QWidget* parent = nullptr,
                      std::function<qint64()> nowMs = {});

  QLabel* title() const { return title_; }
  // Adds a tag of a new tag type named `name` to the session; an empty name does nothing.
  void addTagToSession(const QString& name);
  void removeTag(const QString& tagId);
  void reloadTags();

 private:
  QString sessionId_;
  QDateTime start_, end_;
  std::shared_ptr<SessionTagStore> tags_;
  std::shared_ptr<Uuid> uuid_;
  std::function<qint64()> nowMs_;
  QLabel* title_;
  QWidget* tagArea_ = nullptr;
  ui::components::TagInputField* input_ = nullptr;
  std::vector<SessionTag> shown_;
};

}  // namespace vadavuv::training
