/*
 * Builds the localised status line of one data kind from its count, optional total and state.
 */
#include "navigation/contracts/sync_progress_source.h"

#include "l10n/texts/integration_texts.h"

namespace vadavuv::ui::components {
namespace {

QString kindText(SyncDomain type) {
  switch (type) {
    case SyncDomain::training:
      return l10n::uiText(l10n::IntegrationText::syncKindTraining);
    case SyncDomain::sleep:
      return l10n::uiText(l10n::IntegrationText::syncKindSleep);
    case SyncDomain::activity:
      return l10n::uiText(l10n::IntegrationText::syncKindActivity);
    case SyncDomain::sensing:
      return l10n::uiText(l10n::IntegrationText::syncKindSensing);
    case SyncDomain::stress:
      return l10n::uiText(l10n::IntegrationText::syncKindStress);
  }
  // The switch has no default, so a compiler can warn about an unhandled enumerator; this return
  // covers values outside the enum.
  return {};
}

}  // namespace

QString SyncDataTypeProgress::getDisplayText() const {
  // With a total, 3 of 10 reads "3/10"; without one, just "3". A total of zero still counts as
  // present.
  const QString n = totalCount ? QStringLiteral("%1/%2").arg(count).arg(*totalCount) : QString::number(count);
  const QString kind = kindText(dataType);
  switch (status) {
    case SyncDataTypeStatus::inProgress:
      return l10n::uiText(l10n::IntegrationText::syncProgressRunning).arg(kind, n);
    case SyncDataTypeStatus::completed:
      // The placeholders swap roles: here the number fills %1, in the running text the kind does.
      // Translations must keep to that.
      return l10n::uiText(l10n::IntegrationText::syncProgressDone).arg(n, kind);
    case SyncDataTypeStatus::failed:
      return l10n::uiText(l10n::IntegrationText::syncProgressFailed).arg(kind);
    case SyncDataTypeStatus::skipped:
      return l10n::uiText(l10n::IntegrationText::syncProgressSkipped).arg(kind);
  }
  return {};
}

}  // namespace vadavuv::ui::components

#include "moc_sync_progress_source.cpp"
