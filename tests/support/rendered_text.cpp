/*
 * Judges text by what gets drawn: a label is grabbed twice, as set and as plain text, and the
 * pictures compared; a document is walked fragment by fragment for formula images.
 */
#include "support/rendered_text.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFragment>
#include <QUrl>
#include <QVariant>

namespace vadavuv::test {

bool drawsItsTextAsPlainText(QLabel& label) {
  label.ensurePolished();
  // An unsized label grabs as a null image, and two null images compare equal, so the check would
  // pass having drawn nothing.
  if (label.size().isEmpty()) label.resize(label.sizeHint());
  // The same label, in the same place, drawn as it is and then as plain text.
  const QImage shown = label.grab().toImage();
  const Qt::TextFormat format = label.textFormat();
  label.setTextFormat(Qt::PlainText);
  const QImage plain = label.grab().toImage();
  label.setTextFormat(format);
  return shown == plain;
}

int typesetFormulasShown(const QTextDocument& document) {
  int shown = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QString name = format.toImageFormat().name();
      if (!name.startsWith(QLatin1String("vadavuv-math:"))) continue;
      const QVariant picture = document.resource(QTextDocument::ImageResource, QUrl(name));
      // The picture may be stored as either type; a name that loads nothing is null in both.
      if (!picture.value<QImage>().isNull() || !picture.value<QPixmap>().isNull()) ++shown;
    }
  }
  return shown;
}

}  // namespace vadavuv::test
