#pragma once

#include "features/wellness/readiness/readiness_calculator.h"

#include <QFutureWatcher>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace vadavuv::wellness {
class ReadinessDataSource;
}

namespace vadavuv::home {

// What one calculation gives: the score, or the reason it failed.
struct ReadinessLoadResult {
  std::optional<wellness::ReadinessScore> score;
  QString failure;
};

// Today's readiness: the score in a circle of its level's colour, the level and its advice, a
// bar per sub-score, the first insight and a note when little data was there. Scored once per
// content, off the UI thread; a content gone before the score arrives takes no update.
class ReadinessWidgetContent : public QWidget {
  Q_OBJECT

 public:
  enum class State { loading, content, failed };
  // `source` null: nothing to score from, shown as no data.
  explicit ReadinessWidgetContent(std::shared_ptr<const wellness::ReadinessDataSource> source, QWidget* parent = nullptr);

  State state() const { return state_; }
  const std::optional<wellness::ReadinessScore>& score() const { return score_; }
  QString errorText() const { return error_.value_or(QString()); }

 private:
  void load();
  void finish();
  void present(State state, QWidget* view);
  QWidget* buildContent(const wellness::ReadinessScore& score);
  QWidget* buildNoData();

  std::shared_ptr<const wellness::ReadinessDataSource> source_;
  QFutureWatcher<ReadinessLoadResult>* watcher_;
  State state_ = State::loading;
  std::optional<wellness::ReadinessScore> score_;
  std::optional<QString> error_;
  QVBoxLayout* layout_;
  QWidget* view_ = nullptr;
};

// The colour of a sub-score's band, the levels' own.
unsigned readinessFactorColor(int subScore);

}  // namespace vadavuv::home
