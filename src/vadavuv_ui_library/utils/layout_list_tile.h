#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace vadavuv::ui {

// A dense list row: title (title-medium, semi-bold), optional subtitle (body-medium) and
// trailing widget; selected and hover colours on a transparent row; rounded 8 unless told
// otherwise.
class VadavuvListTile : public QWidget {
  Q_OBJECT

 public:
  VadavuvListTile(QWidget* title, QWidget* subtitle = nullptr, QWidget* trailing = nullptr,
                  QWidget* parent = nullptr);
  // Convenience: text title and subtitle in the tile's styles.
  VadavuvListTile(const QString& title, const QString& subtitle = {}, QWidget* trailing = nullptr,
                  QWidget* parent = nullptr);

  void setOnTap(std::function<void()> onTap);
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  void setSelectedTileColor(const QColor& c);
  void setHoverColor(const QColor& c);
  void setContentPadding(const QMargins& padding);
  void setCornerRadius(qreal radius);

  // The background in force (selected, hover or none).
  QColor backgroundColor() const;
  QColor effectiveHoverColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void build(QWidget* title, QWidget* subtitle, QWidget* trailing);

  std::function<void()> onTap_;
  bool selected_ = false;
  bool hovered_ = false;
  QColor selectedTileColor_, hoverColor_;
  qreal radius_ = 8;
  qreal hoverLevel_ = 0;
  QVariantAnimation* animation_ = nullptr;
};

}  // namespace vadavuv::ui
