#pragma once

#include "features/training/screens/comparison/session_comparison_view.h"
#include "features/training/screens/components/detail_screens.h"

#include <QString>

namespace vadavuv::training {

// The comparison of the stored session `sessionId` with others: the view opens in detail with
// the session on its bench and the picker of the other stored sessions open.
SessionComparisonView* buildSessionComparison(const SessionComparisonServices& services, const QString& sessionId);
void openSessionComparison(const DetailScreens& screens, const SessionComparisonServices& services,
                           const QString& sessionId);

}  // namespace vadavuv::training
