#pragma once

#include "features/training/screens/components/training_session_search_texts.h"
#include "features/training/model/session_model.h"
#include "utils/latest_answer.h"

#include <QFuture>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvIconButton;
}  // namespace vadavuv::ui

namespace vadavuv::training {

// Runs the generic search (rows of every kind, newest first) on a worker thread; may throw.
using GenericSearch = std::function<std::vector<Json>(const QString& text)>;
// Reads a chosen session's summary; none when it is gone.
using SessionSummaryLoader = std::function<std::optional<TrainingSession>(const QString& id)>;

// A picker for one stored session: a field that searches as the user types (after a 300 ms
// pause, on a worker so typing never waits for the store), a panel of matches and a clear
// button. An answer for an older text than the field's is dropped. Choosing a match hands its
// session to the owner.
class TrainingSessionSimpleSearchWidget : public QWidget {
  Q_OBJECT

 public:
  using SelectionCallback = std::function<void(std::optional<TrainingSession>)>;

  TrainingSessionSimpleSearchWidget(std::optional<TrainingSession> selected, SelectionCallback onSelected,
                                    GenericSearch search, SessionSummaryLoader loadSession, QWidget* parent = nullptr);
  ~TrainingSessionSimpleSearchWidget() override;

  ui::VadavuvDenseTextField* field() const { return field_; }
  QString text() const;
  const std::vector<TrainingSessionSearchResult>& results() const { return results_; }
  bool isSearchPending() const;

  void performSearch(const QString& text);
  // Runs a pending search now instead of after its pause and waits for its answer (tests).
  void flushSearchDebounce();
  void selectSession(const TrainingSessionSearchResult& result);
  void clearSelection();

 private:
  struct SearchAnswer {
    QString text;
    std::vector<TrainingSessionSearchResult> sessions;
    std::optional<QString> failure;
  };
  void runSearch();
  void showSearchAnswer(SearchAnswer answer);
  // Forgets the search on its way: its answer is for an older text.
  void dropPendingAnswer();
  void refreshPanel();
  void onFocusChanged(bool focused);

  SelectionCallback onSelected_;
  GenericSearch search_;
  SessionSummaryLoader loadSession_;
  std::vector<TrainingSessionSearchResult> results_;
  bool searching_ = false;
  bool showPanel_ = false;
  QString lastSearched_;
  QString pendingText_;
  int searchesRun_ = 0;
  LatestAnswer<SearchAnswer> searchAnswer_;
  ui::VadavuvDenseTextField* field_;
  ui::VadavuvIconButton* clear_;
  QTimer* debounce_;
  QWidget* panel_;
  QVBoxLayout* panelLayout_;
};

}  // namespace vadavuv::training
