#include "features/planning/screens/template_editor/phase_editor/phase_editor.h"

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/planning/screens/template_editor/phase_editor/phase_values.h"
#include "features/planning/usecases/phase_colors.h"
#include "l10n/number_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_time_field.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::planning {

// ---- DebouncedAction ----

DebouncedAction::DebouncedAction(int milliseconds, QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(milliseconds);
  connect(timer_, &QTimer::timeout, this, [this] {
    auto action = std::move(action_);
    action_ = {};
    if (action) action();
  });
}

void DebouncedAction::start(std::function<void()> action) {
  action_ = std::move(action);
  timer_->start();
}

void DebouncedAction::stop() {
  timer_->stop();
  action_ = {};
}

bool DebouncedAction::flush() {
  if (!timer_->isActive() || !action_) return false;
  timer_->stop();
  auto action = std::move(action_);
  action_ = {};
  action();
  return true;
}

bool DebouncedAction::isWaiting() const { return timer_->isActive() && action_; }

namespace {

// A time field's parts named in the language in effect.
void namePartsOf(ui::VadavuvTimeField* field) {
  field->setPartNames(l10n::uiText(l10n::CommonText::timeFieldHours), l10n::uiText(l10n::CommonText::timeFieldMinutes),
                      l10n::uiText(l10n::CommonText::timeFieldSeconds));
}

constexpr int kFieldDelayMs = 300;
constexpr int kUpdateDelayMs = 500;

// The header's band in the phase colour, rounded at the top.
class TintedHeader : public QWidget {
 public:
  explicit TintedHeader(QWidget* parent) : QWidget(parent) {}
  void setTint(const QColor& c) {
    tint_ = c;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect();
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + 8);
    path.quadTo(r.left(), r.top(), r.left() + 8, r.top());
    path.lineTo(r.right() - 8, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + 8);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    p.fillPath(path, tint_);
  }

 private:
  QColor tint_;
};

// The tree lines left of a sub-phase card.
class TreeLineStrip : public QWidget {
 public:
  TreeLineStrip(int depth, bool isLast, QWidget* parent) : QWidget(parent), depth_(depth), isLast_(isLast) {
    setFixedWidth(depth * 24);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    for (const QLineF& line : treeLines(depth_, isLast_, height())) p.drawLine(line);
  }

 private:
  int depth_;
  bool isLast_;
};

QLabel* caption(const QString& text, QWidget* parent, bool title = false) {
  auto* label = new QLabel(text, parent);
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

template <class T>
ui::VadavuvDropdownButton* select(const std::vector<T>& items, const T& value, std::function<QString(const T&)> label,
                                  int width, const QString& key, std::function<void(const T&)> onChosen,
                                  QWidget* parent, const QString& placeholder = {}) {
  auto* s = ui::makeVadavuvDropdownButton<T>(items, value, {}, placeholder, std::move(label), {}, width, parent);
  s->setOnChanged([s, items, onChosen = std::move(onChosen)](int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    s->setCurrentIndex(index);
    if (onChosen) onChosen(items[static_cast<std::size_t>(index)]);
  });
  s->setObjectName(key);
  s->setAccessibleName(key);
  return s;
}

}  // namespace

// ---- PhaseEditor ----

PhaseEditor::PhaseEditor(WorkoutStep phase, int depth, bool isLast, athlete::AthleteSettingsNotifier* athlete,
                         Callbacks callbacks, QWidget* parent)
    : QWidget(parent),
      phase_(std::move(phase)),
      depth_(depth),
      isLast_(isLast),
      athlete_(athlete),
      callbacks_(std::move(callbacks)),
      nameDelay_(new DebouncedAction(kFieldDelayMs, this)),
      updateDelay_(new DebouncedAction(kUpdateDelayMs, this)) {
  setObjectName(QStringLiteral("phaseEditor"));
  nameText_ = phase_.name;
  // The fields show the language's decimal separator; parseFieldNumber reads both.
  durationText_ = l10n::localizeNumberText(realText(phase_.length.value));
  repeatValueText_ = repeatValueText(phase_.repeatCondition);
  intensityClass_ = phase_.intensityClass;
  lengthUnit_ = phase_.length.unit;
  repeatType_ = phase_.repeatCondition ? phase_.repeatCondition->type : RepeatConditionType::stepCount;
  durationType_ = lengthUnit_ == LengthUnit::second ? DurationType::time : DurationType::distance;
  durationTimeValue_ = durationType_ == DurationType::time ? pickerTimeFromSeconds(phase_.length.value) : QTime(0, 5, 0);
  paceMinTime_ = QTime(0, 0, 0);
  paceMaxTime_ = QTime(0, 1, 0);
  targetType_ = IntensityUnit::none;
  if (const auto& t = phase_.intensityTarget) {
    switch (t->unit) {
      case IntensityUnit::heartRate:
      case IntensityUnit::power:
        targetType_ = t->unit;
        if (t->minValue) minText_ = l10n::localizeNumberText(realText(*t->minValue));
        if (t->maxValue) maxText_ = l10n::localizeNumberText(realText(*t->maxValue));
        break;
      case IntensityUnit::heartRateZone:
        targetType_ = t->unit;
        heartRateZone_ = static_cast<int>(t->value);
        break;
      case IntensityUnit::pace:
        targetType_ = t->unit;
        if (t->minValue) {
          minText_ = l10n::localizeNumberText(realText(*t->minValue));
          paceMinTime_ = pickerTimeFromSeconds(*t->minValue);
        }
        if (t->maxValue) {
          maxText_ = l10n::localizeNumberText(realText(*t->maxValue));
          paceMaxTime_ = pickerTimeFromSeconds(*t->maxValue);
        }
        break;
      case IntensityUnit::paceZone:
        targetType_ = t->unit;
        paceZone_ = static_cast<int>(t->value);
        break;
      case IntensityUnit::percentOfThresholdHr:
      case IntensityUnit::rpe:
        // No input for these: the target is kept, and its kind shown, until another is chosen.
        targetType_ = t->unit;
        keptTarget_ = t;
        break;
      case IntensityUnit::none: break;
    }
  }
  hasSubSteps_ = phase_.steps && !phase_.steps->empty();
  if (phase_.steps) subSteps_ = *phase_.steps;

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 8);
  row->setSpacing(0);
  if (depth_ > 0) {
    strip_ = new TreeLineStrip(depth_, isLast_, this);
    row->addWidget(strip_);
  }
  card_ = new ui::VadavuvCard(nullptr, this);
  card_->setObjectName(QStringLiteral("phaseCard"));
  static_cast<ui::VadavuvCard*>(card_)->setPadding(0);
  auto* body = new QWidget(card_);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  static_cast<ui::VadavuvCard*>(card_)->setChild(body);
  row->addWidget(card_, 1);
  buildHeader(column);
  details_ = new QWidget(body);
  details_->setObjectName(QStringLiteral("phaseDetails"));
  column->addWidget(details_);
  buildDetails();
  connect(qApp, &QApplication::focusChanged, this, [this] { updateEditingState(); });
}

PhaseEditor::~PhaseEditor() {
  // The children go after this: their signals must not reach what is already gone.
  disconnect(qApp, nullptr, this, nullptr);
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

QTimer* PhaseEditor::updateTimer() const { return updateDelay_->timer(); }

const athlete::AthleteSettings& PhaseEditor::settings() const {
  static const athlete::AthleteSettings kDefaults = athlete::AthleteSettings::defaultSettings();
  return athlete_ ? athlete_->settings() : kDefaults;
}

bool PhaseEditor::miles() const { return settings().speedUnit == athlete::SpeedUnit::miles; }

void PhaseEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (strip_) strip_->update();
}

void PhaseEditor::watchFocus(ui::VadavuvDenseTextField* field) {
  if (!field || !field->editor()) return;
  connect(field->editor(), &ui::FieldEditor::focusChanged, this, [this] { updateEditingState(); });
}

void PhaseEditor::checkNegative(ui::VadavuvDenseTextField* field) {
  bool negative = false;
  parseFieldNumber(field->text(), &negative);
  field->setErrorText(negative ? negativeNumberError() : QString());
}

ui::VadavuvDenseTextField* PhaseEditor::numberField(const QString& label, const QString& text, int width, QWidget* parent) {
  ui::TextFieldOptions options;
  options.label = label;
  options.keyboardType = ui::VadavuvKeyboardType::decimal;
  options.width = width;
  auto* field = new ui::VadavuvDenseTextField(options, parent);
  field->setText(text);
  field->setFixedWidth(width);
  field->setAccessibleName(label);
  checkNegative(field);
  return field;
}

void PhaseEditor::buildHeader(QVBoxLayout* column) {
  auto* header = new TintedHeader(card_);
  header_ = header;
  header->setTint(getPhaseIntensityClassColor(intensityClass_, 0.3));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(8);
  expand_ = new ui::VadavuvIconButton(ui::LucideIcon::chevronDown, 16, true, header);
  expand_->setObjectName(QStringLiteral("phaseDetailsToggle"));
  expand_->setTooltipText(l10n::uiText(l10n::PlanningText::phaseCollapseDetails));
  expand_->setOnPressed([this] { toggleDetails(); });
  row->addWidget(expand_);
  ui::TextFieldOptions options;
  options.label = l10n::uiText(l10n::PlanningText::phaseName);
  name_ = new ui::VadavuvDenseTextField(options, header);
  name_->setObjectName(QStringLiteral("phaseNameField"));
  name_->setAccessibleName(l10n::uiText(l10n::PlanningText::phaseName));
  name_->setText(nameText_);
  // The name gives way first on a narrow window.
  name_->setMinimumWidth(60);
  name_->setSizePolicy(QSizePolicy::Ignored, name_->sizePolicy().verticalPolicy());
  connect(name_, &ui::VadavuvDenseTextField::textChanged, this, [this](const QString& text) {
    if (text == nameText_) return;
    nameText_ = text;
    nameDelay_->start([this] { updatePhase(false); });
  });
  watchFocus(name_);
  row->addWidget(name_, 1);
  auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 16, true, header);
  remove->setObjectName(QStringLiteral("deletePhase"));
  remove->setTooltipText(l10n::uiText(l10n::PlanningText::phaseDelete));
  remove->setAccessibleName(l10n::uiText(l10n::PlanningText::phaseDelete));
  remove->setOnPressed([this] {
    if (callbacks_.onDelete) callbacks_.onDelete();
  });
  row->addWidget(remove);
  auto* sub = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::plus, l10n::uiText(l10n::PlanningText::phaseAddSubPhase), header);
  sub->setObjectName(QStringLiteral("addSubPhase"));
  sub->setOnPressed([this] {
    if (callbacks_.onAddSubPhase) callbacks_.onAddSubPhase();
  });
  row->addWidget(sub);
  row->addSpacing(depth_ > 0 ? 0 : 40);
  column->addWidget(header);
}

void PhaseEditor::buildDetails() {
  auto* column = new QVBoxLayout(details_);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(4);
  // Phase type.
  column->addWidget(caption(l10n::uiText(l10n::PlanningText::phaseType), details_));
  column->addWidget(select<IntensityClass>(
      {IntensityClass::warmUp, IntensityClass::active, IntensityClass::rest, IntensityClass::coolDown}, intensityClass_,
      intensityClassLabel, 200, QStringLiteral("intensity_class_"), [this](const IntensityClass& v) { chooseIntensityClass(v); },
      details_));
  column->addSpacing(20);
  // Duration.
  column->addWidget(caption(l10n::uiText(l10n::PlanningText::phaseDuration), details_, true));
  column->addSpacing(8);
  column->addWidget(caption(l10n::uiText(l10n::PlanningText::phaseKind), details_));
  column->addWidget(select<DurationType>(
      {DurationType::time, DurationType::distance}, durationType_,
      [](const DurationType& v) { return v == DurationType::time ? l10n::uiText(l10n::PlanningText::phaseTime) : l10n::uiText(l10n::PlanningText::phaseDistance); },
      200, QStringLiteral("duration_type_"), [this](const DurationType& v) { chooseDurationType(v); }, details_));
  column->addSpacing(12);
  durationInput_ = new QWidget(details_);
  column->addWidget(durationInput_);
  buildDurationInput();
  column->addSpacing(20);
  // Target.
  column->addWidget(caption(l10n::uiText(l10n::PlanningText::phaseTarget), details_, true));
  column->addSpacing(8);
  column->addWidget(caption(l10n::uiText(l10n::PlanningText::phaseKind), details_));
  std::vector<IntensityUnit> kinds = {IntensityUnit::none,     IntensityUnit::heartRateZone, IntensityUnit::heartRate,
                                      IntensityUnit::paceZone, IntensityUnit::pace,          IntensityUnit::power};
  if (keptTarget_) kinds.push_back(keptTarget_->unit);
  column->addWidget(select<IntensityUnit>(kinds, targetType_, targetKindLabel, 300, QStringLiteral("target_type_"),
                                          [this](const IntensityUnit& v) { chooseTargetType(v); }, details_,
                                          l10n::uiText(l10n::PlanningText::phaseNoTarget)));
  column->addSpacing(12);
  targetInput_ = new QWidget(details_);
  column->addWidget(targetInput_);
  buildTargetInput();
  // Repeat condition, for a phase with sub-phases.
  if (hasSubSteps_) {
    column->addSpacing(20);
    auto* box = new QWidget(details_);
    box->setObjectName(QStringLiteral("repeatConditionBox"));
    auto* repeat = new QVBoxLayout(box);
    repeat->setContentsMargins(12, 12, 12, 12);
    repeat->setSpacing(4);
    repeat->addWidget(caption(l10n::uiText(l10n::PlanningText::phaseRepeatCondition), box, true));
    repeat->addSpacing(8);
    repeat->addWidget(caption(l10n::uiText(l10n::PlanningText::phaseKind), box));
    repeat->addWidget(select<RepeatConditionType>(
        {RepeatConditionType::stepCount, RepeatConditionType::time, RepeatConditionType::distance,
         RepeatConditionType::calories, RepeatConditionType::heartRateBelow},
        repeatType_, repeatKindLabel, 180, QStringLiteral("repeat_condition_"),
        [this](const RepeatConditionType& v) { chooseRepeatType(v); }, box));
    repeat->addSpacing(8);
    repeatCaption_ = caption(repeatValueCaption(repeatType_), box);
    repeat->addWidget(repeatCaption_);
    auto* valueRow = new QHBoxLayout();
    repeatValue_ = numberField(l10n::uiText(l10n::PlanningText::phaseValue), repeatValueText_, 120, box);
    repeatValue_->setObjectName(QStringLiteral("repeatValueField"));
    auto* delay = new DebouncedAction(kFieldDelayMs, this);
    fieldDelays_.push_back(delay);
    connect(repeatValue_, &ui::VadavuvDenseTextField::textChanged, this, [this, delay](const QString& text) {
      if (text == repeatValueText_) return;
      repeatValueText_ = text;
      checkNegative(repeatValue_);
      delay->start([this] { updatePhase(false); });
    });
    watchFocus(repeatValue_);
    valueRow->addWidget(repeatValue_);
    repeatUnit_ = new QLabel(repeatUnitText(repeatType_), box);
    repeatUnit_->setTextFormat(Qt::PlainText);
    valueRow->addWidget(repeatUnit_);
    valueRow->addStretch(1);
    repeat->addLayout(valueRow);
    column->addWidget(box);
  }
  buildSubPhases();
}

void PhaseEditor::buildDurationInput() {
  delete durationInput_->layout();
  for (QWidget* w : durationInput_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->deleteLater();
  duration_ = nullptr;
  durationTime_ = nullptr;
  auto* column = new QVBoxLayout(durationInput_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  if (durationType_ == DurationType::time) {
    column->addWidget(caption(l10n::uiText(l10n::PlanningText::phaseDuration), durationInput_));
    durationTime_ = new ui::VadavuvTimeField(durationTimeValue_, true, durationInput_);
    namePartsOf(durationTime_);
    durationTime_->setObjectName(QStringLiteral("durationTimeField"));
    auto* delay = new DebouncedAction(kFieldDelayMs, durationTime_);
    fieldDelays_.push_back(delay);
    connect(durationTime_, &ui::VadavuvTimeField::timeChanged, this, [this, delay](const QTime& t) {
      durationTimeValue_ = t;
      delay->start([this] {
        durationText_ = QString::number(pickerSeconds(durationTimeValue_));
        updatePhase(false);
      });
    });
    connect(delay, &QObject::destroyed, this, [this, delay] { std::erase(fieldDelays_, delay); });
    column->addWidget(durationTime_, 0, Qt::AlignLeft);
    return;
  }
  column->addWidget(caption(l10n::uiText(l10n::PlanningText::phaseDistance), durationInput_));
  auto* row = new QHBoxLayout();
  duration_ = numberField(l10n::uiText(l10n::PlanningText::phaseValue), durationText_, 120, durationInput_);
  duration_->setObjectName(QStringLiteral("durationValueField"));
  auto* delay = new DebouncedAction(kFieldDelayMs, duration_);
  fieldDelays_.push_back(delay);
  connect(delay, &QObject::destroyed, this, [this, delay] { std::erase(fieldDelays_, delay); });
  connect(duration_, &ui::VadavuvDenseTextField::textChanged, this, [this, delay](const QString& text) {
    if (text == durationText_) return;
    durationText_ = text;
    checkNegative(duration_);
    delay->start([this] { updatePhase(false); });
  });
  watchFocus(duration_);
  row->addWidget(duration_);
  row->addSpacing(12);
  std::vector<LengthUnit> units = availableDistanceUnits(miles());
  if (std::find(units.begin(), units.end(), lengthUnit_) == units.end()) units.push_back(lengthUnit_);
  row->addWidget(select<LengthUnit>(units, lengthUnit_, lengthUnitLabel, 100, QStringLiteral("distance_unit_"),
                                    [this](const LengthUnit& v) { chooseDistanceUnit(v); }, durationInput_));
  row->addStretch(1);
  column->addLayout(row);
}

void PhaseEditor::buildTargetInput() {
  delete targetInput_->layout();
  for (QWidget* w : targetInput_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->deleteLater();
  targetMin_ = targetMax_ = nullptr;
  paceMin_ = paceMax_ = nullptr;
  auto* column = new QVBoxLayout(targetInput_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  const auto& s = settings();
  const auto zoneSelect = [&](bool heartRate) {
    const int count = static_cast<int>(heartRate ? s.heartRateZones.size() : s.paceZones.size());
    column->addWidget(caption(heartRate ? l10n::uiText(l10n::PlanningText::phaseTargetHeartRateZone) : l10n::uiText(l10n::PlanningText::phaseTargetPaceZone), targetInput_));
    if (count == 0) {
      auto* none = new QLabel(heartRate ? l10n::uiText(l10n::PlanningText::phaseNoHrZones)
                                        : l10n::uiText(l10n::PlanningText::phaseNoPaceZones),
                              targetInput_);
      none->setWordWrap(true);
      none->setStyleSheet(QStringLiteral("color: #FF9800;"));
      column->addWidget(none);
      return;
    }
    std::vector<int> indexes;
    for (int i = 0; i < count; ++i) indexes.push_back(i);
    const auto current = heartRate ? heartRateZone_ : paceZone_;
    const athlete::AthleteSettings copy = s;
    column->addWidget(select<int>(
        indexes, current.value_or(-1),
        [copy, heartRate](const int& i) { return heartRate ? heartRateZoneLabel(copy, i) : paceZoneLabel(copy, i); }, 300,
        heartRate ? QStringLiteral("hr_zone_") : QStringLiteral("pace_zone_"),
        [this, heartRate](const int& i) { heartRate ? chooseHeartRateZone(i) : choosePaceZone(i); }, targetInput_,
        l10n::uiText(l10n::PlanningText::phaseSelectZone)));
  };
  const auto range = [&](const QString& title, const QString& unit, bool keyed) {
    column->addWidget(caption(title, targetInput_));
    auto* row = new QHBoxLayout();
    targetMin_ = numberField(l10n::uiText(l10n::PlanningText::phaseMin), minText_, 80, targetInput_);
    targetMax_ = numberField(l10n::uiText(l10n::PlanningText::phaseMax), maxText_, 80, targetInput_);
    targetMin_->setObjectName(keyed ? QStringLiteral("heart_rate_target_min") : QStringLiteral("power_target_min"));
    targetMax_->setObjectName(keyed ? QStringLiteral("heart_rate_target_max") : QStringLiteral("power_target_max"));
    for (auto* field : {targetMin_, targetMax_}) {
      auto* delay = new DebouncedAction(kFieldDelayMs, field);
      fieldDelays_.push_back(delay);
      connect(delay, &QObject::destroyed, this, [this, delay] { std::erase(fieldDelays_, delay); });
      const bool isMin = field == targetMin_;
      connect(field, &ui::VadavuvDenseTextField::textChanged, this, [this, delay, field, isMin](const QString& text) {
        QString& stored = isMin ? minText_ : maxText_;
        if (text == stored) return;
        stored = text;
        checkNegative(field);
        delay->start([this] { updatePhase(false); });
      });
      watchFocus(field);
    }
    row->addWidget(targetMin_);
    row->addWidget(new QLabel(QStringLiteral("-"), targetInput_));
    row->addWidget(targetMax_);
    row->addWidget(new QLabel(unit, targetInput_));
    row->addStretch(1);
    column->addLayout(row);
  };
  switch (targetType_) {
    case IntensityUnit::heartRateZone: zoneSelect(true); break;
    case IntensityUnit::paceZone: zoneSelect(false); break;
    case IntensityUnit::heartRate: range(l10n::uiText(l10n::PlanningText::phaseHeartRateBpm), QStringLiteral("bpm"), true); break;
    case IntensityUnit::power: range(l10n::uiText(l10n::PlanningText::phaseTargetPower), l10n::uiText(l10n::PlanningText::phaseWatts), false); break;
    case IntensityUnit::pace: {
      column->addWidget(caption(l10n::uiText(l10n::PlanningText::phasePaceOf).arg(paceUnitText(miles())), targetInput_));
      paceMin_ = new ui::VadavuvTimeField(paceMinTime_, true, targetInput_);
      paceMax_ = new ui::VadavuvTimeField(paceMaxTime_, true, targetInput_);
      namePartsOf(paceMin_);
      namePartsOf(paceMax_);
      paceMin_->setObjectName(QStringLiteral("paceMinField"));
      paceMax_->setObjectName(QStringLiteral("paceMaxField"));
      for (auto* picker : {paceMin_, paceMax_}) {
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(picker == paceMin_ ? l10n::uiText(l10n::PlanningText::phaseMinColon) : l10n::uiText(l10n::PlanningText::phaseMaxColon), targetInput_));
        row->addWidget(picker);
        row->addStretch(1);
        column->addLayout(row);
        auto* delay = new DebouncedAction(kFieldDelayMs, picker);
        fieldDelays_.push_back(delay);
        connect(delay, &QObject::destroyed, this, [this, delay] { std::erase(fieldDelays_, delay); });
        const bool isMin = picker == paceMin_;
        connect(picker, &ui::VadavuvTimeField::timeChanged, this, [this, delay, isMin](const QTime& t) {
          (isMin ? paceMinTime_ : paceMaxTime_) = t;
          delay->start([this] {
            minText_ = QString::number(pickerSeconds(paceMinTime_));
            maxText_ = QString::number(pickerSeconds(paceMaxTime_));
            updatePhase(false);
          });
        });
      }
      break;
    }
    default: break;
  }
}

void PhaseEditor::buildSubPhases() {
  subEditors_.clear();
  if (!hasSubSteps_) return;
  auto* column = static_cast<QVBoxLayout*>(details_->layout());
  column->addSpacing(20);
  auto* row = new QHBoxLayout();
  auto* toggle = new ui::VadavuvIconButton(ui::LucideIcon::chevronRight, 16, true, details_);
  toggle->setObjectName(QStringLiteral("subPhasesToggle"));
  toggle->setTooltipText(l10n::uiText(l10n::PlanningText::phaseExpandSubPhases));
  toggle->setOnPressed([this] { toggleSubPhases(); });
  row->addWidget(toggle);
  row->addSpacing(8);
  row->addWidget(caption(l10n::uiText(l10n::PlanningText::phaseSubPhases), details_, true));
  row->addStretch(1);
  column->addLayout(row);
  subPhaseBox_ = new QWidget(details_);
  subPhaseBox_->setObjectName(QStringLiteral("subPhaseList"));
  auto* list = new QVBoxLayout(subPhaseBox_);
  list->setContentsMargins(8, 12, 8, 8);
  list->setSpacing(0);
  subEditorsBuilt_ = false;
  if (subPhasesExpanded_) buildSubEditors();
  subPhaseBox_->setVisible(subPhasesExpanded_);
  column->addWidget(subPhaseBox_);
}

const std::vector<PhaseEditor*>& PhaseEditor::subPhaseEditors() const {
  const_cast<PhaseEditor*>(this)->buildSubEditors();
  return subEditors_;
}

void PhaseEditor::buildSubEditors() {
  if (subEditorsBuilt_ || !subPhaseBox_) return;
  subEditorsBuilt_ = true;
  auto* list = static_cast<QVBoxLayout*>(subPhaseBox_->layout());
  for (int i = 0; i < static_cast<int>(subSteps_.size()); ++i) {
    Callbacks cb;
    cb.onUpdate = [this, i](const WorkoutStep& step) { updateSubPhase(i, step); };
    cb.onDelete = [this, i] {
      // After the press has returned: the card goes.
      QMetaObject::invokeMethod(this, [this, i] { deleteSubPhase(i); }, Qt::QueuedConnection);
    };
    cb.onAddSubPhase = [] {};
    auto* editor = new PhaseEditor(subSteps_[static_cast<std::size_t>(i)], depth_ + 1,
                                   i == static_cast<int>(subSteps_.size()) - 1, athlete_, std::move(cb), subPhaseBox_);
    editor->setObjectName(QStringLiteral("subphase_%1_%2").arg(depth_).arg(i));
    list->addWidget(editor);
    subEditors_.push_back(editor);
  }
}

void PhaseEditor::toggleDetails() {
  detailsExpanded_ = !detailsExpanded_;
  details_->setVisible(detailsExpanded_);
  expand_->setIcon(detailsExpanded_ ? ui::LucideIcon::chevronDown : ui::LucideIcon::chevronRight);
  expand_->setTooltipText(detailsExpanded_ ? l10n::uiText(l10n::PlanningText::phaseCollapseDetails) : l10n::uiText(l10n::PlanningText::phaseExpandDetails));
}

void PhaseEditor::toggleSubPhases() {
  if (!subPhaseBox_) return;
  subPhasesExpanded_ = !subPhasesExpanded_;
  if (subPhasesExpanded_) buildSubEditors();
  subPhaseBox_->setVisible(subPhasesExpanded_);
  if (auto* toggle = details_->findChild<ui::VadavuvIconButton*>(QStringLiteral("subPhasesToggle"))) {
    toggle->setIcon(subPhasesExpanded_ ? ui::LucideIcon::chevronDown : ui::LucideIcon::chevronRight);
    toggle->setTooltipText(subPhasesExpanded_ ? l10n::uiText(l10n::PlanningText::phaseCollapseSubPhases) : l10n::uiText(l10n::PlanningText::phaseExpandSubPhases));
  }
}

void PhaseEditor::chooseIntensityClass(IntensityClass v) {
  intensityClass_ = v;
  static_cast<TintedHeader*>(header_)->setTint(getPhaseIntensityClassColor(v, 0.3));
  updatePhase(true);
}

void PhaseEditor::chooseDurationType(DurationType v) {
  if (v == durationType_) return;
  durationType_ = v;
  if (v == DurationType::time) {
    lengthUnit_ = LengthUnit::second;
    durationTimeValue_ = QTime(0, 5, 0);
    durationText_ = QStringLiteral("300");
  } else {
    lengthUnit_ = miles() ? LengthUnit::yard : LengthUnit::meter;
  }
  buildDurationInput();
  updatePhase(true);
}

void PhaseEditor::chooseDistanceUnit(LengthUnit v) {
  lengthUnit_ = v;
  updatePhase(true);
}

void PhaseEditor::chooseTargetType(IntensityUnit v) {
  if (v == targetType_) return;
  targetType_ = v;
  minText_.clear();
  maxText_.clear();
  paceMinTime_ = QTime(0, 0, 0);
  paceMaxTime_ = QTime(0, 1, 0);
  heartRateZone_.reset();
  paceZone_.reset();
  if (keptTarget_ && keptTarget_->unit != v) keptTarget_.reset();
  buildTargetInput();
  if (v == IntensityUnit::none) updatePhase(true);
}

void PhaseEditor::chooseHeartRateZone(std::optional<int> index) {
  heartRateZone_ = index;
  updatePhase(true);
}

void PhaseEditor::choosePaceZone(std::optional<int> index) {
  paceZone_ = index;
  updatePhase(true);
}

void PhaseEditor::chooseRepeatType(RepeatConditionType v) {
  repeatType_ = v;
  if (repeatCaption_) repeatCaption_->setText(repeatValueCaption(v));
  if (repeatUnit_) repeatUnit_->setText(repeatUnitText(v));
  updatePhase(true);
}

WorkoutStep PhaseEditor::rebuiltStep() const {
  WorkoutStep step;
  step.intensityClass = intensityClass_;
  step.name = nameText_;
  step.length = {lengthUnit_, parseFieldNumber(durationText_).value_or(0.0)};
  step.type = phase_.type;
  try {
    step.intensityTarget = buildIntensityTarget(settings(), targetType_, heartRateZone_, paceZone_, minText_, maxText_, keptTarget_);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error building intensity target: "), QString::fromUtf8(e.what()));
  }
  step.cadenceTarget = phase_.cadenceTarget;
  // Kept though the card has no control for it.
  step.openDuration = phase_.openDuration;
  if (phase_.steps) step.steps = subSteps_;
  if (hasSubSteps_) step.repeatCondition = repeatConditionFor(repeatType_, parseFieldNumber(repeatValueText_));
  return step;
}

bool PhaseEditor::adoptPhase(const WorkoutStep& step) {
  const bool listed = step.steps && !step.steps->empty();
  if (listed != hasSubSteps_ || step.type != phase_.type) return false;
  // The card's own step carries its sub-phases as listed; a deletion changes their count.
  if (listed && (!phase_.steps || step.steps->size() != phase_.steps->size())) return false;
  phase_ = step;
  return true;
}

void PhaseEditor::updatePhase(bool immediate) {
  if (immediate) {
    // What was typed a moment ago is part of this step, not lost with the card.
    nameDelay_->flush();
    for (auto* d : std::vector<DebouncedAction*>(fieldDelays_)) d->flush();
    collectSubPhases();
    pending_ = false;
    updateDelay_->stop();
    if (callbacks_.onUpdate) callbacks_.onUpdate(rebuiltStep());
    return;
  }
  pending_ = true;
  scheduleParentUpdate();
}

void PhaseEditor::scheduleParentUpdate() {
  updateDelay_->stop();
  if (!editing_) updateDelay_->start([this] { sendUpdateToParent(); });
}

void PhaseEditor::sendUpdateToParent() {
  if (!pending_) return;
  pending_ = false;
  updateDelay_->stop();
  // Built now: the newest fields and sub-phases, never an older snapshot.
  if (callbacks_.onUpdate) callbacks_.onUpdate(rebuiltStep());
}

void PhaseEditor::updateEditingState() {
  const bool was = editing_;
  bool now = false;
  for (auto* field : {name_, duration_, repeatValue_, targetMin_, targetMax_})
    if (field && field->hasEditorFocus()) now = true;
  editing_ = now;
  if (was && !now && pending_) sendUpdateToParent();
}

void PhaseEditor::collectSubPhases() {
  for (PhaseEditor* sub : subEditors_) sub->flushPending();
}

bool PhaseEditor::hasPendingUpdate() const {
  if (pending_ || nameDelay_->isWaiting()) return true;
  for (auto* d : fieldDelays_)
    if (d->isWaiting()) return true;
  for (auto* sub : subEditors_)
    if (sub->hasPendingUpdate()) return true;
  return false;
}

bool PhaseEditor::flushPending() {
  nameDelay_->flush();
  for (auto* d : std::vector<DebouncedAction*>(fieldDelays_)) d->flush();
  collectSubPhases();
  if (!pending_) return false;
  sendUpdateToParent();
  return true;
}

void PhaseEditor::updateSubPhase(int index, const WorkoutStep& step) {
  if (index < 0 || index >= static_cast<int>(subSteps_.size())) return;
  subSteps_[static_cast<std::size_t>(index)] = step;
  pending_ = true;
  scheduleParentUpdate();
}

void PhaseEditor::deleteSubPhase(int index) {
  if (index < 0 || index >= static_cast<int>(subSteps_.size())) return;
  for (int i = 0; i < static_cast<int>(subEditors_.size()); ++i)
    if (i != index) subEditors_[static_cast<std::size_t>(i)]->flushPending();
  subSteps_.erase(subSteps_.begin() + index);
  WorkoutStep step = rebuiltStep();
  if (subSteps_.empty()) {
    step.type = StepType::step;
    step.steps.reset();
    step.repeatCondition.reset();
  } else {
    step.type = StepType::repetition;
    step.steps = subSteps_;
  }
  pending_ = false;
  updateDelay_->stop();
  if (callbacks_.onUpdate) callbacks_.onUpdate(step);
}

}  // namespace vadavuv::planning
