#pragma once

#include <QWidget>

#include <functional>
#include <vector>

namespace vadavuv::ui {

// What a dashboard without widgets shows: the creator content centred in a column at most 600
// wide, with the given actions in a row below it.
class EmptyDashboardState : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxWidth = 600;

  EmptyDashboardState(std::function<QWidget*(QWidget* parent)> creatorBuilder, std::vector<QWidget*> actions,
                      QWidget* parent = nullptr);

  QWidget* column() const { return column_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* column_ = nullptr;
};

}  // namespace vadavuv::ui
