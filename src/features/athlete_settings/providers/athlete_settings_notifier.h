#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "features/athlete_settings/model/athlete_settings.h"

namespace vadavuv::athlete {

class AbstractAthleteSettingsRepository;

// The shared in-memory athlete settings. Loads lazily from its store on the first read, and
// follows every later save made through the store. Without a store, loads fail (the defaults
// stay) and updates throw.
class AthleteSettingsNotifier : public QObject {
  Q_OBJECT

 public:
  AthleteSettingsNotifier(AthleteSettings initial, std::shared_ptr<AbstractAthleteSettingsRepository> repository,
                          QObject* parent = nullptr);
  static std::shared_ptr<AthleteSettingsNotifier> withDefaults(
      std::shared_ptr<AbstractAthleteSettingsRepository> repository);

  // The current record; the first read queues the load for the next turn of the event loop.
  const AthleteSettings& settings();
  // Loads now unless a load ran or is running.
  void initialize();
  // Changes, notifies, then saves through the store; a save error reaches the caller.
  void updateSettings(const AthleteSettings& settings);

  bool isLoading() const { return isLoading_; }
  bool isLoaded() const { return isLoaded_; }
  bool isLoadScheduled() const { return loadScheduled_; }

 Q_SIGNALS:
  void changed();

 private:
  void loadSettingsLazily();
  std::shared_ptr<AbstractAthleteSettingsRepository> repository();
  void follow(const std::shared_ptr<AbstractAthleteSettingsRepository>& repository);
  void onStoreSaved(const AthleteSettings& settings);

  AthleteSettings settings_;
  std::shared_ptr<AbstractAthleteSettingsRepository> repository_;
  bool isLoading_ = false;
  bool isLoaded_ = false;
  bool loadScheduled_ = false;
  bool savingOwnUpdate_ = false;
  QPointer<AbstractAthleteSettingsRepository> followed_;
};

}  // namespace vadavuv::athlete
