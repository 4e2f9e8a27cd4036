/*
 * Turns an import request into the function that an import job executes. The factory keeps the
 * stores and checks for a database when a run is made; the closure it returns does the work later,
 * once the job calls it with a cancel flag and a progress callback. That closure fills the
 * services of the requested provider and hands them to its parser. Athlete settings found in a
 * Garmin export travel back through the proposal shared with the request, not through the result.
 */
#include "integrations/screens/historical_import_runs.h"

#include <stdexcept>

#include "data/vadavuv_database.h"
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"
#include "features/training/data/save_session.h"
#include "integrations/garmin/history_file_parsing/garmin_history_data_parse_and_save.h"
#include "integrations/polar/history_file_parsing/polar_history_data_parse_and_save.h"
#include "utils/thread_scheduling.h"

namespace vadavuv::integrations {

HistoryImportRunFactory historyImportRunsOver(HistoryImportStores stores) {
  return [stores = std::move(stores)](const HistoryImportRequest& request) -> history::ExportImportJob::Run {
    // Thrown while the run is being made, so the factory's caller gets the error before any import
    // starts.
    if (!stores.database) throw std::runtime_error("The database is not open");
    auto database = stores.database;
    const training::TrainingServices training = stores.training;
    // Everything is captured by value: the run may outlast the request it was made from, and its
    // share of the database keeps the raw pointers handed out below valid.
    return [database, training, request](const std::atomic<bool>& cancel,
                                                   const history::ExportImportProgressCallback& progress) {
      history::ExportImportOptions options;
      // The flag belongs to the job and is only pointed to, so a cancel set during the run is seen
      // by the parser.
      options.cancel = &cancel;
      options.workers = history::parseWorkersFor(processorsToRunOn());
      if (request.provider == HistoryImportProvider::polar) {
        polar::PolarHistoryImportServices services;
        services.database = database.get();
        services.analytical = training.analytical.get();
        services.saveSessions = training::saveTrainingSessions(*database, training);
        // Polar takes the dates as the exact instants of the request, whereas Garmin below gets
        // whole calendar days.
        return polar::PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
            services, request.path, request.polarKinds, request.startDate, request.endDate, request.shouldOverride,
            progress, options);
      }
      garmin::GarminHistoryImportServices services;
      services.database = database.get();
      services.analytical = training.analytical.get();
      services.saveSessions = training::saveTrainingSessions(*database, training);
      // The export's zones never replace the athlete's silently: the run only holds them, and the
      // dialog asks once it has ended. Without a holder they are not stored at all.
      if (const auto proposal = request.settingsProposal) {
        // The lambda shares ownership of the proposal. Returning true reports the zones as
        // accepted although nothing is stored yet; a second call would replace the first one's
        // values.
        services.updateHeartRateZones = [proposal](const athlete::UpdateHeartRateZonesParams& p) {
          proposal->heartRate = p;
          return true;
        };
        services.updatePowerZones = [proposal](const athlete::UpdatePowerZonesParams& p) {
          proposal->power = p;
          return true;
        };
      } else {
        services.updateHeartRateZones = [](const athlete::UpdateHeartRateZonesParams&) { return false; };
        services.updatePowerZones = [](const athlete::UpdatePowerZonesParams&) { return false; };
      }
      // The dialog's range, by local calendar day, for every kind with dates; none: every date.
      if (request.startDate) options.firstDay = request.startDate->toLocalTime().date();
      // Converting to local time first matters near midnight: an end of 23:30 UTC on 10 March is
      // 00:30 on 11 March at UTC+1, so the last day becomes 11 March.
      if (request.endDate) options.lastDay = request.endDate->toLocalTime().date();
      return garmin::GarminHistoryDataParseAndSave().parseAndSaveHistoryData(services, request.garminKinds, progress,
                                                                             request.shouldOverride, request.path, options);
    };
  };
}

}  // namespace vadavuv::integrations
