/*
 * Lays markdown out on a worker thread and shows the finished document in a scrolling view.
 * layOutMarkdownOffThread builds the QTextDocument in the work pool, moves it to the context's
 * thread and passes ownership to the callback. LaidOutDocumentView then merely points at such a
 * document, scrolls over its fixed size and draws the part in view.
 */
#include "vadavuv_ui_library/vadavuv_widgets/markdown/laid_out_markdown.h"

#include <QAbstractTextDocumentLayout>
#include <QFutureWatcher>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QtConcurrent>

#include <cmath>

#include "utils/work_pool.h"

namespace vadavuv::ui {

void layOutMarkdownOffThread(QObject* context, const QString& markdown, const VadavuvMarkdownStyleSheet& style, int width,
                             std::function<void(std::unique_ptr<QTextDocument>)> done) {
  // Read here, before the worker starts, because the context may be gone by the time the document
  // is moved.
  QThread* home = context->thread();
  // Not the context's child: a context gone before the worker ends still gets its document deleted.
  auto* watcher = new QFutureWatcher<QTextDocument*>;
  QPointer<QObject> alive(context);
  // Connected before setFuture, so the end of even a very quick job is not missed.
  QObject::connect(watcher, &QFutureWatcher<QTextDocument*>::finished, watcher, [watcher, alive, done = std::move(done)] {
    // Takes ownership before the context is checked, so the document is deleted when nobody is
    // left to receive it.
    std::unique_ptr<QTextDocument> document(watcher->result());
    watcher->deleteLater();
    if (alive && done) done(std::move(document));
  });
  watcher->setFuture(QtConcurrent::run(workPool(), [markdown, style, width, home] {
    auto* document = new QTextDocument;
    document->setDocumentMargin(0);
    QFont font = style.body;
    // Added to the flags already set, so the style's other font strategies stay in force.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    document->setDefaultFont(font);
    document->setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    // At least 1, because a negative text width would mean no wrapping to Qt.
    document->setTextWidth(std::max(1, width));
    // The whole layout here, not in the window's paint.
    document->size();
    // Has to happen on the worker, since a QObject can be moved only from the thread it lives in.
    // After this the worker must not touch the document beyond returning its pointer.
    document->moveToThread(home);
    return document;
  }));
}

LaidOutDocumentView::LaidOutDocumentView(QTextDocument* document, const QColor& text, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document), text_(text) {
  setObjectName(QStringLiteral("laidOutDocumentView"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setAutoFillBackground(false);
  fitScrollBars();
}

QSize LaidOutDocumentView::sizeHint() const {
  // The pointer clears itself when the document is deleted elsewhere; the view then falls back to
  // a small fixed size and paints nothing.
  if (!document_) return {100, 40};
  const QSizeF size = document_->size();
  return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void LaidOutDocumentView::fitScrollBars() {
  if (!document_) return;
  const QSizeF size = document_->size();
  // The range is the part that doesn't fit: a document 1000.4 high in a viewport of 300 gives 1001
  // - 300 = 701. A document that fits gives 0.
  verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(size.height())) - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(20);
  horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(size.width())) - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void LaidOutDocumentView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The document keeps its width on a resize; just the scroll ranges follow the new viewport.
  fitScrollBars();
}

void LaidOutDocumentView::paintEvent(QPaintEvent* event) {
  if (!document_) return;
  QPainter p(viewport());
  const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  p.translate(offset);
  QAbstractTextDocumentLayout::PaintContext context;
  // The exposed rectangle is in viewport coordinates, the painter already in document ones.
  // Scrolled down by 200, an exposed strip from 0 to 300 becomes 200 to 500 in the document, and
  // drawing is limited to that.
  context.clip = QRectF(event->rect()).translated(-offset);
  context.palette = palette();
  context.palette.setColor(QPalette::Text, text_);
  p.setClipRect(context.clip);
  document_->documentLayout()->draw(&p, context);
}

}  // namespace vadavuv::ui

#include "moc_laid_out_markdown.cpp"
