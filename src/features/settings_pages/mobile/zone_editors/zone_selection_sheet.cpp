/*
 * Shows a modal sheet for editing one kind of zone and writes the result to the athlete settings.
 * showZoneSelectionSheet() owns the working state on its stack and blocks until the sheet closes,
 * which lets the widgets refer to that state by plain pointer. The editor body is rebuilt from the
 * notifier at each changed() signal, so whatever must outlast a redraw has to be in the notifier
 * and not in a widget. Nothing reaches the settings before the save button parses the texts; a
 * failed parse leaves the sheet open.
 */
#include "features/settings_pages/mobile/zone_editors/zone_selection_sheet.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/settings_pages/live_section.h"
#include "features/settings_pages/mobile/zone_editors/zone_input_row.h"
#include "features/settings_pages/mobile/zone_editors/zone_notifiers.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/fonts.h"

namespace vadavuv::settings {
namespace {

QLabel* title(const QString& text) {
  auto* label = new QLabel(text);
  // QLabel otherwise guesses the format and would render text that looks like markup.
  label->setTextFormat(Qt::PlainText);
  QFont f = ui::scaledFont(label->font(), 1.1);
  f.setWeight(QFont::DemiBold);
  label->setFont(f);
  return label;
}

QLabel* note(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

// Runs anew for each redraw and draws purely from the notifier's present state. The handlers
// capture `zones` as a plain pointer, so the notifier must outlive the returned widget.
QWidget* buildEditorBody(ZoneEditorNotifier* zones) {
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(16, 8, 16, 16);
  const ZoneKind kind = zones->kind();
  // Pace zones have no threshold, so they get neither the field nor the calculate button.
  if (kind != ZoneKind::pace) {
    const bool hr = kind == ZoneKind::heartRate;
    layout->addWidget(title(hr ? l10n::uiText(l10n::SettingsText::zoneSheetHrSettings) : l10n::uiText(l10n::SettingsText::zoneSheetPowerSettings)));
    auto* row = new QHBoxLayout;
    ui::TextFieldOptions options;
    options.label = hr ? l10n::uiText(l10n::SettingsText::zoneSheetMaxHr) : l10n::uiText(l10n::SettingsText::zoneSheetFtp);
    auto* field = new ui::VadavuvDenseTextField(options);
    field->setObjectName(QStringLiteral("zoneThresholdField"));
    // Filled before the connection is made, so putting in the stored text does not count as
    // typing.
    field->setText(zones->threshold());
    QObject::connect(field, &ui::VadavuvDenseTextField::textChanged, field,
                     [zones](const QString& t) { zones->setThreshold(t); });
    row->addWidget(field, 1);
    auto* calculate = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::SettingsText::zoneSheetCalculate));
    calculate->setObjectName(QStringLiteral("zoneCalculateButton"));
    // Responds as the threshold stood at the last redraw; typing does not redraw.
    const bool responsive = zones->canCalculateZones();
    // A redraw can replace this body while the handler still exists; the QPointer then reads as
    // null instead of dangling.
    QPointer<QWidget> where(body);
    calculate->setOnPressed([zones, responsive, where] {
      if (!responsive) return;
      // The button may respond although the text has changed since: with "185" at the last redraw
      // and "18x" typed now, the calculation throws and its message is shown here.
      try {
        zones->calculateAutomaticZones();
      } catch (const std::exception& e) {
        ui::showVadavuvErrorSnackbar(where, l10n::uiText(l10n::SettingsText::zoneSheetZones), QString::fromUtf8(e.what()));
      }
    });
    row->addWidget(calculate);
    layout->addLayout(row);
  }
  // Everything that differs between the kinds below the threshold row, chosen once. The unit and
  // maximum of the pace entry have no effect on its picker, because ZoneInputRow::pick() puts in
  // its own.
  const struct {
    l10n::TextKey heading;
    std::optional<l10n::TextKey> about;
    l10n::TextKey add;
    athlete::ZoneInputType type;
    const char* unit;
    int max;
  } look = kind == ZoneKind::heartRate
               ? decltype(look){l10n::SettingsText::zoneSheetHrZones, std::nullopt, l10n::SettingsText::zoneSheetAddZone, athlete::ZoneInputType::integer, "bpm", 1000}
           : kind == ZoneKind::power
               ? decltype(look){l10n::SettingsText::zoneSheetPowerZones, l10n::SettingsText::zoneSheetPowerAbout,
                                l10n::SettingsText::zoneSheetAddPowerZone, athlete::ZoneInputType::decimal, "W", 500}
               : decltype(look){l10n::SettingsText::zoneSheetPaceZones, l10n::SettingsText::zoneSheetPaceAbout,
                                l10n::SettingsText::zoneSheetAddPaceZone, athlete::ZoneInputType::pace, "", 60};
  layout->addWidget(title(l10n::uiText(look.heading)));
  if (look.about) layout->addWidget(note(l10n::uiText(*look.about)));
  const auto& texts = zones->zones();
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
    ZoneInputRow::Callbacks cb;
    // Rows are known by index, captured by value. The index holds until a zone is removed, and
    // removal redraws all rows with fresh indexes.
    cb.nameChanged = [zones, i](const QString& t) { zones->setName(i, t); };
    cb.lowerChanged = [zones, i](const QString& t) { zones->setLower(i, t); };
    cb.upperChanged = [zones, i](const QString& t) { zones->setUpper(i, t); };
    cb.onRemove = [zones, i] { zones->removeZone(i); };
    layout->addWidget(new ZoneInputRow(texts[static_cast<std::size_t>(i)], look.type, QString::fromUtf8(look.unit),
                                       look.max, cb));
  }
  auto* add = new ui::VadavuvOutlinedButton(l10n::uiText(look.add));
  add->setObjectName(QStringLiteral("zoneAddButton"));
  // The notifier appends the zone and signals, and the redraw then makes its row; no row is added
  // by hand.
  add->setOnPressed([zones] { zones->addNewZone(); });
  layout->addWidget(add);
  layout->addStretch(1);
  return body;
}

QString sheetTitle(ZoneKind kind) {
  switch (kind) {
    case ZoneKind::heartRate: return l10n::uiText(l10n::SettingsText::zoneSheetHrZones);
    case ZoneKind::power: return l10n::uiText(l10n::SettingsText::zoneSheetPowerZones);
    case ZoneKind::pace: return l10n::uiText(l10n::SettingsText::zoneSheetPaceZones);
  }
  return {};
}

QString savedText(ZoneKind kind) {
  switch (kind) {
    case ZoneKind::heartRate: return l10n::uiText(l10n::SettingsText::zoneSheetHrSaved);
    case ZoneKind::power: return l10n::uiText(l10n::SettingsText::zoneSheetPowerSaved);
    case ZoneKind::pace: return l10n::uiText(l10n::SettingsText::zoneSheetPaceSaved);
  }
  return {};
}

}  // namespace

// `zones` is borrowed, not owned: it must live as long as the returned widget, which reads it
// again at each redraw.
QWidget* buildZoneEditor(ZoneEditorNotifier* zones) {
  auto* live = new LiveSection([zones] { return buildEditorBody(zones); });
  live->setObjectName(QStringLiteral("zoneEditor"));
  live->follow(zones, &ZoneEditorNotifier::changed);
  return live;
}

bool showZoneSelectionSheet(QWidget* context, ZoneKind kind, std::shared_ptr<athlete::AthleteSettingsNotifier> notifier) {
  // Without a notifier there is nothing to edit, so no sheet opens and the result is false.
  if (!notifier) return false;
  ZoneEditorNotifier zones(kind);
  zones.initialize(notifier->settings());
  // The save button is made before the dialog exists. Its handler shares this slot, which the
  // content builder below fills in; the inner QPointer turns null if the dialog goes first.
  auto sheet = std::make_shared<QPointer<QDialog>>();
  // Shared by the copies of the handler, so a press that arrives while a save is still running is
  // dropped.
  auto saving = std::make_shared<bool>(false);
  auto* save = new ui::VadavuvIconButton(ui::LucideIcon::check, 16, true);
  save->setObjectName(QStringLiteral("zoneSheetSave"));
  save->setTooltipText(l10n::uiText(l10n::SettingsText::zoneSheetSave));
  std::weak_ptr<athlete::AthleteSettingsNotifier> weak(notifier);
  // Points at the local above, which stays valid because this function does not return while the
  // sheet is open.
  ZoneEditorNotifier* editing = &zones;
  save->setOnPressed([sheet, saving, weak, editing, kind, context] {
    if (*saving) return;
    *saving = true;
    // Messages appear on the window beneath the sheet, since the sheet itself closes after a
    // successful save.
    QPointer<QWidget> host(context ? context->window() : nullptr);
    // changes() is evaluated before updateSettings() is called, so one unreadable bound means
    // nothing is written. The sheet then stays open with the texts as typed, ready for another
    // try.
    try {
      auto n = weak.lock();
      if (!n) throw std::runtime_error("the athlete settings are not available");
      // The settings as they are now, so changes made meanwhile elsewhere are kept.
      n->updateSettings(n->settings().copyWith(editing->changes()));
      ui::showVadavuvSnackbar(host, l10n::uiText(l10n::SettingsText::zoneSheetSuccess), savedText(kind), ui::SnackbarType::success);
      *saving = false;
      // The value passed here becomes the result that showPageSheet() returns below.
      if (*sheet) ui::VadavuvDialog::closeSheetWith(*sheet, true);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error saving zones"), QString::fromUtf8(e.what()));
      ui::showVadavuvErrorSnackbar(host, l10n::uiText(l10n::SettingsText::zoneSheetSaveFailed),
                                   l10n::uiText(l10n::SettingsText::zoneSheetErrorSaving).arg(QString::fromUtf8(e.what())));
      *saving = false;
    }
  });
  ui::VadavuvPageSheetOptions options;
  options.title = sheetTitle(kind);
  options.showCloseButton = false;
  options.trailing = save;
  // Blocks until the sheet closes, so the builder can capture the locals by reference.
  const auto result = ui::VadavuvDialog::showPageSheet(
      context,
      [&](QDialog* dialog, QScrollArea*) {
        *sheet = dialog;
        return buildZoneEditor(&zones);
      },
      options);
  // A missing result, or one that is not true, counts as not saved.
  return result && result->toBool();
}

}  // namespace vadavuv::settings
