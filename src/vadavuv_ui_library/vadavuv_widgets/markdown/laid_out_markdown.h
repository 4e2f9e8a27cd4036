#pragma once

#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <functional>
#include <memory>

class QTextDocument;

namespace vadavuv::ui {

// Lays markdown out on a worker at `width` (a text too long to lay out on the window's thread)
// and hands the document to `done` on `context`'s thread; nothing is handed when `context` went
// first. Formulas show their source.
void layOutMarkdownOffThread(QObject* context, const QString& markdown, const VadavuvMarkdownStyleSheet& style, int width,
                             std::function<void(std::unique_ptr<QTextDocument>)> done);

// A document laid out already, shown read-only in a box that scrolls: painting draws only what is
// in view, and nothing lays the text out again.
class LaidOutDocumentView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Does not own `document`.
  LaidOutDocumentView(QTextDocument* document, const QColor& text, QWidget* parent = nullptr);
  QTextDocument* document() const { return document_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitScrollBars();

  QPointer<QTextDocument> document_;
  QColor text_;
};

}  // namespace vadavuv::ui
