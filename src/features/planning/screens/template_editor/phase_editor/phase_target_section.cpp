/*
 * Holds the target as a kind plus loose inputs (zone indexes, two number texts, two picker times)
 * and shows only the widgets that fit the kind. The constructor unpacks a target into these
 * members, buildInput makes widgets from them, and the widgets write back into them. target()
 * passes the members to buildIntensityTarget, which reads only those the kind needs. Texts and
 * picker times are therefore the lasting state, while the input widgets are thrown away whenever
 * the kind changes.
 */
#include "features/planning/screens/template_editor/phase_editor/phase_target_section.h"

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/planning/screens/template_editor/phase_editor/phase_card_fields.h"
#include "features/planning/screens/template_editor/phase_editor/phase_values.h"
#include "l10n/number_format.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_time_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vadavuv::planning {

PhaseTargetSection::PhaseTargetSection(const std::optional<IntensityTarget>& target, PhaseCardFields* fields,
                                       athlete::AthleteSettingsNotifier* athlete, QWidget* parent)
    : QWidget(parent), fields_(fields), athlete_(athlete) {
  // Members that the target's kind doesn't use keep their defaults, so no target at all leaves the
  // kind at none.
  if (const auto& t = target) {
    switch (t->unit) {
      case IntensityUnit::heartRate:
      case IntensityUnit::power:
        type_ = t->unit;
        if (t->minValue) minText_ = l10n::localizeNumberText(realText(*t->minValue));
        if (t->maxValue) maxText_ = l10n::localizeNumberText(realText(*t->maxValue));
        break;
      case IntensityUnit::heartRateZone:
        type_ = t->unit;
        // A zone target carries its zone index in value, as buildIntensityTarget writes it: 2.0
        // comes back as index 2.
        heartRateZone_ = static_cast<int>(t->value);
        break;
      case IntensityUnit::pace:
        type_ = t->unit;
        if (t->minValue) {
          // Pace is kept twice. The text holds the seconds that target() reads, and the time is
          // what the picker shows, cut to whole seconds: 330.5 is shown as 0:05:30. Opening the
          // card therefore doesn't round the stored pace, only moving a picker does.
          minText_ = l10n::localizeNumberText(realText(*t->minValue));
          paceMinTime_ = pickerTimeFromSeconds(*t->minValue);
        }
        if (t->maxValue) {
          maxText_ = l10n::localizeNumberText(realText(*t->maxValue));
          paceMaxTime_ = pickerTimeFromSeconds(*t->maxValue);
        }
        break;
      case IntensityUnit::paceZone:
        type_ = t->unit;
        paceZone_ = static_cast<int>(t->value);
        break;
      case IntensityUnit::percentOfThresholdHr:
      case IntensityUnit::rpe:
        // No input for these: the target is kept, and its kind shown, until another is chosen.
        type_ = t->unit;
        // Holds the whole target, since the other members have no place for its value and target()
        // must be able to hand it back as it was.
        kept_ = t;
        break;
      case IntensityUnit::none: break;
    }
  }

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(phaseCaption(l10n::uiText(l10n::PlanningText::phaseTarget), this, true));
  column->addSpacing(8);
  column->addWidget(phaseCaption(l10n::uiText(l10n::PlanningText::phaseKind), this));
  std::vector<IntensityUnit> kinds = {IntensityUnit::none,     IntensityUnit::heartRateZone, IntensityUnit::heartRate,
                                      IntensityUnit::paceZone, IntensityUnit::pace,          IntensityUnit::power};
  // The kept kind is not among the regular choices, so it is added here for the select to have an
  // entry for the current type_.
  if (kept_) kinds.push_back(kept_->unit);
  column->addWidget(phaseSelect<IntensityUnit>(kinds, type_, targetKindLabel, 300, QStringLiteral("target_type_"),
                                               [this](const IntensityUnit& v) { chooseTargetType(v); }, this,
                                               l10n::uiText(l10n::PlanningText::phaseNoTarget)));
  column->addSpacing(12);
  // A container of its own lets buildInput replace the inputs without touching the captions and
  // the kind select above it.
  input_ = new QWidget(this);
  column->addWidget(input_);
  buildInput();
}

// The lambdas connected to the children use members of this class, so the links are cut before
// those members are destroyed. The children themselves go later, in the QWidget destructor.
PhaseTargetSection::~PhaseTargetSection() { disconnectChildrenFrom(this); }

std::optional<IntensityTarget> PhaseTargetSection::target() const {
  // The settings are asked for on each call, so a zone index is checked against the settings of
  // that moment and takes its bounds from them.
  return buildIntensityTarget(phaseCardSettings(athlete_), type_, heartRateZone_, paceZone_, minText_, maxText_, kept_);
}

// Rebuilds the inputs from the members, so a caller must set type_, the texts, the times and the
// zones first. Until the next rebuild, the pointers to fields of other kinds are null.
void PhaseTargetSection::buildInput() {
  // A widget takes a new layout only once the old one is gone. Deleting a layout leaves its
  // widgets alive, so they are removed separately, and only once control returns to the event
  // loop.
  delete input_->layout();
  for (QWidget* w : input_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->deleteLater();
  // The fields are still alive here because deleteLater is deferred, and the pointers must be
  // passed on before they are cleared. On the first call both are null.
  fields_->forget(min_);
  fields_->forget(max_);
  min_ = max_ = nullptr;
  paceMin_ = paceMax_ = nullptr;
  auto* column = new QVBoxLayout(input_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  switch (type_) {
    case IntensityUnit::heartRateZone: addZoneSelect(true); break;
    case IntensityUnit::paceZone: addZoneSelect(false); break;
    case IntensityUnit::heartRate: addRange(l10n::uiText(l10n::PlanningText::phaseHeartRateBpm), QStringLiteral("bpm"), true); break;
    case IntensityUnit::power: addRange(l10n::uiText(l10n::PlanningText::phaseTargetPower), l10n::uiText(l10n::PlanningText::phaseWatts), false); break;
    case IntensityUnit::pace: addPaceRange(); break;
    // No target, and the kinds without an input, leave the container with an empty layout.
    default: break;
  }
}

// Relies on buildInput having just given input_ a QVBoxLayout, as do the other two add methods;
// the cast is unchecked.
void PhaseTargetSection::addZoneSelect(bool heartRate) {
  auto* column = static_cast<QVBoxLayout*>(input_->layout());
  const auto& s = phaseCardSettings(athlete_);
  const int count = static_cast<int>(heartRate ? s.heartRateZones.size() : s.paceZones.size());
  column->addWidget(phaseCaption(heartRate ? l10n::uiText(l10n::PlanningText::phaseTargetHeartRateZone)
                                           : l10n::uiText(l10n::PlanningText::phaseTargetPaceZone),
                                 input_));
  // Without zones there is nothing to choose, so a hint takes the place of the select. A stored
  // index is then out of range and target() returns none.
  if (count == 0) {
    auto* none = new QLabel(heartRate ? l10n::uiText(l10n::PlanningText::phaseNoHrZones) : l10n::uiText(l10n::PlanningText::phaseNoPaceZones),
                            input_);
    none->setWordWrap(true);
    none->setStyleSheet(QStringLiteral("color: #FF9800;"));
    column->addWidget(none);
    return;
  }
  std::vector<int> indexes;
  for (int i = 0; i < count; ++i) indexes.push_back(i);
  const auto current = heartRate ? heartRateZone_ : paceZone_;
  // The label function is handed to the select and may be called after this method returns, so it
  // captures its own copy of the settings rather than the reference.
  const athlete::AthleteSettings copy = s;
  column->addWidget(phaseSelect<int>(
      indexes, current.value_or(-1),
      [copy, heartRate](const int& i) { return heartRate ? heartRateZoneLabel(copy, i) : paceZoneLabel(copy, i); }, 300,
      heartRate ? QStringLiteral("hr_zone_") : QStringLiteral("pace_zone_"),
      [this, heartRate](const int& i) { heartRate ? chooseHeartRateZone(i) : choosePaceZone(i); }, input_,
      l10n::uiText(l10n::PlanningText::phaseSelectZone)));
}

// Shared by heart rate and power. The flag changes just the object names; both kinds write to the
// same minText_ and maxText_.
void PhaseTargetSection::addRange(const QString& title, const QString& unit, bool heartRate) {
  auto* column = static_cast<QVBoxLayout*>(input_->layout());
  column->addWidget(phaseCaption(title, input_));
  auto* row = new QHBoxLayout();
  min_ = phaseNumberField(l10n::uiText(l10n::PlanningText::phaseMin), minText_, 80, input_);
  max_ = phaseNumberField(l10n::uiText(l10n::PlanningText::phaseMax), maxText_, 80, input_);
  min_->setObjectName(heartRate ? QStringLiteral("heart_rate_target_min") : QStringLiteral("power_target_min"));
  max_->setObjectName(heartRate ? QStringLiteral("heart_rate_target_max") : QStringLiteral("power_target_max"));
  for (auto* field : {min_, max_}) {
    auto* delay = fields_->delayFor(field);
    // Decided now and captured by value, because min_ points elsewhere or is null after a rebuild.
    const bool isMin = field == min_;
    connect(field, &ui::VadavuvDenseTextField::textChanged, this, [this, delay, field, isMin](const QString& text) {
      QString& stored = isMin ? minText_ : maxText_;
      if (text == stored) return;
      // Stored before the delay starts, so target() sees the typed text even while the report is
      // still waiting.
      stored = text;
      showNegativeError(field);
      delay->start([this] { Q_EMIT changed(false); });
    });
    fields_->watch(field);
  }
  row->addWidget(min_);
  row->addWidget(new QLabel(QStringLiteral("-"), input_));
  row->addWidget(max_);
  row->addWidget(new QLabel(unit, input_));
  row->addStretch(1);
  column->addLayout(row);
}

void PhaseTargetSection::addPaceRange() {
  auto* column = static_cast<QVBoxLayout*>(input_->layout());
  column->addWidget(phaseCaption(l10n::uiText(l10n::PlanningText::phasePaceOf).arg(paceUnitText(phaseCardMiles(athlete_))), input_));
  paceMin_ = new ui::VadavuvTimeField(paceMinTime_, true, input_);
  paceMax_ = new ui::VadavuvTimeField(paceMaxTime_, true, input_);
  namePhaseTimeParts(paceMin_);
  namePhaseTimeParts(paceMax_);
  paceMin_->setObjectName(QStringLiteral("paceMinField"));
  paceMax_->setObjectName(QStringLiteral("paceMaxField"));
  for (auto* picker : {paceMin_, paceMax_}) {
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(picker == paceMin_ ? l10n::uiText(l10n::PlanningText::phaseMinColon)
                                                 : l10n::uiText(l10n::PlanningText::phaseMaxColon),
                              input_));
    row->addWidget(picker);
    row->addStretch(1);
    column->addLayout(row);
    auto* delay = fields_->delayFor(picker);
    const bool isMin = picker == paceMin_;
    // The time is stored at once, but the texts that target() reads are written only when the
    // delay runs. A flush must therefore run the delay before the step is rebuilt, or the old pace
    // is sent.
    connect(picker, &ui::VadavuvTimeField::timeChanged, this, [this, delay, isMin](const QTime& t) {
      (isMin ? paceMinTime_ : paceMaxTime_) = t;
      delay->start([this] {
        // Both ends are written even if one picker moved. With the defaults of a newly chosen pace
        // kind, setting the maximum to 0:05:30 gives the texts "0" and "330".
        minText_ = QString::number(pickerSeconds(paceMinTime_));
        maxText_ = QString::number(pickerSeconds(paceMaxTime_));
        Q_EMIT changed(false);
      });
    });
  }
}

void PhaseTargetSection::chooseTargetType(IntensityUnit v) {
  // Choosing the current kind again must not wipe the values already entered.
  if (v == type_) return;
  type_ = v;
  // The texts are shared by heart rate, power and pace, so without clearing them 150 bpm would
  // turn into 150 watts. For pace, the empty texts also mean no target until a picker is moved,
  // although the pickers show 0:00:00 and 0:01:00.
  minText_.clear();
  maxText_.clear();
  paceMinTime_ = QTime(0, 0, 0);
  paceMaxTime_ = QTime(0, 1, 0);
  heartRateZone_.reset();
  paceZone_.reset();
  // Once another kind is chosen the kept target is dropped for good; going back to its kind then
  // yields no target.
  if (kept_ && kept_->unit != v) kept_.reset();
  buildInput();
  // A kind with inputs is reported once they are filled in.
  if (v == IntensityUnit::none) Q_EMIT changed(true);
}

// An empty index clears the zone, and target() then returns none for this kind.
void PhaseTargetSection::chooseHeartRateZone(std::optional<int> index) {
  heartRateZone_ = index;
  Q_EMIT changed(true);
}

void PhaseTargetSection::choosePaceZone(std::optional<int> index) {
  paceZone_ = index;
  Q_EMIT changed(true);
}

}  // namespace vadavuv::planning

#include "moc_phase_target_section.cpp"
