#pragma once

#include <QColor>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

#include "vadavuv_ui_library/theme/vadavuv_theme_repository.h"
#include "vadavuv_ui_library/theme/vadavuv_user_theme.h"

namespace vadavuv::ui {

// Holds the user themes and the active one for the whole run; `changed` on every update.
class VadavuvThemeNotifier : public QObject {
  Q_OBJECT

 public:
  VadavuvThemeNotifier(std::vector<VadavuvTheme> themes, std::optional<VadavuvTheme> activeTheme,
                       std::shared_ptr<platform::PreferencesStore> store = nullptr,
                       QObject* parent = nullptr);

  const std::vector<VadavuvTheme>& themes() const { return themes_; }
  const std::optional<VadavuvTheme>& activeTheme() const { return activeTheme_; }

  std::optional<QColor> getColorForMetric(const QString& metricName) const;
  // Changes the active theme's date pattern and stores the list; nothing without an active theme.
  void updateDateFormat(const QString& pattern);
  // Without an active theme, adds a default one and makes it active (stored with the next save).
  void ensureActiveTheme();
  // Stores the current list and notifies.
  void saveThemes();

 Q_SIGNALS:
  void changed();

 private:
  std::vector<VadavuvTheme> themes_;
  std::optional<VadavuvTheme> activeTheme_;
  VadavuvThemeRepository repository_;
};

// Start-up: a notifier filled from the preferences store (empty on any failure).
std::unique_ptr<VadavuvThemeNotifier> loadVadavuvThemeNotifier(
    std::shared_ptr<platform::PreferencesStore> store = nullptr);

}  // namespace vadavuv::ui
