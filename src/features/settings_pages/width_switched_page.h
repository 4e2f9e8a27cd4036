#pragma once

#include <QWidget>

#include <functional>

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

  // The body of a list and its form: a scroll area with the list column centred and, in the wide
  // layout, `panel` (the form's place, at most 800 px wide) beside it; `panel` is null below.
  static QWidget* listBesideForm(QWidget* list, Qt::Alignment listAlignment, QWidget* panel);
  // The wide layout's form in a card, under a close button named `closeName` that runs `close`.
  static QWidget* formCard(const QString& closeName, const std::function<void()>& close, QWidget* form);
  // Below the wide layout the form opens in a page sheet; `form` is handed the sheet's close.
  struct FormSheet {
    QString title;
    double initialHeightRatio;
    double maxHeightRatio;
  };
  void showFormSheet(const FormSheet& sheet, std::function<QWidget*(std::function<void()> close)> form);

 private:
  QVBoxLayout* layout_;
  QWidget* body_ = nullptr;
  bool wide_ = false;
  bool built_ = false;
};

}  // namespace vadavuv::settings
