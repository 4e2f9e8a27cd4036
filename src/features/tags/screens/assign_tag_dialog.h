#pragma once

#include "features/tags/model/tag_model.h"
#include "features/tags/tag_tables.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QDateEdit;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace vadavuv::db {
class Database;
}
namespace vadavuv::ui {
class VadavuvTextField;
class KitButton;
}  // namespace vadavuv::ui

namespace vadavuv::tags {

class AddTagView;

// What the assign flow stores into and hands on.
struct AssignTagServices {
  db::Database* database = nullptr;
  std::function<QString()> newId;
  // After a session's assignment, with the tags just stored (the similar-session flow).
  std::function<void(const QString& sessionId, const std::vector<TagModel>& tags)> onSessionTagged;
};

// The assign form: pick tag types, a comment and (for a date) the day; one tag per type.
class AssignTagView : public QWidget {
  Q_OBJECT

 public:
  AssignTagView(AssignTagServices services, const QDateTime& initialDate, std::optional<QString> sessionId,
                bool isMobile, QWidget* parent = nullptr);

  // The stored tags, or nothing (then errorText says why).
  std::optional<std::vector<TagModel>> performAssignment();

  void toggleTag(const QString& abstractTagId);
  QString errorText() const { return errorText_; }
  bool isAssigning() const { return assigning_; }
  QDateTime selectedDate() const { return selectedDate_; }
  void setSelectedDate(const QDateTime& date);

 private:
  void loadTags();
  void rebuildList();
  void rebuildChips();
  void setError(const QString& text);
  void showCreate(bool show);

  AssignTagServices services_;
  std::optional<QString> sessionId_;
  bool isMobile_ = false;
  QDateTime selectedDate_;
  std::vector<AbstractTag> availableTags_;
  std::vector<AbstractTag> selectedTags_;
  std::optional<QString> comment_text_;
  QString errorText_;
  bool assigning_ = false;

  QStackedWidget* pages_ = nullptr;
  QWidget* createPage_ = nullptr;
  AddTagView* addView_ = nullptr;
  QDateEdit* date_ = nullptr;
  ui::VadavuvTextField* comment_ = nullptr;
  QLabel* error_ = nullptr;
  QWidget* chipsBox_ = nullptr;
  QWidget* chips_ = nullptr;
  QVBoxLayout* list_ = nullptr;
  ui::KitButton* create_ = nullptr;
};

class AssignTagDialog {
 public:
  // "Assign Tag To Date" / "Assign Tag To Session" (Finnish when Finnish is active): a dialog,
  // or a page sheet below 850 px. Returns when it closes; `onSave` gets the stored tags.
  static void show(QWidget* context, const QDateTime& date, AssignTagServices services,
                   std::optional<QString> sessionId = std::nullopt,
                   std::function<void(const std::vector<TagModel>&)> onSave = {});
  static QString title(bool forSession);
};

}  // namespace vadavuv::tags
