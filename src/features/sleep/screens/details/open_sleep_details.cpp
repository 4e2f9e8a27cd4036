/*
 * Turns a sleep id, or a query row that holds one, into a details page for that night. A row is
 * first reduced to id, provider and title; these go to the open call, which builds the page and
 * hands it to the navigator. The page gets a loader rather than a night, so the database read runs
 * on the work pool and not on the calling thread.
 */
#include "features/sleep/screens/details/open_sleep_details.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/sleep/data/sleep_queries.h"
#include "features/sleep/model/sleep_map_readers.h"
#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "features/sleep/screens/details/sleep_details_view_with_query.h"
#include "l10n/texts/sleep_texts.h"
#include "navigation/dialog_host.h"
#include "navigation/vadavuv_navigator.h"
#include "utils/work_pool.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"

#include <QtConcurrent>

namespace vadavuv::sleep {

QWidget* buildSleepDetailsById(const SleepDetailsServices& services, const QString& id,
                               const std::optional<QString>& integration) {
  // The lambdas capture these shared pointers by value, so a running lookup keeps both stores
  // alive whatever happens to `services`.
  auto database = services.database;
  auto analytical = services.analytical;
  // Stays an empty function without a database.
  SleepLookupLoader loader;
  if (database) {
    loader = [database, analytical, id, integration] {
      return QtConcurrent::run(workPool(), [database, analytical, id, integration] {
        SleepLookup result;
        // A std::exception ends as text in the result, so the future still delivers a SleepLookup
        // instead of rethrowing where it is read.
        try {
          result.sleep = getSleepByIdWithSamples(*database, analytical.get(), id, integration);
        } catch (const std::exception& e) {
          result.error = QString::fromUtf8(e.what());
        }
        return result;
      });
    };
  }
  return new SleepDetailsViewWithQuery(id, integration, std::move(loader), services.charts);
}

void openSleepDetailsById(const SleepDetailsServices& services, const QString& id,
                          const std::optional<QString>& integration, const QString& title) {
  navigation::VadavuvNavigator::to(services.dialogs ? services.dialogs->pageNavigator() : nullptr,
                                   buildSleepDetailsById(services, id, integration), title);
}

std::optional<SleepRowIdentity> sleepRowIdentity(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  SleepRowIdentity out;
  const QString integration = detectSleepIntegration(row);
  // An undetected provider stays unset, and the lookup then gets the id alone.
  if (!integration.isEmpty() && integration != QLatin1String("unknown")) out.integration = integration;
  // An integer id such as 42 becomes "42"; an empty string, a fraction or null gives nothing, and
  // the search moves on to the next id key.
  const auto text = [](const Json& v) -> std::optional<QString> {
    if (v.is_string() && !v.get<std::string>().empty()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer()) return QString::number(v.get<qint64>());
    return std::nullopt;
  };
  for (auto it = row.begin(); it != row.end(); ++it) {
    const std::string& k = it.key();
    // ".sleep.id" has 9 characters: "oura.sleep.id" has 13 and is compared from position 4. The
    // size test comes first because size() - 9 would wrap around on a shorter key.
    const bool idKey = k == "id" || k == "sleep.id" || (k.size() > 9 && k.compare(k.size() - 9, 9, ".sleep.id") == 0);
    if (!idKey) continue;
    if (const auto id = text(*it)) {
      out.id = *id;
      break;
    }
  }
  if (out.id.isEmpty()) return std::nullopt;
  out.title = l10n::uiText(l10n::SleepText::sleepDetailsTitle);
  for (auto it = row.begin(); it != row.end(); ++it) {
    const std::string& k = it.key();
    // The same suffix test with the 11 characters of ".sleep.date".
    if (k != "date" && k != "sleep.date" && !(k.size() > 11 && k.compare(k.size() - 11, 11, ".sleep.date") == 0)) continue;
    QDateTime date;
    // Integers are read as milliseconds since the epoch, strings as ISO dates.
    if (it->is_number_integer()) date = QDateTime::fromMSecsSinceEpoch(it->get<qint64>());
    if (it->is_string()) date = QDateTime::fromString(QString::fromStdString(it->get<std::string>()), Qt::ISODate);
    if (date.isValid()) out.title = l10n::uiText(l10n::SleepText::sleepDetailsTitleOf).arg(ui::DateFormatHelper::formatDate(nullptr, date));
    // The first date key decides: if its value does not parse, the plain title set above stays.
    break;
  }
  return out;
}

void openSleepDetailsForRow(const SleepDetailsServices& services, const Json& row) {
  const auto identity = sleepRowIdentity(row);
  if (!identity) return;
  openSleepDetailsById(services, identity->id, identity->integration, identity->title);
}

}  // namespace vadavuv::sleep
