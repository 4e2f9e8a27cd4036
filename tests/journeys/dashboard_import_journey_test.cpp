// Home's dashboard import, opened by the palette (and the dashboard menu on the desktop): every
// way a text or a file can fail says so in the dialog's own words and leaves it open with
// nothing stored; a good file fills the editor and is stored once Import is pressed.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/home/export/export_dialogs.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/home_page.h"
#include "features/home/import/import_dashboard_dialog.h"
#include "features/home/import/parse_dashboard_json.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/language_steps.h"
#include "l10n/texts/home_texts.h"
#include "support/journey_driver.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::test {
namespace {

// Fixture for the import, export and rename journeys. Each test gets its own driver, built for one
// window size, and the helpers read results from two places: what the repository holds and what
// the open dialog reports. Checks on storage therefore don't depend on what Home happens to
// display.
class DashboardImportJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // Loads from the repository on each call, so a list taken earlier stays a snapshot. The tests
  // compare whole lists, which makes order and duplicates count, not just membership.
  QStringList storedNames() const {
    QStringList names;
    for (const auto& d : app.objects().dashboardRepository()->loadDashboards()) names << d.name;
    return names;
  }
  // Finds the import form by its type inside the dialog. When it is absent, the bracketed text
  // comes back instead of an empty string, so a check that there is no error can't pass on the
  // wrong dialog.
  QString shownError(QWidget* dialog) const {
    auto* content = dialog->findChild<home::ImportDashboardDialogContent*>();
    return content ? content->errorText() : QStringLiteral("(no import dialog)");
  }
  // Checks the open with EXPECT because ASSERT can't be used in a function that returns a value.
  // The file is closed when the QFile goes out of scope, so its bytes are written out before the
  // caller hands the path to a picker.
  QString writeFile(const QString& name, const QByteArray& bytes) const {
    const QString path = app.home() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // Built from the test's parameter, so the same steps run in the desktop and the phone form.
  JourneyDriver app{GetParam()};
};

// All the failures run one after another in a single open dialog, which shows that a refusal
// neither closes it nor stops a later good import from working.
TEST_P(DashboardImportJourney, EachFailureReadsAsTheDialogSaysAndAGoodFileIsStored) {
  ASSERT_TRUE(app.start());
  app.quiet();
  const QStringList before = storedNames();
  // The bytes 0xff and 0xfe can't occur in UTF-8, so decoding must fail whatever surrounds them.
  // The length is given outright: six bytes before them, the two themselves and four after make
  // 12.
  const QString notUtf8 = writeFile(QStringLiteral("broken.json"), QByteArray("{\"a\": \xff\xfe []}", 12));
  // The good file comes from the application's own exporter, with no widgets. The stored name is
  // expected to be the one given here, not the file's name "morning.json".
  const QString good = writeFile(
      QStringLiteral("morning.json"),
      home::exportDashboardJson(QStringLiteral("Morning routine"), {}).toUtf8());

  // One text to type and the message it must bring. With decoderPlace set, shown is only the start
  // of the message.
  struct Typed {
    const char* text;
    QString shown;
    bool decoderPlace = false;  // the decoder's own words end with the column it stopped at
  };
  const QString invalid = QStringLiteral("Invalid JSON format: ");
  // The cases fail at successively deeper points: blank text, broken JSON, a top level that is no
  // object, a widget that is no object, an old version and an unknown view. The version case puts
  // a valid empty dashboard "ok" before the bad one, so it also shows that one bad dashboard
  // refuses the whole text.
  const std::vector<Typed> typed = {
      {"   ", invalid + QStringLiteral("FormatException: Please enter JSON data")},
      {"{\"a\": [1,}", invalid + QStringLiteral("FormatException: The text is not valid JSON (line 1, column "), true},
      {"[1, 2]", invalid + QStringLiteral("FormatException: Invalid dashboard format")},
      {"{\"a\": [7]}", invalid + QStringLiteral("FormatException: Invalid widget payload")},
      {"{\"ok\": [], \"a\": [{\"version\": 1}]}",
       invalid + QStringLiteral("FormatException: Unsupported widget schema version. Expected VadavuvWidgetSpecV2 with version: 2.")},
      {"{\"a\": [{\"version\": 2, \"presentation\": {\"view\": \"pie\"}}]}",
       invalid + QStringLiteral("Unknown WidgetView: pie")},
  };
  // Runs while the dialog is open. A failed ASSERT in here leaves only this lambda, not the test,
  // so the storage checks after it still run.
  const auto failures = [&](QWidget* dialog) {
    auto* editor = app.find<QPlainTextEdit>("importJsonEditor", dialog);
    ASSERT_TRUE(editor);
    for (const Typed& t : typed) {
      // Names the typed text in any failure below, since all the cases share the same lines.
      SCOPED_TRACE(t.text);
      ASSERT_TRUE(app.type(editor, QString::fromUtf8(t.text)));
      ASSERT_TRUE(app.click("importJson", dialog));
      const QString shown = shownError(dialog);
      if (t.decoderPlace) {
        EXPECT_TRUE(shown.startsWith(t.shown)) << shown.toStdString();
      } else {
        EXPECT_EQ(shown, t.shown);
      }
      // shownError reads what the form reports; this looks for the same words among the dialog's
      // widgets, so a message that is set but never displayed fails.
      EXPECT_TRUE(app.find(shown, dialog)) << "the message is not shown under the editor";
    }
    // The picker cancelled, then a file that is no UTF-8 text.
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("selectFile", dialog)); },
                              [&](QWidget* picker) { ASSERT_TRUE(app.click("Cancel", picker)); }));
    // Cancelling counts as a failure with words of its own, which take the place of the message
    // left by the last typed text.
    EXPECT_EQ(shownError(dialog), QStringLiteral("No file received"));
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("selectFile", dialog)); },
                              [&](QWidget* picker) { ASSERT_TRUE(app.chooseFile(picker, notUtf8)); }));
    // The undecodable file is refused while it is being read, so the message has the file lead-in
    // and not "Invalid JSON format".
    EXPECT_EQ(shownError(dialog), QStringLiteral("Error reading file: the file is not UTF-8 text"));
    // Pre-made with no row chosen.
    ASSERT_TRUE(app.click("Pre-made", dialog));
    EXPECT_TRUE(shownError(dialog).isEmpty()) << "switching tabs clears the message";
    // Pressed with no row picked. The message was found empty just before, so the one checked next
    // can only come from this press.
    ASSERT_TRUE(app.click("importSelected", dialog));
    EXPECT_EQ(shownError(dialog), QStringLiteral("Please select a dashboard"));
    EXPECT_TRUE(app.find("Please select a dashboard", dialog));
    // Back to the JSON tab, where the file button and the editor were used before the switch.
    ASSERT_TRUE(app.click("Import JSON", dialog));
    // A good file fills the editor; Import stores it.
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("selectFile", dialog)); },
                              [&](QWidget* picker) { ASSERT_TRUE(app.chooseFile(picker, good)); }));
    // The last message belonged to another attempt, so choosing a good file must leave none
    // standing.
    EXPECT_TRUE(shownError(dialog).isEmpty());
    EXPECT_EQ(storedNames(), before) << "choosing a file imports nothing by itself";
    ASSERT_TRUE(app.click("importJson", dialog));
  };
  // The first argument is the search typed into the palette, the second the command to pick from
  // it. The whole palette step sits inside withModal because picking the command is what opens the
  // dialog.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.goByPalette("Import dashboard", "Import dashboard")); }, failures));
  app.quiet();
  // Comparing the whole list proves that exactly one dashboard was added, at the end, and that
  // none of the refused attempts stored anything.
  EXPECT_EQ(storedNames(), before + QStringList{QStringLiteral("Morning routine")});

  // The desktop's dashboard menu (in edit mode) opens the same dialog; a refusal there stores nothing.
  if (app.isPhone()) return;
  ASSERT_TRUE(app.click("editDashboardButton"));
  app.settle();
  // The handlers are listed in the order the windows appear: first the menu, whose item opens the
  // dialog, then the dialog itself.
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("moreDashboardButton")); },
                             {[&](QWidget* menu) { ASSERT_TRUE(app.click("Import dashboard", menu)); },
                              [&](QWidget* dialog) {
                                // An empty array is valid JSON but not an object of dashboards, so
                                // it gets the same refusal as "[1, 2]" did above.
                                ASSERT_TRUE(app.type("importJsonEditor", "[]", dialog));
                                ASSERT_TRUE(app.click("importJson", dialog));
                                EXPECT_EQ(shownError(dialog), invalid + QStringLiteral("FormatException: Invalid dashboard format"));
                                // The refusal leaves the dialog open, so it has to be dismissed
                                // here for the modal step to end.
                                ASSERT_TRUE(app.press(Qt::Key_Escape));
                              }}));
  app.quiet();
  EXPECT_EQ(storedNames(), before + QStringList{QStringLiteral("Morning routine")});
}

// In Finnish the dialog's own refusals read Finnish, the widget reader's words under a Finnish
// lead-in, and a refused file says why in Finnish.
TEST_P(DashboardImportJourney, TheRefusalsReadFinnishInAFinnishRun) {
  ASSERT_TRUE(app.start());
  // The language changes through a restart, so whatever is read before this line belongs to the
  // English run.
  ASSERT_TRUE(restartInFinnish(app));
  app.quiet();
  // Taken after the restart, so the comparison at the end covers only what the Finnish dialog did.
  const QStringList before = storedNames();
  const QString notUtf8 = writeFile(QStringLiteral("rikki.json"), QByteArray("{\"a\": \xff\xfe []}", 12));
  const QString invalid = QStringLiteral("Virheellinen JSON-muoto: ");
  // Here the decoder's place is checked in full. In {"a": [1,} the brace that can't follow the
  // comma is the tenth character, hence "rivi 1, sarake 10".
  const std::vector<std::pair<const char*, QString>> typed = {
      {"   ", invalid + QStringLiteral("FormatException: Syötä JSON-tiedot")},
      {"{\"a\": [1,}", invalid + QStringLiteral("FormatException: Teksti ei ole kelvollista JSONia (rivi 1, sarake 10)")},
      {"[1, 2]", invalid + QStringLiteral("FormatException: Virheellinen koontinäytön muoto")},
      {"{\"a\": [7]}", invalid + QStringLiteral("FormatException: Virheellinen widgetin sisältö")},
      {"{\"a\": [{\"version\": 1}]}",
       invalid + QStringLiteral("FormatException: Widgetin skeeman versiota ei tueta. Odotettiin VadavuvWidgetSpecV2-muotoa, jonka versio on 2.")},
      {"{\"a\": [{\"version\": 2, \"presentation\": {\"view\": \"pie\"}}]}",
       invalid + QStringLiteral("Widgettiä ei voi lukea: Unknown WidgetView: pie")},
  };
  const auto refusals = [&](QWidget* dialog) {
    auto* editor = app.find<QPlainTextEdit>("importJsonEditor", dialog);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->placeholderText(), QStringLiteral("{\"Oma koontinäyttö\": [ ... ]}")) << "the empty editor's example";
    for (const auto& [text, shown] : typed) {
      SCOPED_TRACE(text);
      ASSERT_TRUE(app.type(editor, QString::fromUtf8(text)));
      // The button is found by its label, looked up in the current language, so the click also
      // depends on the button reading Finnish.
      ASSERT_TRUE(app.click(l10n::uiText(l10n::HomeText::homeImport), dialog));
      EXPECT_EQ(shownError(dialog), shown);
      EXPECT_TRUE(app.find(shown, dialog)) << "the message is not shown under the editor";
    }
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("selectFile", dialog)); },
                              [&](QWidget* picker) { ASSERT_TRUE(app.chooseFile(picker, notUtf8)); }));
    EXPECT_EQ(shownError(dialog), QStringLiteral("Virhe tiedoston lukemisessa: tiedosto ei ole UTF-8-tekstiä"));
    // Nothing was accepted, so the dialog is still open and Escape ends it.
    ASSERT_TRUE(app.press(Qt::Key_Escape));
  };
  const QString command = l10n::uiText(l10n::HomeText::homeImportDashboard);
  // Stops the test if the run isn't in Finnish, and pins the wording that the palette search below
  // relies on.
  ASSERT_EQ(command, QStringLiteral("Tuo koontinäyttö"));
  // The search is typed without its last letters: the keys typed are plain ASCII.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.goByPalette(QStringLiteral("Tuo koontin"), command)); }, refusals));
  app.quiet();
  EXPECT_EQ(storedNames(), before) << "a refused text stored a dashboard";
}

// The palette's Export dashboard copies the selected dashboard in the exchange format, which the
// import reads back under the same name, and says so in the user's language while the dialog
// stays open: in English, then again in a Finnish run.
TEST_P(DashboardImportJourney, ACopiedDashboardReadsBackAndItsNoticeSpeaksTheUsersLanguage) {
  ASSERT_TRUE(app.start());
  app.quiet();
  // One round trip: run the command, copy, read the notice, then parse the clipboard. The notice
  // carries %1 where the dashboard's name goes. A failed ASSERT ends only this round, so the
  // Finnish one is still tried after a failed English one.
  const auto copyAndRead = [&](const QString& search, const QString& command, const QString& notice) {
    SCOPED_TRACE(command.toStdString());
    // Read anew in each round, before the dialog opens, because the same name is expected in both
    // the notice and the copied text.
    const QString name = app.objects().homeController()->selectedDashboardName();
    ASSERT_FALSE(name.isEmpty());
    // Without this, text left from the English round could satisfy the checks of the Finnish one
    // even if nothing was copied.
    QApplication::clipboard()->clear();
    QStringList shown;
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.goByPalette(search, command)); },
                              [&](QWidget* dialog) {
                                ASSERT_TRUE(app.click("copyToClipboard", dialog));
                                app.settle();
                                // Toasts are collected while the dialog is still open and from
                                // every top-level window, so the check doesn't depend on which
                                // window holds them. Title and message are joined with " | " to be
                                // compared as one string.
                                for (QWidget* top : QApplication::topLevelWidgets())
                                  for (auto* toast : top->findChildren<ui::VadavuvToast*>())
                                    shown << toastTitle(toast) + QStringLiteral(" | ") + toastMessage(toast);
                                EXPECT_TRUE(JourneyDriver::isShown(dialog)) << "copying closed the dashboard's export";
                                ASSERT_TRUE(app.press(Qt::Key_Escape));
                              }));
    EXPECT_TRUE(shown.contains(notice.arg(name))) << shown.join(QStringLiteral("; ")).toStdString();
    // The import's own parser reads the clipboard, so exporter and importer are checked against
    // each other. The result is keyed by dashboard name, and there must be exactly one.
    const auto read = home::parseDashboardJson(QApplication::clipboard()->text());
    ASSERT_EQ(read.size(), 1u) << QApplication::clipboard()->text().left(200).toStdString();
    EXPECT_EQ(read.begin()->first, name);
  };
  copyAndRead(QStringLiteral("Export dashboard"), QStringLiteral("Export dashboard"),
              QStringLiteral("Copied | Dashboard \"%1\" configuration copied to clipboard"));
  ASSERT_TRUE(restartInFinnish(app));
  app.quiet();
  // The search is typed without its last letters: the keys typed are plain ASCII.
  copyAndRead(QStringLiteral("Vie koontin"), QStringLiteral("Vie koontinäyttö"),
              QStringLiteral("Kopioitu | Koontinäytön \"%1\" asetukset kopioitu leikepöydälle"));
}

// A tile's Export widget copies that widget's document and closes; the notice that says so is
// still on screen afterwards, over the dashboard, in the user's language.
TEST_P(DashboardImportJourney, ACopiedWidgetIsSaidSoAfterItsDialogCloses) {
  ASSERT_TRUE(app.start());
  // A null page means that Home or the pre-made dashboard failed; the step has already reported
  // why.
  ASSERT_TRUE(homeWithPremadeDashboard(app, 2));
  auto controller = app.objects().homeController();
  // The steps below need a tile, so they wait until the new dashboard has at least one widget.
  ASSERT_TRUE(app.waitFor([&] { return !controller->currentDashboardWidgets().empty(); }));
  // One round for a tile: open its actions, pick the item, copy, and only then look for the
  // notice.
  const auto copyAndRead = [&](const QString& item, const QString& notice) {
    SCOPED_TRACE(item.toStdString());
    app.settle();
    auto* tile = app.first<ui::DashboardWidgetWithActionButtons>(app.waitForFirst<home::HomePage>());
    ASSERT_TRUE(tile) << "the dashboard shows no tile";
    // The button has to be brought up first, by hovering on the desktop and by press and hold on
    // the phone.
    QWidget* actions = showTileActions(app, tile);
    ASSERT_TRUE(actions) << "the tile shows no actions button";
    QApplication::clipboard()->clear();
    // The dialog's handler only presses copy and never Escape, because copying is expected to
    // close this dialog by itself.
    ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click(actions)); },
                               {[&](QWidget* menu) { ASSERT_TRUE(app.click(item, menu)); },
                                [&](QWidget* dialog) { ASSERT_TRUE(app.click("copyToClipboard", dialog)); }}));
    app.settle();
    QStringList shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      // Hidden windows are skipped and each toast must itself be visible. A notice that vanished
      // along with the dialog would otherwise still be found as a child and pass.
      if (!JourneyDriver::isShown(top)) continue;
      for (auto* toast : top->findChildren<ui::VadavuvToast*>())
        if (JourneyDriver::isShown(toast)) shown << toastMessage(toast);
    }
    EXPECT_TRUE(shown.contains(notice)) << "shown: " << shown.join(QStringLiteral("; ")).toStdString();
    // The last argument turns exceptions off, so text that isn't JSON gives a discarded value,
    // which the object check below reports as an ordinary failure.
    const Json copied = Json::parse(QApplication::clipboard()->text().toStdString(), nullptr, false);
    ASSERT_TRUE(copied.is_object()) << QApplication::clipboard()->text().left(200).toStdString();
    const auto widget = ui::VadavuvWidgetSpecV2::fromMap(copied);
    const auto& widgets = controller->currentDashboardWidgets();
    // Matches by id among the dashboard's widgets, so the copy must be one of them, though which
    // tile it came from isn't checked.
    EXPECT_TRUE(std::any_of(widgets.begin(), widgets.end(), [&](const auto& w) { return w.id == widget.id; }))
        << "the copied widget is none of the dashboard's";
  };
  copyAndRead(QStringLiteral("Export widget"), QStringLiteral("Widget configuration copied to clipboard"));
  ASSERT_TRUE(restartInFinnish(app));
  app.quiet();
  copyAndRead(QStringLiteral("Vie widget"), QStringLiteral("Widgetin asetukset kopioitu leikepöydälle"));
}

// The palette's Rename dashboard: the name field stands inside the dialog's card at either width,
// and the name typed there (its blanks trimmed) is the stored dashboard's.
TEST_P(DashboardImportJourney, TheRenameFieldFitsItsDialogAndTheNewNameIsStored) {
  ASSERT_TRUE(app.start());
  app.quiet();
  const QString before = app.objects().homeController()->selectedDashboardName();
  // The old name must be stored now, or its absence at the end would prove nothing.
  ASSERT_TRUE(storedNames().contains(before));
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.goByPalette("Rename dashboard", "Rename dashboard")); },
                            [&](QWidget* dialog) {
                              QWidget* field = app.find("dashboardNameField", dialog);
                              ASSERT_TRUE(field) << "the dialog shows no name field";
                              app.settle();
                              const QRect inside = dialog->rect();
                              // Mapped into the dialog's coordinates, as the card is below, so
                              // that the rectangles can be compared.
                              const QRect at(field->mapTo(dialog, QPoint(0, 0)), field->size());
                              // The card: the panel that holds the title, the field and the buttons.
                              QWidget* card = field->parentWidget();
                              while (card && card->parentWidget() && card->parentWidget() != dialog) card = card->parentWidget();
                              // The climb stops at the ancestor whose parent is the dialog itself,
                              // so inner layout panels aren't mistaken for the card.
                              ASSERT_TRUE(card);
                              // The card shrunk by 8 pixels on each side: a card 400 wide leaves
                              // 384, starting 8 in from its edge. A field that touches the card's
                              // border therefore fails too.
                              const QRect cardInside(card->mapTo(dialog, QPoint(8, 8)), card->size() - QSize(16, 16));
                              EXPECT_TRUE(inside.contains(at) && cardInside.contains(at))
                                  << "the field " << at.x() << "," << at.width() << " runs past the card " << cardInside.x() << ","
                                  << cardInside.width();
                              ASSERT_TRUE(app.type(field, QStringLiteral("  Morning  ")));
                              ASSERT_TRUE(app.click("Rename", dialog));
                            }));
  // Polls the repository, so the new name may be stored a little after the dialog is done. The
  // exact match on "Morning" shows that the two blanks on either side were dropped.
  ASSERT_TRUE(app.waitFor([&] { return storedNames().contains(QStringLiteral("Morning")); }))
      << storedNames().join(QStringLiteral(", ")).toStdString();
  // The old name must be gone: a rename that stored a second dashboard would pass the check above
  // but not this one.
  EXPECT_FALSE(storedNames().contains(before));
}

// Every test above runs once per form, and formName labels the two runs in the results.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, DashboardImportJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
