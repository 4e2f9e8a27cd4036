#pragma once

#include "features/training/screens/components/graph/graph_utils.h"

#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace vadavuv::training {

class GraphSettingsNotifier;

// The graph's controls at phone widths: a settings button in place of the toolbar, and the
// "Metrics" sheet with every display choice. Choices go straight to the page's settings or the
// graph's axis-side map; nothing is kept here.
class TrainingMultiValueGraphMobile {
 public:
  static QWidget* buildMobileControlButton(std::function<void()> onPressed, QWidget* parent);
  // Shows the sheet modally; `onChanged` runs after each choice. Returns once it is closed (after
  // opening the threshold-lines panel when the user asked for it).
  static void openVariableSelectionSheet(QWidget* context, GraphSettingsNotifier* settings,
                                         std::function<void()> onChanged, std::map<QString, YAxisSide>& axisSides);
  static QString variableDisplayName(const QString& key);
};

}  // namespace vadavuv::training
