#include "vadavuv_ui_library/utils/wrapped_label.h"

#include <gtest/gtest.h>

#include <functional>

namespace vadavuv::ui {
namespace {

// The same text, font, format, margin and indent in a plain wrapped label.
int plainHeight(const QLabel& like, int width) {
  QLabel plain(like.text());
  plain.setWordWrap(true);
  plain.setFont(like.font());
  plain.setTextFormat(like.textFormat());
  plain.setMargin(like.margin());
  plain.setIndent(like.indent());
  plain.setContentsMargins(like.contentsMargins());
  return plain.heightForWidth(width);
}

// Whatever changed since the last answer, the kept heights answer as a plain wrapped label does.
TEST(WrappedLabelTest, AnswersAsAPlainWrappedLabelAfterEachChange) {
  WrappedLabel label(QStringLiteral("Processing files... 12%"));
  const QString longText =
      QStringLiteral("Imported 300 training sessions, Imported 3650 daily activity records, Imported 3650 sleep records");
  struct Change {
    const char* what;
    std::function<void(WrappedLabel&)> apply;
  };
  const Change changes[] = {
      {"nothing", [](WrappedLabel&) {}},
      {"a longer text", [&](WrappedLabel& l) { l.setText(longText); }},
      {"a bigger font",
       [](WrappedLabel& l) {
         QFont f = l.font();
         f.setPixelSize(28);
         l.setFont(f);
       }},
      {"a margin", [](WrappedLabel& l) { l.setMargin(20); }},
      {"an indent", [](WrappedLabel& l) { l.setIndent(40); }},
      {"contents margins", [](WrappedLabel& l) { l.setContentsMargins(30, 0, 30, 0); }},
      {"rich text", [](WrappedLabel& l) { l.setText(QStringLiteral("<h1>Imported</h1> 300 training sessions")); }},
      {"a shorter text", [](WrappedLabel& l) { l.setText(QStringLiteral("Done")); }},
  };
  for (const Change& change : changes) {
    change.apply(label);
    // More widths than are kept, then the first again.
    for (int width : {90, 160, 240, 320, 480, 640, 90, 160}) {
      EXPECT_EQ(label.heightForWidth(width), plainHeight(label, width)) << change.what << " at " << width;
    }
  }
}

}  // namespace
}  // namespace vadavuv::ui
