/*
 * Holds the list of user themes beside a separate copy of the active one, and passes the list to
 * its repository for storing. Edits go to the active copy first, then into the list, then to the
 * repository, since the list is what gets saved. Start-up loads both through a temporary
 * repository and falls back to an empty notifier when loading throws a standard exception.
 */
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

#include "vadavuv_ui_library/theme/theme_logger.h"

namespace vadavuv::ui {

// The arguments are moved into the members, so the body has to use themes_; the parameter is empty
// or unspecified by then.
VadavuvThemeNotifier::VadavuvThemeNotifier(std::vector<VadavuvTheme> themes,
                                           std::optional<VadavuvTheme> activeTheme,
                                           std::shared_ptr<platform::PreferencesStore> store,
                                           QObject* parent)
    : QObject(parent),
      themes_(std::move(themes)),
      activeTheme_(std::move(activeTheme)),
      repository_(std::move(store)) {
  // The notifier's own repository never reads the store.
  repository_.setCached(themes_);
}

std::optional<QColor> VadavuvThemeNotifier::getColorForMetric(const QString& metricName) const {
  if (!activeTheme_) return std::nullopt;
  return activeTheme_->getColorForMetric(metricName);
}

void VadavuvThemeNotifier::updateDateFormat(const QString& pattern) {
  if (!activeTheme_) return;
  activeTheme_ = activeTheme_->copyWith(pattern);
  // Without this copy the list would be saved with the old pattern. The entry is found by id, and
  // the first match ends the search.
  for (VadavuvTheme& t : themes_) {
    if (t.id == activeTheme_->id) {
      t = *activeTheme_;
      break;
    }
  }
  saveThemes();
  Q_EMIT changed();
}

// Emits no signal; calling saveThemes() afterwards both stores the new entry and notifies.
void VadavuvThemeNotifier::ensureActiveTheme() {
  if (activeTheme_) return;
  VadavuvTheme theme;
  theme.id = QStringLiteral("default");
  theme.name = QStringLiteral("Default");
  theme.isActive = true;
  themes_.push_back(theme);
  activeTheme_ = theme;
}

void VadavuvThemeNotifier::saveThemes() {
  repository_.saveThemes(themes_);
  Q_EMIT changed();
}

std::unique_ptr<VadavuvThemeNotifier> loadVadavuvThemeNotifier(
    std::shared_ptr<platform::PreferencesStore> store) {
  try {
    VadavuvThemeRepository repository(store);
    std::vector<VadavuvTheme> themes = repository.loadThemes();
    std::optional<VadavuvTheme> active = repository.getActiveTheme();
    // The store is copied, not moved, because the handler below still needs it if construction
    // throws.
    return std::make_unique<VadavuvThemeNotifier>(std::move(themes), std::move(active), store);
  } catch (const std::exception& e) {
    themeLogger().error("Error loading theme notifier", QString::fromUtf8(e.what()));
    return std::make_unique<VadavuvThemeNotifier>(std::vector<VadavuvTheme>{}, std::nullopt, store);
  }
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_theme_notifier.cpp"
