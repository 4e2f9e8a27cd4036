#pragma once

#include <QScrollArea>

#include <vector>

namespace vadavuv::settings {

// The scrolling frame of every phone settings screen: grouped sections in a column.
class IosSettingsScrollView : public QScrollArea {
  Q_OBJECT

 public:
  explicit IosSettingsScrollView(const std::vector<QWidget*>& children, QWidget* parent = nullptr);
};

}  // namespace vadavuv::settings
