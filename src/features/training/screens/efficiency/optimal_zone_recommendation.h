#pragma once

#include "features/training/efficiency/efficiency_types.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

struct ConfidenceLevel {
  QString text;  // "High", "Medium" or "Low"
  QColor color;
};
// High from 0.67, Medium from 0.34, else Low.
ConfidenceLevel confidenceLevel(double confidence);

// The card of a sport's optimal heart-rate zone: the band, how many sessions it rests on, the
// bands as bars and a shift of the last 90 days. Shows nothing without a zone or bands, or when
// the database fails.
class OptimalZoneRecommendation : public QWidget {
  Q_OBJECT
 public:
  OptimalZoneRecommendation(const QString& sportType, std::shared_ptr<db::Database> database,
                            QWidget* parent = nullptr);
  bool isEmpty() const { return empty_; }

 private:
  bool empty_ = true;
};

}  // namespace vadavuv::training
