#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::ui::components {

// A small tab chip of an explorer's tab strip (the sleep explorer): moon icon, title and a
// close button, highlighted while hovered.
class VadavuvExplorerTab : public QWidget {
  Q_OBJECT

 public:
  VadavuvExplorerTab(const QString& title, std::function<void()> onClose, std::optional<QColor> tabColor = std::nullopt,
                     std::function<void(bool)> onHover = {}, QWidget* parent = nullptr);

  bool isHovered() const { return hovered_; }
  QString title() const;
  VadavuvIconButton* closeButton() const { return closeButton_; }
  // Background for the present hover state.
  QColor tabColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::optional<QColor> color_;
  std::function<void(bool)> onHover_;
  QLabel* title_;
  VadavuvIconButton* closeButton_;
  bool hovered_ = false;
};

// An explorer tab for any item type: the title comes from the item.
template <class Item>
VadavuvExplorerTab* makeExplorerTab(const Item& item, const std::function<QString(const Item&)>& titleBuilder,
                                    std::function<void()> onClose, std::optional<QColor> tabColor = std::nullopt,
                                    std::function<void(bool)> onHover = {}, QWidget* parent = nullptr) {
  return new VadavuvExplorerTab(titleBuilder(item), std::move(onClose), tabColor, std::move(onHover), parent);
}

}  // namespace vadavuv::ui::components
