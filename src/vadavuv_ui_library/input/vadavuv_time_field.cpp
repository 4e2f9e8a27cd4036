/*
 * Three spin boxes hold the time between them; no QTime is stored, so time() puts one together
 * from their values on each call. A change in one box emits timeChanged with the whole time, while
 * setTime() writes all three with their signals blocked and so emits nothing.
 */
#include "vadavuv_ui_library/input/vadavuv_time_field.h"
#include "l10n/texts/common_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace vadavuv::ui {

namespace {

// Two digits, as a clock shows them.
class TwoDigitSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

QSpinBox* part(QWidget* parent, const QString& name, int max) {
  auto* box = new TwoDigitSpinBox(parent);
  box->setObjectName(name);
  box->setAccessibleName(name);
  box->setRange(0, max);
  // Stepping past an end comes round to the other, 23 to 0 for hours, and carries nothing into the
  // neighbouring part.
  box->setWrapping(true);
  box->setAlignment(Qt::AlignCenter);
  box->setButtonSymbols(QAbstractSpinBox::NoButtons);
  box->setMinimumWidth(44);
  return box;
}

}  // namespace

VadavuvTimeField::VadavuvTimeField(QTime time, bool showSeconds, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  hours_ = part(this, l10n::uiText(l10n::CommonText::timeFieldHours), 23);
  minutes_ = part(this, l10n::uiText(l10n::CommonText::timeFieldMinutes), 59);
  seconds_ = part(this, l10n::uiText(l10n::CommonText::timeFieldSeconds), 59);
  row->addWidget(hours_);
  row->addWidget(new QLabel(QStringLiteral(":"), this));
  row->addWidget(minutes_);
  auto* secondsColon = new QLabel(QStringLiteral(":"), this);
  row->addWidget(secondsColon);
  row->addWidget(seconds_);
  row->addStretch(1);
  // A hidden seconds box keeps its value, and time() still counts it in.
  secondsColon->setVisible(showSeconds);
  seconds_->setVisible(showSeconds);
  setTime(time);
  for (QSpinBox* box : {hours_, minutes_, seconds_}) {
    connect(box, &QSpinBox::valueChanged, this, [this] { Q_EMIT timeChanged(this->time()); });
  }
}

void VadavuvTimeField::setPartNames(const QString& hours, const QString& minutes, const QString& seconds) {
  hours_->setAccessibleName(hours);
  minutes_->setAccessibleName(minutes);
  seconds_->setAccessibleName(seconds);
}

QTime VadavuvTimeField::time() const { return QTime(hours_->value(), minutes_->value(), seconds_->value()); }

void VadavuvTimeField::setTime(const QTime& time) {
  // Unblocked, going from 10:59 to 11:00 would first report 11:59, when only the hours are
  // written.
  const QSignalBlocker a(hours_), b(minutes_), c(seconds_);
  // An invalid time, a null one included, shows as midnight.
  const QTime t = time.isValid() ? time : QTime(0, 0);
  hours_->setValue(t.hour());
  minutes_->setValue(t.minute());
  seconds_->setValue(t.second());
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_time_field.cpp"
