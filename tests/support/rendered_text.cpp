#include "support/rendered_text.h"

#include <QImage>
#include <QLabel>

namespace vadavuv::test {

bool drawsItsTextAsPlainText(QLabel& label) {
  label.ensurePolished();
  // A sibling, so that the style sheets around the label style it alike.
  QLabel reference(label.parentWidget());
  reference.hide();
  reference.setTextFormat(Qt::PlainText);
  reference.setText(label.text());
  reference.setFont(label.font());
  reference.setPalette(label.palette());
  reference.setStyleSheet(label.styleSheet());
  reference.setAlignment(label.alignment());
  reference.setWordWrap(label.wordWrap());
  reference.setIndent(label.indent());
  reference.setMargin(label.margin());
  reference.setContentsMargins(label.contentsMargins());
  reference.setAutoFillBackground(label.autoFillBackground());
  reference.setForegroundRole(label.foregroundRole());
  reference.setBackgroundRole(label.backgroundRole());
  const QSize size = label.size().isEmpty() ? label.sizeHint() : label.size();
  label.resize(size);
  reference.resize(size);
  reference.ensurePolished();
  return label.grab().toImage() == reference.grab().toImage();
}

}  // namespace vadavuv::test
