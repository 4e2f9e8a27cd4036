#pragma once

#include "features/home/dashboard_widget/performance/pmc_data.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QWidget>

#include <memory>
#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::db {
class Database;
}
namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}

namespace vadavuv::home {

class SegmentedChoice;

// Today's fitness, fatigue and form with the form's sparkline, its projection and the year's
// peak, from the training-load series of the analytical store.
class PmcWidgetContent : public QWidget {
  Q_OBJECT

 public:
  enum class State { loading, noData, data };
  // `service` may be null (no analytical store); the load starts once the event loop turns.
  explicit PmcWidgetContent(std::shared_ptr<duck::DuckDBService> service, QWidget* parent = nullptr);

  State state() const { return state_; }
  QString errorText() const { return error_.value_or(QString()); }
  const std::optional<PmcData>& data() const { return data_; }
  // Runs the load now (tests, and the first turn of the event loop).
  void load();

 private:
  void present(State state, QWidget* view);
  void showResult();
  QWidget* buildDataView(const PmcData& data);

  std::shared_ptr<duck::DuckDBService> service_;
  State state_ = State::loading;
  std::optional<PmcData> data_;
  std::optional<QString> error_;
  bool loaded_ = false;
  QVBoxLayout* layout_;
  QWidget* view_ = nullptr;
};

// All-time, last-90-days and previous-season power curves of one sport, in watts or W/kg.
class PowerCurveDashboardPane : public QWidget {
  Q_OBJECT

 public:
  PowerCurveDashboardPane(std::shared_ptr<db::Database> database,
                          std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athlete,
                          QWidget* parent = nullptr);

  QString sport() const { return sport_; }
  bool perKg() const { return perKg_; }
  void setPerKg(bool perKg);
  // The drop-down's choice: loads the curves of that sport.
  void reloadForSport(const QString& sport);
  bool hasData() const { return loaded_; }

 private:
  void load();
  void present();

  std::shared_ptr<db::Database> database_;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athlete_;
  QString sport_;
  bool perKg_ = false;
  bool loaded_ = false;
  double weight_ = 70;
  struct Curves;
  std::shared_ptr<Curves> curves_;
  QVBoxLayout* layout_;
  QWidget* view_ = nullptr;
};

// The performance view: "Load" (the training-load pane) or "Power" (the power-curve pane); the
// pane switched away is discarded, so switching back loads it anew.
// What the two panes read; any may be null.
struct PerformanceWidgetServices {
  std::shared_ptr<db::Database> database;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings;
  std::shared_ptr<duck::DuckDBService> analyticalStore;
};

class PerformanceWidgetContent : public QWidget {
  Q_OBJECT

 public:
  PerformanceWidgetContent(PerformanceWidgetServices services, ui::VadavuvWidgetSpecV2 spec, bool isFullScreen,
                           QWidget* parent = nullptr);

  void setShowPower(bool showPower);
  QWidget* pane() const { return pane_; }

 private:
  void buildPane();

  PerformanceWidgetServices services_;
  bool showPower_ = false;
  SegmentedChoice* switch_;
  QVBoxLayout* layout_;
  QWidget* pane_ = nullptr;
};

}  // namespace vadavuv::home
