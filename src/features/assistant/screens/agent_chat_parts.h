#pragma once

// Small pieces the assistant chat's files share: the accent, plain labels, tappable texts and
// the guard that keeps a failing click from ending the program.

#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace vadavuv::assistant::chat_parts {

inline QColor accent() { return ui::currentTheme().colorScheme.dark ? QColor(0xFFFECACA) : QColor(0xFFC2185B); }

inline QLabel* textLabel(const QString& text, const ui::TextStyle& style, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(style.font());
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

// A rounded box in one colour behind its children.
class Bubble : public QWidget {
 public:
  Bubble(QColor fill, QWidget* parent) : QWidget(parent), fill_(std::move(fill)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, fill_);
  }

 private:
  QColor fill_;
};

// A tappable example prompt in the assistant's accent.
class PromptLabel : public QLabel {
 public:
  PromptLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
      : QLabel(text, parent), onClick_(std::move(onClick)) {
    setWordWrap(true);
    setCursor(Qt::PointingHandCursor);
    QFont f = ui::currentTheme().bodyMedium.font();
    f.setWeight(QFont::Light);
    setFont(f);
  }
  void setOpacity(qreal opacity) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ui::withOpacity(accent(), opacity));
    setPalette(palette);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

// A text that runs its action when clicked.
class ClickableLabel : public QLabel {
 public:
  ClickableLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
      : QLabel(text, parent), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

// A failure inside a click is shown and logged; escaping the event handler would end the program.
inline void guarded(QWidget* context, const QString& what, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    getLogger().error(what, QString::fromUtf8(e.what()));
    if (context) ui::showVadavuvErrorSnackbar(context, QStringLiteral("Error"), what + QStringLiteral(": ") + QString::fromUtf8(e.what()));
  } catch (...) {
    getLogger().error(what);
    if (context) ui::showVadavuvErrorSnackbar(context, QStringLiteral("Error"), what);
  }
}

}  // namespace vadavuv::assistant::chat_parts
