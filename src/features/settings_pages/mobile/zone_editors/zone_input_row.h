#pragma once

#include <QWidget>

#include <functional>

#include "features/athlete_settings/model/zones.h"
#include "features/settings_pages/mobile/zone_editors/zone_notifiers.h"

class QLineEdit;
class QPushButton;

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::settings {

// Where a bound's picker starts for its text, and the text a picked whole number gives.
int zonePickerStart(athlete::ZoneInputType type, const QString& text);
QString zonePickerText(athlete::ZoneInputType type, int value);

// One zone of a phone zone sheet: the name typed, the bounds picked. A leftward drag across a
// third of the row removes the zone; so does the delete button shown on hover and keyboard focus.
class ZoneInputRow : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void(const QString&)> nameChanged;
    std::function<void(const QString&)> lowerChanged;
    std::function<void(const QString&)> upperChanged;
    std::function<void()> onRemove;
  };
  ZoneInputRow(const ZoneTexts& texts, athlete::ZoneInputType type, QString unit, int maxValue, Callbacks callbacks,
               QWidget* parent = nullptr);
  ~ZoneInputRow() override;

  QLineEdit* nameField() const { return name_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void pick(QPushButton* bound, const std::function<void(const QString&)>& changed);
  void updateDeleteButton();
  void remove();

  athlete::ZoneInputType type_;
  QString unit_;
  int maxValue_;
  Callbacks callbacks_;
  QLineEdit* name_;
  QPushButton* lower_;
  QPushButton* upper_;
  ui::VadavuvIconButton* delete_;
  bool hovered_ = false;
  std::optional<int> dragStartX_;
  int dragOffset_ = 0;
  bool removed_ = false;
};

}  // namespace vadavuv::settings
