#pragma once

#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

namespace vadavuv::home {

// Holds one child at its own size and reports that size once after each layout in which it
// changed (the first layout reports too); the report comes after the layout, not inside it.
class MeasureChildSize : public QWidget {
  Q_OBJECT

 public:
  MeasureChildSize(QWidget* child, std::function<void(QSize)> onChange, QWidget* parent = nullptr);

  // A new callback keeps the last reported size.
  void setOnChange(std::function<void(QSize)> onChange) { onChange_ = std::move(onChange); }
  QWidget* child() const { return child_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* child_;
  std::function<void(QSize)> onChange_;
  std::optional<QSize> last_;
};

}  // namespace vadavuv::home
