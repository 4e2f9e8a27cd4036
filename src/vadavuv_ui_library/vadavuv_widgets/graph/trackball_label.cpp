/*
 * Builds the rich-text line a chart shows for one hovered series. html puts it together from
 * iconOf and formatTrackballValue, which in turn asks extractVariableIdentifier for the metric
 * whose formatting applies. Nothing is kept between calls.
 */
#include "vadavuv_ui_library/vadavuv_widgets/graph/trackball_label.h"

#include "vadavuv_ui_library/utils/formatters.h"
#include "l10n/number_format.h"

#include <cmath>

namespace vadavuv::ui::trackball_label {

QString extractVariableIdentifier(const QString& seriesName, const std::vector<VadavuvVariable>& variables) {
  // The first variable that matches in any of the three ways wins, so list order decides between
  // variables sharing a name. The name tests skip unnamed variables, whose empty name would
  // otherwise match an empty series name.
  for (const auto& v : variables) {
    const QString key = vadavuvVariableSeriesValueKey(v);
    if (!v.name.isEmpty() && v.name == seriesName) return v.metric;
    if (key == seriesName) return v.metric;
    if (!v.name.isEmpty() && v.name + QStringLiteral(".average") == seriesName) return v.metric;
  }
  // No variable matched: "cpu.max" gives "cpu", and a name without one of these endings comes back
  // whole.
  for (const char* ending : {".average", ".sum", ".max", ".min", ".cumulative"}) {
    const QString e = QString::fromLatin1(ending);
    if (seriesName.endsWith(e)) return seriesName.left(seriesName.size() - e.size());
  }
  return seriesName;
}

QString formatTrackballValue(const std::optional<double>& value, const std::optional<QString>& seriesName,
                             const std::vector<VadavuvVariable>& variables) {
  if (!value || std::isnan(*value)) return QStringLiteral("N/A");
  const QString metric = seriesName ? extractVariableIdentifier(*seriesName, variables) : QString();
  if (!metric.isEmpty()) return attemptToFormatVariableData(metric, *value);
  const double v = *value;
  // Below 9.0e15 a double still holds each integer exactly and the cast fits qint64, so 3.0 reads
  // "3". Fractions, larger values and infinities go to the fixed format below.
  if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 9.0e15) return QString::number(static_cast<qint64>(v));
  return l10n::formatFixed(v, 2);
}

QString iconOf(GraphType type) {
  switch (type) {
    case GraphType::area:
    case GraphType::stackedArea100:
    case GraphType::range: return QString::fromUtf8("\u25E2");        // ◢
    case GraphType::stackedBar:
    case GraphType::stackedBar100: return QString::fromUtf8("\u2586");  // ▆
    case GraphType::point: return QString::fromUtf8("\u2022");          // •
    case GraphType::bar: return QString::fromUtf8("\u258D");            // ▍
    default: return QString::fromUtf8("\u2015");  // ―
  }
}

QString html(GraphType type, const QString& seriesName, const QColor& seriesColor, const std::optional<double>& value,
             const QColor& textColor, const std::vector<VadavuvVariable>& variables) {
  const QColor icon = seriesColor.isValid() ? seriesColor : textColor;
  // All arguments go into one arg call, which fills the places in a single pass: a "%1" inside a
  // series name stays as text. Name and value are escaped so that "<" or "&" in them is shown, not
  // read as markup.
  return QStringLiteral("<span style='color:%1'>%2</span>&nbsp;<span style='color:%3'>%4</span>"
                        "&nbsp;&nbsp;<span style='color:%3; font-weight:600'>%5</span>")
      .arg(icon.name(), iconOf(type), textColor.name(), seriesName.toHtmlEscaped(),
           formatTrackballValue(value, seriesName, variables).toHtmlEscaped());
}

}  // namespace vadavuv::ui::trackball_label
