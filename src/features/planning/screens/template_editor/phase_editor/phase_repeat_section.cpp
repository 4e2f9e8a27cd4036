/*
 * Keeps the repeat kind and the typed value text as plain members, and builds widgets that edit
 * them. Signals from the widgets update the members first and then emit changed, so a receiver
 * that calls condition() reads the new state. The number is parsed when condition() is called, not
 * while typing.
 */
#include "features/planning/screens/template_editor/phase_editor/phase_repeat_section.h"

#include "features/planning/screens/template_editor/phase_editor/phase_card_fields.h"
#include "features/planning/screens/template_editor/phase_editor/phase_values.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vadavuv::planning {

PhaseRepeatSection::PhaseRepeatSection(const std::optional<RepeatCondition>& condition, PhaseCardFields* fields,
                                       QWidget* parent)
    : QWidget(parent),
      type_(condition ? condition->type : RepeatConditionType::stepCount),
      text_(repeatValueText(condition)) {
  // The select below is created before caption_ and unit_ exist, so chooseRepeatType may run only
  // after construction, when both can be relabelled.
  setObjectName(QStringLiteral("repeatConditionBox"));
  auto* repeat = new QVBoxLayout(this);
  repeat->setContentsMargins(12, 12, 12, 12);
  repeat->setSpacing(4);
  repeat->addWidget(phaseCaption(l10n::uiText(l10n::PlanningText::phaseRepeatCondition), this, true));
  repeat->addSpacing(8);
  repeat->addWidget(phaseCaption(l10n::uiText(l10n::PlanningText::phaseKind), this));
  repeat->addWidget(phaseSelect<RepeatConditionType>(
      {RepeatConditionType::stepCount, RepeatConditionType::time, RepeatConditionType::distance,
       RepeatConditionType::calories, RepeatConditionType::heartRateBelow},
      type_, repeatKindLabel, 180, QStringLiteral("repeat_condition_"),
      [this](const RepeatConditionType& v) { chooseRepeatType(v); }, this));
  repeat->addSpacing(8);
  caption_ = phaseCaption(repeatValueCaption(type_), this);
  repeat->addWidget(caption_);
  auto* valueRow = new QHBoxLayout();
  value_ = phaseNumberField(l10n::uiText(l10n::PlanningText::phaseValue), text_, 120, this);
  value_->setObjectName(QStringLiteral("repeatValueField"));
  auto* delay = fields->delayFor(this);
  connect(value_, &ui::VadavuvDenseTextField::textChanged, this, [this, delay](const QString& text) {
    // Text equal to the stored one is no edit, so it must not restart the delay or cause a report.
    if (text == text_) return;
    text_ = text;
    showNegativeError(value_);
    delay->start([this] { Q_EMIT changed(false); });
  });
  fields->watch(value_);
  valueRow->addWidget(value_);
  unit_ = new QLabel(repeatUnitText(type_), this);
  unit_->setTextFormat(Qt::PlainText);
  valueRow->addWidget(unit_);
  valueRow->addStretch(1);
  repeat->addLayout(valueRow);
}

// Runs while the members still exist. The child widgets are deleted later, in the QWidget
// destructor, and a signal from them then would reach a half-destroyed section.
PhaseRepeatSection::~PhaseRepeatSection() { disconnectChildrenFrom(this); }

RepeatCondition PhaseRepeatSection::condition() const { return repeatConditionFor(type_, parseFieldNumber(text_)); }

// The typed number is kept and read in the new unit: "10" gives 600 seconds under time and 10000
// metres under distance.
void PhaseRepeatSection::chooseRepeatType(RepeatConditionType v) {
  type_ = v;
  caption_->setText(repeatValueCaption(v));
  unit_->setText(repeatUnitText(v));
  Q_EMIT changed(true);
}

}  // namespace vadavuv::planning

#include "moc_phase_repeat_section.cpp"
