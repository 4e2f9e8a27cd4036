/*
 * Checks that a clickable path creates its folder, opens it through the process runner, and
 * reports copying and failures as notices. The fixture swaps in a fake runner and a notice sink,
 * so no file manager starts and the tests read the recorded calls and texts instead.
 */
#include "common_components/vadavuv_clickable_path/vadavuv_clickable_path.h"
#include "l10n/app_localizations.h"
#include "platform/process_runner.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

namespace vadavuv::ui::components {
namespace {

// One flag drives both answers: with succeed false no program is available and every start fails.
// Calls are recorded in either case.
class FakeRunner : public platform::ProcessRunner {
 public:
  platform::ProcessResult run(const QString&, const QStringList&, const QByteArray&, int) override { return {}; }
  bool startDetached(const QString& program, const QStringList& arguments) override {
    calls.push_back({program, arguments});
    return succeed;
  }
  bool isAvailable(const QString&) const override { return succeed; }
  std::vector<std::pair<QString, QStringList>> calls;
  bool succeed = true;
};

class ClickablePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setProcessRunner(runner);
    VadavuvClickablePath::setNoticeSink(
        [this](PathNoticeKind, const QString& title, const QString& message) { notices << title + "/" + message; });
  }
  // The runner and the sink are set for the whole process, and the sink captures this fixture.
  // Both are put back so that later tests do not call into a destroyed object.
  void TearDown() override {
    platform::setProcessRunner(std::make_shared<platform::QtProcessRunner>());
    VadavuvClickablePath::setNoticeSink(nullptr);
  }
  std::shared_ptr<FakeRunner> runner = std::make_shared<FakeRunner>();
  QStringList notices;
  QTemporaryDir temp;
};

TEST_F(ClickablePathTest, CreatesMissingFolderThenOpensItAsOneArgument) {
  // The name holds spaces, a semicolon and a tilde, which a shell would act on. The slash makes it
  // two nested folders. The path must arrive as a single argument, unsplit and unchanged.
  const QString path = temp.filePath("FIT Export; rm -rf ~/x");
  VadavuvClickablePath widget("FIT Export Path", path, PathType::directory, PathStyle::card);
  EXPECT_EQ(widget.toolTip(), "Click to open in file explorer");
  widget.openPath();
  EXPECT_TRUE(QDir(path).exists());
  ASSERT_EQ(runner->calls.size(), 1u);
  EXPECT_EQ(runner->calls[0].second, QStringList{path});
  EXPECT_TRUE(notices.isEmpty());
}

TEST_F(ClickablePathTest, FailedOpenShowsNoticeAndKeepsCreatedFolder) {
  runner->succeed = false;
  // Neither "new" nor "inner" exists, so the missing parent has to be created as well.
  const QString path = temp.filePath("new/inner");
  VadavuvClickablePath widget("FIT Export Path", path, PathType::directory, PathStyle::simple);
  widget.openPath();
  EXPECT_EQ(notices, QStringList{"Error/Could not open file location"});
  EXPECT_TRUE(QDir(path).exists());
}

TEST_F(ClickablePathTest, ContextMenuCopiesAndOpens) {
  VadavuvClickablePath widget("FIT Export Path", temp.path(), PathType::directory, PathStyle::card);
  // The caller owns the menu. Being declared after widget, it is destroyed first, which stays
  // correct even if the menu is a child of the widget.
  std::unique_ptr<QMenu> menu(widget.buildContextMenu());
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "Copy to clipboard");
  EXPECT_EQ(menu->actions()[1]->text(), "Open in file explorer");
  menu->actions()[0]->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), temp.path());
  EXPECT_EQ(notices, QStringList{"Copied/Path copied to clipboard"});
  menu->actions()[1]->trigger();
  // The count of 1 comes from the second action alone if copying starts no program.
  EXPECT_EQ(runner->calls.size(), 1u);
}

// The tooltip, the menu and the copy notice read from the text list: all Finnish in Finnish.
TEST_F(ClickablePathTest, SpeaksFinnishInFinnish) {
  l10n::AppLocalizations::setCurrentLocale("fi");
  VadavuvClickablePath widget("FIT-vienti", temp.path(), PathType::directory, PathStyle::card);
  EXPECT_EQ(widget.toolTip(), QString::fromUtf8("Avaa tiedostonhallinnassa napsauttamalla"));
  std::unique_ptr<QMenu> menu(widget.buildContextMenu());
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf8("Kopioi leikepöydälle"));
  EXPECT_EQ(menu->actions()[1]->text(), QString::fromUtf8("Avaa tiedostonhallinnassa"));
  menu->actions()[0]->trigger();
  EXPECT_EQ(notices, QStringList{QString::fromUtf8("Kopioitu/Polku kopioitu leikepöydälle")});
  // The locale is shared by the whole process, so tests that expect the English texts rely on this
  // reset.
  l10n::AppLocalizations::clearCurrent();
}

}  // namespace
}  // namespace vadavuv::ui::components
