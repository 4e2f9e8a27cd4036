/*
 * Answers the palette's text search from the local database, at once or as a task to run later,
 * and passes a chosen training session to the callback given at construction.
 */
#include "features/search/screens/database_command_search.h"

#include "features/search/generic_search.h"

namespace vadavuv::search {

std::vector<Json> DatabaseCommandSearch::search(const QString& text) {
  if (!database_ || text.trimmed().isEmpty()) return {};
  return performGenericSearch(*database_, text);
}

// The text is captured by value as well, so the task needs neither this object nor the caller's
// string.
std::function<std::vector<Json>()> DatabaseCommandSearch::searchTask(const QString& text) {
  // The task keeps the database open while it runs.
  return [database = database_, text]() -> std::vector<Json> {
    if (!database || text.trimmed().isEmpty()) return {};
    return performGenericSearch(*database, text);
  };
}

void DatabaseCommandSearch::openTrainingSession(const QString& id) {
  if (openTraining_) openTraining_(id);
}

}  // namespace vadavuv::search
