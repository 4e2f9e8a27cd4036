// The answer's streaming caret and the registry of the widgets its markdown embeds.
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/model/stored_values.h"
#include "features/assistant/screens/chat_spinner.h"
#include "features/assistant/screens/agent_attachment_picker.h"
#include "features/assistant/screens/answer_layout.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/embedded_content.h"
#include "features/assistant/screens/query_parameter_visualizer.h"
#include "common_components/ai/skeleton_shimmer.h"
#include "common_components/json_highlighted_widget/json_highlighted_widget.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "l10n/app_localizations.h"
#include "l10n/number_format.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/laid_out_markdown.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"
#include <QApplication>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QTextLayout>
#include <QVariantAnimation>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace vadavuv::assistant {

// A timer flips the caret's phase and an animation smooths each flip; every animated value asks
// for a repaint, which reads the opacity back from the animation.
StreamingCursor::StreamingCursor(const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), font_(font), color_(color), fade_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("agentChatStreamingCursor"));
  fade_->setObjectName(QStringLiteral("agentChatCursorFade"));
  fade_->setDuration(kFadeMs);
  // Both ends are 1.0 so that the caret is opaque until the first blink.
  fade_->setStartValue(1.0);
  fade_->setEndValue(1.0);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  auto* blink = new QTimer(this);
  blink->setObjectName(QStringLiteral("agentChatCursorBlink"));
  blink->setInterval(kBlinkMs);
  connect(blink, &QTimer::timeout, this, [this] {
    // A hidden caret keeps its phase and starts no fades; the timer itself runs on.
    if (!isVisible()) return;
    // Read before the animation is changed, so a flip during a fade goes on from what is on
    // screen: caught at 0.4 on the way out, the caret returns from 0.4 to 1.0 without a jump.
    const qreal from = opacity();
    visible_ = !visible_;
    fade_->stop();
    fade_->setStartValue(from);
    fade_->setEndValue(visible_ ? 1.0 : 0.0);
    fade_->start();
  });
  blink->start();
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Without a current value in the animation, the blink phase alone decides.
qreal StreamingCursor::opacity() const {
  const QVariant v = fade_->currentValue();
  return v.isValid() ? v.toDouble() : (visible_ ? 1.0 : 0.0);
}

// The extra height matches the offset in paintEvent: a font 18 px high gives a caret 20 px high,
// whose text rectangle starts at y = 2 and is again 18 px.
QSize StreamingCursor::sizeHint() const {
  const QFontMetrics fm(font_);
  // Lowered by 2 px under the text.
  return {fm.horizontalAdvance(QLatin1Char('|')) + 2, fm.height() + 2};
}

void StreamingCursor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setOpacity(opacity());
  p.setFont(font_);
  p.setPen(color_);
  p.drawText(QRect(0, 2, width(), height() - 2), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("|"));
}

// An id has one specification for all its owners, and the last one registered replaces the
// earlier. The owner serves only as an identity here and is not dereferenced.
void MarkdownWidgetRegistry::registerWidget(const QString& embedId, const Json& spec, const void* owner) {
  auto& entry = entries_[embedId];
  entry.spec = spec;
  entry.owners.insert(owner);
}

// Lets go of everything one owner registered. An id held by A and B outlives the release of A and
// is dropped with that of B. The loop continues from the iterator erase returns, as the erased one
// is no longer valid.
void MarkdownWidgetRegistry::release(const void* owner) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    it->second.owners.erase(owner);
    it = it->second.owners.empty() ? entries_.erase(it) : std::next(it);
  }
}

// Hands out a copy, which stays usable after the entry is released.
std::optional<Json> MarkdownWidgetRegistry::spec(const QString& embedId) const {
  const auto it = entries_.find(embedId);
  if (it == entries_.end()) return std::nullopt;
  return it->second.spec;
}

// Uses find because operator[] would add an entry for an unknown id.
int MarkdownWidgetRegistry::holders(const QString& embedId) const {
  const auto it = entries_.find(embedId);
  return it == entries_.end() ? 0 : int(it->second.owners.size());
}

}  // namespace vadavuv::assistant
