#pragma once

#include "features/tags/tag_tables.h"
#include "features/training/data/similarity/similar_sessions.h"
#include "features/tags/model/tag_model.h"

#include <QColor>
#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace vadavuv::l10n {
class AppLocalizations;
}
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
// The flow's texts: the localisation in effect (Finnish when it is active), else English.
const l10n::AppLocalizations& flowTexts();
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
                                      const std::vector<tags::TagModel>& tags, const std::function<QString()>& newId);
// A tag of a tag type chosen in the selector.
tags::TagModel tagOfType(const tags::AbstractTag& type, const QString& id);
}  // namespace similar_sessions

// The list of similar sessions with tag selector and footer: tick sessions, pick tags, assign.
class SimilarSessionsDialogContent : public QWidget {
  Q_OBJECT

 public:
  SimilarSessionsDialogContent(similarity::SimilarSessionsResult result, std::vector<tags::TagModel> initialTags,
                               SimilarSessionsServices services, QWidget* parent = nullptr);

  const std::vector<TrainingSessionWithTags>& selectedSessions() const { return selectedSessions_; }
  QStringList offeredTagTypes() const;
  void toggleSession(std::size_t index);
  void addTagOfType(int offeredIndex);
  void removeTag(const tags::TagModel& tag);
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
  std::vector<tags::TagModel> selectedTags_;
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

// Looks the session's similar sessions up (on a worker) and shows, in turn, the loading state,
// the failure or the list to tag. The dialog and the phone's page sheet both hold one.
class SimilarSessionsQueryBody : public QWidget {
  Q_OBJECT

 public:
  SimilarSessionsQueryBody(QString sessionId, std::vector<tags::TagModel> initialTags, SimilarSessionsServices services,
                           QWidget* parent = nullptr);

  SimilarSessionsDialogContent* content() const { return content_; }
  // The loading text while the lookup runs, else empty.
  QString stateText() const;

 Q_SIGNALS:
  // Cancel, or true after a stored assignment.
  void closeRequested(bool assigned);

 private:
  void showResult(similarity::SimilarSessionsResult result);
  void showError(const QString& error);

  QString sessionId_;
  std::vector<tags::TagModel> initialTags_;
  SimilarSessionsServices services_;
  QStackedLayout* stack_ = nullptr;
  QWidget* loading_ = nullptr;
  QLabel* state_ = nullptr;
  SimilarSessionsDialogContent* content_ = nullptr;
};

// "Tag similar sessions" on wide windows: a 550 by 520 box with its title, a close button and
// the lookup's body.
class SimilarSessionsDialog : public QDialog {
  Q_OBJECT

 public:
  SimilarSessionsDialog(QString sessionId, std::vector<tags::TagModel> initialTags, SimilarSessionsServices services,
                        QWidget* parent = nullptr);

  SimilarSessionsQueryBody* body() const { return body_; }
  SimilarSessionsDialogContent* content() const { return body_->content(); }
  QString stateText() const { return body_->stateText(); }

 private:
  SimilarSessionsQueryBody* body_ = nullptr;
};

// A session's stored tags as the flow starts from them.
std::vector<tags::TagModel> tagModelsOfSession(SessionTagStore& store, const QString& sessionId);

// Opens the flow: below 850 px a page sheet, which returns once it is closed (nullptr); else the
// dialog, returned at once (it deletes itself when closed).
SimilarSessionsDialog* showSimilarSessionsTaggingFlow(QWidget* screen, std::vector<tags::TagModel> initialTags,
                                                      const QString& sessionId, SimilarSessionsServices services);

}  // namespace vadavuv::training
