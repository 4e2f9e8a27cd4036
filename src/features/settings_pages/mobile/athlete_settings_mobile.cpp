/*
 * Builds the phone screen for athlete settings as a live section over the athlete notifier. Each
 * build takes one snapshot of the settings for the row texts; a tap opens a picker, a text entry
 * or the zone sheet. A value accepted in a picker or text entry goes through write(), which
 * applies just that change to the settings the notifier holds at that moment. The notifier's
 * changed signal then has the section build the rows again, so no row updates its own text. The
 * small functions at the top turn stored values into texts and picker starts and typed text into
 * values.
 */
#include "features/settings_pages/mobile/athlete_settings_mobile.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/model/pace_zone_units.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/settings_pages/live_section.h"
#include "features/settings_pages/mobile/ios_settings_scroll_view.h"
#include "features/settings_pages/mobile/zone_editors/zone_notifiers.h"
#include "features/settings_pages/mobile/zone_editors/zone_selection_sheet.h"
#include "l10n/number_format.h"
#include "l10n/texts/settings_texts.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/page_navigator.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/form/ios_settings_section.h"

namespace vadavuv::settings {

// The threshold pace is stored in seconds per kilometre whatever the display unit, so it is
// converted before it is shown. SpeedUnit::meters is the metric choice and reads as /km.
QString ftpaRowText(const std::optional<std::int64_t>& ftpa, athlete::SpeedUnit unit) {
  if (!ftpa) return l10n::uiText(l10n::SettingsText::athleteMobileNotSet);
  return athlete::thresholdPaceText(athlete::thresholdPaceInUnit(*ftpa, unit)) +
         (unit == athlete::SpeedUnit::miles ? QStringLiteral(" /mi") : QStringLiteral(" /km"));
}

// Takes exactly two whole numbers around one colon: "4:30" gives 4 * 60 + 30 = 270 seconds. "430",
// "1:04:30" and ":30" give none. Seconds may exceed 59, so "4:90" is accepted as 330.
std::optional<std::int64_t> parsePaceEntry(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() != 2) return std::nullopt;
  bool okMinutes = false;
  bool okSeconds = false;
  const qint64 minutes = parts[0].trimmed().toLongLong(&okMinutes);
  const qint64 seconds = parts[1].trimmed().toLongLong(&okSeconds);
  // Bounded so that the product cannot overflow; no pace is a day per kilometre.
  if (!okMinutes || !okSeconds || minutes < 0 || seconds < 0 || minutes > 1440 || seconds > 86400) return std::nullopt;
  // At both upper bounds this is 1440 * 60 + 86400 = 172800.
  return minutes * 60 + seconds;
}

// None means the text is not a number, and the caller then leaves the stored value as it is.
std::optional<double> parseVo2MaxEntry(const QString& text) {
  bool ok = false;
  const double value = QLocale::c().toDouble(l10n::typedNumberText(text).trimmed(), &ok);
  // Words such as "inf" and "nan" can be read as numbers successfully, so `ok` alone does not keep
  // them out.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Rounds to whole kilograms and then limits to 20 to 300, the range the weight row gives its
// picker: 72.6 starts at 73, 12 at 20 and 350 at 300. A change to that range belongs in both
// places.
int weightPickerStart(double weightKg) {
  return static_cast<int>(std::clamp<long>(std::lround(weightKg), 20, 300));
}

// With no threshold set the picker starts at 165; a stored 230 starts at 220. This is a starting
// position only, and nothing is stored until a value is chosen. The bounds match those of the row
// below.
int lthrPickerStart(const std::optional<std::int64_t>& lthr) {
  return static_cast<int>(std::clamp<std::int64_t>(lthr.value_or(165), 100, 220));
}

namespace {

using athlete::AthleteSettings;
using athlete::AthleteSettingsChanges;
using athlete::AthleteSettingsNotifier;
using ui::IosSettingsListTile;
using ui::IosSettingsListTileType;
using ui::IosSettingsSection;

// A titled text entry with Cancel and Save; the text on Save, none otherwise.
std::optional<QString> askText(QWidget* context, const QString& title, const QString& text, const QString& placeholder) {
  // A null context gives a dialog without a parent. The dialog lives on the stack, so its child
  // widgets go with it on return.
  QDialog dialog(context ? context->window() : nullptr);
  dialog.setObjectName(QStringLiteral("textEntryDialog"));
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(title, &dialog));
  auto* field = new QLineEdit(text, &dialog);
  field->setObjectName(QStringLiteral("textEntryField"));
  field->setPlaceholderText(placeholder);
  layout->addWidget(field);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(l10n::uiText(l10n::SettingsText::athleteMobileCancel), QDialogButtonBox::RejectRole);
  QPushButton* save = buttons->addButton(l10n::uiText(l10n::SettingsText::athleteMobileSave), QDialogButtonBox::AcceptRole);
  // Makes Enter in the text field act as Save.
  save->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  field->setFocus();
  // exec() blocks until the dialog closes, so the hook has to run before it.
  ui::VadavuvDialog::runOpenHook(&dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The text is copied out while the field still exists. An emptied field on Save gives an empty
  // string, which callers can tell apart from the none of Cancel.
  return field->text();
}

// One write of the settings as they are now with `changes` applied.
void write(const std::weak_ptr<AthleteSettingsNotifier>& weak, const AthleteSettingsChanges& changes) {
  // The lock keeps the notifier alive for the whole update; if it has already gone, the change is
  // dropped.
  auto notifier = weak.lock();
  if (!notifier) return;
  try {
    // The base is read now and not taken from the snapshot the row was drawn with, so another
    // setting changed while a dialog was open is not overwritten with its old value.
    notifier->updateSettings(notifier->settings().copyWith(changes));
  } catch (const std::exception&) {
    // The store reports its own failures; the row shows what the notifier holds.
  }
}

// The title doubles as the object name, so code that finds a row by name depends on the text
// shown.
IosSettingsListTile* tile(const QString& title, const QString& value, std::function<void()> onTap,
                          const QString& subtitle = {}, IosSettingsListTileType type = IosSettingsListTileType::navigation) {
  IosSettingsListTile::Options o;
  o.title = title;
  o.subtitle = subtitle;
  o.valueText = value;
  o.onTap = std::move(onTap);
  o.type = type;
  auto* row = new IosSettingsListTile(o);
  row->setObjectName(title);
  return row;
}

QString oneDecimal(double value) { return l10n::formatFixed(value, 1); }

// Runs again for each rebuild. Everything read from `s` is fixed for the life of these rows, which
// is enough for their texts; callbacks that need the present state lock `weak` and ask the
// notifier again.
QWidget* buildScreen(const std::shared_ptr<AthleteSettingsNotifier>& notifier) {
  const AthleteSettings s = notifier->settings();
  std::weak_ptr<AthleteSettingsNotifier> weak(notifier);
  // Makes a row whose value is picked as a whole number. `value` is the text shown and `initial`
  // the picker's start, kept apart because the text can be more exact or say that nothing is set.
  // `change` turns the chosen number into a change of one field.
  const auto numberRow = [weak](const QString& title, const QString& value, const QString& pickerTitle,
                                const QString& unit, int initial, int minimum, int maximum,
                                std::function<AthleteSettingsChanges(int)> change) {
    // The tap comes after this function has returned, so everything is captured by copy;
    // references to the parameters would dangle.
    return tile(title, value, [=] {
      // The start is brought into the picker's range: with a range of 1 to 1000, a stored 0 starts
      // at 1. Note the argument order, maximum before minimum.
      const auto chosen = ui::VadavuvDialog::showNumberPicker(nullptr, std::clamp(initial, minimum, maximum), maximum,
                                                              minimum, unit, pickerTitle);
      if (chosen) write(weak, change(*chosen));
    });
  };

  auto* reset = tile(l10n::uiText(l10n::SettingsText::athleteMobileResetToDefault), QString(), [weak] {
    const auto answer = ui::VadavuvDialog::confirm(
        nullptr,
        l10n::uiText(l10n::SettingsText::athleteMobileResetMessage),
        l10n::uiText(l10n::SettingsText::athleteMobileReset), l10n::uiText(l10n::SettingsText::athleteMobileResetMaxHr));
    if (!answer || !*answer) return;
    AthleteSettingsChanges c;
    // Just the maximum heart rate goes back, to 190; the other settings stay as they are.
    c.maxHeartRate = 190;
    write(weak, c);
  }, {}, IosSettingsListTileType::action);
  QPalette blue = reset->palette();
  blue.setColor(QPalette::WindowText, QColor(0x00, 0x7A, 0xFF));
  reset->setPalette(blue);

  std::vector<QWidget*> sections;
  sections.push_back(new IosSettingsSection(
      l10n::uiText(l10n::SettingsText::athleteMobileHeartRate),
      {numberRow(l10n::uiText(l10n::SettingsText::zoneSheetMaxHr), QString::number(s.maxHeartRate) + QStringLiteral(" bpm"),
                 l10n::uiText(l10n::SettingsText::zoneSheetMaxHr), QStringLiteral("bpm"), static_cast<int>(s.maxHeartRate), 1, 1000,
                 [](int v) {
                   AthleteSettingsChanges c;
                   c.maxHeartRate = v;
                   return c;
                 }),
       reset}));
  sections.push_back(new IosSettingsSection(
      l10n::uiText(l10n::SettingsText::athleteMobilePower),
      {numberRow(l10n::uiText(l10n::SettingsText::zoneSheetFtp), QString::number(s.ftp) + QStringLiteral(" W"),
                 l10n::uiText(l10n::SettingsText::zoneSheetFtp), QStringLiteral("W"), static_cast<int>(s.ftp), 1,
                 1000,
                 [](int v) {
                   AthleteSettingsChanges c;
                   c.ftp = v;
                   return c;
                 }),
       numberRow(l10n::uiText(l10n::SettingsText::athleteMobileWeight), oneDecimal(s.weightKg) + QStringLiteral(" kg"), l10n::uiText(l10n::SettingsText::athleteMobileWeightKg),
                 QStringLiteral("kg"), weightPickerStart(s.weightKg), 20, 300, [](int v) {
                   AthleteSettingsChanges c;
                   // The picker works in whole kilograms, so a weight shown as 72.6 kg starts at
                   // 73, and accepting that stores 73.0.
                   c.weightKg = static_cast<double>(v);
                   return c;
                 })}));

  const bool miles = s.speedUnit == athlete::SpeedUnit::miles;
  sections.push_back(new IosSettingsSection(
      l10n::uiText(l10n::SettingsText::athleteMobileUnits), {tile(l10n::uiText(l10n::SettingsText::athleteMobileSpeedUnit), miles ? QStringLiteral("/mi") : QStringLiteral("/km"), [weak] {
        // The unit is read again at the tap, since both the preselected label and the zone
        // conversion depend on the one in force now.
        auto n = weak.lock();
        if (!n) return;
        // The picker returns a position, so `units` and `labels` must keep the same order and
        // length.
        const std::vector<athlete::SpeedUnit> units{athlete::SpeedUnit::meters, athlete::SpeedUnit::miles};
        const QStringList labels{l10n::uiText(l10n::SettingsText::athleteMobileKilometers), l10n::uiText(l10n::SettingsText::athleteMobileMiles)};
        const athlete::SpeedUnit current = n->settings().speedUnit;
        const int index = ui::VadavuvDialog::showLabelPickerIndex(nullptr, labels, current == athlete::SpeedUnit::miles ? 1 : 0,
                                                                  l10n::uiText(l10n::SettingsText::athleteMobileSelectSpeedUnit));
        // An index outside the two labels means no unit was picked, and it must not reach the
        // lookup below.
        if (index < 0 || index > 1) return;
        const athlete::SpeedUnit chosen = units[static_cast<std::size_t>(index)];
        // The pace zones keep their paces in the new unit, as on the desktop form.
        if (chosen == current) return;
        // Unit and converted zones go in one write, so no rebuild can show the old paces under the
        // new unit. The threshold pace needs no conversion here because it is stored per
        // kilometre.
        AthleteSettingsChanges c;
        c.speedUnit = chosen;
        c.paceZones = athlete::paceZonesInUnit(n->settings().paceZones, current, chosen);
        write(weak, c);
      })}));

  // The sheet goes over the window's navigator, which outlives this screen's rebuild on a save.
  auto screen = std::make_shared<QPointer<QWidget>>();
  // The rows are made before the scroll view that contains them, so they capture the `screen` box
  // and look into it only when tapped.
  const auto zonesRow = [weak, screen](const QString& title, const QString& subtitle, ZoneKind kind) {
    return tile(title, QString(), [weak, screen, kind] {
      if (auto n = weak.lock()) showZoneSelectionSheet(navigation::PageNavigator::ofWindow(*screen), kind, n);
    }, subtitle);
  };
  sections.push_back(new IosSettingsSection(
      l10n::uiText(l10n::SettingsText::athleteMobileTrainingZones),
      {zonesRow(l10n::uiText(l10n::SettingsText::zoneSheetHrZones), l10n::uiText(l10n::SettingsText::athleteMobileCustomizeZones), ZoneKind::heartRate),
       zonesRow(l10n::uiText(l10n::SettingsText::zoneSheetPowerZones), l10n::uiText(l10n::SettingsText::athleteMobileSetFtpZones), ZoneKind::power),
       zonesRow(l10n::uiText(l10n::SettingsText::zoneSheetPaceZones), l10n::uiText(l10n::SettingsText::athleteMobileConfigurePaceZones), ZoneKind::pace)},
      l10n::uiText(l10n::SettingsText::athleteMobileZonesFooter)));

  // The entry is shown and read in the athlete's unit and stored per kilometre: with miles
  // selected, "7:15" is 435 seconds per mile, or about 270 per kilometre. With nothing set, the
  // field opens with 4:30 as its text.
  auto* ftpa = tile(l10n::uiText(l10n::SettingsText::athleteMobileFtpa), ftpaRowText(s.ftpa, s.speedUnit), [weak] {
    auto n = weak.lock();
    if (!n) return;
    const auto current = n->settings().ftpa;
    const athlete::SpeedUnit unit = n->settings().speedUnit;
    const auto text = askText(nullptr, l10n::uiText(l10n::SettingsText::athleteMobileFtpa),
                              current ? athlete::thresholdPaceText(athlete::thresholdPaceInUnit(*current, unit)) : QStringLiteral("4:30"),
                              l10n::uiText(l10n::SettingsText::athleteMobilePaceExample));
    if (!text) return;
    const auto seconds = parsePaceEntry(*text);
    // Text that is not a pace closes the dialog without a write, and the row keeps its value.
    if (!seconds) return;
    AthleteSettingsChanges c;
    c.ftpa = std::optional<std::int64_t>(athlete::thresholdPacePerKm(*seconds, unit));
    write(weak, c);
  });
  // An unset threshold reads as not set in the row, although its picker starts at a number.
  auto* lthr = numberRow(l10n::uiText(l10n::SettingsText::athleteMobileLthr),
                         s.lthr ? QString::number(*s.lthr) + QStringLiteral(" bpm") : l10n::uiText(l10n::SettingsText::athleteMobileNotSet),
                         l10n::uiText(l10n::SettingsText::athleteMobileLthr), QStringLiteral("bpm"), lthrPickerStart(s.lthr),
                         100, 220, [](int v) {
                           AthleteSettingsChanges c;
                           c.lthr = std::optional<std::int64_t>(v);
                           return c;
                         });
  // The prefilled text comes from oneDecimal() and returns through parseVo2MaxEntry(), so the two
  // have to agree on how a number is written. With nothing set the field opens empty, and saving
  // it empty changes nothing.
  auto* vo2 = tile(QStringLiteral("VO2 Max"), s.vo2max ? oneDecimal(*s.vo2max) : l10n::uiText(l10n::SettingsText::athleteMobileNotSet), [weak] {
    auto n = weak.lock();
    if (!n) return;
    const auto current = n->settings().vo2max;
    const auto text = askText(nullptr, QStringLiteral("VO2 Max"), current ? oneDecimal(*current) : QString(),
                              l10n::uiText(l10n::SettingsText::athleteMobileVo2Example));
    if (!text) return;
    const auto value = parseVo2MaxEntry(*text);
    if (!value) return;
    AthleteSettingsChanges c;
    c.vo2max = std::optional<double>(*value);
    write(weak, c);
  });
  sections.push_back(new IosSettingsSection(
      l10n::uiText(l10n::SettingsText::athleteMobileThresholds), {ftpa, lthr, vo2},
      l10n::uiText(l10n::SettingsText::athleteMobileThresholdsFooter)));
  // A plain widget among the sections, leaving room below the last footer.
  auto* space = new QWidget;
  space->setFixedHeight(32);
  sections.push_back(space);
  // The box is filled as soon as the view exists, before any tap can be handled. It holds a
  // QPointer and not an owner, so the rows inside the view do not keep the view alive.
  auto* view = new IosSettingsScrollView(sections);
  *screen = view;
  return view;
}

}  // namespace

// `notifier` must not be null, as the first build reads it at once. The build function holds it
// strongly, so it lives at least as long as the screen, while the row callbacks hold it weakly.
QWidget* buildAthleteSettingsMobileScreen(std::shared_ptr<athlete::AthleteSettingsNotifier> notifier) {
  auto* live = new LiveSection([notifier] { return buildScreen(notifier); });
  live->setObjectName(QStringLiteral("athleteSettingsMobile"));
  // Several changes in one turn of the event loop lead to a single rebuild, which shows the final
  // state.
  live->follow(notifier.get(), &AthleteSettingsNotifier::changed);
  return live;
}

}  // namespace vadavuv::settings
