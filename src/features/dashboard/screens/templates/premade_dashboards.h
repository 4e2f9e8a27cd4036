#pragma once

#include "l10n/text_key.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QString>

#include <utility>
#include <vector>

namespace vadavuv::l10n {
class AppLocalizations;
class TextKey;
}

namespace vadavuv::dashboard {

inline constexpr const char* kPremadeRunning = "premade_running";
inline constexpr const char* kPremadeCycling = "premade_cycling";
inline constexpr const char* kPremadeSleep = "premade_sleep";

// One premade dashboard: its template id and its widgets.
using PremadeDashboard = std::pair<QString, std::vector<ui::VadavuvWidgetSpecV2>>;

// Running, cycling and sleep, built for the named integrations ("polar", "garmin", ...). Every
// call draws fresh ids for widgets, filters and metric keys. `texts` null gives English titles.
std::vector<PremadeDashboard> getPremadeDashboards(const l10n::AppLocalizations* texts,
                                                   const QString& trainingIntegration,
                                                   const QString& recoveryIntegration);

// "Running Dashboard" (Finnish when `texts` is the Finnish localisation); another id unchanged.
QString premadeTemplateDisplayName(const QString& templateId, const l10n::AppLocalizations* texts);

// The text of `key` in `texts`, English without them.
QString textOf(const l10n::AppLocalizations* texts, l10n::TextKey key);

}  // namespace vadavuv::dashboard
