#pragma once

#include "features/training/screens/components/graph/multi_session_graph_types.h"
#include "utils/json.h"

#include <QColor>
#include <QHash>
#include <QStringList>

#include <vector>

namespace vadavuv::training {

class MultiSessionScriptRuns;

// The sessions' colours when the caller gives none, in the order of the sessions.
const std::vector<QColor>& multiSessionColorPalette();

// What the comparison chart of several sessions draws: the variables offered (the standard ones
// any session holds, and the scripts chosen) and chosen, each one's side and colour, along which
// x, averaged or not, in one chart or one per variable.
class MultiSessionGraphChoices {
 public:
  MultiSessionGraphChoices();

  // Offers the variables of these sessions; with nothing chosen yet, the first held of heart
  // rate, speed and pace is chosen.
  void offerFor(const std::vector<Json>& sessionMaps, const MultiSessionScriptRuns& scripts);
  // Chooses a variable or drops it, offering again for the sessions as they are now.
  void toggleVariable(const QString& variable, const std::vector<Json>& sessionMaps, const MultiSessionScriptRuns& scripts);
  void setSide(const QString& variable, TrainingGraphYAxisSide side) { sides_.insert(variable, side); }
  void setXAxisMode(TrainingGraphXAxisDisplayMode mode) { xAxisMode_ = mode; }
  void toggleAverages() { showAverages_ = !showAverages_; }
  void toggleMultipleGraphs() { showMultipleGraphs_ = !showMultipleGraphs_; }

  const QStringList& selectedVariables() const { return selected_; }
  const QStringList& availableChipVariables() const { return chips_; }
  const QStringList& availableStandardVariables() const { return standard_; }
  TrainingGraphYAxisSide sideOf(const QString& variable) const;
  bool anyRightSide() const;
  QColor colorOf(const QString& variable) const { return colors_.value(variable, QColor(Qt::gray)); }
  TrainingGraphXAxisDisplayMode xAxisMode() const { return xAxisMode_; }
  bool showAverages() const { return showAverages_; }
  bool showMultipleGraphs() const { return showMultipleGraphs_; }

 private:
  void offerStandard(const std::vector<Json>& sessionMaps);
  void updateChips(const MultiSessionScriptRuns& scripts);

  QStringList selected_;
  QStringList chips_;
  QStringList standard_;
  QHash<QString, TrainingGraphYAxisSide> sides_;
  QHash<QString, QColor> colors_;
  TrainingGraphXAxisDisplayMode xAxisMode_ = TrainingGraphXAxisDisplayMode::timeFromStart;
  bool showAverages_ = false;
  bool showMultipleGraphs_ = false;
};

}  // namespace vadavuv::training
