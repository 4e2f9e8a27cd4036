#include "features/training/screens/components/details_text.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QLabel>

#include "l10n/app_texts.h"

namespace vadavuv::training {

QLabel* styledLabel(const QString& text, const ui::TextStyle& style, QWidget* parent, const QColor& color) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(style.font());
  const QColor c = color.isValid() ? color : style.color;
  if (!c.isValid()) return label;
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, c);
  label->setPalette(palette);
  // In the theme's text colour (not one the caller chose): the next theme's text colour on a switch.
  const auto& theme = ui::currentTheme();
  const bool strong = c != theme.bodyMedium.color && c == theme.titleLarge.color;
  if (!color.isValid() && (c == theme.bodyMedium.color || strong)) {
    QObject::connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, label, [label, strong] {
      QPalette next = label->palette();
      next.setColor(QPalette::WindowText, strong ? ui::currentTheme().titleLarge.color : ui::currentTheme().bodyMedium.color);
      label->setPalette(next);
    });
  }
  return label;
}

QLabel* sectionHeading(const QString& text, QWidget* parent) {
  auto style = ui::currentTheme().titleSmall.withWeight(400);
  style.letterSpacing = 0.5;
  return styledLabel(text, style, parent);
}

QString modelTextShown(const QString& text) {
  using l10n::Text;
  static const std::pair<const char*, Text> kTexts[] = {
      {"Power-based (TSS)", Text::loadPowerBased},
      {"Pace-based (RSS)", Text::loadPaceBased},
      {"HR-based (TRIMP)", Text::loadHrBased},
      {"Effort Score", Text::loadEffortScore},
      {"High training load. Consider 1-2 easy days or rest.", Text::loadHighLoad},
      {"Moderate training load. Easy day recommended tomorrow.", Text::loadModerateLoad},
      {"Good training stimulus. Normal recovery expected.", Text::loadGoodStimulus},
      {"Light session. Ready for more training.", Text::loadLightSession},
      {"LT HR", Text::presetLtHr},
      {"Aerobic HR", Text::presetAerobicHr},
      {"Recovery HR", Text::presetRecoveryHr},
      {"Sweet Spot", Text::presetSweetSpot},
      {"Threshold", Text::presetThreshold},
      {"Goal Pace", Text::presetGoalPace},
      {"Easy Pace", Text::presetEasyPace},
      {"Target Speed", Text::presetTargetSpeed},
      {"Max HR", Text::statsMaxHr},
      {"Max Speed", Text::statsMaxSpeed},
  };
  // The fatigue warning follows a recovery advice.
  const QString fatigue = QStringLiteral(" High accumulated fatigue - prioritize recovery.");
  const bool tired = text.endsWith(fatigue) && text.size() > fatigue.size();
  const QString head = tired ? text.chopped(fatigue.size()) : text;
  for (const auto& [english, key] : kTexts) {
    if (head == QLatin1String(english)) return l10n::uiText(key) + (tired ? l10n::uiText(Text::loadHighFatigue) : QString());
  }
  return text;
}

}  // namespace vadavuv::training
