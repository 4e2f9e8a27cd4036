#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_axes.h"

#include <algorithm>

namespace vadavuv::ui::graph {

QString xAxisNameFor(const VadavuvVariable& variable) {
  return QString::fromLatin1(variable.xAxisSide == XAxisSide::top ? kSecondaryXAxisName : kPrimaryXAxisName);
}

QString yAxisNameFor(const VadavuvVariable& variable) {
  return QString::fromLatin1(variable.yAxisSide == YAxisSide::right ? kSecondaryYAxisName : kPrimaryYAxisName);
}

bool hasTopXAxis(const std::vector<VadavuvVariable>& variables) {
  return std::any_of(variables.begin(), variables.end(),
                     [](const VadavuvVariable& v) { return v.xAxisSide == XAxisSide::top; });
}

bool hasRightYAxis(const std::vector<VadavuvVariable>& variables) {
  return std::any_of(variables.begin(), variables.end(),
                     [](const VadavuvVariable& v) { return v.yAxisSide == YAxisSide::right; });
}

double xAxisLabelRotation(XAxisType type, bool rotateXAxisLabels) {
  if (!rotateXAxisLabels) return 0.0;
  return type == XAxisType::date || type == XAxisType::category ? 45.0 : 0.0;
}

}  // namespace vadavuv::ui::graph
