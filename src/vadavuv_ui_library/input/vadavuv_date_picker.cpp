/*
 * Runs a blocking modal dialog with a calendar and two buttons, and returns the selected day or
 * nothing. Accepting and rejecting both end exec, and the calendar is read afterwards while the
 * dialog on the stack still owns it.
 */
#include "vadavuv_ui_library/input/vadavuv_date_picker.h"

#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vadavuv::ui {

std::optional<QDate> showVadavuvDatePicker(QWidget* context, const QDate& initial, const QDate& first, const QDate& last) {
  QDialog dialog(context ? context->window() : nullptr);
  dialog.setObjectName(QStringLiteral("datePicker"));
  dialog.setWindowTitle(QStringLiteral("Select date"));
  dialog.setModal(true);
  auto* column = new QVBoxLayout(&dialog);
  auto* calendar = new QCalendarWidget(&dialog);
  calendar->setObjectName(QStringLiteral("datePickerCalendar"));
  calendar->setDateRange(first, last);
  // A start day outside the range moves to the nearer end: with first 2000-01-01, 1999-05-03
  // becomes 2000-01-01.
  calendar->setSelectedDate(initial < first ? first : (initial > last ? last : initial));
  calendar->setFirstDayOfWeek(Qt::Monday);
  column->addWidget(calendar);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  auto* cancel = new VadavuvOutlinedButton(QStringLiteral("Cancel"), &dialog);
  auto* ok = new VadavuvButton(QStringLiteral("OK"), &dialog);
  row->addWidget(cancel);
  row->addWidget(ok);
  column->addLayout(row);
  QObject::connect(cancel, &QAbstractButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(ok, &QAbstractButton::clicked, &dialog, &QDialog::accept);
  // Activating a day, by double click or Enter, accepts it without a trip to the OK button.
  QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
  // Must come before exec, which does not return until the dialog is closed.
  VadavuvDialog::runOpenHook(&dialog);
  // Escape and closing the window also count as a rejection.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return calendar->selectedDate();
}

}  // namespace vadavuv::ui
