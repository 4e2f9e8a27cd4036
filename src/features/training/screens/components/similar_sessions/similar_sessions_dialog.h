#pragma once

#include "features/tags/tag_tables.h"
#include "features/training/data/similarity/similar_sessions.h"
#include "features/training/model/tag_model.h"

#include <QColor>
#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvButton;
class VadavuvDropdownButton;
}

namespace vadavuv::training {

class SessionTagStore;

// What the flow reads and writes.
struct SimilarSessionsServices {
  // The lookup; may raise. Runs on a worker thread unless `lookupInBackground` is off.
  std::function<similarity::SimilarSessionsResult(const QString& sessionId)> lookup;
  std::shared_ptr<SessionTagStore> tags;
  std::function<QString()> newId;
  bool lookupInBackground = true;
};

namespace similar_sessions {
// The flow's text, in Finnish when the Finnish localisation is active.
QString flowText(const char* english);
struct Badge {
  QString text;
  QColor color;
};
// The score as a whole percentage, green from 80, orange from 60, else the primary colour.
Badge badgeOf(double score, const QColor& primary);
// "Assign 2 tags to 1 session", or "Select tags and sessions" without a tag.
QString footerSummary(int tags, int sessions);
// Average heart rate, distance and duration, joined with " • ".
QString metricsLine(const TrainingSession& session);
// One tag row per ticked session and tag, in that order, at each session's start.
std::vector<tags::Tag> assignmentRows(const std::vector<TrainingSessionWithTags>& sessions,
                                      const std::vector<TagModel>& tags, const std::function<QString()>& newId);
// A tag of a tag type chosen in the selector.
TagModel tagOfType(const tags::AbstractTag& type, const QString& id);
}  // namespace similar_sessions

// The list of similar sessions with tag selector and footer: tick sessions, pick tags, assign.
class SimilarSessionsDialogContent : public QWidget {
  Q_OBJECT

 public:
  SimilarSessionsDialogContent(similarity::SimilarSessionsResult result, std::vector<TagModel> initialTags,
                               SimilarSessionsServices services, QWidget* parent = nullptr);

  const std::vector<TrainingSessionWithTags>& selectedSessions() const { return selectedSessions_; }
  const std::vector<TagModel>& selectedTags() const { return selectedTags_; }
  QStringList offeredTagTypes() const;
  void toggleSession(std::size_t index);
  void addTagOfType(int offeredIndex);
  void removeTag(const TagModel& tag);
  // Stores the rows; true when every row was stored.
  bool assignTagsToSelectedSessions();
  QString footerText() const;
  bool assignEnabled() const;
  QString hint() const;

 Q_SIGNALS:
  void assigned(int rows);
  void cancelled();

 private:
  void refreshTags();
  void refreshFooter();
  QWidget* buildEntry(std::size_t index);

  similarity::SimilarSessionsResult result_;
  SimilarSessionsServices services_;
  std::vector<tags::AbstractTag> abstractTags_;
  bool abstractTagsLoaded_ = false;
  std::vector<TagModel> selectedTags_;
  std::vector<TrainingSessionWithTags> selectedSessions_;
  std::vector<tags::AbstractTag> offered_;
  bool assigning_ = false;
  ui::VadavuvDropdownButton* tagPicker_ = nullptr;
  QWidget* chips_ = nullptr;
  QLabel* hint_ = nullptr;
  QLabel* summary_ = nullptr;
  ui::VadavuvButton* assign_ = nullptr;
  std::vector<QWidget*> entries_;
};

// "Tag similar sessions": looks the session's similar sessions up and shows them to tag.
class SimilarSessionsDialog : public QDialog {
  Q_OBJECT

 public:
  SimilarSessionsDialog(QString sessionId, std::vector<TagModel> initialTags, SimilarSessionsServices services,
                        QWidget* parent = nullptr);

  SimilarSessionsDialogContent* content() const { return content_; }
  QString stateText() const;

 private:
  void showResult(similarity::SimilarSessionsResult result);
  void showError(const QString& error);

  QString sessionId_;
  std::vector<TagModel> initialTags_;
  SimilarSessionsServices services_;
  QStackedLayout* body_ = nullptr;
  QLabel* state_ = nullptr;
  SimilarSessionsDialogContent* content_ = nullptr;
};

// A session's stored tags as the flow starts from them.
std::vector<TagModel> tagModelsOfSession(SessionTagStore& store, const QString& sessionId);

// Opens the flow; returns the dialog (it deletes itself when closed).
SimilarSessionsDialog* showSimilarSessionsTaggingFlow(QWidget* screen, std::vector<TagModel> initialTags,
                                                      const QString& sessionId, SimilarSessionsServices services);

}  // namespace vadavuv::training
