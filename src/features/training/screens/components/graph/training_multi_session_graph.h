#pragma once

#include "utils/date_time.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace vadavuv::ui {
class ChartView;
struct ChartTrackballInfo;
}  // namespace vadavuv::ui

namespace vadavuv::training {

class GraphHoverPositionNotifier;
class GraphToolbar;
class TrainingMultiSessionGraphProvider;
struct MultiSessionSeries;

// The comparison chart of several sessions: a toolbar over one chart holding every selected
// variable of every session, or one chart per variable. Everything comes from the provider; the
// view rebuilds when it notifies. The hovered session and time go to `onHover`; an outside hover
// position moves the chart's trackball.
class TrainingMultiSessionGraph : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void(const QString& sessionId, const DateTime& time)> onHover;
    std::function<void()> onHoverEnd;
  };

  TrainingMultiSessionGraph(TrainingMultiSessionGraphProvider* provider, Callbacks callbacks,
                            GraphHoverPositionNotifier* externalHoverPosition = nullptr, QWidget* parent = nullptr);
  ~TrainingMultiSessionGraph() override;

  // A new hover notifier: the old one is no longer followed.
  void setExternalHoverPosition(GraphHoverPositionNotifier* notifier);
  void showPointAt(const QString& sessionId, const DateTime& time);
  void hidePoint();

  // Rebuilds now instead of on the provider's next notification.
  void rebuild();

  // For tests: the state text shown ("No sessions to display." and the like; empty over charts),
  // the charts, the toolbar.
  QString stateText() const;
  std::vector<ui::ChartView*> charts() const;
  GraphToolbar* toolbar() const { return toolbar_; }
  // The tooltip of the points the trackball groups, read against the chart's series.
  static QString tooltipText(const ui::ChartTrackballInfo& info, const std::vector<MultiSessionSeries>& series,
                             bool timeOfDay);
  // What the chart reports when its trackball rests at x (the single chart's x units).
  void handleTrackballMoved(double x);

  struct Trackball;
  struct SeriesMapper;

 private:
  void clear();
  void showState(const QString& text, const QString& name);
  ui::ChartView* buildChart(const std::vector<MultiSessionSeries>& series, const QString& primaryTitle,
                            bool withSecondary, const QString& secondaryTitle, bool registerSeries);

  QPointer<TrainingMultiSessionGraphProvider> provider_;
  Callbacks callbacks_;
  QPointer<GraphHoverPositionNotifier> externalHover_;
  std::shared_ptr<Trackball> trackball_;
  std::vector<std::shared_ptr<SeriesMapper>> mappers_;
  bool trackballRegistered_ = false;
  QVBoxLayout* column_ = nullptr;
  QWidget* body_ = nullptr;
  GraphToolbar* toolbar_ = nullptr;
  QPointer<ui::ChartView> singleChart_;
  std::vector<QPointer<ui::ChartView>> charts_;
  QString stateText_;
};

}  // namespace vadavuv::training
