#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/math_segments.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/tex_typesetter.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace vadavuv::ui {
namespace {

std::function<void(const QUrl&)>& linkOpener() {
  static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  return opener;
}

// Markdown-escapes a formula's source so it shows as written.
QString escapeMarkdown(const QString& text) {
  QString out;
  for (const QChar c : text) {
    if (QStringLiteral("\\`*_{}[]()#+-.!|<>$~").contains(c)) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

VadavuvMarkdownStyleSheet createVadavuvMarkdownStyleSheet() {
  const auto& theme = currentTheme();
  VadavuvMarkdownStyleSheet style;
  style.body = theme.bodyMedium.font();
  style.code = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  style.code.setFamilies({QStringLiteral("monospace")});
  style.code.setPointSizeF(std::max(8.0, style.body.pointSizeF() * 0.92));
  style.text = theme.colorScheme.onSurface;
  style.link = theme.colorScheme.primary;
  style.codeBackground = theme.colorScheme.surfaceContainerHighest;
  style.quoteBar = theme.colorScheme.outlineVariant;
  return style;
}

bool isFollowableLink(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void VadavuvMarkdownBody::setLinkOpener(std::function<void(const QUrl&)> opener) {
  linkOpener() = opener ? std::move(opener) : [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

VadavuvMarkdownBody::VadavuvMarkdownBody(QWidget* parent) : QTextBrowser(parent), style_(createVadavuvMarkdownStyleSheet()) {
  setObjectName(QStringLiteral("vadavuvMarkdownBody"));
  setReadOnly(true);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  document()->setDocumentMargin(0);
  connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
    if (isFollowableLink(url)) linkOpener()(url);
  });
  connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { fitHeight(); });
  setStyleSheetData(style_);
}

void VadavuvMarkdownBody::setStyleSheetData(const VadavuvMarkdownStyleSheet& style) {
  style_ = style;
  QPalette p = palette();
  p.setColor(QPalette::Text, style_.text);
  p.setColor(QPalette::Link, style_.link);
  p.setColor(QPalette::Base, Qt::transparent);
  setPalette(p);
  document()->setDefaultFont(style_.body);
  rebuild();
}

void VadavuvMarkdownBody::setMarkdownText(const QString& text) {
  if (text == text_ && !document()->isEmpty()) return;
  text_ = text;
  rebuild();
}

void VadavuvMarkdownBody::rebuild() {
  formulaImages_ = 0;
  const auto segments = splitMathSegments(text_);
  QString markdown;
  std::vector<std::pair<QUrl, QImage>> images;
  const qreal dpr = devicePixelRatioF();
  for (const auto& segment : segments) {
    if (segment.kind == MathSegment::Kind::text) {
      markdown += segment.text;
      continue;
    }
    const bool display = segment.kind == MathSegment::Kind::displayMath;
    const auto image = typesetTex(segment.text, style_.body, style_.text, display, dpr);
    if (!image) {
      markdown += escapeMarkdown(segment.source);
      continue;
    }
    const QUrl url(QStringLiteral("vadavuv-math:%1").arg(images.size()));
    images.emplace_back(url, image->image);
    const QString ref = QStringLiteral("![%1](%2)").arg(display ? QStringLiteral("display formula") : QStringLiteral("formula"),
                                                        url.toString());
    markdown += display ? QStringLiteral("\n\n") + ref + QStringLiteral("\n\n") : ref;
  }
  QTextDocument* doc = document();
  images_.clear();
  for (const auto& [url, image] : images) images_[url.toString()] = image;
  formulaImages_ = int(images.size());
  doc->setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  // Code in the monospace face on a tinted ground; inline formulas sit on the baseline. One edit
  // block: the document is laid out once, at its end.
  QTextCursor edit(doc);
  edit.beginEditBlock();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const bool fence = block.blockFormat().hasProperty(QTextFormat::BlockCodeFence) ||
                       block.blockFormat().nonBreakableLines();
    if (fence) {
      QTextCursor c(block);
      QTextBlockFormat bf = block.blockFormat();
      bf.setBackground(style_.codeBackground);
      c.setBlockFormat(bf);
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      QTextCharFormat f = fragment.charFormat();
      bool change = false;
      if (fence || f.fontFixedPitch()) {
        f.setFont(style_.code);
        if (!fence) f.setBackground(style_.codeBackground);
        change = true;
      }
      if (f.isImageFormat()) {
        f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        change = true;
        // A formula on its own line stands centred.
        if (f.toImageFormat().property(QTextFormat::ImageAltText).toString() == QLatin1String("display formula")) {
          QTextCursor c(block);
          QTextBlockFormat bf = block.blockFormat();
          bf.setAlignment(Qt::AlignHCenter);
          c.setBlockFormat(bf);
        }
      }
      if (change) {
        QTextCursor c(doc);
        c.setPosition(fragment.position());
        c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        c.setCharFormat(f);
      }
    }
  }
  edit.endEditBlock();
  fitHeight();
}

QString VadavuvMarkdownBody::plainText() const {
  QTextDocument copy;
  copy.setMarkdown([&] {
    QString prose;
    for (const auto& segment : splitMathSegments(text_)) {
      prose += segment.kind == MathSegment::Kind::text ? segment.text : escapeMarkdown(segment.source);
    }
    return prose;
  }(), QTextDocument::MarkdownDialectGitHub);
  return copy.toPlainText();
}

int VadavuvMarkdownBody::heightForWidth(int width) const {
  QTextDocument* doc = document();
  const qreal old = doc->textWidth();
  // Laid out at this width already: no layout twice.
  if (qFuzzyCompare(old, qreal(std::max(1, width - 2 * frameWidth())))) return int(std::ceil(doc->size().height())) + 2 * frameWidth();
  doc->setTextWidth(std::max(1, width - 2 * frameWidth()));
  const int h = int(std::ceil(doc->size().height())) + 2 * frameWidth();
  doc->setTextWidth(old);
  return h;
}

QSize VadavuvMarkdownBody::sizeHint() const {
  const int w = std::max(width(), 100);
  return {w, heightForWidth(w)};
}

QSize VadavuvMarkdownBody::minimumSizeHint() const { return {40, heightForWidth(std::max(width(), 100))}; }

QVariant VadavuvMarkdownBody::loadResource(int type, const QUrl& name) {
  if (type != QTextDocument::ImageResource) return {};
  const auto it = images_.find(name.toString());
  return it == images_.end() ? QVariant() : QVariant(it->second);
}

void VadavuvMarkdownBody::resizeEvent(QResizeEvent* event) {
  QTextBrowser::resizeEvent(event);
  fitHeight();
}

void VadavuvMarkdownBody::fitHeight() {
  document()->setTextWidth(std::max(1, viewport()->width()));
  const int h = int(std::ceil(document()->size().height())) + 2 * frameWidth();
  if (h == lastHeight_) return;
  lastHeight_ = h;
  setMinimumHeight(h);
  setMaximumHeight(h);
  updateGeometry();
}

}  // namespace vadavuv::ui
