/*
 * Reads and writes the list of user themes as one JSON array in the preferences store, with an
 * in-memory copy in front of it. `loadThemes` fills the copy on first use, and `getActiveTheme`
 * picks from that copy by an id it reads from the store on each call. `saveThemes` replaces the
 * copy only once the store has taken the new text. Standard exceptions are caught and logged here,
 * so callers see an empty result instead.
 */
#include "vadavuv_ui_library/theme/vadavuv_theme_repository.h"

#include "l10n/texts/notice_texts.h"
#include "platform/preferences_store.h"
#include "utils/json_reader.h"
#include "utils/refused_documents.h"
#include "vadavuv_ui_library/theme/theme_logger.h"

namespace vadavuv::ui {

VadavuvThemeRepository::VadavuvThemeRepository(std::shared_ptr<platform::PreferencesStore> store)
    : store_(store ? std::move(store) : platform::preferencesStore()) {}

std::vector<VadavuvTheme> VadavuvThemeRepository::loadThemes() {
  if (cache_) return *cache_;
  try {
    const std::optional<QString> text = store_->getString(kThemesPreferenceKey);
    std::vector<VadavuvTheme> themes;
    if (text) {
      auto read = readJson(text->toStdString());
      if (read.isFailure()) {
        // The built-in themes apply; the stored ones are not written over until the user saves.
        reportRefusedDocument({l10n::uiText(l10n::NoticeText::refusedSavedThemes), QString::fromStdString(read.error().message)});
        throw std::runtime_error("stored themes are " + read.error().message);
      }
      const Json& array = read.value();
      if (!array.is_array()) throw std::runtime_error("stored themes are not a JSON array");
      for (const Json& element : array) {
        auto theme = VadavuvTheme::fromMap(element);
        // One unreadable element rejects the whole list: `themes` is still local, so the entries
        // already read are dropped with it.
        if (theme.isFailure()) throw std::runtime_error(theme.error().toStdString());
        themes.push_back(std::move(theme.value()));
      }
    }
    cache_ = std::move(themes);
  } catch (const std::exception& e) {
    themeLogger().error("Error loading themes", QString::fromUtf8(e.what()));
    // Keeping the empty list means later calls return at once, without parsing and reporting the
    // same stored text again.
    cache_ = std::vector<VadavuvTheme>{};
  }
  return *cache_;
}

std::optional<VadavuvTheme> VadavuvThemeRepository::getActiveTheme() {
  try {
    const std::optional<QString> activeId = store_->getString(kActiveThemePreferenceKey);
    const std::vector<VadavuvTheme> themes = loadThemes();
    if (themes.empty()) return std::nullopt;
    // An id that matches no theme is not an error. With themes A and B, B flagged active and a
    // stored id of "C", the search falls through to the flag and gives B; without a flag it gives
    // A, the first.
    if (activeId) {
      for (const VadavuvTheme& t : themes) {
        if (t.id == *activeId) return t;
      }
    }
    for (const VadavuvTheme& t : themes) {
      if (t.isActive) return t;
    }
    return themes.front();
  } catch (const std::exception& e) {
    themeLogger().error("Error getting active theme", QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

void VadavuvThemeRepository::saveThemes(const std::vector<VadavuvTheme>& themes) {
  try {
    Json array = Json::array();
    for (const VadavuvTheme& t : themes) array.push_back(t.toMap());
    // The store comes first: a refusal throws past the cache assignment, so memory never gets
    // ahead of what was stored.
    if (!store_->setString(kThemesPreferenceKey, QString::fromStdString(array.dump()))) {
      throw std::runtime_error("the preferences store did not take the value");
    }
    cache_ = themes;
  } catch (const std::exception& e) {
    themeLogger().error("Error saving themes", QString::fromUtf8(e.what()));
  }
}

}  // namespace vadavuv::ui
