/*
 * Builds the athlete settings card and keeps its fields in step with the controller, which holds
 * the texts being edited. Typing goes from a field to the controller; the controller's updated
 * signal comes back through syncFromController, which refreshes the fixed fields, the buttons and
 * the three zone lists. The syncing_ flag stops the fixed fields from echoing a refresh, while the
 * zone rows rely on a snapshot of the texts last shown. A width watcher switches the rows between
 * side by side and stacked, and showing the card loads the record again.
 */
#include "features/athlete_settings/screens/athlete_settings_view.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "l10n/number_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/button/vadavuv_segment_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"

namespace vadavuv::athlete {
namespace {

using ui::VadavuvKeyboardType;

ui::VadavuvDenseTextField* field(const QString& label, const QString& hint, VadavuvKeyboardType keyboard,
                                 QWidget* parent) {
  ui::TextFieldOptions options;
  options.label = label;
  options.hint = hint;
  options.keyboardType = keyboard;
  return new ui::VadavuvDenseTextField(options, parent);
}

QLabel* title(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Plain text keeps Qt from guessing rich text, so a label containing markup characters appears
  // as written.
  label->setTextFormat(Qt::PlainText);
  label->setFont(ui::currentTheme().titleMedium.font());
  return label;
}

QLabel* note(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(ui::currentTheme().bodySmall.font());
  return label;
}

// Empties a layout together with its nested layouts. takeAt hands over the item but not the
// widget, so both need their own disposal.
void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Hidden and detached at once, so the old row is gone before the new ones are added.
      // Deletion waits for the event loop, because the remove button of this very row may still be
      // running its press handler.
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    // A nested layout is its own layout item, so it is emptied first and the delete below frees
    // it.
    if (QLayout* inner = item->layout()) clearLayout(inner);
    delete item;
  }
}

// A zone row: its name, then the bounds and the remove button; on a phone the name stands above.
void layOutZoneRow(QBoxLayout* row, bool phone) {
  row->setDirection(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  row->setSpacing(phone ? 4 : 6);
  // Item 0 is the name and item 1 the nested bounds layout, as rebuildRows adds them. Side by side
  // they share the width 2:2; stacked, the stretch would act on the height, so it is set to 0.
  if (row->count() >= 2) {
    row->setStretch(0, phone ? 0 : 2);
    row->setStretch(1, phone ? 0 : 2);
  }
}

}  // namespace

AthleteSettingsView::AthleteSettingsView(std::shared_ptr<AthleteSettingsController> controller, QWidget* parent)
    : QFrame(parent) {
  controller_ = std::move(controller);
  setObjectName(QStringLiteral("athleteSettingsCard"));
  setFrameShape(QFrame::StyledPanel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  // The callbacks below capture this raw pointer; controller_ shares ownership and keeps the
  // object alive for them while the view exists.
  auto* c = controller_.get();
  // Makes a new button per call, one for each of the four places that offer saving. Each saves
  // through the same saveSettings() call, not just the section it stands in.
  auto saveButton = [this, c] {
    auto* save = new ui::VadavuvButton(l10n::uiText(l10n::CommonText::saveLabel), this);
    save->setOnPressed([c] { c->saveSettings(); });
    return save;
  };

  // Heart rate
  layout->addWidget(title(l10n::uiText(l10n::SettingsText::athleteHeartRateSettings), this));
  auto* hrRow = new QHBoxLayout;
  // Registers the row for applyPhoneLayout. It may still be empty here, since its items are looked
  // up when the layout switches.
  stackable(hrRow);
  maxHeartRate_ = field(l10n::uiText(l10n::SettingsText::athleteMaxHeartRate), {}, VadavuvKeyboardType::number, this);
  maxHeartRate_->setObjectName(QStringLiteral("maxHeartRateField"));
  calculateZones_ = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::SettingsText::athleteCalculateZones), this);
  calculateZones_->setObjectName(QStringLiteral("calculateZonesButton"));
  calculateZones_->setOnPressed([c] { c->calculateAutomaticZones(); });
  hrRow->addWidget(maxHeartRate_, 1);
  hrRow->addWidget(calculateZones_);
  layout->addLayout(hrRow);
  layout->addWidget(title(l10n::uiText(l10n::SettingsText::athleteHeartRateZones), this));
  hrRows_ = new QVBoxLayout;
  layout->addLayout(hrRows_);
  auto* hrButtons = new QHBoxLayout;
  auto* addZone = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::SettingsText::athleteAddZone), this);
  addZone->setOnPressed([c] { c->addNewZone(); });
  hrButtons->addWidget(addZone);
  hrButtons->addStretch(1);
  hrButtons->addWidget(saveButton());
  layout->addLayout(hrButtons);

  // Power
  layout->addWidget(title(l10n::uiText(l10n::SettingsText::athletePowerSettings), this));
  auto* powerRow = new QHBoxLayout;
  stackable(powerRow);
  ftp_ = field(l10n::uiText(l10n::SettingsText::athleteFtp), {}, VadavuvKeyboardType::number, this);
  weight_ = field(l10n::uiText(l10n::SettingsText::athleteWeightKg), {}, VadavuvKeyboardType::decimal, this);
  ftp_->setObjectName(QStringLiteral("ftpField"));
  calculatePowerZones_ = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::SettingsText::athleteCalculateZones), this);
  calculatePowerZones_->setObjectName(QStringLiteral("calculatePowerZonesButton"));
  calculatePowerZones_->setOnPressed([c] { c->calculateAutomaticPowerZones(); });
  powerRow->addWidget(ftp_, 1);
  powerRow->addWidget(weight_, 1);
  powerRow->addWidget(calculatePowerZones_);
  layout->addLayout(powerRow);
  layout->addWidget(title(l10n::uiText(l10n::SettingsText::athletePowerZones), this));
  layout->addWidget(note(l10n::uiText(l10n::SettingsText::athletePowerZonesNote),
                         this));
  powerRows_ = new QVBoxLayout;
  layout->addLayout(powerRows_);
  auto* powerButtons = new QHBoxLayout;
  auto* addPower = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::SettingsText::athleteAddPowerZone), this);
  addPower->setOnPressed([c] { c->addNewPowerZone(); });
  powerButtons->addWidget(addPower);
  powerButtons->addStretch(1);
  powerButtons->addWidget(saveButton());
  layout->addLayout(powerButtons);

  // Speed unit
  layout->addWidget(title(l10n::uiText(l10n::SettingsText::athleteSpeedUnit), this));
  auto* segments = new QHBoxLayout;
  segments->setSpacing(0);
  // Exclusive by default, so choosing one unit releases the other.
  auto* group = new QButtonGroup(this);
  // Kit segments: the chosen unit is filled, so the selection shows in either theme.
  km_ = new ui::VadavuvSegmentButton(QStringLiteral("/km"), ui::VadavuvSegmentButton::Position::first, this);
  mi_ = new ui::VadavuvSegmentButton(QStringLiteral("/mi"), ui::VadavuvSegmentButton::Position::last, this);
  km_->setObjectName(QStringLiteral("speedUnitKilometres"));
  mi_->setObjectName(QStringLiteral("speedUnitMiles"));
  for (auto* b : {km_, mi_}) {
    group->addButton(b);
    segments->addWidget(b);
  }
  segments->addStretch(1);
  // clicked, unlike toggled, is not emitted by setChecked, so syncFromController can set the
  // segments without calling setSpeedUnit again.
  connect(km_, &QAbstractButton::clicked, this, [c] { c->setSpeedUnit(SpeedUnit::meters); });
  connect(mi_, &QAbstractButton::clicked, this, [c] { c->setSpeedUnit(SpeedUnit::miles); });
  layout->addLayout(segments);

  // Pace
  layout->addWidget(title(l10n::uiText(l10n::SettingsText::athletePaceZones), this));
  paceRows_ = new QVBoxLayout;
  layout->addLayout(paceRows_);
  auto* paceButtons = new QHBoxLayout;
  auto* addPace = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::SettingsText::athleteAddPaceZone), this);
  addPace->setOnPressed([c] { c->addNewPaceZone(); });
  paceButtons->addWidget(addPace);
  paceButtons->addStretch(1);
  paceButtons->addWidget(saveButton());
  layout->addLayout(paceButtons);

  // Thresholds
  layout->addWidget(title(l10n::uiText(l10n::SettingsText::athletePerformanceThresholds), this));
  layout->addWidget(note(l10n::uiText(l10n::SettingsText::athleteThresholdsNote),
                         this));
  auto* thresholds = new QHBoxLayout;
  stackable(thresholds);
  ftpa_ = field(ftpaFieldLabel(c->selectedSpeedUnit()), QStringLiteral("4:30"), VadavuvKeyboardType::text, this);
  lthr_ = field(QStringLiteral("LTHR (bpm)"), QStringLiteral("165"), VadavuvKeyboardType::number, this);
  vo2max_ = field(l10n::uiText(l10n::SettingsText::athleteVo2max), l10n::formatFixed(52.0, 1), VadavuvKeyboardType::decimal, this);
  thresholds->addWidget(ftpa_, 1);
  thresholds->addWidget(lthr_, 1);
  thresholds->addWidget(vo2max_, 1);
  layout->addLayout(thresholds);
  auto* lastSave = new QHBoxLayout;
  lastSave->addStretch(1);
  lastSave->addWidget(saveButton());
  layout->addLayout(lastSave);
  layout->addStretch(1);

  // textChanged also fires when syncFromController sets the text. Without the syncing_ test, a
  // refresh would call the controller's setters halfway through, before the remaining fields are
  // up to date.
  connect(maxHeartRate_, &ui::OutlinedTextFieldBase::textChanged, this, [this, c](const QString& t) {
    if (!syncing_) c->setMaxHeartRateText(t);
  });
  connect(ftp_, &ui::OutlinedTextFieldBase::textChanged, this, [this, c](const QString& t) {
    if (!syncing_) c->setFtpText(t);
  });
  connect(weight_, &ui::OutlinedTextFieldBase::textChanged, this, [this, c](const QString& t) {
    if (!syncing_) c->setWeightText(t);
  });
  // The three threshold texts are assigned straight to the controller's members and call no
  // setter, unlike the three fields above.
  connect(ftpa_, &ui::OutlinedTextFieldBase::textChanged, this, [this, c](const QString& t) {
    if (!syncing_) c->ftpaText = t;
  });
  connect(lthr_, &ui::OutlinedTextFieldBase::textChanged, this, [this, c](const QString& t) {
    if (!syncing_) c->lthrText = t;
  });
  connect(vo2max_, &ui::OutlinedTextFieldBase::textChanged, this, [this, c](const QString& t) {
    if (!syncing_) c->vo2maxText = t;
  });
  connect(c, &AthleteSettingsController::updated, this, &AthleteSettingsView::syncFromController);
  // Owned by the view through its parent argument, so no pointer is kept.
  new ui::WindowWidthWatcher(this, [this] { applyPhoneLayout(ui::app_layout::isMobileSize(this)); });
  connect(c, &AthleteSettingsController::snackbarRequested, this,
          [this](const QString& title, const QString& message, bool isError) {
            ui::showVadavuvSnackbar(this, title, message, isError ? ui::SnackbarType::error : ui::SnackbarType::success);
          });
  // Fills the fields and builds the first zone rows, since nothing has been shown yet. It has to
  // come after the widgets and row layouts it touches are created.
  syncFromController();
}

void AthleteSettingsView::stackable(QBoxLayout* row) { fixedRows_.push_back(row); }

void AthleteSettingsView::applyPhoneLayout(bool phone) {
  // Skips the work while the width stays on the same side of the phone limit. Zone rows built
  // later read phone_ themselves, so they match the current layout.
  if (phone == phone_) return;
  phone_ = phone;
  for (QBoxLayout* row : fixedRows_) {
    row->setDirection(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stacked, the buttons keep their own width at the row's start.
    for (int i = 0; i < row->count(); ++i) {
      QLayoutItem* item = row->itemAt(i);
      // Just the outlined buttons are aligned; text fields keep filling the row's width when
      // stacked. An empty alignment on the way back lets the button fill its cell again.
      if (qobject_cast<ui::VadavuvOutlinedButton*>(item->widget())) item->setAlignment(phone ? Qt::AlignLeft : Qt::Alignment());
    }
  }
  for (QVBoxLayout* rows : {hrRows_, powerRows_, paceRows_}) {
    for (int i = 0; i < rows->count(); ++i) {
      if (QWidget* row = rows->itemAt(i)->widget())
        if (auto* box = qobject_cast<QBoxLayout*>(row->layout())) layOutZoneRow(box, phone);
    }
  }
  updateGeometry();
}

void AthleteSettingsView::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // Every showing reloads the stored record, so unsaved edits do not linger.
  controller_->loadSettings();
}

// Brings one zone list on screen in line with `rows`, rebuilding the whole list or nothing.
// `shown` is the snapshot of the texts on screen, and the field handlers write each keystroke to
// both. After typing, the two are therefore equal and the field in use survives the next refresh;
// a change from elsewhere, such as a removed zone, makes them differ and replaces the rows. The
// handlers keep references to both vectors, so a caller has to pass members that outlive the row
// widgets, not temporaries or locals.
void AthleteSettingsView::rebuildRows(QVBoxLayout* layout, std::vector<ZoneRowTexts>& rows,
                                      std::vector<ZoneRowTexts>& shown, const QString& rowName, const QString& namePattern,
                                      const QString& lowerLabel, const QString& lowerHint, const QString& upperLabel,
                                      const QString& upperHint, int keyboard, const std::function<void(int)>& remove) {
  // Two empty lists with an empty layout also return here. The count check forces a rebuild if the
  // layout does not hold one widget per row.
  if (rows == shown && layout->count() == static_cast<int>(rows.size())) return;
  // Taken before the fields exist, so the handlers connected below find an entry for their index.
  shown = rows;
  clearLayout(layout);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    auto* row = new QWidget(this);
    row->setObjectName(rowName);
    auto* h = new QBoxLayout(QBoxLayout::LeftToRight, row);
    h->setContentsMargins(0, 0, 0, 0);
    const auto kb = static_cast<VadavuvKeyboardType>(keyboard);
    // A pattern with a placeholder is numbered from 1, so "Zone %1" reads "Zone 3" for i = 2. The
    // test comes first because arg() on a text without a placeholder logs a warning.
    auto* name = field(namePattern.contains(QLatin1String("%1")) ? namePattern.arg(i + 1) : namePattern, {},
                       VadavuvKeyboardType::text, row);
    auto* lower = field(lowerLabel, lowerHint, kb, row);
    auto* upper = field(upperLabel, upperHint, kb, row);
    // A default name reads in the language in effect; left as shown, the stored name stays.
    const QString stored = rows[static_cast<size_t>(i)].name;
    const QString shownName = ui::zoneDisplayName(stored);
    // The three texts are set before the signals are connected, so filling a row does not run its
    // handlers. These handlers do not test syncing_ and depend on this order.
    name->setText(shownName);
    lower->setText(rows[static_cast<size_t>(i)].lower);
    upper->setText(rows[static_cast<size_t>(i)].upper);
    connect(name, &ui::OutlinedTextFieldBase::textChanged, this, [&rows, &shown, i, stored, shownName](const QString& t) {
      // If the stored name "Recovery" is shown as "Erholung", editing it and typing "Erholung"
      // again stores "Recovery", not the translation. Any other text is stored as typed.
      const QString kept = t == shownName ? stored : t;
      // The list may have become shorter while this row is still on screen, so the index fixed at
      // build time is checked against both vectors.
      if (i < static_cast<int>(rows.size())) rows[static_cast<size_t>(i)].name = kept;
      if (i < static_cast<int>(shown.size())) shown[static_cast<size_t>(i)].name = kept;
    });
    connect(lower, &ui::OutlinedTextFieldBase::textChanged, this, [&rows, &shown, i](const QString& t) {
      if (i < static_cast<int>(rows.size())) rows[static_cast<size_t>(i)].lower = t;
      if (i < static_cast<int>(shown.size())) shown[static_cast<size_t>(i)].lower = t;
    });
    connect(upper, &ui::OutlinedTextFieldBase::textChanged, this, [&rows, &shown, i](const QString& t) {
      if (i < static_cast<int>(rows.size())) rows[static_cast<size_t>(i)].upper = t;
      if (i < static_cast<int>(shown.size())) shown[static_cast<size_t>(i)].upper = t;
    });
    auto* del = new ui::VadavuvIconButton(ui::LucideIcon::trash, 16, true, row);
    // The index is the row's position when it was built. Removing a zone makes `rows` differ from
    // `shown`, and the rebuild gives the remaining rows new indexes: after the second of four
    // goes, the old third row returns with index 1.
    del->setOnPressed([remove, i] { remove(i); });
    h->addWidget(name, 2);
    // Bounds and remove button sit in a layout of their own, so they stay on one line when the row
    // is stacked under its name.
    auto* bounds = new QHBoxLayout;
    bounds->addWidget(lower, 1);
    bounds->addWidget(upper, 1);
    bounds->addWidget(del);
    h->addLayout(bounds, 2);
    layOutZoneRow(h, phone_);
    layout->addWidget(row);
  }
}

// Copies the controller's state to the widgets, with syncing_ set for the whole pass.
void AthleteSettingsView::syncFromController() {
  syncing_ = true;
  auto* c = controller_.get();
  // A field being typed in already holds the controller's text, so it is left alone; setting it
  // again could disturb the cursor.
  auto setIfDifferent = [](ui::OutlinedTextFieldBase* f, const QString& text) {
    if (f->text() != text) f->setText(text);
  };
  setIfDifferent(maxHeartRate_, c->maxHeartRateText);
  setIfDifferent(ftp_, c->ftpText);
  setIfDifferent(weight_, c->weightText);
  setIfDifferent(ftpa_, c->ftpaText);
  // Set on each refresh, because the threshold pace is labelled per kilometre or per mile and the
  // unit may just have changed.
  ftpa_->setLabel(ftpaFieldLabel(c->selectedSpeedUnit()));
  setIfDifferent(lthr_, c->lthrText);
  setIfDifferent(vo2max_, c->vo2maxText);
  calculateZones_->setEnabled(c->canCalculateZones());
  calculatePowerZones_->setEnabled(c->canCalculatePowerZones());
  // Qt does not let the checked button of an exclusive group be unchecked directly. On a change to
  // miles the first call has no effect, and checking mi_ in the second releases km_.
  km_->setChecked(c->selectedSpeedUnit() == SpeedUnit::meters);
  mi_->setChecked(c->selectedSpeedUnit() == SpeedUnit::miles);
  // The name label here comes from the numbered text, while the power and pace lists use one label
  // for all their rows.
  rebuildRows(hrRows_, c->heartRateRows, hrShown_, QStringLiteral("heartRateZoneRow"), l10n::uiText(l10n::SettingsText::athleteZoneNameNumbered), l10n::uiText(l10n::SettingsText::athleteLower), l10n::uiText(l10n::SettingsText::athleteLower),
              l10n::uiText(l10n::SettingsText::athleteUpper), l10n::uiText(l10n::SettingsText::athleteUpper), static_cast<int>(VadavuvKeyboardType::number),
              [c](int i) { c->removeZone(i); });
  // The bounds are labelled as percentages, with 0 and 100 as hints.
  rebuildRows(powerRows_, c->powerRows, powerShown_, QStringLiteral("powerZoneRow"), l10n::uiText(l10n::SettingsText::athleteZoneName), l10n::uiText(l10n::SettingsText::athleteLowerPercent), QStringLiteral("0"),
              l10n::uiText(l10n::SettingsText::athleteUpperPercent), QStringLiteral("100"), static_cast<int>(VadavuvKeyboardType::number),
              [c](int i) { c->removePowerZone(i); });
  // Pace bounds use the text keyboard, since a value such as 5:00 needs a colon.
  rebuildRows(paceRows_, c->paceRows, paceShown_, QStringLiteral("paceZoneRow"), l10n::uiText(l10n::SettingsText::athleteZoneName), l10n::uiText(l10n::SettingsText::athleteLowerPace),
              QStringLiteral("5:00"), l10n::uiText(l10n::SettingsText::athleteUpperPace), QStringLiteral("6:00"),
              static_cast<int>(VadavuvKeyboardType::text), [c](int i) { c->removePaceZone(i); });
  // Cleared last; if it stayed set, typing in the six fixed fields would no longer reach the
  // controller.
  syncing_ = false;
}

}  // namespace vadavuv::athlete

#include "moc_athlete_settings_view.cpp"
