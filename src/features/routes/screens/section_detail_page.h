#pragma once

#include "features/routes/data/route_tables.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QStackedLayout;

namespace vadavuv::db {
class Database;
}

namespace vadavuv::routes {

// One point of the section's trend chart.
struct ChartData {
  int effortNumber = 0;
  double value = 0.0;
  bool operator==(const ChartData&) const = default;
};

// Durations (0 without one) and average heart rates (0 without one) by position, 1-based.
std::vector<ChartData> trendData(const std::vector<SectionEffort>& efforts);
std::vector<ChartData> heartRateData(const std::vector<SectionEffort>& efforts);

// One section of a saved route: its figures, the trend of its effort times and every effort with
// its personal-best badge. The efforts are read once, when the page is created.
class SectionDetailPage : public QWidget {
  Q_OBJECT

 public:
  SectionDetailPage(RouteSection section, QString routeName, QColor color,
                    std::shared_ptr<db::Database> database, std::function<void()> onBack,
                    QWidget* parent = nullptr);

  const std::vector<SectionEffort>& efforts() const { return efforts_; }
  const std::optional<QString>& error() const { return error_; }

 private:
  void load();
  void build();
  QWidget* buildTopBar(QWidget* parent);
  QWidget* buildBody(QWidget* parent);

  RouteSection section_;
  QString routeName_;
  QColor color_;
  std::shared_ptr<db::Database> database_;
  std::function<void()> onBack_;
  std::vector<SectionEffort> efforts_;
  std::optional<QString> error_;
  QStackedLayout* stack_;
};

}  // namespace vadavuv::routes
