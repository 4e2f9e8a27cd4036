/*
 * Compares the athlete's stored settings with those an account export proposes and, when they
 * differ, asks which to keep. The result tells the caller whether the proposal was stored, whether
 * nothing differed, and which line to add to its report. Nothing is written before the athlete
 * agrees.
 */
#include "integrations/screens/athlete_settings_question.h"

#include <QStringList>

#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"
#include "l10n/texts/integration_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

namespace vadavuv::integrations {

using l10n::IntegrationText;
using l10n::uiText;

SettledAthleteSettings settleImportedAthleteSettings(QWidget* context, athlete::UpdateAthleteSettingsUseCase& settings,
                                      const athlete::AthleteSettingsProposal& proposal) {
  const auto changes = athlete::athleteSettingChanges(settings.currentSettings(), proposal);
  // With no difference there is no dialog and the report line is empty; the second field, true
  // only here, lets the caller count the zones as already stored.
  if (changes.empty()) return {false, true, {}};
  QStringList lines;
  for (const auto& change : changes) lines << athlete::athleteSettingChangeText(change);
  // A single line for the log and the report; the dialog joins the same list with line breaks
  // instead.
  const QString listed = lines.join(QStringLiteral("; "));
  using Action = ui::VadavuvDialogAction<bool>;
  const std::optional<bool> use = ui::VadavuvDialog::alert<bool>(
      context, uiText(IntegrationText::historySettingsQuestionTitle),
      uiText(IntegrationText::historySettingsQuestion) + QLatin1Char('\n') + lines.join(QLatin1Char('\n')),
      {Action{uiText(IntegrationText::historySettingsKeep), false, ui::VadavuvDialogActionStyle::cancel},
       Action{uiText(IntegrationText::historySettingsUse), true, ui::VadavuvDialogActionStyle::primary}});
  // Dismissing the question keeps the athlete's own, as "Keep mine" does.
  if (!use.value_or(false)) return {false, false, uiText(IntegrationText::historySettingsKept).arg(listed)};
  if (!settings.apply(proposal)) {
    getLogger().error(QStringLiteral("The export's athlete settings could not be stored"), listed);
    return {false, false, uiText(IntegrationText::historySettingsNotStored).arg(listed)};
  }
  getLogger().info(QStringLiteral("Athlete settings changed from an account export: ") + listed);
  return {true, false, uiText(IntegrationText::historySettingsChanged).arg(listed)};
}

}  // namespace vadavuv::integrations
