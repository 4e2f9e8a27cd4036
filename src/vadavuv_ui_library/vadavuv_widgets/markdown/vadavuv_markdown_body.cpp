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

// The document lays itself out anew on every width set, the same width too.
void setWidthOf(QTextDocument* doc, int width) {
  if (doc->textWidth() != qreal(width)) doc->setTextWidth(width);
}

// Whether the text holds anything beyond Latin letters, their accents and common punctuation
// (other scripts, emoji and their joiners), which only shaping draws right.
bool needsShaping(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x0250) continue;
    if ((u >= 0x2000 && u <= 0x206F && u != 0x200D) || (u >= 0x20A0 && u <= 0x20CF) || (u >= 0x2190 && u <= 0x22FF)) continue;
    return true;
  }
  return false;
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
  connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
    if (isFollowableLink(url)) linkOpener()(url);
  });
  setStyleSheetData(style_);
}

void VadavuvMarkdownBody::setStyleSheetData(const VadavuvMarkdownStyleSheet& style) {
  style_ = style;
  QPalette p = palette();
  p.setColor(QPalette::Text, style_.text);
  p.setColor(QPalette::Link, style_.link);
  p.setColor(QPalette::Base, Qt::transparent);
  setPalette(p);
  rebuild();
}

void VadavuvMarkdownBody::setMarkdownText(const QString& text) {
  if (text == text_ && !document()->isEmpty()) return;
  text_ = text;
  rebuild();
}

void VadavuvMarkdownBody::rebuild() {
  // Nothing to show yet (a new body): no document to make.
  if (text_.isEmpty() && document()->isEmpty()) {
    images_.clear();
    return;
  }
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
  images_.clear();
  for (const auto& [url, image] : images) images_[url.toString()] = image;
  // Imported into a document without a layout and shown when complete: the importer inserts
  // piece by piece, and a shown document would lay its paragraph out again after every piece.
  auto* doc = new QTextDocument(this);
  heights_.clear();
  doc->setDocumentMargin(0);
  // Shaping is most of what laying out a long answer costs, and Latin text is legible without it.
  QFont font = style_.body;
  if (!needsShaping(text_)) font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  doc->setDefaultFont(font);
  for (const auto& [url, image] : images) doc->addResource(QTextDocument::ImageResource, url, image);
  // Inside one edit block: outside one, every piece the importer inserts measures its line
  // anew, which grows with the square of a paragraph's length.
  QTextCursor edit(doc);
  edit.beginEditBlock();
  doc->setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  struct Foreign {
    int position, length;
    QString alt;
  };
  std::vector<Foreign> foreign;
  // Code in the monospace face on a tinted ground; inline formulas sit on the baseline.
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
      if (f.isImageFormat() && !images_.count(f.toImageFormat().name())) {
        // Any other image would be read from its file by the layout: its words stand instead.
        foreign.push_back({fragment.position(), fragment.length(), f.toImageFormat().property(QTextFormat::ImageAltText).toString()});
        continue;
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
  // From the end, so the earlier positions hold.
  for (auto it = foreign.rbegin(); it != foreign.rend(); ++it) {
    QTextCursor c(doc);
    c.setPosition(it->position);
    c.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
    c.insertText(it->alt, QTextCharFormat());
  }
  edit.endEditBlock();
  // The first document is the editor's, which goes with the change; later ones are ours.
  QTextDocument* old = document();
  const bool ours = old && old->parent() == this;
  // A body not shown yet learns its width only when shown; the editor lays the document out at
  // its viewport's width as soon as it gets it, so that width is the body's own first.
  if (!isVisible()) viewport()->resize(std::max(1, width() - 2 * frameWidth()), viewport()->height());
  setDocument(doc);
  if (ours) delete old;
  connect(doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { fitHeight(); });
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
  if (const auto it = heights_.find(width); it != heights_.end()) return it->second;
  QTextDocument* doc = document();
  // Laid out at the width asked and left so: a layout costs as much as the text is long, and the
  // body mostly takes the width it was asked about (paint mends it otherwise).
  setWidthOf(doc, std::max(1, width - 2 * frameWidth()));
  const int h = int(std::ceil(doc->size().height())) + 2 * frameWidth();
  heights_[width] = h;
  return h;
}

QSize VadavuvMarkdownBody::sizeHint() const {
  const int w = std::max(width(), 100);
  return {w, heightForWidth(w)};
}

// The height at the width the body has: a guess at another width would cost a layout and be
// undone by the next one.
QSize VadavuvMarkdownBody::minimumSizeHint() const { return {40, heightForWidth(std::max(width(), 1))}; }

QVariant VadavuvMarkdownBody::loadResource(int type, const QUrl& name) {
  // An empty image, not nothing: nothing would let the document read the name as a file.
  if (type != QTextDocument::ImageResource) return QVariant(QByteArray());
  const auto it = images_.find(name.toString());
  return it == images_.end() ? QVariant(QImage()) : QVariant(it->second);
}

void VadavuvMarkdownBody::resizeEvent(QResizeEvent* event) {
  // A body is built at the width it is then shown at: the editor would lay the whole text out
  // again at the same width (its first resize has no old size), a second layout as costly as the
  // first. Only a new width needs one.
  if (qFuzzyCompare(document()->textWidth(), qreal(std::max(1, viewport()->width())))) {
    QAbstractScrollArea::resizeEvent(event);
  } else {
    QTextBrowser::resizeEvent(event);
  }
  fitHeight();
}

void VadavuvMarkdownBody::paintEvent(QPaintEvent* event) {
  // A size probe may have left the text laid out at another width.
  if (!qFuzzyCompare(document()->textWidth(), qreal(std::max(1, viewport()->width())))) fitHeight();
  QTextBrowser::paintEvent(event);
}

void VadavuvMarkdownBody::fitHeight() {
  const int w = std::max(1, viewport()->width());
  setWidthOf(document(), w);
  const int h = int(std::ceil(document()->size().height())) + 2 * frameWidth();
  heights_[w + 2 * frameWidth()] = h;
  if (h == lastHeight_) return;
  lastHeight_ = h;
  setMinimumHeight(h);
  setMaximumHeight(h);
  updateGeometry();
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_markdown_body.cpp"
