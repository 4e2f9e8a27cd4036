#pragma once

#include "features/training/screens/components/map/session_map_services.h"
#include "features/training/model/session_model.h"
#include "features/training/session_trimmer/session_trimmer.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QTimer;

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}

namespace vadavuv::ui {
class VadavuvButton;
class VadavuvTextButton;
}  // namespace vadavuv::ui

namespace vadavuv::training {

class TrimRangeSlider;
class TrainingMultiValueGraphWithSettings;
class TrainingSessionMap;
class SessionSelectionNotifier;

// "01:02:03": whole hours (two digits at least), minutes and seconds.
QString formatTrimDuration(Duration d);
// "12.34 km".
QString formatTrimDistance(double metres);

// Trims a session with a two-handle slider: the duration and distance before and after, the
// range's clock times and the session's profile behind the slider. The trimmed copy follows the
// slider once it has rested for 300 ms; "Apply Trim" hands the copy of the range shown over.
class QuickTrimView : public QWidget {
  Q_OBJECT

 public:
  using SessionCallback = std::function<void(const TrainingSession&)>;

  // With an athlete-settings store the view shows the session's sample graph above the slider,
  // its trim shading following the slider. A session with a track shows its route on a 200 px
  // map above, drawn with `map`'s tiles.
  QuickTrimView(TrainingSession session, SessionCallback onApplyTrim, bool hideActions = false,
                QWidget* parent = nullptr,
                std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings = {},
                SessionMapServices map = {});
  ~QuickTrimView() override;

  // Receives every newly made copy.
  void setOnTrimChanged(SessionCallback callback) { onTrimChanged_ = std::move(callback); }

  const TrainingSession& session() const { return session_; }
  // The slider's bounds: the first and last heart-rate sample, else the session's own times.
  const DateTime& startTime() const { return startTime_; }
  const DateTime& endTime() const { return endTime_; }
  // Whether the copy's range overlaps some sub-session (a copy that does not holds nothing).
  bool trimmedKeepsAnySubSession() const { return trimmedKeepsAny_; }
  double totalDurationMs() const;
  DateTime timeFromRangeValue(double fraction) const;

  // A slider movement: the figures follow at once, the copy after 300 ms of rest.
  void onRangeChanged(double start, double end);
  bool trimPending() const;
  // Makes the waiting copy now.
  void flushPendingTrim();
  // Hands the copy of the range shown to the apply callback; nothing before the first copy.
  void applyTrim();

  TrainingMultiValueGraphWithSettings* graph() const { return graph_; }
  TrainingSessionMap* map() const { return map_; }
  // Moves the graph's trim shading to the slider now instead of after 80 ms of rest.
  void flushGraphRange();
  ui::VadavuvTextButton* cancelButton() const { return cancel_; }

 Q_SIGNALS:
  void cancelled();

 private:
  void makeTrim();
  void refreshControls();
  std::pair<DateTime, DateTime> selectedRange() const;
  // Both handles at their ends: nothing is cut.
  bool rangeIsWhole() const;

  TrainingSession session_;
  SessionCallback onApplyTrim_;
  SessionCallback onTrimChanged_;
  DateTime startTime_, endTime_;
  CoveredDistance distance_;
  std::pair<double, double> rangeValues_{0.0, 1.0};
  std::optional<TrainingSession> trimmedSession_;
  bool trimmedKeepsAny_ = false;
  QTimer* trimTimer_;
  QTimer* graphRangeTimer_ = nullptr;
  TrainingMultiValueGraphWithSettings* graph_ = nullptr;
  TrainingSessionMap* map_ = nullptr;
  SessionSelectionNotifier* selection_ = nullptr;
  TrimRangeSlider* slider_;
  QLabel* original_;
  QLabel* afterTrim_;
  QLabel* startLabel_;
  QLabel* endLabel_;
  ui::VadavuvButton* apply_ = nullptr;
  ui::VadavuvTextButton* cancel_ = nullptr;
};

}  // namespace vadavuv::training
