/*
 * Edits the length of a phase as either a time or a distance. Both kinds end up in one text and
 * one unit, from which length() builds its result. Choosing another kind sets the unit, replaces
 * the input widgets and reports at once; typing and time changes are reported after the shared
 * delay.
 */
#include "features/planning/screens/template_editor/phase_editor/phase_duration_section.h"

#include "features/planning/screens/template_editor/phase_editor/phase_card_fields.h"
#include "features/planning/screens/template_editor/phase_editor/phase_values.h"
#include "l10n/number_format.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_time_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::planning {

PhaseDurationSection::PhaseDurationSection(const Length& length, PhaseCardFields* fields,
                                           athlete::AthleteSettingsNotifier* athlete, QWidget* parent)
    : QWidget(parent), fields_(fields), athlete_(athlete) {
  // The field shows the language's decimal separator; parseFieldNumber reads both.
  text_ = l10n::localizeNumberText(realText(length.value));
  // The unit alone decides the kind: seconds mean a time, any other unit a distance. So unit_ and
  // type_ have to be changed together, as chooseDurationType does.
  unit_ = length.unit;
  type_ = unit_ == LengthUnit::second ? DurationType::time : DurationType::distance;
  // For a distance the five minutes are just a filler, since choosing time sets the value anew.
  timeValue_ = type_ == DurationType::time ? pickerTimeFromSeconds(length.value) : QTime(0, 5, 0);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(phaseCaption(l10n::uiText(l10n::PlanningText::phaseDuration), this, true));
  column->addSpacing(8);
  column->addWidget(phaseCaption(l10n::uiText(l10n::PlanningText::phaseKind), this));
  column->addWidget(phaseSelect<DurationType>(
      {DurationType::time, DurationType::distance}, type_,
      [](const DurationType& v) {
        return v == DurationType::time ? l10n::uiText(l10n::PlanningText::phaseTime) : l10n::uiText(l10n::PlanningText::phaseDistance);
      },
      200, QStringLiteral("duration_type_"), [this](const DurationType& v) { chooseDurationType(v); }, this));
  column->addSpacing(12);
  input_ = new QWidget(this);
  column->addWidget(input_);
  buildInput();
}

PhaseDurationSection::~PhaseDurationSection() { disconnectChildrenFrom(this); }

// Reads text_ for both kinds: unit second with the text "300" is a length of 300 seconds. After a
// time change the text follows when the delay runs, so a caller that needs the newest time flushes
// the delays first.
Length PhaseDurationSection::length() const { return {unit_, parseFieldNumber(text_).value_or(0.0)}; }

void PhaseDurationSection::buildInput() {
  // A widget accepts one layout at a time, so the old one must be gone before the new one is made.
  // Deleting it leaves the widgets alive; they are removed separately below.
  delete input_->layout();
  for (QWidget* w : input_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->deleteLater();
  // The old field stays alive until its deferred deletion; forgetting it now keeps its focus from
  // counting as editing.
  fields_->forget(value_);
  value_ = nullptr;
  time_ = nullptr;
  auto* column = new QVBoxLayout(input_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  if (type_ == DurationType::time) {
    column->addWidget(phaseCaption(l10n::uiText(l10n::PlanningText::phaseDuration), input_));
    // The time field is not watched for focus, unlike the distance field, so working in it does
    // not make the card hold back its update.
    time_ = new ui::VadavuvTimeField(timeValue_, true, input_);
    namePhaseTimeParts(time_);
    time_->setObjectName(QStringLiteral("durationTimeField"));
    // Owned by the time field, so the delay disappears with it when the inputs are rebuilt.
    auto* delay = fields_->delayFor(time_);
    connect(time_, &ui::VadavuvTimeField::timeChanged, this, [this, delay](const QTime& t) {
      timeValue_ = t;
      delay->start([this] {
        text_ = QString::number(pickerSeconds(timeValue_));
        Q_EMIT changed(false);
      });
    });
    column->addWidget(time_, 0, Qt::AlignLeft);
    return;
  }
  column->addWidget(phaseCaption(l10n::uiText(l10n::PlanningText::phaseDistance), input_));
  auto* row = new QHBoxLayout();
  value_ = phaseNumberField(l10n::uiText(l10n::PlanningText::phaseValue), text_, 120, input_);
  value_->setObjectName(QStringLiteral("durationValueField"));
  auto* delay = fields_->delayFor(value_);
  connect(value_, &ui::VadavuvDenseTextField::textChanged, this, [this, delay](const QString& text) {
    if (text == text_) return;
    // Updated before the delay, so length() already gives the typed number while the report is
    // waiting.
    text_ = text;
    showNegativeError(value_);
    delay->start([this] { Q_EMIT changed(false); });
  });
  fields_->watch(value_);
  row->addWidget(value_);
  row->addSpacing(12);
  std::vector<LengthUnit> units = availableDistanceUnits(phaseCardMiles(athlete_));
  // A step may carry a unit outside the athlete's list; adding it lets the select show the stored
  // unit instead of lacking it.
  if (std::find(units.begin(), units.end(), unit_) == units.end()) units.push_back(unit_);
  row->addWidget(phaseSelect<LengthUnit>(units, unit_, lengthUnitLabel, 100, QStringLiteral("distance_unit_"),
                                         [this](const LengthUnit& v) { chooseDistanceUnit(v); }, input_));
  row->addStretch(1);
  column->addLayout(row);
}

void PhaseDurationSection::chooseDurationType(DurationType v) {
  // Choosing the current kind again must not reset a time the user has set to five minutes.
  if (v == type_) return;
  type_ = v;
  if (v == DurationType::time) {
    unit_ = LengthUnit::second;
    // The picker's value and the text describe the same length and must agree: 5 minutes are 300
    // seconds.
    timeValue_ = QTime(0, 5, 0);
    text_ = QStringLiteral("300");
  } else {
    // The number is kept and read in the new unit, without conversion: a text of "300" from five
    // minutes becomes 300 metres, or 300 yards for an athlete who uses miles.
    unit_ = phaseCardMiles(athlete_) ? LengthUnit::yard : LengthUnit::meter;
  }
  buildInput();
  Q_EMIT changed(true);
}

// Here too the number stays as typed and just its unit changes. The inputs need no rebuild, as the
// select shows the choice itself.
void PhaseDurationSection::chooseDistanceUnit(LengthUnit v) {
  unit_ = v;
  Q_EMIT changed(true);
}

}  // namespace vadavuv::planning

#include "moc_phase_duration_section.cpp"
