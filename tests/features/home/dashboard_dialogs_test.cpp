/*
 * Exercises the dialogs that rename, delete, add, import and export dashboards, along with the
 * JSON text they exchange. Modal dialogs are driven through an open hook, while the import, export
 * and add contents are built directly and called through their own methods. File picker, clipboard
 * and disk are replaced by functions handed to the contents, and results arrive in callbacks that
 * append to vectors. Checking the length of those vectors shows that failed or cancelled attempts
 * reported nothing.
 */
#include "features/dashboard/screens/dialogs/dashboard_dialogs.h"
#include "features/home/add_dashboard_dialog_content.h"
#include "features/home/import/premade_template_picker.h"
#include "features/home/export/export_dialogs.h"
#include "features/home/import/import_dashboard_dialog.h"
#include "features/home/import/parse_dashboard_json.h"
#include "common_components/json_highlighted_widget/json_highlighted_widget.h"
#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTimer>

namespace vadavuv::home {
namespace {

using ui::VadavuvDialog;

// Everything but id and title is fixed, so two calls with the same arguments give equal widgets.
// The round-trip checks rely on this when they build the expected value afresh.
ui::VadavuvWidgetSpecV2 noteWidget(const QString& id, const QString& title) {
  ui::VadavuvWidgetSpecV2 w;
  w.id = id;
  w.title = title;
  w.content = ui::WidgetContent{QStringLiteral("text")};
  w.timeRange = ui::vadavuvWidgetTimeRangeFromQuickSelection(ui::VadavuvTimeRangeQuickSelection::pastRolling28Days);
  return w;
}

// Drives the next kit dialog; one the action leaves open is rejected after a while, so a
// failing check cannot hang the run.
class DialogDriver : public ::testing::Test {
 protected:
  // Runs even when a test has failed, so a hook with references to that test's local variables is
  // not left behind.
  void TearDown() override { VadavuvDialog::setOpenHookForTesting(nullptr); }
  void onOpen(std::function<void(VadavuvDialog*)> act) {
    VadavuvDialog::setOpenHookForTesting([act = std::move(act)](QDialog* d) {
      // The dialog is the timer's context object, so the callback is dropped if the dialog is
      // destroyed within the five seconds.
      QTimer::singleShot(5000, d, [d] {
        if (d->isVisible()) d->reject();
      });
      // Called after the timer is set, so the time limit already applies if the action returns
      // early.
      act(qobject_cast<VadavuvDialog*>(d));
    });
  }
  QWidget window;
};

// The typed text is trimmed first, then ignored if it is empty or equal to the current name. For "
// Running  " against "Running", trimming leaves the same name and so no change; " Trail " gives
// "Trail".
TEST(RenameDashboard, OnlyATrimmedChangedNameCounts) {
  struct Case {
    const char* current;
    const char* typed;
    std::optional<QString> expected;
  };
  const std::vector<Case> cases = {
      {"Running", "Running", std::nullopt},     {"Running", "  Running  ", std::nullopt},
      {"Running", "", std::nullopt},            {"Running", "   ", std::nullopt},
      {"Running", " Trail ", QStringLiteral("Trail")},
      {" Running ", "Running", QStringLiteral("Running")},  // only the new text is trimmed
  };
  for (const auto& c : cases)
    EXPECT_EQ(dashboard::renamedDashboardName(QString::fromLatin1(c.current), QString::fromLatin1(c.typed)), c.expected)
        << c.typed;
}

TEST_F(DialogDriver, RenameCallsBackOnlyForRenameAndDeleteOnlyForDelete) {
  std::vector<QString> renamed;
  // The hook has to be in place before `show` is called, because it acts on the dialog that call
  // opens.
  onOpen([](VadavuvDialog* d) {
    d->findChild<ui::VadavuvDenseTextField*>(QStringLiteral("dashboardNameField"))->setText(QStringLiteral("Trail"));
    // Action 1 confirms and action 0 cancels, here and in the delete dialog further down.
    d->chooseAction(1);
  });
  dashboard::DashboardRenameDialog::show(&window, QStringLiteral("Running"), [&](QString n) { renamed.push_back(n); });
  onOpen([](VadavuvDialog* d) {
    // A changed name is typed before cancelling, so an unwanted callback would be seen as a second
    // entry, "Road".
    d->findChild<ui::VadavuvDenseTextField*>(QStringLiteral("dashboardNameField"))->setText(QStringLiteral("Road"));
    d->chooseAction(0);
  });
  dashboard::DashboardRenameDialog::show(&window, QStringLiteral("Running"), [&](QString n) { renamed.push_back(n); });
  // A press outside the dialog counts as cancelling, too.
  onOpen([](VadavuvDialog* d) { d->tapBarrier(); });
  dashboard::DashboardRenameDialog::show(&window, QStringLiteral("Running"), [&](QString n) { renamed.push_back(n); });
  // Three dialogs were opened, but only the first was confirmed.
  EXPECT_EQ(renamed, std::vector<QString>{QStringLiteral("Trail")});

  int deleted = 0;
  onOpen([](VadavuvDialog* d) { d->chooseAction(0); });  // Cancel
  dashboard::DashboardDeleteDialog::show(&window, [&] { ++deleted; });
  onOpen([](VadavuvDialog* d) { d->chooseAction(1); });  // Delete
  dashboard::DashboardDeleteDialog::show(&window, [&] { ++deleted; });
  EXPECT_EQ(deleted, 1);
}

TEST(ParseDashboardJson, AcceptsTheExchangeFormatAndTrimsTexts) {
  const QString exported = exportDashboardJson(QStringLiteral("Morning"), {noteWidget("a", "One"), noteWidget("b", "Two")});
  // Pasted or saved text may start with a byte order mark and have blank lines around it; none of
  // this may upset the parser.
  const DashboardImport back = parseDashboardJson(QChar(0xFEFF) + QStringLiteral("\n\n") + exported + QStringLiteral("\n "));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].first, QStringLiteral("Morning"));
  EXPECT_EQ(back[0].second, (std::vector<ui::VadavuvWidgetSpecV2>{noteWidget("a", "One"), noteWidget("b", "Two")}));

  // Three members go in and two come out: "A" is dropped because its value is not a list, "B" is
  // kept although its list is empty, and " C " holds one widget.
  const DashboardImport mixed = parseDashboardJson(
      QStringLiteral(R"({"A": "not a list", "B": [], " C ": [)") + exportWidgetJson(noteWidget("c", "  Padded  ")) +
      QStringLiteral("]}"));
  ASSERT_EQ(mixed.size(), 2u);
  EXPECT_EQ(mixed[0].first, QStringLiteral("B"));
  EXPECT_TRUE(mixed[0].second.empty());
  EXPECT_EQ(mixed[1].first, QStringLiteral(" C "));  // member names stay as written
  EXPECT_EQ(mixed[1].second[0].title, QStringLiteral("Padded"));
  // An empty object is valid and gives an empty import, unlike blank text, which is refused.
  EXPECT_TRUE(parseDashboardJson(QStringLiteral("{}")).empty());
}

TEST(ParseDashboardJson, FaultsAreNamedInPlainWords) {
  // A complete widget with only its version changed, so the refusal must come from the version
  // check.
  Json versionOne = noteWidget("a", "One").toMap();
  versionOne["version"] = 1;
  const std::vector<std::pair<QString, QString>> cases = {
      {QStringLiteral("  \n"), QStringLiteral("Please enter JSON data")},
      {QStringLiteral("{\"a\": [1,}"), QStringLiteral("The text is not valid JSON (line 1, column")},
      {QStringLiteral("{\n  \"a\": \n  nope}"), QStringLiteral("The text is not valid JSON (line 3, column")},
      {QStringLiteral("[1, 2]"), QStringLiteral("Invalid dashboard format")},
      {QStringLiteral("{\"a\": [7]}"), QStringLiteral("Invalid widget payload")},
      {QStringLiteral("{\"ok\": [], \"a\": [") + QString::fromStdString(versionOne.dump()) + QStringLiteral("]}"),
       QStringLiteral("Unsupported widget schema version. Expected VadavuvWidgetSpecV2 with version: 2.")},
      {QStringLiteral("{\"a\": [{\"version\": 2, \"presentation\": {\"view\": \"pie\"}}]}"),
       QStringLiteral("Unknown WidgetView: pie")},  // the widget reader's own refusal
  };
  for (const auto& [text, message] : cases) {
    try {
      parseDashboardJson(text);
      ADD_FAILURE() << "accepted " << text.toStdString();
    } catch (const std::exception& e) {
      // Syntax errors name their line; the column is the decoder's.
      EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(message)) << e.what();
      // The message is meant for the user, so the decoder's own wording must not show through.
      EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("exception")));
    }
  }
}

// Builds file access that touches neither disk nor clipboard. An empty `picked` plays a picker
// that returned no file. `clipboard` and `written` are borrowed, may be null, and must outlive the
// returned object, since its functions write through them later.
DashboardFileAccess fakeFiles(std::optional<QByteArray> picked, QString* clipboard = nullptr,
                              std::map<QString, QByteArray>* written = nullptr, bool failWrite = false) {
  DashboardFileAccess files;
  files.pickJsonFile = [picked](QWidget*) { return picked; };
  files.setClipboardText = [clipboard](const QString& t) { if (clipboard) *clipboard = t; };
  // Answers as if the user had accepted the suggested name, so "x.json" would be saved as
  // "/out/x.json".
  files.savePath = [](QWidget*, const QString&, const QString& name) { return std::optional<QString>(QStringLiteral("/out/") + name); };
  files.writeFile = [written, failWrite](const QString& path, const QByteArray& bytes) {
    // Thrown before anything is recorded, so a failed write leaves no entry in `written`.
    if (failWrite) throw std::runtime_error("the folder is read-only");
    if (written) (*written)[path] = bytes;
  };
  return files;
}

TEST(ImportDashboardContent, JsonFilesAndTemplatesEndInOneImport) {
  std::vector<DashboardImport> done;
  const auto onDone = [&done](const DashboardImport& i) { done.push_back(i); };
  {
    ImportDashboardDialogContent content(nullptr, fakeFiles(std::nullopt), false, onDone);
    // The editor is still empty, so the parser's message for blank text appears behind the prefix
    // of this dialog.
    content.tryImportJson();
    EXPECT_EQ(content.errorText(), QStringLiteral("Invalid JSON format: FormatException: Please enter JSON data"));
    content.editor()->setPlainText(QStringLiteral("{"));  // editing clears the message
    EXPECT_TRUE(content.errorText().isEmpty());
    // The fake picker returns no file here, which is reported as an error.
    content.pickFile();
    EXPECT_EQ(content.errorText(), QStringLiteral("No file received"));
    // Changing the tab clears a message that belongs to the tab being left.
    content.selectTab(1);
    EXPECT_TRUE(content.errorText().isEmpty());
    content.importPremadeDashboard();
    EXPECT_EQ(content.errorText(), QStringLiteral("Please select a dashboard"));
    // Selecting a row clears the request to select one. Row 2 is the sleep template, as the name
    // checked below confirms.
    content.picker()->selectTemplate(2);
    EXPECT_TRUE(content.errorText().isEmpty());
    content.picker()->setTrainingIntegration(QStringLiteral("garmin"));
    EXPECT_EQ(content.picker()->selectedIndex(), 2);  // an integration change keeps the row
    content.importPremadeDashboard();
  }
  // The block made several attempts, but only the last had something to import, so the callback
  // ran just once.
  ASSERT_EQ(done.size(), 1u);
  ASSERT_EQ(done[0].size(), 1u);
  EXPECT_EQ(done[0][0].first, QStringLiteral("Sleep Dashboard"));
  EXPECT_EQ(done[0][0].second.size(), 4u);

  const QByteArray file = exportDashboardJson(QStringLiteral("Sleep"), {noteWidget("n", "N")}).toUtf8();
  ImportDashboardDialogContent content(nullptr, fakeFiles(file), false, onDone);
  content.pickFile();
  EXPECT_EQ(done.size(), 1u);  // a chosen file fills the editor, nothing more
  // The file's text reaches the editor unaltered, so the user can look at it or edit it before
  // importing.
  EXPECT_EQ(content.editor()->toPlainText().toUtf8(), file);
  content.tryImportJson();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[1][0].first, QStringLiteral("Sleep"));

  // The length is given explicitly. The first two bytes cannot occur in UTF-8, so the file is
  // refused on reading, before any JSON parsing.
  ImportDashboardDialogContent broken(nullptr, fakeFiles(QByteArray("\xff\xfe{", 3)), false, onDone);
  broken.pickFile();
  EXPECT_EQ(broken.errorText(), QStringLiteral("Error reading file: the file is not UTF-8 text"));
}

TEST(ExportContent, FileNamesCopiesAndSaveErrors) {
  // The space and the colon each become an underscore, so ": " turns into two.
  EXPECT_EQ(sanitizeFileName(QStringLiteral("my run: week 1")), QStringLiteral("my_run__week_1"));
  // A run of spaces gives a single underscore: the two before "&" become one.
  EXPECT_EQ(sanitizeFileName(QStringLiteral("sleep  & hrv")), QStringLiteral("sleep_&_hrv"));
  EXPECT_EQ(sanitizeFileName(QStringLiteral("a<b>c\"d/e\\f|g?h*")), QStringLiteral("a_b_c_d_e_f_g_h_"));

  QString clipboard;
  std::map<QString, QByteArray> written;
  const QString json = exportDashboardJson(QStringLiteral("My Run: Week 1"), {});
  // The export is indented by two spaces, and a dashboard without widgets is still written, with
  // an empty list.
  EXPECT_EQ(json, QStringLiteral("{\n  \"My Run: Week 1\": []\n}"));
  ExportContent dashboard(ExportContent::Kind::dashboard, QStringLiteral("My Run: Week 1"), json,
                          fakeFiles(std::nullopt, &clipboard, &written), false);
  // The suggested name is put in lower case as well as sanitised, then given a suffix for its
  // kind.
  EXPECT_EQ(dashboard.suggestedFileName(), QStringLiteral("my_run__week_1_dashboard.json"));
  dashboard.copyToClipboard();
  EXPECT_EQ(clipboard, json);
  dashboard.saveToFile();
  // Indexing a map inserts an empty value for an absent key, so a file saved under another name
  // fails this comparison instead of crashing.
  EXPECT_EQ(written[QStringLiteral("/out/my_run__week_1_dashboard.json")], json.toUtf8());
  EXPECT_TRUE(dashboard.errorText().isEmpty());

  // An empty name and a failing write are tried together; the name then consists of the suffix
  // alone.
  ExportContent widget(ExportContent::Kind::widget, QString(), exportWidgetJson(noteWidget("w", "")),
                       fakeFiles(std::nullopt, nullptr, nullptr, true), false);
  EXPECT_EQ(widget.suggestedFileName(), QStringLiteral("_widget.json"));
  widget.saveToFile();
  EXPECT_EQ(widget.errorText(), QStringLiteral("Error saving file: the folder is read-only"));
}

// Keeps the arguments of one create callback. `widgets` is empty for a dashboard set up by hand,
// which differs from a list with nothing in it.
struct Created {
  QString name;
  std::optional<std::vector<ui::VadavuvWidgetSpecV2>> widgets;
  dashboard::DashboardLayoutType layout;
};

TEST(AddDashboardContent, ManualAndPremadeConfirmations) {
  std::vector<Created> created;
  const auto onCreate = [&created](const QString& n, const std::optional<std::vector<ui::VadavuvWidgetSpecV2>>& w,
                                   dashboard::DashboardLayoutType l) { created.push_back({n, w, l}); };
  AddDashboardDialogContent content(nullptr, false, onCreate);
  content.nameField()->setText(QStringLiteral("   "));
  // A false result means nothing was created; the count of one further down confirms that the
  // callback did not run here.
  EXPECT_FALSE(content.createDashboard());
  auto* name = content.findChild<ui::VadavuvDenseTextField*>(QStringLiteral("dashboardName"));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->errorText(), QStringLiteral("Dashboard name cannot be empty"));
  content.nameField()->setText(QStringLiteral(" Base "));
  EXPECT_TRUE(name->errorText().isEmpty());  // typing clears it
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // `sendEvent` delivers the key at once, so the result can be checked without running the event
  // loop.
  QCoreApplication::sendEvent(&content, &enter);  // Enter confirms like "Add"
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].name, QStringLiteral("Base"));
  EXPECT_FALSE(created[0].widgets);
  // Grid is the layout when none has been chosen.
  EXPECT_EQ(created[0].layout, dashboard::DashboardLayoutType::grid);

  // Lanes chosen on "Manual" carry over to a template.
  content.setLayoutType(dashboard::DashboardLayoutType::lane);
  content.selectTab(1);
  // No template has been picked on this tab, so creating is refused and the label below says so.
  EXPECT_FALSE(content.createDashboard());
  auto* premadeError = content.findChild<QLabel*>(QStringLiteral("premadeError"));
  ASSERT_TRUE(premadeError);
  // The content is not shown in this test, so the label is tested for being hidden explicitly, not
  // for being visible on screen.
  EXPECT_FALSE(premadeError->isHidden());
  EXPECT_FALSE(premadeError->text().isEmpty());
  content.picker()->selectTemplate(0);
  content.picker()->setTrainingIntegration(QStringLiteral("garmin"));
  EXPECT_TRUE(content.createDashboard());
  ASSERT_EQ(created.size(), 2u);
  // A premade dashboard takes its name from the template; the " Base " typed on the other tab is
  // not used.
  EXPECT_EQ(created[1].name, QStringLiteral("Running Dashboard"));
  EXPECT_EQ(created[1].layout, dashboard::DashboardLayoutType::lane);
  ASSERT_TRUE(created[1].widgets);
  ASSERT_EQ(created[1].widgets->size(), 8u);
  EXPECT_EQ((*created[1].widgets)[2].data.analyticsQuery()->metrics[1].metric, QStringLiteral("training.effort_score"));
  // The chosen integration reaches the template's training filter.
  const auto& filters = (*created[1].widgets)[2].data.analyticsQuery()->filters;
  // `filters` refers to data inside `created`, so it stays valid only while nothing more is added
  // to that vector. The size is checked before the second entry is read.
  ASSERT_EQ(filters.size(), 2u);
  ASSERT_FALSE(filters[1].values.empty());
  EXPECT_EQ(filters[1].values.front(), "garmin");

  AddDashboardDialogContent phone(nullptr, true, onCreate);
  // The first content does have the radio buttons. Without this check, a misspelt object name
  // would let the two checks after it pass for the wrong reason.
  EXPECT_TRUE(content.findChild<QRadioButton*>(QStringLiteral("gridLayout")));
  EXPECT_FALSE(phone.findChild<QRadioButton*>(QStringLiteral("gridLayout")));
  EXPECT_FALSE(phone.findChild<QRadioButton*>(QStringLiteral("laneLayout")));
  // Without localisations the text falls back to English. The Finnish cases show that one and
  // several use different word forms.
  EXPECT_EQ(premadeWidgetCountText(0, nullptr), QStringLiteral("No widgets"));
  EXPECT_EQ(premadeWidgetCountText(1, &l10n::lookupAppLocalizations("fi")), QStringLiteral("1 widgetti"));
  EXPECT_EQ(premadeWidgetCountText(10, &l10n::lookupAppLocalizations("fi")), QStringLiteral("10 widgettiä"));
}


// A pasted document nested far deeper than any dashboard: the Preview says it is not shown
// (the pretty-printer recursed and indented every level), and Import refuses the widget whose
// variables nest 10,000 children deep with the limit named, before any reader recurses.
TEST(ImportDashboardContent, DeeplyNestedTextIsRefusedByPreviewAndImport) {
  std::vector<DashboardImport> done;
  ImportDashboardDialogContent content(nullptr, fakeFiles(std::nullopt), false,
                                       [&done](const DashboardImport& i) { done.push_back(i); });
  content.editor()->setPlainText(QString(30000, '[') + QString(30000, ']'));
  content.setPreview(true);
  auto* preview = content.findChild<ui::components::JsonHighlightedWidget*>();
  ASSERT_TRUE(preview);
  // The text has 30,000 levels, far beyond the limit of 64, and the notice takes its place in the
  // preview.
  EXPECT_EQ(preview->shownText(), "This JSON is nested deeper than 64 levels; it is not shown.");
  content.setPreview(false);

  QString children = QStringLiteral(R"({"key":"leaf"})");
  QString nested;
  // Each round opens an object and a list inside it, so 10,000 rounds add 20,000 levels of JSON.
  for (int i = 0; i < 10000; ++i) nested += QStringLiteral(R"({"key":"k","children":[)");
  // Every "]" becomes "]}", which closes the list and then its object, once for each round. The
  // text is therefore balanced, and its depth is what gets it refused.
  nested += children + QString(10000, ']').replace("]", "]}");
  content.editor()->setPlainText(QStringLiteral(R"({"Deep":[{"version":2,"id":"w","data":{"type":"analyticsQuery",)"
                                                R"("metrics":[)") + nested + QStringLiteral("]}}]}"));
  content.tryImportJson();
  // Nothing may be imported, not even a dashboard without the offending widget.
  EXPECT_TRUE(done.empty());
  EXPECT_TRUE(content.errorText().contains("nested deeper than 64 levels")) << content.errorText().toStdString();
}

}  // namespace
}  // namespace vadavuv::home
