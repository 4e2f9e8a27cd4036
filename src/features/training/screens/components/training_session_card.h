#pragma once

#include "features/training/model/session_model.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QStackedLayout;

namespace vadavuv::training {

// The texts of a session card's three figures.
struct SessionCardFigures {
  QString duration;  // "01:05:03"
  QString hrAvg;     // "142"
  QString distance;  // "5000.0": the number's plain text, no unit
};
SessionCardFigures sessionCardFigures(const TrainingSession& session);

// A compact card of one session: date, sport, duration, average heart rate and distance, with an
// optional button at the end of its top row.
class TrainingSessionCard : public QWidget {
  Q_OBJECT

 public:
  // `trailing` (may be null) is placed at the end of the top row; the card takes it.
  TrainingSessionCard(const TrainingSession& session, QWidget* trailing, QWidget* parent = nullptr);
  QWidget* trailing() const { return trailing_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* trailing_;
};

// Loads the sessions of the past week (7 days back to 1 day ahead) once and shows the first in
// a card whose button opens it in detail.
class TrainingCardWithFuture : public QWidget {
  Q_OBJECT

 public:
  enum class State { loading, failed, empty, loaded };
  // Sessions starting from `start` to `end` plus one day; may throw.
  using RangeLoader = std::function<std::vector<TrainingSession>(const QDateTime& start, const QDateTime& end)>;

  // `inBackground`: the loader runs on a worker thread (it must not touch widgets or the service
  // registry), one read at a time; changes that come meanwhile are read once after it.
  TrainingCardWithFuture(RangeLoader load, std::function<void(const QString& sessionId)> open,
                         QWidget* parent = nullptr, bool inBackground = false);
  State state() const { return state_; }
  QWidget* content() const { return content_; }
  // Reads the week's sessions again (after an import or a delete); several calls in one turn of
  // the event loop read once. While its window is up but the card is not (its page is hidden),
  // the read waits until the card shows again: an import changes the store with every save.
  void reload();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct WeekRead {
    std::vector<TrainingSession> sessions;
    std::optional<QString> error;
  };
  static WeekRead readWeek(const RangeLoader& load);
  void load();
  void showRead(const WeekRead& read);
  void present(State state, QWidget* content);

  RangeLoader load_;
  bool inBackground_ = false;
  bool reading_ = false;
  bool readAgain_ = false;
  std::function<void(const QString&)> open_;
  State state_ = State::loading;
  QStackedLayout* stack_;
  QWidget* content_ = nullptr;
  bool reloadQueued_ = false;
  bool staleWhileHidden_ = false;
};

}  // namespace vadavuv::training
