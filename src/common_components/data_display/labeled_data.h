#pragma once

#include "common_components/data_display/attempt_to_format_data.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QFrame;

namespace vadavuv::ui::components {

// A label with its value; with an average, hovering shows a card with "Average this month".
class LabeledData : public QWidget {
  Q_OBJECT

 public:
  LabeledData(const QString& label, const QString& value, std::optional<QString> average = std::nullopt,
              DataOrientation orientation = DataOrientation::vertical, QWidget* parent = nullptr);
  ~LabeledData() override;

  bool isHovered() const { return hovered_; }
  // Where the card sits, in the element's coordinates: 24 px left of it, its bottom 66 px below
  // the element's bottom, 62 px high.
  QRect hoverCardRect() const;
  QString hoverCardText() const;

  void setHovered(bool hovered);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_, value_;
  std::optional<QString> average_;
  bool hovered_ = false;
  QFrame* card_ = nullptr;
};

// A small label over a bold value with an optional unit beside it.
class CompactLabeledData : public QWidget {
  Q_OBJECT

 public:
  CompactLabeledData(const QString& label, const QString& value, std::optional<QString> unit = std::nullopt,
                     QWidget* parent = nullptr);

  QLabel* valueLabel() const { return value_; }

 private:
  QLabel* value_;
  QLabel* unit_ = nullptr;
};

// A text in a rounded outline (a metric key in its domain colour).
class OutlinedText : public QWidget {
  Q_OBJECT

 public:
  OutlinedText(const QString& text, const QColor& color, QWidget* parent = nullptr);
  QString text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor color_;
};

// A chip naming a data source: the label, or the integration's display name, in upper case.
class IntegrationChip : public QWidget {
  Q_OBJECT

 public:
  IntegrationChip(const QString& integration, std::optional<QString> label = std::nullopt, QWidget* parent = nullptr);
  QString text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace vadavuv::ui::components
