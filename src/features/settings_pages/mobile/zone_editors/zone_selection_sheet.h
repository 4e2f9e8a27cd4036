#pragma once

#include <memory>

class QWidget;

namespace vadavuv::athlete {
class AthleteSettingsNotifier;
}

namespace vadavuv::settings {

enum class ZoneKind;

// Opens the zone sheet of `kind` ("Heart Rate Zones", "Power Zones", "Pace Zones") over the
// current athlete settings and waits until it closes. Save writes the settings as they are then
// with the sheet's fields replaced, in one write through the notifier; true when it saved.
bool showZoneSelectionSheet(QWidget* context, ZoneKind kind, std::shared_ptr<athlete::AthleteSettingsNotifier> notifier);

// The sheet's editor over `zones` (tests put it in a window of their own).
class ZoneEditorNotifier;
QWidget* buildZoneEditor(ZoneEditorNotifier* zones);

}  // namespace vadavuv::settings
