#pragma once

#include <QFrame>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "features/athlete_settings/controllers/athlete_settings_controller.h"

class QBoxLayout;
class QVBoxLayout;
class QAbstractButton;

namespace vadavuv::ui {
class OutlinedTextFieldBase;
class VadavuvOutlinedButton;
}  // namespace vadavuv::ui

namespace vadavuv::athlete {


// The athlete section of the desktop settings page: heart rate, power, speed unit, pace and
// thresholds in one card, bound to the registered controller.
class AthleteSettingsView : public QFrame {
  Q_OBJECT

 public:
  explicit AthleteSettingsView(std::shared_ptr<AthleteSettingsController> controller,
                               QWidget* parent = nullptr);

  AthleteSettingsController& controller() const { return *controller_; }
  // Whether the rows stand stacked for a phone-sized window (narrower than 850 px).
  bool isPhoneLayout() const { return phone_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void syncFromController();
  // Rows of fields side by side on wide windows, stacked on phone-sized ones.
  void applyPhoneLayout(bool phone);
  void stackable(QBoxLayout* row);
  void rebuildRows(QVBoxLayout* layout, std::vector<ZoneRowTexts>& rows, std::vector<ZoneRowTexts>& shown, const QString& rowName, const QString& namePattern,
                   const QString& lowerLabel, const QString& lowerHint, const QString& upperLabel,
                   const QString& upperHint, int keyboard, const std::function<void(int)>& remove);

  std::shared_ptr<AthleteSettingsController> controller_;
  bool syncing_ = false;
  ui::OutlinedTextFieldBase* maxHeartRate_ = nullptr;
  ui::OutlinedTextFieldBase* ftp_ = nullptr;
  ui::OutlinedTextFieldBase* weight_ = nullptr;
  ui::OutlinedTextFieldBase* ftpa_ = nullptr;
  ui::OutlinedTextFieldBase* lthr_ = nullptr;
  ui::OutlinedTextFieldBase* vo2max_ = nullptr;
  ui::VadavuvOutlinedButton* calculateZones_ = nullptr;
  ui::VadavuvOutlinedButton* calculatePowerZones_ = nullptr;
  QAbstractButton* km_ = nullptr;
  QAbstractButton* mi_ = nullptr;
  QVBoxLayout* hrRows_ = nullptr;
  QVBoxLayout* powerRows_ = nullptr;
  QVBoxLayout* paceRows_ = nullptr;
  // What the row widgets show; rows are rebuilt only when the controller's rows differ.
  std::vector<ZoneRowTexts> hrShown_, powerShown_, paceShown_;
  bool phone_ = false;
  // The fixed rows that stack on a phone; the zone rows are laid out as they are built.
  std::vector<QBoxLayout*> fixedRows_;
};

}  // namespace vadavuv::athlete
