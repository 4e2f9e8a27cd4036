#pragma once

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/efficiency/efficiency_view_data.h"

#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QBoxLayout;

namespace vadavuv::training {

// The information dialog's sections (title, text) for a running session or another one.
std::vector<std::pair<QString, QString>> efficiencyInfoSections(bool running);

// "EFFICIENCY & PACING" of the details page: the session's efficiency figures (stored ones
// preferred), its split, the early and late halves, the 90-day trend, the relative drift, the
// sport's optimal zone and advice. Loads when built; shows nothing without figures or a split.
class TrainingSessionEfficiencySection : public QWidget {
  Q_OBJECT
 public:
  TrainingSessionEfficiencySection(const TrainingSession& session, const athlete::AthleteSettings& athleteSettings,
                                   EfficiencySectionServices services, QWidget* parent = nullptr);

  const EfficiencyViewData& data() const { return data_; }
  bool isEmpty() const { return data_.isEmpty(); }
  // Split and decoupling cards share a row above this width, else they stack.
  static constexpr int kWideWidth = 720;
  void showInfoDialog();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build(const athlete::AthleteSettings& athleteSettings, const QString& sportType);
  QWidget* buildCardBlock(const QString& sportType);

  EfficiencyViewData data_;
  EfficiencySectionServices services_;
  QBoxLayout* pairRow_ = nullptr;
};

}  // namespace vadavuv::training
