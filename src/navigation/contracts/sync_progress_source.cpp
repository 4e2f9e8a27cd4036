#include "navigation/contracts/sync_progress_source.h"

namespace vadavuv::ui::components {
namespace {

QString kindText(SyncDomain type) {
  switch (type) {
    case SyncDomain::training:
      return QStringLiteral("training sessions");
    case SyncDomain::sleep:
      return QStringLiteral("sleep records");
    case SyncDomain::activity:
      return QStringLiteral("activity summaries");
    case SyncDomain::sensing:
      return QStringLiteral("sensing records");
    case SyncDomain::stress:
      return QStringLiteral("stress records");
  }
  return {};
}

}  // namespace

QString SyncDataTypeProgress::getDisplayText() const {
  const QString n = totalCount ? QStringLiteral("%1/%2").arg(count).arg(*totalCount) : QString::number(count);
  const QString kind = kindText(dataType);
  switch (status) {
    case SyncDataTypeStatus::inProgress:
      return QStringLiteral("Syncing %1 (%2)").arg(kind, n);
    case SyncDataTypeStatus::completed:
      return QStringLiteral("%1 %2 synced").arg(n, kind);
    case SyncDataTypeStatus::failed:
      return QStringLiteral("%1 sync failed").arg(kind);
    case SyncDataTypeStatus::skipped:
      return QStringLiteral("%1 skipped").arg(kind);
  }
  return {};
}

}  // namespace vadavuv::ui::components
