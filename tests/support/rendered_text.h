#pragma once

class QLabel;
class QTextDocument;

namespace vadavuv::test {

// Whether the label draws its text as the characters it holds: it looks the same as when told to
// take its text as plain text. A label that reads its text as rich text draws `<b>bold</b>` as a
// bold "bold" and fails.
bool drawsItsTextAsPlainText(QLabel& label);

// The formulas a document shows typeset: the images it draws from its own formula pictures
// (named `vadavuv-math:`), each of which loads.
int typesetFormulasShown(const QTextDocument& document);

}  // namespace vadavuv::test
