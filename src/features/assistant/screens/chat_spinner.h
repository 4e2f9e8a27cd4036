#pragma once

#include <QWidget>

class QVariantAnimation;

namespace vadavuv::assistant {

// A small turning arc in the theme's primary colour: the step being worked on.
class ChatSpinner : public QWidget {
 public:
  ChatSpinner(const QString& objectName, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVariantAnimation* turn_;
};

}  // namespace vadavuv::assistant
