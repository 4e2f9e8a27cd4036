#pragma once

#include <QWidget>

class QLabel;

namespace vadavuv::home {

// An error message of a widget's content: the error icon (32 on compact windows, else 48) over
// the message in the error colour, centred.
class VadavuvErrorText : public QWidget {
  Q_OBJECT

 public:
  explicit VadavuvErrorText(const QString& message, QWidget* parent = nullptr);
  QString message() const;

 private:
  QLabel* message_;
};

}  // namespace vadavuv::home
