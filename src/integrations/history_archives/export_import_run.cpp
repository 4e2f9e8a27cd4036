/*
 * Builds the outcome of an import and words it for the user, maps exceptions to refusal reasons,
 * and paces the analytical store's checkpoints. Counts and refusals gather per kind in the report;
 * the summary walks that list once, in order of first mention, and words each entry. Refusal
 * reasons stay in English inside the report and are put into the user's language only while the
 * summary is built, because the count of memory refusals compares them with a fixed English text.
 */
#include "integrations/history_archives/export_import_run.h"

#include <QStringList>

#include <algorithm>
#include <new>

#include "data/duckdb/duckdb_service.h"
#include "integrations/history_archives/export_texts.h"
#include "l10n/texts/integration_texts.h"
#include "utils/process_memory.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations::history {

// Adds the kind at its first mention, so a later call for the same name finds that entry again.
// The reference points into the `kinds` vector: a call that adds another kind may move the
// entries, so take it anew rather than keep it across calls.
KindReport& ExportImportReport::kind(const QString& name) {
  for (auto& [k, report] : kinds) {
    if (k == name) return report;
  }
  kinds.emplace_back(name, KindReport{});
  return kinds.back().second;
}

// Unlike `kind()`, a lookup here adds nothing, so asking for a kind does not give it a line in the
// summary.
const KindReport* ExportImportReport::find(const QString& name) const {
  for (const auto& [k, report] : kinds) {
    if (k == name) return &report;
  }
  return nullptr;
}

int ExportImportReport::imported(const QString& name) const {
  const KindReport* report = find(name);
  return report ? report->imported : 0;
}

QString exportKindDisplayName(const QString& kind) {
  // The texts of the import dialogs' choices; the kinds that only complete the nights have none.
  using l10n::TextKey;
  using l10n::IntegrationText;
  // The map holds text keys, not texts, so the wording is asked for on each call. `sleepData` and
  // `sleepResult` share a name: a report with both shows two lines with the same label.
  static const std::map<QString, TextKey> names = {
      {QStringLiteral("trainingSession"), IntegrationText::historyKindTraining},
      {QStringLiteral("dailyActivity"), IntegrationText::historyKindDailyActivity},
      {QStringLiteral("dailyWellness"), IntegrationText::historyKindDailyWellness},
      {QStringLiteral("heartRateZones"), IntegrationText::historyKindHrZones},
      {QStringLiteral("powerZones"), IntegrationText::historyKindPowerZones},
      {QStringLiteral("sleepData"), IntegrationText::historyKindSleep},
      {QStringLiteral("sleepResult"), IntegrationText::historyKindSleep},
      {QStringLiteral("activity"), IntegrationText::historyKindActivity},
      {QStringLiteral("hr247"), IntegrationText::historyKindHr247},
      {QStringLiteral("sleepScore"), IntegrationText::historyKindSleepScores},
      {QStringLiteral("nightlyRecovery"), IntegrationText::historyKindNightlyRecovery},
  };
  const auto it = names.find(kind);
  return it == names.end() ? kind : l10n::uiText(it->second);
}

bool ExportImportReport::foundNothing() const {
  // A refused archive counts as something found. Kinds that were mentioned but hold only zeros do
  // not, and an empty list of kinds gives true.
  if (!archiveRefusals.empty()) return false;
  return std::all_of(kinds.begin(), kinds.end(), [](const auto& entry) {
    const KindReport& r = entry.second;
    return r.imported == 0 && r.alreadyStored == 0 && r.refused.empty();
  });
}

QString ExportImportReport::rangeNotice() const {
  if (!heldFirst || !heldLast) return {};
  return l10n::uiText(l10n::IntegrationText::historyReportOutsideRange)
      .arg(heldFirst->toString(Qt::ISODate), heldLast->toString(Qt::ISODate));
}

QString ExportImportReport::summaryText() const {
  QStringList lines;
  lines << l10n::uiText(cancelled ? l10n::IntegrationText::historyReportCancelled : l10n::IntegrationText::historyReportFinished)
               .arg(filesDone)
               .arg(filesTotal);
  if (const int lacking = refusedForMemory(); lacking > 0) {
    // Joins the headline instead of starting a line, so it has to run before any other line is
    // added.
    lines.back() += l10n::uiText(l10n::IntegrationText::historyReportNoMemory).arg(lacking);
  }
  if (const QString notice = rangeNotice(); !notice.isEmpty()) lines << notice + QLatin1Char('.');
  for (const auto& [name, report] : kinds) {
    lines << l10n::uiText(l10n::IntegrationText::historyReportKindLine)
                 .arg(exportKindDisplayName(name))
                 .arg(report.imported)
                 .arg(report.alreadyStored)
                 .arg(report.refused.size());
    // Both values go in with one `arg()` call, so a file name that contains "%2" is not taken for
    // the second placeholder.
    for (const Refusal& r : report.refused) lines << QStringLiteral("  %1: %2").arg(r.file, shownExportText(r.reason));
  }
  if (!archiveRefusals.empty()) {
    lines << l10n::uiText(l10n::IntegrationText::historyReportArchiveRefused).arg(archiveRefusals.size());
    for (const Refusal& r : archiveRefusals) lines << QStringLiteral("  %1: %2").arg(r.file, shownExportText(r.reason));
  }
  return lines.join(QLatin1Char('\n'));
}

void AnalyticalCheckpoints::saved(int weight) {
  // With `every_` at 100, two batches of weight 64 give 64 (no checkpoint), then 128 (checkpoint);
  // the count restarts at 0 and the 28 over are dropped.
  since_ += weight;
  if (!store_ || since_ < every_) return;
  // Reset before the attempt: a checkpoint that throws is tried again only after another `every_`
  // of weight, not at the next save.
  since_ = 0;
  try {
    store_->checkpoint();
  } catch (const std::exception&) {
    // Logged by the store; its log is checkpointed later, at an idle moment or at close.
  }
  // The parsed files were freed on the workers' arenas, which keep the pages otherwise.
  returnFreedMemory();
}

QString outOfMemoryReason() { return englishText(l10n::IntegrationText::archiveNotEnoughMemory); }

// Gives an empty text for a null pointer. `std::bad_alloc` derives from `std::exception`, so its
// handler has to stay ahead of the general one, or a lack of memory would be worded by its
// `what()`.
QString exceptionText(std::exception_ptr error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const ExportImportError& e) {
    return e.message();
  } catch (const std::bad_alloc&) {
    return outOfMemoryReason();
  } catch (const std::exception& e) {
    // A lack of memory passed on inside another error's text.
    const QString text = QString::fromUtf8(e.what());
    return text.contains(QLatin1String("std::bad_alloc")) ? outOfMemoryReason() : text;
  } catch (...) {
    return englishText(l10n::IntegrationText::archiveUnknownError);
  }
}

// Counts by comparing the whole reason, so a refusal is found only if it carries
// `outOfMemoryReason()` unaltered. Archive refusals are not counted.
int ExportImportReport::refusedForMemory() const {
  int n = 0;
  for (const auto& [name, report] : kinds) {
    for (const Refusal& r : report.refused) n += r.reason == outOfMemoryReason() ? 1 : 0;
  }
  return n;
}

}  // namespace vadavuv::integrations::history
