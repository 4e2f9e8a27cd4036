#include "vadavuv_ui_library/utils/wrapped_label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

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


// The picture is made again for whatever changed: after each change a label drawn many times
// draws what a label made in its last state draws.
TEST(PicturedLabelTest, DrawsAfterEachChangeWhatALabelMadeInThatStateDraws) {
  struct State {
    QString text = QStringLiteral("Import your Garmin Connect account export");
    QSize size{240, 60};
    int pixelSize = 14;
    QColor color = Qt::black;
    bool enabled = true;
  };
  const auto drawn = [](PicturedLabel& label, const State& state) {
    label.setText(state.text);
    label.resize(state.size);
    QFont f = label.font();
    f.setPixelSize(state.pixelSize);
    label.setFont(f);
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, state.color);
    label.setPalette(p);
    label.setEnabled(state.enabled);
    return label.grab().toImage();
  };
  struct Change {
    const char* what;
    std::function<void(State&)> apply;
  };
  const Change changes[] = {
      {"nothing", [](State&) {}},
      {"a longer text that wraps", [](State& s) { s.text = QStringLiteral("Imported 300 training sessions, Imported 3650 daily activity records"); }},
      {"a narrower size", [](State& s) { s.size = QSize(140, 90); }},
      {"a bigger font", [](State& s) { s.pixelSize = 20; }},
      {"another colour", [](State& s) { s.color = Qt::red; }},
      {"disabled", [](State& s) { s.enabled = false; }},
      {"a shorter text", [](State& s) { s.text = QStringLiteral("Done"); }},
  };
  PicturedLabel kept;
  State state;
  for (const Change& change : changes) {
    drawn(kept, state);  // drawn once before the change
    change.apply(state);
    PicturedLabel fresh;
    EXPECT_EQ(drawn(kept, state), drawn(fresh, state)) << change.what;
  }
}

}  // namespace
}  // namespace vadavuv::ui
