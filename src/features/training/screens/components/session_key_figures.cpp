/*
 * Turns a session into a list of label, value and unit texts, then into a wrapping row of small
 * widgets. keyFigures decides which figures appear and formats them; buildKeyFigures only lays out
 * what it is given. The device helpers turn stored maker and model codes into readable words. All
 * texts are fixed when built, so a change of units or language needs a new list and new widgets.
 */
#include "features/training/screens/components/session_key_figures.h"

#include <cmath>

#include "common_components/data_display/attempt_to_format_data.h"
#include "features/training/screens/components/details_text.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "features/training/model/session_model.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// A stored maker or model that names nothing.
bool deviceTextIsUnknown(const QString& text) {
  // Case and outer spaces are ignored, so "Unknown", "product.unknown" and "-1" all count as
  // naming nothing.
  const QString t = text.trimmed().toLower();
  return t.isEmpty() || t == QLatin1String("unknown") || t.endsWith(QLatin1String(".unknown")) || t == QLatin1String("-1");
}

QString deviceMakerWords(const QString& maker) {
  if (deviceTextIsUnknown(maker)) return {};
  const QString m = maker.trimmed();
  if (m.compare(QLatin1String("polarElectro"), Qt::CaseInsensitive) == 0) return QStringLiteral("Polar");
  // Only the first letter changes; "acmeSports" becomes "AcmeSports", without a space.
  return m.left(1).toUpper() + m.mid(1);
}

// A profile name as written ("fr945", "edgeExplore2") in words: known families by their names,
// otherwise split where letters meet digits or a capital.
QString deviceModelWords(QString model) {
  model = model.trimmed();
  const qsizetype dot = model.indexOf(QLatin1Char('.'));
  // Drops a qualifier such as "someProduct." but leaves other names with a dot whole. This comes
  // first because the comparisons below expect the bare name.
  if (dot >= 0 && model.left(dot).endsWith(QLatin1String("Product"))) model = model.mid(dot + 1);
  static const std::pair<const char*, const char*> kNamed[] = {
      {"hrmRunSingleByteProductId", "HRM-Run"}, {"oHR", "Optical heart rate"}, {"connectiqSimulator", "Connect IQ simulator"},
      {"androidAntplusPlugin", "Android ANT+ plugin"}, {"connect", "Connect"}};
  // These match the entire name and its case, so "connect" does not catch "connectiqSimulator" and
  // their order is free.
  for (const auto& [code, words] : kNamed)
    if (model == QLatin1String(code)) return QString::fromLatin1(words);
  static const std::pair<const char*, const char*> kFamilies[] = {{"fr", "Forerunner"}, {"hrm", "HRM"}};
  QString words;
  qsizetype i = 0;
  for (const auto& [prefix, family] : kFamilies) {
    const QLatin1String p(prefix);
    // The digit after the prefix is required: "fr945" takes the family name, while "friend" is
    // left to the general splitting.
    if (model.startsWith(p) && model.size() > p.size() && model.at(p.size()).isDigit()) {
      words = QString::fromLatin1(family);
      i = p.size();
      break;
    }
  }
  // For "fr945" the loop starts at index 2 with the family already in words; the 9 follows a
  // letter, so a space goes in first, giving "Forerunner 945". "edgeExplore2" starts at 0 and
  // becomes "Edge Explore 2". A run of capitals stays together, as only a capital after a
  // non-capital starts a word.
  for (; i < model.size(); ++i) {
    const QChar c = model.at(i);
    const QChar before = i > 0 ? model.at(i - 1) : QChar();
    const bool startsWord = words.isEmpty() || (c.isDigit() && !before.isDigit()) ||
                            (c.isUpper() && !before.isUpper()) || (c.isLetter() && before.isDigit());
    if (startsWord && !words.isEmpty() && !words.endsWith(QLatin1Char(' '))) words += QLatin1Char(' ');
    // The first letter of each word is raised, including one after digits: "945x" ends up as "945
    // X".
    words += words.isEmpty() || words.endsWith(QLatin1Char(' ')) ? c.toUpper() : c;
  }
  return words;
}

}  // namespace

QString deviceDisplayName(const Device& device) {
  const QString maker = deviceMakerWords(device.manufacturer);
  const QString model = deviceTextIsUnknown(device.product) ? QString() : deviceModelWords(device.product);
  if (maker.isEmpty() && model.isEmpty()) return l10n::uiText(l10n::SessionText::detailsUnknownDevice);
  if (model.isEmpty()) return maker;
  // Avoids naming the maker twice: maker "Acme" with model "Acme One" gives "Acme One".
  if (maker.isEmpty() || model.startsWith(maker, Qt::CaseInsensitive)) return model;
  return maker + QLatin1Char(' ') + model;
}

// The order of the pushes is the order on screen. Date, integration, duration and distance are
// always present; the others appear only when there is something to show, so callers can't rely on
// a figure's position.
std::vector<KeyFigure> keyFigures(const TrainingSession& s, const DisplayUnits& units, const QString& dateText) {
  std::vector<KeyFigure> out;
  out.push_back({l10n::uiText(l10n::CommonText::tableDate), dateText, {}});
  if (s.device) out.push_back({l10n::uiText(l10n::SessionText::detailsDevice), deviceDisplayName(*s.device), {}});
  out.push_back({l10n::uiText(l10n::SessionText::detailsIntegration), ui::components::getIntegrationDisplayName(s.integration), {}});
  // From the times, not the stored duration.
  const Duration length = seconds(wholeSeconds(s.endTime.difference(s.startTime)));
  out.push_back({l10n::uiText(l10n::MetricsText::metricFieldDuration), ui::prettyFormat(length), {}});
  // Units marked alreadyConverted skip the yard conversion, which expects metres. A 1500 m swim
  // gives 1500 / 0.9144 = 1640.4, shown as 1640 yd.
  if (units.miles && !units.alreadyConverted && isSwimType(s.type)) {
    // A swim in imperial units is measured in yards, as its pool is.
    out.push_back({l10n::uiText(l10n::MetricsText::metricFieldDistance),
                   QString::number(static_cast<qint64>(std::llround(s.totalDistance / 0.9144))), QStringLiteral("yd")});
  } else {
    out.push_back({l10n::uiText(l10n::MetricsText::metricFieldDistance), ui::toFixed(units.distance(s.totalDistance), 2),
                   units.distanceUnit()});
  }
  if (s.caloriesTotal > 0) out.push_back({l10n::uiText(l10n::MetricsText::metricFieldCalories), QString::number(s.caloriesTotal), QStringLiteral("kcal")});
  if (s.ascentTotal > 0)
    out.push_back({l10n::uiText(l10n::MetricsText::metricFieldAscent), ui::toFixed(units.elevation(s.ascentTotal), 0), units.elevationUnit()});
  if (s.descentTotal > 0)
    out.push_back({l10n::uiText(l10n::MetricsText::metricFieldDescent), ui::toFixed(units.elevation(s.descentTotal), 0), units.elevationUnit()});
  if (s.integration == QStringLiteral("polar")) {
    // A missing or zero load adds no figure. The interpretation text takes the unit's place and is
    // empty when the session has none.
    const auto load = [&](const QString& label, const std::optional<double>& v, const std::optional<QString>& text) {
      if (v && *v > 0) out.push_back({label, ui::toFixed(*v, 1), text.value_or(QString())});
    };
    load(l10n::uiText(l10n::SessionText::detailsCardioLoad), s.polarCardioLoad, s.polarCardioLoadInterpretation);
    load(l10n::uiText(l10n::SessionText::detailsMuscleLoad), s.polarMuscleLoad, s.polarMuscleLoadInterpretation);
    load(l10n::uiText(l10n::SessionText::detailsPerceivedLoad), s.polarPerceivedLoad, s.polarPerceivedLoadInterpretation);
  }
  return out;
}

CompactLabeledData::CompactLabeledData(const QString& label, const QString& value, const QString& unit, QWidget* parent)
    : QWidget(parent) {
  const auto& theme = ui::currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(styledLabel(label, theme.labelSmall, this, ui::withOpacity(theme.colorScheme.onSurface, 0.6)));
  auto* valueRow = new QHBoxLayout;
  valueRow->setSpacing(4);
  auto* valueLabel = styledLabel(value, theme.titleMedium.withWeight(700), this);
  valueLabel->setObjectName(QStringLiteral("value"));
  valueRow->addWidget(valueLabel, 0, Qt::AlignBottom);
  // An empty unit gets no label, so no spacing is left behind the value.
  if (!unit.isEmpty()) {
    valueRow->addWidget(styledLabel(unit, theme.labelSmall, this, ui::withOpacity(theme.colorScheme.onSurface, 0.6)), 0,
                        Qt::AlignBottom);
  }
  // Takes up the spare width, keeping the unit right beside its value.
  valueRow->addStretch(1);
  column->addLayout(valueRow);
}

QWidget* buildKeyFigures(const std::vector<KeyFigure>& figures, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("keyFigures"));
  auto* flow = new ui::FlowLayout(box, 24, 24);
  for (const auto& f : figures) {
    auto* item = new CompactLabeledData(f.label, f.value, f.unit, box);
    // The name contains the label as displayed, so for figures from keyFigures it changes with the
    // language.
    item->setObjectName(QStringLiteral("figure_") + f.label);
    flow->addWidget(item);
  }
  return box;
}

}  // namespace vadavuv::training

#include "moc_session_key_figures.cpp"
