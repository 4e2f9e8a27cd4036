#pragma once

// Small pieces the assistant chat's and its messages' files share: the accent, plain labels,
// boxes, tappable texts and the guard that keeps a failing click from ending the program.

#include "features/assistant/model/agent_records.h"
#include "l10n/number_format.h"
#include "l10n/texts/chat_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <QMargins>

#include <functional>
#include <optional>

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

// A message's text: as textLabel, and the mouse selects it.
inline QLabel* selectableLabel(const QString& text, const ui::TextStyle& style, const QColor& color, QWidget* parent) {
  QLabel* label = textLabel(text, style, color, parent);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// A rounded box in one colour behind its children, optionally outlined.
class Bubble : public QWidget {
 public:
  Bubble(QColor fill, QWidget* parent, QColor border = QColor()) : QWidget(parent), fill_(std::move(fill)), border_(border) {}
  const QColor& fill() const { return fill_; }
  const QColor& border() const { return border_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // An outline is drawn on the half pixel, so it stays sharp.
    const QRectF box = border_.isValid() ? QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(rect());
    path.addRoundedRect(box, 12, 12);
    p.fillPath(path, fill_);
    if (border_.isValid()) {
      p.setPen(QPen(border_, 1));
      p.drawPath(path);
    }
  }

 private:
  QColor fill_, border_;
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

// A notice over `host`; an error is logged too.
inline void toast(QWidget* host, const QString& title, const QString& message, bool error = false) {
  if (error) {
    getLogger().error(title + QStringLiteral(": ") + message);
    ui::showVadavuvErrorSnackbar(host, title, message);
  } else {
    ui::showVadavuvSnackbar(host, title, message, ui::SnackbarType::info);
  }
}

inline QFont monospace() {
  QFont f;
  f.setFamilies({QStringLiteral("monospace")});
  f.setPixelSize(12);
  return f;
}

// A selectable monospace box that scrolls past `maxHeight`.
inline QWidget* jsonBox(const QString& text, int maxHeight, QWidget* parent, const QColor& tint = QColor()) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(QStringLiteral("agentChatJson"));
  box->setReadOnly(true);
  box->setPlainText(text);
  box->setFont(monospace());
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  const int lines = std::max(1, int(text.count('\n')) + 1);
  const int h = std::min(maxHeight, lines * 17 + 12);
  box->setFixedHeight(h);
  if (tint.isValid()) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, tint);
    box->setPalette(p);
  }
  return box;
}

// One line that takes the width it gets and ends in an ellipsis when the text is longer.
class ElidedLabel : public QLabel {
 public:
  ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(text);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
  }
};

// A clickable follow-up question in the assistant's accent: a larger face on narrow windows, and
// the prompt's own padding when it has one.
class QuestionPrompt : public QLabel {
 public:
  QuestionPrompt(const QString& text, std::function<void()> onClick, bool narrow, std::optional<QMargins> padding, QWidget* parent)
      : QLabel(text, parent), onClick_(std::move(onClick)) {
    setObjectName(QStringLiteral("agentChatQuestion"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFont(ui::currentTheme().labelSmall.withSize(narrow ? 14 : 12).withWeight(600).font());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, accent());
    setPalette(palette);
    setContentsMargins(padding.value_or(narrow ? QMargins(4, 12, 4, 12) : QMargins(4, 8, 4, 8)));
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

inline bool isStreamingNow(const AgentMessage& m) { return m.isStreaming || m.status == AgentMessageStatus::streaming; }

// The latest thinking step shows while the answer is being worked on and has no plan.
inline const ThinkingStep* shownThinkingStep(const AgentMessage& m) {
  if (m.thinkingSteps.empty() || !m.planSteps.empty()) return nullptr;
  if (m.status == AgentMessageStatus::sent || m.status == AgentMessageStatus::completed || m.status == AgentMessageStatus::failed ||
      m.status == AgentMessageStatus::cancelled)
    return nullptr;
  return &m.thinkingSteps.back();
}

inline void copyToClipboard(const QString& text) {
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

// Wrapped text cut after `maxLines` lines with an ellipsis; all of it while expanded.
class LineLimitedLabel : public QLabel {
 public:
  LineLimitedLabel(QString text, int maxLines, QWidget* parent) : QLabel(parent), full_(std::move(text)), maxLines_(maxLines) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setText(full_);
  }
  void setExpanded(bool expanded) {
    expanded_ = expanded;
    fit(width());
  }
  // Whether the text needs more lines than allowed at this width.
  bool wouldCut(int width) const { return cutText(width) != full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    fit(width());
  }

 private:
  QString cutText(int width) const {
    if (width <= 0) return full_;
    const QFontMetrics fm(font());
    QTextLayout layout(full_, font());
    layout.beginLayout();
    std::vector<std::pair<int, int>> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (int(lines.size()) <= maxLines_) return full_;
    const int lastStart = lines[size_t(maxLines_ - 1)].first;
    QString rest = full_.mid(lastStart).simplified();
    return full_.left(lastStart) + fm.elidedText(rest + QStringLiteral(" …"), Qt::ElideRight, width);
  }
  void fit(int width) {
    const QString shown = expanded_ ? full_ : cutText(width);
    if (shown != text()) setText(shown);
  }

  QString full_;
  int maxLines_;
  bool expanded_ = false;
};

inline QString hiddenNoticeText(qsizetype hidden, bool streaming) {
  // Grouped the app language's way, not the system's.
  const QString count = l10n::formatGrouped(hidden);
  return streaming ? l10n::uiText(l10n::ChatText::chatHiddenStreaming).arg(count)
                   : l10n::uiText(l10n::ChatText::chatHidden).arg(count);
}

}  // namespace vadavuv::assistant::chat_parts
