#include "support/rendered_text.h"

#include <QImage>
#include <QLabel>

namespace vadavuv::test {

bool drawsItsTextAsPlainText(QLabel& label) {
  label.ensurePolished();
  if (label.size().isEmpty()) label.resize(label.sizeHint());
  // The same label, in the same place, drawn as it is and then as plain text.
  const QImage shown = label.grab().toImage();
  const Qt::TextFormat format = label.textFormat();
  label.setTextFormat(Qt::PlainText);
  const QImage plain = label.grab().toImage();
  label.setTextFormat(format);
  return shown == plain;
}

}  // namespace vadavuv::test
