#pragma once

#include <QAbstractButton>
#include <QDate>
#include <QTime>

#include <functional>

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

class QFrame;

namespace vadavuv::ui {

// A field that opens a picker when tapped: a leading icon, the value, a chevron at the end, on
// the surface colour with a divider-coloured border. The value is the button's text.
class VadavuvPickerField : public QAbstractButton {
  Q_OBJECT

 public:
  explicit VadavuvPickerField(LucideIcon icon, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  LucideIcon icon_;
  bool hovered_ = false;
};

// A month calendar in a popup under `anchor` (above it when there is no room below), on the
// month of `initial` within [first, last]: a day's press picks it and closes the popup; Escape
// or a press outside closes it without a pick. The popup is named "datePickerPopup" and
// deletes itself once closed.
QFrame* openDatePickerPopup(QWidget* anchor, const QDate& initial, const QDate& first, const QDate& last,
                            std::function<void(const QDate&)> onPicked);

// The hours (00–23) and minutes (00–59) of a time of day as two columns in a popup under
// `anchor`, `initial` chosen; "Done" picks what is chosen and closes, "Cancel", Escape or a press
// outside closes without a pick. Named "timePickerPopup"; its columns "timePickerHours" and
// "timePickerMinutes".
QFrame* openTimePickerPopup(QWidget* anchor, const QTime& initial, std::function<void(const QTime&)> onPicked);

}  // namespace vadavuv::ui
