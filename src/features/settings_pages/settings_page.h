#pragma once

#include <QWidget>

#include "features/settings_pages/settings_page_services.h"

class QVBoxLayout;

namespace vadavuv::settings {

// Settings › General: the desktop page, or the phone settings home on a window narrower than
// 850 px; follows the window's width while shown.
class SettingsPage : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsPage(SettingsPageServices services, QWidget* parent = nullptr);

  bool isPhoneForm() const { return phone_; }
  QWidget* form() const { return form_; }
  // Takes the form the window's width asks for (tests and the width watcher).
  void updateForm();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  SettingsPageServices services_;
  QVBoxLayout* layout_;
  QWidget* form_ = nullptr;
  bool phone_ = false;
};

}  // namespace vadavuv::settings
