#pragma once

#include "integrations/screens/historical_import_request.h"

class QWidget;

namespace vadavuv::athlete {
struct AthleteSettingsProposal;
class UpdateAthleteSettingsUseCase;
}  // namespace vadavuv::athlete

namespace vadavuv::integrations {

// Once an account export's run has ended: when its settings (zones, FTP, max heart rate) differ
// from the athlete's, names each one with the athlete's value and the export's and asks; stores
// them only when the athlete takes the export's, and says so in the report's line.
SettledAthleteSettings settleImportedAthleteSettings(QWidget* context, athlete::UpdateAthleteSettingsUseCase& settings,
                                      const athlete::AthleteSettingsProposal& proposal);

}  // namespace vadavuv::integrations
