/*
 * Builds the labels of the training pages and puts the training model's English texts into the
 * user's language. The label builder sets font and colour once and, when the colour is one of two
 * theme text colours, ties the label to later theme changes. The text translation works backwards:
 * it recognises the English wording, finds its key, and fetches that key's text in the current
 * language.
 */
#include "features/training/screens/components/details_text.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QLabel>

#include "l10n/app_localizations.h"
#include "l10n/made_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

QLabel* styledLabel(const QString& text, const ui::TextStyle& style, QWidget* parent, const QColor& color) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(style.font());
  const QColor c = color.isValid() ? color : style.color;
  // With neither colour valid the palette is left untouched, so the label keeps the colours it
  // inherits.
  if (!c.isValid()) return label;
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, c);
  label->setPalette(palette);
  // In the theme's text colour (not one the caller chose): the next theme's text colour on a switch.
  const auto& theme = ui::currentTheme();
  // Remembers which of the two text colours the label uses; where a theme gives both the same
  // colour, it counts as the body colour.
  const bool strong = c != theme.bodyMedium.color && c == theme.titleLarge.color;
  if (!color.isValid() && (c == theme.bodyMedium.color || strong)) {
    // The label is the connection's context, so the connection ends with it.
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
  using l10n::SessionText;
  // The load model's and the presets' names and advice, made in English.
  static const l10n::TextKey kTexts[] = {
      SessionText::loadPowerBased,   SessionText::loadPaceBased,    SessionText::loadHrBased,
      SessionText::loadEffortScore,  SessionText::loadHighLoad,     SessionText::loadModerateLoad,
      SessionText::loadGoodStimulus, SessionText::loadLightSession, SessionText::presetLtHr,
      SessionText::presetAerobicHr,  SessionText::presetRecoveryHr, SessionText::presetSweetSpot,
      SessionText::presetThreshold,  SessionText::presetGoalPace,   SessionText::presetEasyPace,
      SessionText::presetTargetSpeed, SessionText::statsMaxHr,      SessionText::statsMaxSpeed,
  };
  // The fatigue warning follows a recovery advice.
  const QString fatigue = l10n::lookupAppLocalizations(QStringLiteral("en")).text(SessionText::loadHighFatigue);
  // The size check keeps a text that is nothing but the warning from being split into an empty
  // head.
  const bool tired = text.endsWith(fatigue) && text.size() > fatigue.size();
  const QString head = tired ? text.chopped(fatigue.size()) : text;
  // A total of several kinds names them: "Mixed (TSS + TRIMP)".
  const QString mixed = l10n::lookupAppLocalizations(QStringLiteral("en")).text(SessionText::loadMixed);
  // The part before the placeholder: with "Mixed (%1)" it is "Mixed (", so "Mixed (TSS + TRIMP)"
  // yields "TSS + TRIMP" once the closing bracket is chopped.
  const QString mixedHead = mixed.section(QStringLiteral("%1"), 0, 0);
  if (head.startsWith(mixedHead) && head.endsWith(QLatin1Char(')')) && mixedHead.size() > 0)
    return l10n::uiText(SessionText::loadMixed).arg(head.mid(mixedHead.size()).chopped(1));
  if (const auto key = l10n::keyOfEnglish(head, kTexts)) {
    return l10n::uiText(*key) + (tired ? l10n::uiText(SessionText::loadHighFatigue) : QString());
  }
  // Returns the whole text, including a warning that was split off above.
  return text;
}

}  // namespace vadavuv::training
