/*
 * Holds the current athlete settings in memory, loads them from the store once and tells listeners
 * when they change. A first read returns the initial record and queues the load, and the load's
 * result arrives with the changed signal. Saves flow both ways: updateSettings pushes a record to
 * the store, and the store's saved signal brings in records written by others.
 */
#include "features/athlete_settings/providers/athlete_settings_notifier.h"

#include <QTimer>
#include <stdexcept>

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::athlete {

AthleteSettingsNotifier::AthleteSettingsNotifier(AthleteSettings initial,
                                                 std::shared_ptr<AbstractAthleteSettingsRepository> repository,
                                                 QObject* parent)
    : QObject(parent), settings_(std::move(initial)), repository_(std::move(repository)) {}

std::shared_ptr<AthleteSettingsNotifier> AthleteSettingsNotifier::withDefaults(
    std::shared_ptr<AbstractAthleteSettingsRepository> repository) {
  return std::make_shared<AthleteSettingsNotifier>(AthleteSettings::defaultSettings(), std::move(repository));
}

const AthleteSettings& AthleteSettingsNotifier::settings() {
  if (!isLoaded_ && !isLoading_ && !loadScheduled_) {
    loadScheduled_ = true;
    // Deferred so that a caller reading settings() does not get changed() in the middle of its own
    // read. With `this` as context, the timer callback is dropped if the notifier is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
      loadScheduled_ = false;
      loadSettingsLazily();
    });
  }
  return settings_;
}

void AthleteSettingsNotifier::initialize() {
  if (isLoaded_ || isLoading_) return;
  loadSettingsLazily();
}

std::shared_ptr<AbstractAthleteSettingsRepository> AthleteSettingsNotifier::repository() {
  if (!repository_) throw std::runtime_error("no athlete settings store");
  follow(repository_);
  return repository_;
}

void AthleteSettingsNotifier::follow(const std::shared_ptr<AbstractAthleteSettingsRepository>& repo) {
  // A second connection to the same store would run onStoreSaved twice for each save.
  if (followed_ == repo.get()) return;
  if (followed_) disconnect(followed_, nullptr, this, nullptr);
  followed_ = repo.get();
  connect(repo.get(), &AbstractAthleteSettingsRepository::saved, this, &AthleteSettingsNotifier::onStoreSaved);
}

void AthleteSettingsNotifier::onStoreSaved(const AthleteSettings& saved) {
  if (savingOwnUpdate_) return;
  if (saved == settings_) {
    settings_ = saved;  // take over the version times quietly
    return;
  }
  settings_ = saved;
  Q_EMIT changed();
}

void AthleteSettingsNotifier::loadSettingsLazily() {
  if (isLoading_ || isLoaded_) return;
  isLoading_ = true;
  Q_EMIT changed();
  try {
    settings_ = repository()->loadAthleteSettings();
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Failed to load athlete settings, using defaults"), QString::fromUtf8(e.what()));
  }
  // Set after a failed load too, so the failure is logged once and later reads do not retry.
  isLoaded_ = true;
  isLoading_ = false;
  Q_EMIT changed();
}

void AthleteSettingsNotifier::updateSettings(const AthleteSettings& updated) {
  if (updated == settings_) return;
  settings_ = updated;
  Q_EMIT changed();
  auto repo = repository();
  // Makes onStoreSaved skip the signal raised by this very save, as the returned record is taken
  // over below. It is reset on the error path as well, or later saves by others would be ignored.
  savingOwnUpdate_ = true;
  try {
    settings_ = repo->saveAthleteSettings(updated);
  } catch (...) {
    savingOwnUpdate_ = false;
    throw;
  }
  savingOwnUpdate_ = false;
}

}  // namespace vadavuv::athlete

#include "moc_athlete_settings_notifier.cpp"
