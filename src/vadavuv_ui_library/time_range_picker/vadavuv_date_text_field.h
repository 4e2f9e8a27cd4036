#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace vadavuv::ui {

// Compact date input: digits, "/", "-", "." and spaces only, at most 20 characters; a caption
// above and an underline that turns primary (2 px) while focused.
class VadavuvDateTextField : public QWidget {
  Q_OBJECT

 public:
  explicit VadavuvDateTextField(const QString& labelText, QWidget* parent = nullptr);

  QLineEdit* lineEdit() const { return edit_; }
  QString text() const;
  void setText(const QString& text);
  void setError(bool error);
  // Switches between the desktop and the phone metrics.
  void setCompact(bool compact);

 Q_SIGNALS:
  void edited(const QString& text);
  void submitted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* label_;
  QLineEdit* edit_;
  bool error_ = false;
};

}  // namespace vadavuv::ui
