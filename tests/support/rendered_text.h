#pragma once

class QLabel;

namespace vadavuv::test {

// Whether the label draws its text as the characters it holds: it looks the same as when told to
// take its text as plain text. A label that reads its text as rich text draws `<b>bold</b>` as a
// bold "bold" and fails.
bool drawsItsTextAsPlainText(QLabel& label);

}  // namespace vadavuv::test
