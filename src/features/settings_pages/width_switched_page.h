#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vadavuv::settings {

// A settings page of a list and its form: the form stands beside the list from 1,500 px and in a
// sheet below. The body is built again only when the window crosses that width.
class WidthSwitchedPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWideLayoutWidth = 1500;

  bool isWideLayout() const { return wide_; }
  void updateLayout();

 protected:
  WidthSwitchedPage(const QString& objectName, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  // The page's body for the width in isWideLayout().
  virtual QWidget* buildBody() = 0;

 private:
  QVBoxLayout* layout_;
  QWidget* body_ = nullptr;
  bool wide_ = false;
  bool built_ = false;
};

}  // namespace vadavuv::settings
