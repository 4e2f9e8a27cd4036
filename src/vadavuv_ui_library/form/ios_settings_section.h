#pragma once

#include <QMargins>
#include <QWidget>

#include <vector>

class QLabel;

namespace vadavuv::ui {

// A rounded settings group with an upper-case header, hairline separators and a footer.
class IosSettingsSection : public QWidget {
  Q_OBJECT

 public:
  IosSettingsSection(const QString& header, const std::vector<QWidget*>& children,
                     const QString& footer = {}, QWidget* parent = nullptr);

  void setSectionMargin(const QMargins& margin);
  QWidget* group() const { return group_; }

 private:
  QLabel* header_ = nullptr;
  QWidget* group_ = nullptr;
};

}  // namespace vadavuv::ui
