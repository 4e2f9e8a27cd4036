#pragma once

class QLabel;

namespace vadavuv::test {

// Whether the label draws its text as the characters it holds: its rendering equals that of a
// plain-text label of the same text, font, palette, style, alignment and size. A label that reads
// its text as rich text draws `<b>bold</b>` as a bold "bold" and fails.
bool drawsItsTextAsPlainText(QLabel& label);

}  // namespace vadavuv::test
