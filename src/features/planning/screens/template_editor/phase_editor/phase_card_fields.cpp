/*
 * Gives the sections of a phase card their shared tools: delayed reports for typed fields, a watch
 * on which field has the focus, and small widget builders. A section asks PhaseCardFields for a
 * delay, starts it on each change, and the report runs when typing pauses or when the card
 * flushes. Delays belong to the widget they serve and leave the shared list when that widget is
 * destroyed. The focus of watched fields is passed on as one signal, from which the card decides
 * whether the user is still typing.
 */
#include "features/planning/screens/template_editor/phase_editor/phase_card_fields.h"

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/planning/screens/template_editor/phase_editor/phase_values.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_time_field.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace vadavuv::planning {

DebouncedAction::DebouncedAction(int milliseconds, QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(milliseconds);
  connect(timer_, &QTimer::timeout, this, [this] {
    // Taken out of the member before it runs, so the action may itself start this delay again
    // without its new action being cleared afterwards.
    auto action = std::move(action_);
    action_ = {};
    if (action) action();
  });
}

// Replaces a waiting action and restarts the interval. With 300 ms and keystrokes at 0, 200 and
// 400 ms, one report runs at about 700 ms, carrying the last action.
void DebouncedAction::start(std::function<void()> action) {
  action_ = std::move(action);
  timer_->start();
}

void DebouncedAction::stop() {
  timer_->stop();
  action_ = {};
}

// The timer is stopped and the action taken out first, so the same report cannot run a second time
// from the timeout.
bool DebouncedAction::flush() {
  if (!timer_->isActive() || !action_) return false;
  timer_->stop();
  auto action = std::move(action_);
  action_ = {};
  action();
  return true;
}

bool DebouncedAction::isWaiting() const { return timer_->isActive() && action_; }

PhaseCardFields::PhaseCardFields(QObject* parent) : QObject(parent) {}

DebouncedAction* PhaseCardFields::delayFor(QObject* owner) {
  auto* delay = new DebouncedAction(kFieldDelayMs, owner);
  delays_.push_back(delay);
  // The list holds plain pointers, so a delay has to leave it when its owner deletes it; otherwise
  // the next flush would call a dead object.
  connect(delay, &QObject::destroyed, this, [this, delay] { std::erase(delays_, delay); });
  return delay;
}

void PhaseCardFields::watch(ui::VadavuvDenseTextField* field) {
  if (!field) return;
  watched_.emplace_back(field);
  if (field->editor()) connect(field->editor(), &ui::FieldEditor::focusChanged, this, &PhaseCardFields::focusMoved);
}

// Also drops entries whose field is already destroyed. Null is accepted, which a section relies on
// before it has made its first field.
void PhaseCardFields::forget(ui::VadavuvDenseTextField* field) {
  std::erase_if(watched_, [field](const QPointer<ui::VadavuvDenseTextField>& w) { return !w || w == field; });
}

bool PhaseCardFields::flush() {
  bool ran = false;
  // A report may make or drop fields: the list is copied first.
  for (auto* d : std::vector<DebouncedAction*>(delays_)) ran = d->flush() || ran;
  return ran;
}

bool PhaseCardFields::isWaiting() const {
  return std::any_of(delays_.begin(), delays_.end(), [](const DebouncedAction* d) { return d->isWaiting(); });
}

bool PhaseCardFields::anyHasEditorFocus() const {
  return std::any_of(watched_.begin(), watched_.end(),
                     [](const QPointer<ui::VadavuvDenseTextField>& f) { return f && f->hasEditorFocus(); });
}

const athlete::AthleteSettings& phaseCardSettings(athlete::AthleteSettingsNotifier* athlete) {
  // Static, so the returned reference outlives the call.
  static const athlete::AthleteSettings kDefaults = athlete::AthleteSettings::defaultSettings();
  return athlete ? athlete->settings() : kDefaults;
}

bool phaseCardMiles(athlete::AthleteSettingsNotifier* athlete) {
  return phaseCardSettings(athlete).speedUnit == athlete::SpeedUnit::miles;
}

QLabel* phaseCaption(const QString& text, QWidget* parent, bool title) {
  auto* label = new QLabel(text, parent);
  // Plain text keeps Qt from reading characters such as < in a caption as markup.
  label->setTextFormat(Qt::PlainText);
  QFont f = label->font();
  if (title) {
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
  } else {
    f.setPixelSize(12);
  }
  label->setFont(f);
  return label;
}

// Clears the error again once the number is no longer negative, so it has to be called after each
// change of the text.
void showNegativeError(ui::VadavuvDenseTextField* field) {
  bool negative = false;
  parseFieldNumber(field->text(), &negative);
  field->setErrorText(negative ? negativeNumberError() : QString());
}

ui::VadavuvDenseTextField* phaseNumberField(const QString& label, const QString& text, int width, QWidget* parent) {
  ui::TextFieldOptions options;
  options.label = label;
  options.keyboardType = ui::VadavuvKeyboardType::decimal;
  options.width = width;
  auto* field = new ui::VadavuvDenseTextField(options, parent);
  field->setText(text);
  field->setFixedWidth(width);
  field->setAccessibleName(label);
  // Checked after the text is set: a stored negative value shows its error from the start, not at
  // the first keystroke.
  showNegativeError(field);
  return field;
}

void namePhaseTimeParts(ui::VadavuvTimeField* field) {
  field->setPartNames(l10n::uiText(l10n::CommonText::timeFieldHours), l10n::uiText(l10n::CommonText::timeFieldMinutes),
                      l10n::uiText(l10n::CommonText::timeFieldSeconds));
}

void disconnectChildrenFrom(QObject* receiver) {
  // Searches at every depth, and cuts just the connections that end at the receiver; the
  // children's links to other objects stay.
  for (QObject* child : receiver->findChildren<QObject*>()) QObject::disconnect(child, nullptr, receiver, nullptr);
}

}  // namespace vadavuv::planning

#include "moc_phase_card_fields.cpp"
