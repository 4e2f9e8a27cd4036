#pragma once

#include <QString>

namespace vadavuv::training {

class SessionComparisonView;

// Entry point: the comparison of the stored session `sessionId` with others, its services from
// the registry. The view opens in detail with the session on its bench and the picker of the
// other stored sessions open. Without the database nothing opens.
SessionComparisonView* buildSessionComparison(const QString& sessionId);
void openSessionComparison(const QString& sessionId);

}  // namespace vadavuv::training
