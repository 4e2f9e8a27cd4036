/*
 * Drives the tag forms and the tag list as real widgets over a test database, and checks the
 * stored rows, the messages shown and the callbacks. Dialogs that a click or a show() call opens
 * are answered by a hook: a test installs it first, and the hook finds the controls by object name
 * or text and clicks them. Other tests build a view directly and call its save or assign method,
 * reading the error text when it refuses. services() ties the assignment form to the fixture's
 * database, id counter and session callback.
 */
#include <gtest/gtest.h>

#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/screens/add_tag_view.h"
#include "features/tags/screens/assign_tag_dialog.h"
#include "features/tags/screens/tag_list_dialog.h"
#include "l10n/app_localizations.h"
#include "support/rendered_text.h"
#include "support/row_table_fixture.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/color/vadavuv_color_picker.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace vadavuv::tags {
namespace {

// Passing no name gives a type known by its code alone. The integration decides how the type form
// treats a clash of names: one of the user's own is updated, one from elsewhere is refused.
AbstractTag dialogTagType(const QString& id, const QString& code, std::optional<QString> name, QString integration = "vadavuv") {
  AbstractTag t;
  t.id = id;
  t.tagTypeCode = code;
  t.customName = std::move(name);
  t.integration = std::move(integration);
  t.color = QStringLiteral("#ff112233");
  return t;
}

class TagDialogsTest : public ::testing::Test {
 protected:
  // The hook is shared by all dialogs and the tests' lambdas hold references to their locals, so
  // it is cleared before another test could run it on variables that are gone.
  void TearDown() override { ui::VadavuvDialog::setOpenHookForTesting(nullptr); }
  // The callbacks capture the fixture and record what they are told, so the services must not
  // outlive the test.
  AssignTagServices services() {
    AssignTagServices s;
    s.database = &db;
    s.newId = [this] { return QStringLiteral("tag-%1").arg(++ids); };
    s.onSessionTagged = [this](const QString& id, const std::vector<TagModel>& tags) {
      taggedSession = id;
      taggedCount = static_cast<int>(tags.size());
    };
    return s;
  }
  // Returns the first visible match, by text, accessible name or object name, since icon buttons
  // may show no text. Hidden buttons are passed over, so the dialog has to be on screen; without a
  // match the result is null.
  QAbstractButton* buttonNamed(QWidget* within, const QString& text) {
    for (auto* b : within->findChildren<QAbstractButton*>())
      if (b->isVisible() && (b->text() == text || b->accessibleName() == text || b->objectName() == text)) return b;
    return nullptr;
  }

  testing::RowTableDatabase store{{&AbstractTag::table(), &Tag::table(), &TemplateTag::table()}};
  db::Database& db = store.db();
  int ids = 0;
  QString taggedSession;
  int taggedCount = 0;
};

// Below 850 px the flow is a page sheet confirmed by its tick, from 850 a dialog with "Assign".
TEST_F(TagDialogsTest, TheFormFollowsTheWindowWidthAndStoresOneTagPerChosenType) {
  insertAbstractTag(db, dialogTagType("a", "easy", QStringLiteral("Easy")));
  insertAbstractTag(db, dialogTagType("b", "hard", QStringLiteral("Hard")));
  // The two widths lie on either side of the switch: 849 gives the sheet, 850 the dialog.
  for (const int width : {849, 850}) {
    QWidget window;
    window.resize(width, 800);
    window.show();
    bool sheet = false;
    QString title;
    ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
      auto* form = dialog->findChild<AssignTagView*>();
      // Inside the lambda a failed ASSERT leaves only the hook, not the test; the check on the
      // number of saved tags below then stops the test.
      ASSERT_NE(form, nullptr);
      // The tick exists only on the sheet, so its presence tells which form was opened.
      sheet = dialog->findChild<QToolButton*>(QStringLiteral("confirmAssignTag")) != nullptr;
      for (auto* card : form->findChildren<QPushButton*>(QStringLiteral("tagTypeCard"))) card->click();
      auto* comment = form->findChild<ui::VadavuvTextField*>(QStringLiteral("tagComment"));
      ASSERT_NE(comment, nullptr);
      // Text is typed and then removed so that the field has been edited and is empty again, which
      // is not the same as a field left alone.
      comment->setText(QStringLiteral("x"));
      comment->setText(QString());
      QAbstractButton* confirm = sheet ? static_cast<QAbstractButton*>(dialog->findChild<QToolButton*>(QStringLiteral("confirmAssignTag")))
                                       : buttonNamed(dialog, QStringLiteral("Assign"));
      ASSERT_NE(confirm, nullptr);
      confirm->click();
      // A dialog that the confirm click did not close is rejected here, and the checks after
      // show() report the failure.
      if (dialog->isVisible()) dialog->reject();
    });
    std::vector<TagModel> saved;
    AssignTagDialog::show(&window, QDateTime(QDate(2024, 5, 3), QTime(9, 15)), services(), QStringLiteral("s1"),
                          [&](const std::vector<TagModel>& t) { saved = t; });
    EXPECT_EQ(sheet, width < 850) << width;
    ASSERT_EQ(saved.size(), 2u) << width;
    // One confirmation stores two tags, one for each chosen type, with their own ids but a common
    // start.
    EXPECT_NE(saved[0].id, saved[1].id);
    EXPECT_EQ(saved[0].startTime, saved[1].startTime);
    EXPECT_FALSE(saved[0].comment.has_value()) << "an emptied comment is stored as none";
    EXPECT_EQ(saved[0].sessionId, QStringLiteral("s1"));
    // Pending events are run before the check, so a session callback that was queued has been
    // delivered.
    QApplication::processEvents();
    EXPECT_EQ(taggedSession, "s1");
    // The rows are removed between widths because a type already assigned on a day is not stored
    // again, as the next test shows; leftovers could make the second pass save nothing.
    db.from<Tag>().remove();
    taggedSession.clear();
  }
}

TEST_F(TagDialogsTest, AssignmentNeedsATypeAndADateTagStartsOnItsDay) {
  insertAbstractTag(db, dialogTagType("a", "easy", std::nullopt));
  AssignTagView view(services(), QDateTime(QDate(2024, 5, 3), QTime(9, 15)), std::nullopt, false);
  // An empty optional means the form refused. Further down, an accepted assignment with nothing
  // new to store gives an optional that holds an empty list, so callers have to tell the two
  // apart.
  EXPECT_FALSE(view.performAssignment().has_value());
  EXPECT_EQ(view.errorText(), "Please select a tag to assign");
  // The date is changed after construction, so the tag has to take its start from the current
  // choice, 9 May at 9:15, and its start day from midnight of that date.
  view.setSelectedDate(QDateTime(QDate(2024, 5, 9), QTime(9, 15)));
  view.toggleTag("a");
  const auto stored = view.performAssignment();
  ASSERT_TRUE(stored.has_value());
  ASSERT_EQ(stored->size(), 1u);
  EXPECT_FALSE(stored->front().sessionId.has_value());
  EXPECT_EQ(stored->front().startTime, QDateTime(QDate(2024, 5, 9), QTime(9, 15)));
  EXPECT_EQ(stored->front().startDay, QDateTime(QDate(2024, 5, 9), QTime(0, 0)));
  // The same type on the same day again stores nothing new.
  const auto again = view.performAssignment();
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(again->empty());
  EXPECT_EQ(db.from<Tag>().count(), 1);
  EXPECT_TRUE(taggedSession.isEmpty());
}

TEST_F(TagDialogsTest, TheTypeFormRefusesBlankAndOtherIntegrationsNamesAndKeepsAnOuraCode) {
  insertAbstractTag(db, dialogTagType("custom_Tempo", "Tempo", QStringLiteral("Tempo")));
  insertAbstractTag(db, dialogTagType("tag_generic_nap", "tag_generic_nap", QStringLiteral("nap"), "oura"));
  struct Case {
    const char* name;
    const char* error;
  };
  // Input is trimmed before it is judged: three spaces count as empty, and " NAP " becomes "NAP",
  // which clashes with the stored "nap" because case is ignored.
  for (const Case c : {Case{"   ", "Tag name cannot be empty"}, Case{" NAP ", "A tag with the name \"NAP\" already exists"}}) {
    int closed = 0;
    AddTagView form(db, std::nullopt, [&closed] { ++closed; });
    form.nameField()->setText(QString::fromLatin1(c.name));
    EXPECT_FALSE(form.save()) << c.name;
    EXPECT_EQ(form.errorText(), QString::fromLatin1(c.error));
    // A refused save must not call the close callback, so the form stays open with its message.
    EXPECT_EQ(closed, 0);
  }
  int closed = 0;
  AddTagView add(db, std::nullopt, [&closed] { ++closed; });
  add.nameField()->setText(QStringLiteral(" Long run "));
  // The alpha of 0x20 is given on purpose: the stored colour is opaque, 0xff123456.
  add.setSelectedColor(QColor(0x12, 0x34, 0x56, 0x20));
  ASSERT_TRUE(add.save());
  EXPECT_EQ(closed, 1);
  // The search ignores case, so "long run" finds "Long run". value() throws when nothing is found,
  // which fails the test.
  const auto made = findAbstractTagByName(db, QStringLiteral("long run")).value();
  // The id is "custom_" followed by the trimmed name, with the inner space and the capital kept.
  EXPECT_EQ(made.id, "custom_Long run");
  EXPECT_EQ(made.color, "0xff123456") << "no alpha";
  EXPECT_EQ(made.integration, "vadavuv");

  // A name of the user's own again is that type in its new colour, not a second type.
  AddTagView again(db, std::nullopt, [] {});
  again.nameField()->setText(QStringLiteral(" tEMPO "));
  again.setSelectedColor(QColor(0x00, 0x00, 0x0a));
  ASSERT_TRUE(again.save());
  const auto tempo = findAbstractTagByName(db, QStringLiteral("tempo")).value();
  EXPECT_EQ(tempo.id, "custom_Tempo");
  // The stored spelling stays: "tEMPO" served to find the type, not to rename it.
  EXPECT_EQ(tempo.customName, std::optional<QString>("Tempo"));
  EXPECT_EQ(tempo.color, "0xff00000a");
  // Tempo, nap and Long run; the second Tempo added no row.
  EXPECT_EQ(getAbstractTags(db).size(), 3u);

  // Handing the form a type makes it edit that one. Just the name changes: the id is what stored
  // tags refer to, and the code is what the Oura sync uses to find the type again.
  AddTagView edit(db, dialogTagType("tag_generic_nap", "tag_generic_nap", QStringLiteral("nap"), "oura"), [] {});
  edit.nameField()->setText(QStringLiteral("Power nap"));
  ASSERT_TRUE(edit.save());
  const auto nap = findAbstractTagByName(db, QStringLiteral("power nap")).value();
  EXPECT_EQ(nap.id, "tag_generic_nap");
  EXPECT_EQ(nap.tagTypeCode, "tag_generic_nap");
  EXPECT_EQ(nap.integration, "oura");

  // Editing may take a name that differs from another only in case.
  AddTagView rename(db, made, [] {});
  rename.nameField()->setText(QStringLiteral("tempo"));
  EXPECT_TRUE(rename.save());
}

// The colour is chosen on a full-width saturation and value area with a hue slider, read out in
// RGB, HSV and HSL, not on a cramped panel that scrolls; presses pick the stored colour.
// A store that refuses the write (its own trigger, as a full or locked disk would): the form
// says so in the language in effect and keeps the store's own words; nothing is stored.
TEST_F(TagDialogsTest, AFailedWriteIsReportedInFinnishWithTheStoresWords) {
  // Inserted before the triggers exist, since they would refuse it too; the update and assign
  // cases need this row.
  insertAbstractTag(db, dialogTagType("a", "easy", QStringLiteral("Easy")));
  // Four triggers, one for each pair of table and statement. RAISE(ABORT) undoes the statement and
  // passes its text on as the error, which the messages below have to contain.
  for (const char* table : {"abstract_tags", "tags"})
    for (const char* when : {"INSERT", "UPDATE"})
      db.execute(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                     .arg(QString::fromLatin1(table), QString::fromLatin1(when)));
  // The locale is global, so it is set before the forms are built and cleared once the cases are
  // through.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  struct Case {
    const char* what;
    // Returns the text by value, because the form it is read from is destroyed when the lambda
    // ends.
    std::function<QString()> attempt;
    const char* finnish;
  };
  const Case cases[] = {
      {"create",
       [this] {
         AddTagView add(db, std::nullopt, [] {});
         add.nameField()->setText(QStringLiteral("Pitkä lenkki"));
         EXPECT_FALSE(add.save());
         return add.errorText();
       },
       "Tunnisteen luominen epäonnistui: "},
      {"update",
       [this] {
         // The form is given the same values as the stored row, so its save is an update of row a
         // and meets the UPDATE trigger.
         AddTagView edit(db, dialogTagType("a", "easy", QStringLiteral("Easy")), [] {});
         edit.nameField()->setText(QStringLiteral("Kevyt"));
         EXPECT_FALSE(edit.save());
         return edit.errorText();
       },
       "Tunnisteen päivittäminen epäonnistui: "},
      {"assign",
       [this] {
         AssignTagView view(services(), QDateTime(QDate(2024, 5, 3), QTime(9, 15)), std::nullopt, false);
         view.toggleTag("a");
         EXPECT_FALSE(view.performAssignment().has_value());
         return view.errorText();
       },
       "Tunnisteen määrittäminen epäonnistui: "},
  };
  for (const Case& c : cases) {
    const QString shown = c.attempt();
    // The message is a Finnish lead followed by the store's own words; the last check makes sure
    // that no English lead is mixed in.
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.finnish))) << c.what << ": " << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("database or disk is full"))) << c.what << ": " << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Failed to"))) << c.what;
  }
  // The cases use EXPECT, which does not return early, so a failed check still reaches this line
  // and later tests do not run in Finnish.
  l10n::AppLocalizations::clearCurrent();
  // Still one type and still called Easy: neither the new type nor the new name was kept.
  EXPECT_EQ(db.from<AbstractTag>().count(), 1);
  EXPECT_EQ(findAbstractTagByName(db, QStringLiteral("easy"))->id, "a");
  EXPECT_EQ(db.from<Tag>().count(), 0);
}

TEST_F(TagDialogsTest, TheTypeFormPicksItsColourOnAnHsvArea) {
  AddTagView add(db, std::nullopt, [] {});
  add.resize(400, 600);
  // Shown before it is measured and clicked, so that the layout has given the widgets their sizes.
  add.show();
  auto* picker = add.findChild<ui::VadavuvColorPicker*>(QStringLiteral("tagColorPicker"));
  ASSERT_TRUE(picker) << "the form shows no colour picker";
  EXPECT_EQ(picker->width(), ui::VadavuvColorPicker::kWidth);
  auto* area = picker->findChild<QWidget*>(QStringLiteral("colorPickerArea"));
  auto* hue = picker->findChild<QWidget*>(QStringLiteral("colorPickerHue"));
  ASSERT_TRUE(area && hue);
  EXPECT_GE(area->height(), 150);
  // Red on the hue slider, then the area's top-right corner: full saturation and value.
  QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint(0, hue->height() / 2));
  // Saturation grows to the right and value upwards, and width() - 1 is the last column inside the
  // widget.
  QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() - 1, 0));
  // HSL lightness is the mean of the largest and smallest channel: (255 + 0) / 2 is half, so pure
  // red reads 50% here but 100% as HSV value.
  EXPECT_EQ(picker->readout(), "RGB 255, 0, 0\nHSV 0°, 100%, 100%\nHSL 0°, 100%, 50%");
  add.nameField()->setText(QStringLiteral("Red"));
  ASSERT_TRUE(add.save());
  // setSelectedColor is not called in this test, so the red can only have come from the clicks on
  // the picker.
  EXPECT_EQ(findAbstractTagByName(db, QStringLiteral("red")).value().color, "0xffff0000");
  // The bottom edge is black whatever the hue.
  QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() / 2, area->height() - 1));
  // rgb() values are compared because QColor's own equality also compares the colour model, and a
  // colour picked as HSV would differ from an RGB black.
  EXPECT_EQ(picker->currentColor().rgb(), QColor(Qt::black).rgb());
}

TEST_F(TagDialogsTest, DeletingFromTheListAsksWithTheCountsFirst) {
  insertAbstractTag(db, dialogTagType("a", "easy", QStringLiteral("Easy")));
  Tag t;
  t.id = "t1";
  t.abstractTagId = "a";
  t.startTime = t.endTime = t.startDay = t.endDay = QDateTime(QDate(2024, 5, 3), QTime(0, 0));
  t.integration = "vadavuv";
  insertTag(db, t);
  TagList list(db, {});
  list.show();
  EXPECT_EQ(list.rowCount(), 1);
  // Cancel comes first: it must leave both rows in place, so the second pass still has something
  // to delete.
  for (const bool confirm : {false, true}) {
    QString asked;
    ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
      for (auto* label : dialog->findChildren<QLabel*>())
        if (label->text().startsWith("Delete \"")) asked = label->text();
      QAbstractButton* choice = buttonNamed(dialog, confirm ? QStringLiteral("Delete") : QStringLiteral("Cancel"));
      ASSERT_NE(choice, nullptr);
      choice->click();
    });
    auto* bin = list.findChild<QAbstractButton*>(QStringLiteral("deleteTagType"));
    ASSERT_NE(bin, nullptr);
    bin->click();
    // The counts are worked into the sentence, with the singular for 1 tag and the plural for 0
    // templates.
    EXPECT_EQ(asked, "Delete \"Easy\"? It is removed from 1 tag and 0 templates.");
    EXPECT_EQ(db.from<AbstractTag>().count(), confirm ? 0 : 1);
    // Confirming removes the type's tags along with it, so no tag is left pointing at a missing
    // type.
    EXPECT_EQ(db.from<Tag>().count(), confirm ? 0 : 1);
  }
}

// Tag names come from Oura and from the assistant: the list and the delete question show one that
// looks like markup as the characters it is, not as bold text, an image and a link.
TEST_F(TagDialogsTest, ATagNameThatLooksLikeMarkupIsShownAsItsCharacters) {
  const QString name = QStringLiteral("<b>bold</b><img src=x><a href=\"https://example.com\">click</a>");
  // Code and integration look like markup too, so the other labels of the row are put to the same
  // test as the name.
  insertAbstractTag(db, dialogTagType("a", "<i>code</i>", name, QStringLiteral("<u>oura</u>")));
  TagList list(db, {});
  list.resize(900, 600);
  list.show();
  QApplication::processEvents();
  QStringList shown;
  for (auto* label : list.findChildren<QLabel*>()) {
    if (!label->text().contains(QLatin1Char('<'))) continue;
    shown << label->text();
    // A QLabel left at its default format guesses from the text whether it is rich text, so a
    // label showing outside text needs the plain format set.
    EXPECT_TRUE(test::drawsItsTextAsPlainText(*label)) << label->text().toStdString();
  }
  // Guards against an empty pass: if no label contained "<", the loop above would have checked
  // nothing.
  EXPECT_TRUE(shown.contains(name)) << shown.join('|').toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Tag Type Code: <i>code</i>"))) << shown.join('|').toStdString();

  QString asked;
  // Starts false, so the test also fails when the question's label is not found.
  bool plain = false;
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    for (auto* label : dialog->findChildren<QLabel*>()) {
      if (!label->text().startsWith("Delete \"")) continue;
      asked = label->text();
      plain = test::drawsItsTextAsPlainText(*label);
    }
    buttonNamed(dialog, QStringLiteral("Cancel"))->click();
  });
  // The click opens the question, so the hook has to be installed by now; it answers Cancel after
  // reading the label.
  list.findChild<QAbstractButton*>(QStringLiteral("deleteTagType"))->click();
  EXPECT_TRUE(asked.contains(name)) << asked.toStdString();
  EXPECT_TRUE(plain) << asked.toStdString();
}

}  // namespace
}  // namespace vadavuv::tags
