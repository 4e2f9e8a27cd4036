#pragma once

#include "features/training/model/threshold_line.h"

#include <QObject>
#include <QStringList>

#include <map>
#include <vector>

namespace vadavuv::training {

// The settings of one session graph: the variables offered and hidden, the zone bands, one
// chart or one chart per variable, and the threshold lines. In memory only, one per page.
class GraphSettingsNotifier : public QObject {
  Q_OBJECT

 public:
  explicit GraphSettingsNotifier(QStringList availableMetrics, QObject* parent = nullptr);

  QStringList availableMetrics() const { return availableMetrics_; }
  QStringList unselectedMetrics() const { return unselectedMetrics_; }
  std::vector<ThresholdLine> thresholdLines() const { return thresholdLines_; }
  QStringList visibleMetrics() const;

  bool showHRZones() const { return showHRZones_; }
  bool showPaceZones() const { return showPaceZones_; }
  bool showPowerZones() const { return showPowerZones_; }
  bool showOptimalHRZone() const { return showOptimalHRZone_; }
  bool useMultipleGraphs() const { return useMultipleGraphs_; }
  bool showThresholdLines() const { return showThresholdLines_; }

  void setAvailableMetrics(QStringList keys);
  void setUnselectedMetrics(QStringList keys);
  // A graph built over these settings: the variables it offers, and the ones it hides by default
  // only while nothing has been chosen yet; a second graph (full screen, a rebuilt page) keeps
  // what the user chose.
  void adoptGraphDefaults(QStringList available, QStringList hiddenByDefault);
  // Shows or hides one variable; the last one shown in the single chart stays.
  void toggleVariable(const QString& key);
  void toggleHRZones(bool on);
  void togglePaceZones(bool on);
  void togglePowerZones(bool on);
  void toggleOptimalHRZone(bool on);
  void setUseMultipleGraphs(bool on);

  // The lines of one variable in the order added; the same list until the lines change.
  const std::vector<ThresholdLine>& getThresholdsForVariable(const QString& key) const;
  void addThresholdLine(const ThresholdLine& line);
  // Ignored (no notification) when no line has the id.
  void updateThresholdLine(const ThresholdLine& line);
  void removeThresholdLine(const QString& id);
  void clearThresholdLines();
  void toggleThresholdLines(bool on);

 Q_SIGNALS:
  void changed();

 private:
  void toggleZone(const QString& key, bool on, bool& flag);

  QStringList availableMetrics_;
  QStringList unselectedMetrics_;
  bool showHRZones_ = false;
  bool showPaceZones_ = false;
  bool showPowerZones_ = false;
  bool showOptimalHRZone_ = false;
  bool useMultipleGraphs_ = false;
  bool showThresholdLines_ = true;
  bool selectionChosen_ = false;
  std::vector<ThresholdLine> thresholdLines_;
  mutable std::map<QString, std::vector<ThresholdLine>> thresholdCache_;
};

}  // namespace vadavuv::training
