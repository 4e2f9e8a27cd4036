#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "vadavuv_ui_library/theme/vadavuv_user_theme.h"

namespace vadavuv::platform {
class PreferencesStore;
}

namespace vadavuv::ui {

inline constexpr const char* kThemesPreferenceKey = "vadavuv_themes";
inline constexpr const char* kActiveThemePreferenceKey = "active_vadavuv_theme";

// The user themes in the preferences store; read once per repository.
class VadavuvThemeRepository {
 public:
  // Without a store, the process's preferences store.
  explicit VadavuvThemeRepository(std::shared_ptr<platform::PreferencesStore> store = nullptr);

  // Any failure to read logs and gives (and keeps) an empty list.
  std::vector<VadavuvTheme> loadThemes();
  std::optional<VadavuvTheme> getActiveTheme();
  // Failures are logged only; the in-memory copy then stays as it was.
  void saveThemes(const std::vector<VadavuvTheme>& themes);

  // Makes `themes` the in-memory copy without reading the store.
  void setCached(const std::vector<VadavuvTheme>& themes) { cache_ = themes; }

 private:
  std::shared_ptr<platform::PreferencesStore> store_;
  std::optional<std::vector<VadavuvTheme>> cache_;
};

}  // namespace vadavuv::ui
