#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace vadavuv::ui {
struct TextStyle;
}

namespace vadavuv::training {

// A label in a theme text style; an invalid colour keeps the style's (or the palette's) own.
QLabel* styledLabel(const QString& text, const ui::TextStyle& style, QWidget* parent, const QColor& color = QColor());
// A page heading ("STATISTICS", "LAPS"): the small title style, letter spacing 0.5.
QLabel* sectionHeading(const QString& text, QWidget* parent);
// A text the training model writes in English (an effort type, a recovery advice, a threshold
// preset's name) in the language in effect; a text it does not know stays as it is.
QString modelTextShown(const QString& text);

}  // namespace vadavuv::training
