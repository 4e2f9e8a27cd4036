/*
 * Undoes a night's relational row when its series could not be stored, and turns the failure into
 * one exception that keeps the series error as its cause. A saver hands rollBackSleepRow its
 * texts, the night's key and an undo step, which may be one of the deletes by key here. The error
 * is logged, the undo runs, and a SleepSaveException leaves in either case, its message telling
 * whether the row was undone.
 */
#include "features/sleep/sync/sleep_rollback.h"

#include "data/table/database.h"
#include "features/sleep/data/garmin_sleep_table.h"
#include "features/sleep/data/oura_sleep_table.h"
#include "features/sleep/data/polar_sleep_table.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::sleep {

const SleepRollbackTexts kOuraRollbackTexts{
    "Failed to save Oura samples to DuckDB, rolling back SQLite record", "Rolled back Oura SQLite record: ",
    "Failed to save Oura sleep samples: DuckDB write failed and SQLite record rolled back",
    "Failed to save Oura sleep samples: DuckDB write failed AND rollback failed. Database may be inconsistent."};
const SleepRollbackTexts kGarminRollbackTexts{
    "Failed to save Garmin samples to DuckDB, rolling back SQLite record", "Rolled back Garmin SQLite record: ",
    "Failed to save Garmin sleep samples: DuckDB write failed and SQLite record rolled back",
    "Failed to save Garmin sleep samples: DuckDB write failed AND rollback failed. Database may be inconsistent."};
const SleepRollbackTexts kPolarWriteBackRollbackTexts{
    "Failed to save samples to DuckDB, rolling back SQLite record", "Rolled back Polar SQLite record: ",
    "Failed to save sleep samples: DuckDB write failed and SQLite record rolled back",
    "Failed to save sleep samples: DuckDB write failed AND rollback failed. Database may be inconsistent."};

// An exception_ptr shows its type only when rethrown. SleepSaveException must be caught before its
// base std::exception, or the text would lose the cause. Since toString calls back into this
// function, nested causes unroll into one line, such as "A: Caused by B: Caused by null".
QString sleepErrorText(const std::exception_ptr& error) {
  if (!error) return QStringLiteral("null");
  try {
    std::rethrow_exception(error);
  } catch (const SleepSaveException& e) {
    return e.toString();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

// The message is held twice: as UTF-8 for what(), and as a QString for message() and toString().
SleepSaveException::SleepSaveException(const QString& message, std::exception_ptr cause)
    : std::runtime_error(message.toStdString()), message_(message), cause_(std::move(cause)) {}

QString SleepSaveException::toString() const { return message_ + QStringLiteral(": Caused by ") + sleepErrorText(cause_); }

SleepSamplesNotStored::SleepSamplesNotStored(const QString& key)
    : std::runtime_error(("The analytical store did not store the samples of " + key).toStdString()) {}

void SleepMetadataRepository::deleteOuraSleep(const QString& id) { database_.from<OuraSleep>().where("id", id).remove(); }

void SleepMetadataRepository::deletePolarSleep(const QString& date) {
  database_.from<PolarSleep>().where("date", date).remove();
}

void SleepMetadataRepository::deleteGarminSleep(const QString& summaryId) {
  database_.from<GarminSleep>().where("summary_id", summaryId).remove();
}

void rollBackSleepRow(const SleepRollbackTexts& texts, const QString& key, std::exception_ptr seriesError,
                      const std::function<void()>& undo) {
  // Logged before the undo, so the series failure is on record even if the undo throws.
  getLogger().error(QString::fromUtf8(texts.failed), sleepErrorText(seriesError));
  try {
    undo();
  } catch (const std::exception& e) {
    getLogger().error(
        QStringLiteral("CRITICAL: Failed to rollback SQLite record after DuckDB failure. Database is now inconsistent!"),
        QString::fromUtf8(e.what()));
    // The cause stays the series error, which started the failure; the undo's own error is found
    // only in the log line above.
    throw SleepSaveException(QString::fromUtf8(texts.rollbackFailedMessage), seriesError);
  }
  // Reached only when `undo` returned normally, so this line in the log means that the row was
  // undone.
  getLogger().debug(QString::fromUtf8(texts.rolledBack) + key);
  throw SleepSaveException(QString::fromUtf8(texts.rolledBackMessage), seriesError);
}

}  // namespace vadavuv::sleep
