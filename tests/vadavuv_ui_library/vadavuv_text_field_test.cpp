/*
 * Checks the text fields from the plain outlined one up to those that save: border colours,
 * heights, hints, focus, number filtering and when a save is reported. Each widget test builds a
 * window of a chosen width, adds fields made from an options struct, then acts on the inner editor
 * through typeInto and pressEnter, as a user would. Saved texts are collected in locals by
 * callbacks. Some effects arrive only once pending events have run, so where a test calls
 * processPendingEvents, its place among the steps matters. The theme controller is one shared
 * object, and a theme set in one test stays in force for the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_saveable_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/widget_test_helpers.h"

namespace vadavuv::ui {
namespace {

// Starts from the default options and lets the caller change only what the test is about, in one
// expression that fits inside a constructor call. T has to be named, while F is deduced from the
// lambda.
template <typename T, typename F>
T make(F&& fill) {
  T options;
  fill(options);
  return options;
}

// A shown window with a vertical layout, its width given by the test because the dense field's
// height depends on it. It is made the active window since Qt gives keyboard focus only to widgets
// of an active one.
struct FieldWindow {
  explicit FieldWindow(int width) {
    window.resize(width, 600);
    new QVBoxLayout(&window);
    window.show();
    QApplication::setActiveWindow(&window);
  }
  // Adding to the layout makes the window the parent, so the widget is deleted with it and tests
  // may use a bare new. Returning W* keeps the concrete type for the caller.
  template <typename W>
  W* add(W* w) {
    window.layout()->addWidget(w);
    return w;
  }
  QWidget window;
};

// Replaces the whole text instead of adding to it, whichever of the two editors the field holds:
// typing "abcd" and then "abc" leaves "abc".
void typeInto(OutlinedTextFieldBase* field, const QString& text) {
  if (auto* line = field->editor()->findChild<QLineEdit*>()) {
    line->setText(text);
  } else {
    auto* plain = field->editor()->findChild<QPlainTextEdit*>();
    plain->setPlainText(text);
    // setPlainText leaves the cursor at the start, where a following pressEnter would turn "ab"
    // into a line break and then "ab".
    plain->moveCursor(QTextCursor::End);  // as after typing
  }
}

// The event goes straight to the widget that takes the keys, so the field need not have focus, and
// sendEvent returns after it was handled, so callers can check at once.
void pressEnter(OutlinedTextFieldBase* field) {
  QWidget* target = field->editor()->focusTarget();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(target, &press);
}

TEST(VadavuvTextField, ErrorTurnsEnabledAndFocusedBordersRed) {
  FieldWindow win(1000);
  auto* f = win.add(new VadavuvTextField(make<TextFieldOptions>([&](TextFieldOptions& o) { o.label = "Name"; })));
  EXPECT_EQ(f->enabledBorderColor(), currentTheme().colorScheme.onSurface);
  EXPECT_EQ(f->focusedBorderColor(), currentTheme().colorScheme.primary);
  f->setErrorText("Required");
  EXPECT_EQ(f->enabledBorderColor(), getRed());
  EXPECT_EQ(f->focusedBorderColor(), getRed());
  f->setErrorText({});
  EXPECT_EQ(f->enabledBorderColor(), currentTheme().colorScheme.onSurface);
}

TEST(VadavuvTextField, ObscureIsOneLineAndOthersGrow) {
  FieldWindow win(400);
  // The two options conflict on purpose: obscure has to win over the five lines, as only a
  // QLineEdit has a password mode.
  auto* secret = win.add(new VadavuvTextField(make<TextFieldOptions>([&](TextFieldOptions& o) { o.maxLines = 5; o.obscure = true; })));
  EXPECT_EQ(secret->editor()->findChild<QPlainTextEdit*>(), nullptr);
  EXPECT_EQ(secret->editor()->findChild<QLineEdit*>()->echoMode(), QLineEdit::Password);

  auto* grow = win.add(new VadavuvTextField(TextFieldOptions()));
  ASSERT_NE(grow->editor()->findChild<QPlainTextEdit*>(), nullptr);
  const int before = grow->editor()->sizeHint().height();
  // 400 letters without a space cannot fit on one line of a window 400 pixels wide, so the editor
  // has to break inside the word and grow.
  typeInto(grow, QString(400, 'w'));
  test::processPendingEvents();
  EXPECT_GT(grow->editor()->visibleLines(), 1);
  EXPECT_GT(grow->editor()->sizeHint().height(), before);
}

TEST(VadavuvDenseTextField, FixedHeights) {
  struct Case {
    int width;
    std::optional<qreal> height;
    bool error;
    int expected;
  };
  // An error adds 20 to whatever base is in force: 36 becomes 56 in the wide window, 46 becomes 66
  // in the narrow one, and an explicit 30 becomes 50.
  const Case cases[] = {{1000, std::nullopt, false, 36}, {1000, std::nullopt, true, 56},
                        {500, std::nullopt, false, 46},  {500, std::nullopt, true, 66},
                        {1000, 30, false, 30},           {1000, 30, true, 50}};
  for (const Case& c : cases) {
    FieldWindow win(c.width);
    // The minimum line count is what puts a fixed height in force here; with neither it nor a
    // width the field keeps its natural height.
    auto* f = win.add(new VadavuvDenseTextField(make<TextFieldOptions>([&](TextFieldOptions& o) { o.errorText = c.error ? "Bad" : ""; o.minLines = 1; o.height = c.height; })));
    ASSERT_TRUE(f->fixedHeightInForce().has_value());
    EXPECT_EQ(*f->fixedHeightInForce(), c.expected) << c.width << " " << c.error;
    EXPECT_EQ(f->height(), c.expected) << c.width << " " << c.error;
  }
}

TEST(VadavuvDenseTextField, NaturalHeightWithoutWidthOrMinimumLines) {
  FieldWindow win(1000);
  auto* f = win.add(new VadavuvDenseTextField(TextFieldOptions()));
  EXPECT_FALSE(f->fixedHeightInForce().has_value());
  auto* sized = win.add(new VadavuvDenseTextField(make<TextFieldOptions>([&](TextFieldOptions& o) { o.width = 120; })));
  EXPECT_EQ(sized->fixedHeightInForce(), 36);
  EXPECT_EQ(sized->width(), 120);
}

TEST(VadavuvDenseTextField, AnOwnersNarrowerMinimumSurvivesThemeErrorAndWindowChanges) {
  FieldWindow win(1400);
  auto* f = win.add(new VadavuvDenseTextField(make<TextFieldOptions>([&](TextFieldOptions& o) { o.width = 400; })));
  EXPECT_EQ(f->minimumWidth(), 400);
  // As a side bar does: up to 400 wide, down to 140.
  f->setMinimumWidth(140);
  f->setErrorText(QStringLiteral("Bad"));
  // Whichever theme was in force, at least one of these two calls is a real change.
  ThemeController::instance().setDarkMode(false);
  ThemeController::instance().setDarkMode(true);
  win.window.resize(1300, 600);
  test::processPendingEvents();
  EXPECT_EQ(f->minimumWidth(), 140);
  EXPECT_EQ(f->maximumWidth(), 400);
}

// The filter's field (400 wide, up to 2 lines, 36 high) narrowed in a side bar: its long hint
// shows on the one line of the empty field, cut with an ellipsis, never as half a second line;
// where it fits it shows whole, and typed text is untouched.
TEST(VadavuvDenseTextField, ALongHintKeepsToTheOneLineOfTheEmptyField) {
  const QString hint = QStringLiteral("Kirjoita suodatin (esim. status = pending)");
  for (const int width : {160, 220, 400}) {
    SCOPED_TRACE(width);
    FieldWindow win(1400);
    auto* f = win.add(new VadavuvDenseTextField(make<TextFieldOptions>([&](TextFieldOptions& o) {
      o.width = 400;
      o.maxLines = 2;
      o.hint = hint;
    })));
    f->setMinimumWidth(140);
    // Narrower than the configured 400, which is possible only after the minimum was lowered to
    // 140.
    f->setFixedWidth(width);
    test::processPendingEvents();
    auto* plain = f->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(plain);
    const QString shown = plain->placeholderText();
    EXPECT_LE(plain->fontMetrics().horizontalAdvance(shown), plain->viewport()->width()) << shown.toStdString();
    // The expectation is worked out from the font in use, so the test does not depend on which
    // widths happen to fit. The comparison below works both ways: a hint that fits must not be
    // cut, and one that does not fit must be.
    const bool fits = plain->fontMetrics().horizontalAdvance(hint) < plain->viewport()->width();
    EXPECT_EQ(shown == hint, fits) << shown.toStdString();
    f->setText(QStringLiteral("type = running"));
    EXPECT_EQ(f->text(), QStringLiteral("type = running"));
  }
}

// A hint is told from a value: it is drawn in the label's grey, not in the colour typed text
// takes, in either theme.
TEST(VadavuvDenseTextField, AHintIsDrawnInTheLabelsGreyNotInTheValuesColour) {
  const bool startedDark = ThemeController::instance().isDarkMode();
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    ThemeController::instance().setDarkMode(dark);
    FieldWindow win(600);
    auto* f = win.add(new VadavuvDenseTextField(make<TextFieldOptions>([&](TextFieldOptions& o) {
      o.label = QStringLiteral("LTHR (bpm)");
      o.hint = QStringLiteral("165");
    })));
    test::processPendingEvents();
    // Read from the inner widget that draws the text, not from the field around it.
    const QPalette palette = f->editor()->focusTarget()->palette();
    EXPECT_NE(palette.color(QPalette::PlaceholderText), palette.color(QPalette::Text));
    EXPECT_EQ(palette.color(QPalette::PlaceholderText), QColor::fromRgba(dark ? 0xFFBDBDBDu : 0xFF757575u));
  }
  // Puts the shared theme back for the tests that follow.
  ThemeController::instance().setDarkMode(startedDark);
}

TEST(VadavuvDenseTextField, OutsideTapUnfocusesSingleLineButNotMultiLine) {
  FieldWindow win(1000);
  auto* single = win.add(new VadavuvDenseTextField(make<TextFieldOptions>([&](TextFieldOptions& o) { o.minLines = 1; })));
  auto* multi = win.add(new VadavuvDenseTextField(make<TextFieldOptions>([&](TextFieldOptions& o) { o.minLines = 3; })));
  auto* elsewhere = win.add(new QWidget());
  // A bare QWidget has no size hint, so this gives it an area to press.
  elsewhere->setMinimumHeight(40);

  single->editor()->focusEditor();
  ASSERT_TRUE(single->hasEditorFocus());
  // A plain QWidget takes no focus when pressed, so the field cannot lose its focus merely by
  // having it move there.
  testing::sendPress(elsewhere);
  EXPECT_FALSE(single->hasEditorFocus());

  multi->editor()->focusEditor();
  ASSERT_TRUE(multi->hasEditorFocus());
  testing::sendPress(elsewhere);
  EXPECT_TRUE(multi->hasEditorFocus());
}

TEST(LeadingDecimalPart, CutsAtTheFirstCharacterThatDoesNotFit) {
  // In "1.2.3" the first point is accepted and the second ends the number, giving "1.2"; in "-3"
  // the sign already fails, so nothing is left.
  const std::pair<const char*, const char*> cases[] = {
      {"12.5", "12.5"}, {"12a5", "12"}, {"-3", ""}, {"1.2.3", "1.2"}, {"", ""}, {".5", ".5"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(leadingDecimalPart(in), out) << in;
}

TEST(VadavuvTextFieldWithSave, NumberFieldFiltersTypedText) {
  FieldWindow win(1000);
  auto* f = win.add(new VadavuvTextFieldWithSave(make<VadavuvTextFieldWithSave::Options>([&](VadavuvTextFieldWithSave::Options& o) { o.type = VadavuvTextFieldType::number; }), nullptr));
  typeInto(f->field(), "12.5");
  EXPECT_EQ(f->text(), "12.5");
  // Cut at the x, not stripped of it: the 7 behind it is lost too, so the result is 12.5 and not
  // 12.57.
  typeInto(f->field(), "12.5x7");
  EXPECT_EQ(f->text(), "12.5");
  typeInto(f->field(), "1.2.3");
  EXPECT_EQ(f->text(), "1.2");
}

TEST(VadavuvTextFieldWithSave, SaveButtonShowsOnlyWhileChanged) {
  FieldWindow win(1000);
  std::vector<QString> saved;
  auto* f = win.add(new VadavuvTextFieldWithSave(make<VadavuvTextFieldWithSave::Options>([&](VadavuvTextFieldWithSave::Options& o) { o.initialValue = "abc"; }),
                                                 [&](const QString& t) { saved.push_back(t); }));
  // isVisibleTo asks about the button's own state within the field, whether or not the window is
  // on screen.
  EXPECT_FALSE(f->saveButton()->isVisibleTo(f));
  typeInto(f->field(), "abcd");
  EXPECT_TRUE(f->saveButton()->isVisibleTo(f));
  // Back at the initial value the button hides again: it follows the difference in text, not the
  // fact that something was typed.
  typeInto(f->field(), "abc");
  EXPECT_FALSE(f->saveButton()->isVisibleTo(f));
  EXPECT_TRUE(saved.empty());

  typeInto(f->field(), "xyz");
  testing::sendClick(f->saveButton());
  EXPECT_EQ(saved, std::vector<QString>{"xyz"});
  // The text still differs from the initial "abc" here, so the save itself has to hide the button.
  EXPECT_FALSE(f->saveButton()->isVisibleTo(f));
  EXPECT_EQ(f->initialValue(), "abc");  // the screen rebuilds with the saved value

  f->setInitialValue("xyz");
  EXPECT_EQ(f->text(), "xyz");
  EXPECT_FALSE(f->saveButton()->isVisibleTo(f));
}

TEST(VadavuvTextFieldWithSave, EnterInsertsLineBreakOrSaves) {
  FieldWindow win(1000);
  // Shared by the three fields below, so each check counts on what the earlier ones saved: nothing
  // from the first, "cd" from the second.
  std::vector<QString> saved;
  auto onSave = [&](const QString& t) { saved.push_back(t); };
  auto* multi = win.add(new VadavuvTextFieldWithSave(make<VadavuvTextFieldWithSave::Options>([&](VadavuvTextFieldWithSave::Options& o) { o.minLines = 10; }), onSave));
  typeInto(multi->field(), "ab");
  pressEnter(multi->field());
  EXPECT_EQ(multi->text(), "ab\n");
  EXPECT_TRUE(saved.empty());

  auto* always = win.add(new VadavuvTextFieldWithSave(make<VadavuvTextFieldWithSave::Options>([&](VadavuvTextFieldWithSave::Options& o) { o.minLines = 10; o.enterAlwaysSaves = true; }), onSave));
  typeInto(always->field(), "cd");
  pressEnter(always->field());
  EXPECT_EQ(saved, std::vector<QString>{"cd"});

  auto* single = win.add(new VadavuvTextFieldWithSave(make<VadavuvTextFieldWithSave::Options>([&](VadavuvTextFieldWithSave::Options& o) { o.initialValue = "same"; }), onSave));
  pressEnter(single->field());
  EXPECT_EQ(saved.size(), 1u);  // nothing changed, nothing saved
}

TEST(VadavuvSaveableTextField, ShowsHintForEmptyValueAndReportsSaveAfterTheFrame) {
  FieldWindow win(1000);
  std::vector<QString> saved;
  auto* f = win.add(new VadavuvSaveableTextField(make<VadavuvSaveableTextField::Options>([&](VadavuvSaveableTextField::Options& o) { o.initialValue = ""; o.label = "Display Name"; o.hint = "Use custom name"; }),
      [&](const QString& t) { saved.push_back(t); }));
  EXPECT_EQ(f->displayedText(), "Use custom name");
  f->toggleEditing();
  ASSERT_TRUE(f->isEditing());
  // Typing the same empty text still counts as a save here: one empty string is reported, though
  // the value did not change.
  typeInto(f->field(), "");
  f->save();
  EXPECT_FALSE(f->isEditing());
  // Must come before the events are processed: save() ends editing at once but leaves the callback
  // to the event loop.
  EXPECT_TRUE(saved.empty());
  test::processPendingEvents();
  EXPECT_EQ(saved, std::vector<QString>{""});
}

TEST(VadavuvSaveableTextField, RemovedInTheSameFrameDoesNotReport) {
  FieldWindow win(1000);
  int calls = 0;
  auto* f = win.add(new VadavuvSaveableTextField(make<VadavuvSaveableTextField::Options>([&](VadavuvSaveableTextField::Options& o) { o.initialValue = "a"; }), [&](const QString&) { ++calls; }));
  f->toggleEditing();
  typeInto(f->field(), "b");
  f->save();
  EXPECT_EQ(f->currentValue(), "b");
  // Falls between the save and its delayed report, which must then be dropped instead of reaching
  // a deleted field. Deleting a child by hand also takes it out of the window, so it is not
  // deleted twice.
  delete f;
  test::processPendingEvents();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace vadavuv::ui
