#pragma once

#include <QWidget>

class QLabel;

namespace vadavuv::planning {

// Where the template's FIT export goes: the file's path, which opens its folder when pressed.
class TemplateExportSection : public QWidget {
  Q_OBJECT

 public:
  explicit TemplateExportSection(QWidget* parent);
  void setPathText(const QString& text);

 Q_SIGNALS:
  void pathPressed();

 private:
  QLabel* path_ = nullptr;
};

}  // namespace vadavuv::planning
