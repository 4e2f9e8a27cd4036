/*
 * Keeps the state of the comparison chart's choices and recomputes what is offered whenever the
 * sessions or the selection change. Both entry points first find the standard variables the
 * sessions hold and then rebuild the chips, an order that matters because the chips start from
 * that list. Sides and colours are remembered per variable and outlive its deselection, so a
 * variable chosen again looks as it did before.
 */
#include "features/training/screens/components/graph/multi_session_graph_choices.h"

#include "features/training/screens/components/graph/multi_session_graph_data.h"
#include "features/training/screens/components/graph/multi_session_script_runs.h"

#include <algorithm>

namespace vadavuv::training {
namespace ms = multi_session;

namespace {

// Seeds the colour map of each new instance. Its seven entries also count in the palette index
// worked out for scripts.
const QHash<QString, QColor>& defaultVariableColors() {
  static const QHash<QString, QColor> colors{
      {"hr", QColor::fromRgba(0xFFD32F2F)},      {"speed", QColor::fromRgba(0xFF1976D2)},
      {"pace", QColor::fromRgba(0xFF7B1FA2)},    {"power", QColor::fromRgba(0xFFE91E63)},
      {"cadence", QColor::fromRgba(0xFF1565C0)}, {"distance", QColor::fromRgba(0xFF8E24AA)},
      {"altitude", QColor::fromRgba(0xFF455A64)}};
  return colors;
}

}  // namespace

const std::vector<QColor>& multiSessionColorPalette() {
  static const std::vector<QColor> palette{
      QColor::fromRgba(0xFF2196F3), QColor::fromRgba(0xFF4CAF50), QColor::fromRgba(0xFFFF9800),
      QColor::fromRgba(0xFF9C27B0), QColor::fromRgba(0xFFF44336), QColor::fromRgba(0xFF009688),
      QColor::fromRgba(0xFFE91E63), QColor::fromRgba(0xFF3F51B5), QColor::fromRgba(0xFF00BCD4),
      QColor::fromRgba(0xFF795548)};
  return palette;
}

MultiSessionGraphChoices::MultiSessionGraphChoices() : colors_(defaultVariableColors()) {}

// An existing selection is left alone, even if these sessions no longer hold its variables.
// Sessions with only power and cadence, say, leave the selection empty, as neither is a default.
void MultiSessionGraphChoices::offerFor(const std::vector<Json>& sessionMaps, const MultiSessionScriptRuns& scripts) {
  offerStandard(sessionMaps);
  updateChips(scripts);
  if (!selected_.isEmpty() || standard_.isEmpty()) return;
  for (const char* first : {"hr", "speed", "pace"}) {
    if (standard_.contains(QLatin1String(first))) {
      selected_ << QString::fromLatin1(first);
      break;
    }
  }
  updateChips(scripts);
}

void MultiSessionGraphChoices::toggleVariable(const QString& variable, const std::vector<Json>& sessionMaps,
                                              const MultiSessionScriptRuns& scripts) {
  if (selected_.contains(variable))
    selected_.removeAll(variable);
  else
    selected_ << variable;
  offerStandard(sessionMaps);
  updateChips(scripts);
}

// The standard variables any of the sessions holds, sorted.
void MultiSessionGraphChoices::offerStandard(const std::vector<Json>& sessionMaps) {
  QStringList standard;
  for (const QString& variable : standardSampleVariables()) {
    // One session with a non-empty list is enough. A session without an integration text adds
    // nothing, because its sample keys cannot be formed.
    const bool held = std::any_of(sessionMaps.begin(), sessionMaps.end(), [&](const Json& m) {
      const auto integration = ms::integrationOf(m);
      return integration && ms::hasSamples(m, *integration, variable);
    });
    if (held) standard << variable;
  }
  standard.sort();
  standard_ = standard;
}

// The standard variables held and the scripts chosen; a script gets a side and a colour of its
// own when first offered.
void MultiSessionGraphChoices::updateChips(const MultiSessionScriptRuns& scripts) {
  QStringList chips = standard_;
  // Only chosen scripts become chips; a chosen standard variable that no session holds gets none.
  for (const QString& v : selected_)
    if (scripts.isScriptVariable(v) && !chips.contains(v)) chips << v;
  chips.sort();
  chips_ = chips;

  for (const QString& v : chips) {
    // Inserted only when absent, so a side set by the user survives each rebuild.
    if (!sides_.contains(v)) sides_.insert(v, TrainingGraphYAxisSide::left);
    if (scripts.isScriptVariable(v) && !colors_.contains(v)) {
      const auto& palette = multiSessionColorPalette();
      const int n = static_cast<int>(palette.size());
      // The index grows with each script coloured and wraps round the ten palette colours. With
      // seven default colours and three standard variables held, the first script gets 7 - 3 = 4
      // and the next 5. Adding n before the second remainder keeps a negative difference inside
      // the palette.
      const int index = ((static_cast<int>(colors_.size()) - static_cast<int>(standard_.size())) % n + n) % n;
      colors_.insert(v, palette[static_cast<std::size_t>(index)]);
    }
  }
}

TrainingGraphYAxisSide MultiSessionGraphChoices::sideOf(const QString& variable) const {
  return sides_.value(variable, TrainingGraphYAxisSide::left);
}

// Goes over all remembered sides, including those of variables not chosen now.
bool MultiSessionGraphChoices::anyRightSide() const {
  return std::any_of(sides_.begin(), sides_.end(), [](TrainingGraphYAxisSide s) { return s == TrainingGraphYAxisSide::right; });
}

}  // namespace vadavuv::training
