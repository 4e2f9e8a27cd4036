#pragma once

#include <QWidget>

namespace vadavuv::app {

// The main window's home page until the navigation shell is registered (AppPages).
class MainPlaceholderPage : public QWidget {
  Q_OBJECT

 public:
  explicit MainPlaceholderPage(QWidget* parent = nullptr);

 private:
  void applyTheme();
};

}  // namespace vadavuv::app
