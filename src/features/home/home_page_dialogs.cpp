/*
 * Supplies the home page's plain dashboard dialogs and the one that shows where a dashboard is
 * stored. fillStandardDashboardDialogs() puts functions into the HomePageDialogs entries that are
 * still empty; each opens a modal dialog, waits for its answer and acts only on a confirming one.
 * showConfigurationLocationDialog() reads the same struct to find the file and the process runner,
 * and its folder button starts one of the commands listed by revealInFileManagerCommands(). No
 * default is set here for dashboardFile or processRunner, so the start-up code has to supply them.
 */
#include "features/home/home_page_dialogs.h"

#include "features/home/controllers/home_page_controller.h"
#include "platform/process_runner.h"
#include "vadavuv_ui_library/layout/layout_builder.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/radio_style.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/tag_texts.h"

namespace vadavuv::home {

// A dialog that is already set is kept, so custom ones assigned before this call are not replaced.
// Only the add-dashboard function needs the controller, and it holds it weakly, so a stored dialog
// does not keep the controller alive.
void fillStandardDashboardDialogs(HomePageDialogs& dialogs, std::shared_ptr<HomePageController> controller) {
  std::weak_ptr<HomePageController> weak = controller;
  if (!dialogs.rename) {
    dialogs.rename = [](QWidget* context, const QString& current, std::function<void(const QString&)> rename) {
      auto* content = new QWidget;
      auto* field = new QLineEdit(current, content);
      field->setObjectName(QStringLiteral("renameDashboardField"));
      ui::Column{field}.attachTo(content);
      QPointer<QLineEdit> guard(field);
      ui::VadavuvDialogOptions<bool> options;
      options.title = l10n::uiText(l10n::HomeText::homeRenameDashboardTitle);
      options.maxWidth = 420;
      options.actions = std::vector<ui::VadavuvDialogAction<bool>>{
          {l10n::uiText(l10n::CommonText::cancelLabel), false, ui::VadavuvDialogActionStyle::cancel}, {l10n::uiText(l10n::HomeText::homeRename), true}};
      // Starts as the old name because textChanged reports changes only: confirming an untouched
      // field yields the old name, which the check below turns into no rename. The lambda writes
      // into this local, which works because show() returns only after the dialog has closed.
      QString entered = current;
      QObject::connect(field, &QLineEdit::textChanged, [&entered](const QString& t) { entered = t; });
      const auto chosen = ui::VadavuvDialog::show<bool>(context, content, options);
      const QString name = entered.trimmed();
      // Trimming comes before the comparison: with "Run" as the current name, "Run " counts as
      // unchanged and a field of spaces as empty, and neither calls rename. An answer without a
      // value counts as cancel.
      if (chosen.value_or(false) && !name.isEmpty() && name != current && rename) rename(name);
    };
  }
  if (!dialogs.deleteDashboard) {
    dialogs.deleteDashboard = [](QWidget* context, std::function<void()> confirm) {
      const auto answer = ui::VadavuvDialog::confirmDestructive(
          context, l10n::uiText(l10n::HomeText::homeDeleteDashboardConfirm),
          l10n::uiText(l10n::HomeText::homeDeleteDashboardTitle), l10n::uiText(l10n::CommonText::cancelLabel), l10n::uiText(l10n::CommonText::commonDelete));
      // No answer counts as no: the deletion goes ahead only on an explicit true.
      if (answer.value_or(false) && confirm) confirm();
    };
  }
  if (!dialogs.addDashboard) {
    dialogs.addDashboard = [weak](QWidget* context) {
      auto* content = new QWidget;
      auto* field = new QLineEdit(content);
      field->setObjectName(QStringLiteral("dashboardNameField"));
      field->setPlaceholderText(l10n::uiText(l10n::HomeText::homeDashboardName));
      auto* grid = new QRadioButton(l10n::uiText(l10n::HomeText::homeGridLayoutChoice), content);
      auto* lanes = new QRadioButton(l10n::uiText(l10n::HomeText::homeLanesLayoutChoice), content);
      ui::styleRadioButton(grid);
      ui::styleRadioButton(lanes);
      // Checked to match laneLayout, which starts false. The two buttons share a parent, so Qt
      // keeps them exclusive, and going back from lanes to grid toggles lanes off and resets the
      // flag.
      grid->setChecked(true);
      ui::Column{field, grid, lanes}.attachTo(content);
      QString name;
      bool laneLayout = false;
      QObject::connect(field, &QLineEdit::textChanged, [&name](const QString& t) { name = t; });
      QObject::connect(lanes, &QRadioButton::toggled, [&laneLayout](bool on) { laneLayout = on; });
      ui::VadavuvDialogOptions<bool> options;
      options.title = l10n::uiText(l10n::HomeText::homeAddDashboardTitle);
      options.maxWidth = 440;
      options.actions = std::vector<ui::VadavuvDialogAction<bool>>{
          {l10n::uiText(l10n::CommonText::cancelLabel), false, ui::VadavuvDialogActionStyle::cancel}, {l10n::uiText(l10n::TagText::tagsCreate), true}};
      const auto chosen = ui::VadavuvDialog::show<bool>(context, content, options);
      // Locked only after the dialog has closed, as the controller may have gone while it was
      // open. A blank name creates nothing; "  Race " is added as "Race".
      auto c = weak.lock();
      if (!c || !chosen.value_or(false) || name.trimmed().isEmpty()) return;
      c->dashboards().add(name.trimmed(), {}, laneLayout ? DashboardLayoutType::lane : DashboardLayoutType::grid);
    };
  }
}

std::vector<ProcessCommand> revealInFileManagerCommands(const QString& path, bool fileExists, const QString& folder) {
  std::vector<ProcessCommand> commands;
  if (fileExists) {
    commands.push_back({QStringLiteral("dbus-send"),
                        {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                         QStringLiteral("--dest=org.freedesktop.FileManager1"), QStringLiteral("--type=method_call"),
                         QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                         QStringLiteral("array:string:") + QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), QStringLiteral("string:")}});
  }
  // xdg-open opens a directory in the user's default file manager but cannot select a file in it,
  // which is why it comes second when the file exists.
  commands.push_back({QStringLiteral("xdg-open"), {folder}});
  return commands;
}

void showConfigurationLocationDialog(QWidget* context, const HomePageDialogs& dialogs, const QString& dashboardId) {
  // The file the store reads the dashboard from (each dashboard has its own), not the single
  // "dashboard.json" of the old format, which the store skips.
  const auto file = dialogs.dashboardFile && !dashboardId.isEmpty() ? dialogs.dashboardFile(dashboardId) : std::nullopt;
  if (!file) return;
  const QString path = *file;
  const auto& theme = ui::currentTheme();
  auto* content = new QWidget;
  auto* label = new QLabel(path, content);
  label->setObjectName(QStringLiteral("configPath"));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  label->setFont(theme.bodyMedium.font());
  auto* copy = new ui::VadavuvIconButton(ui::LucideIcon::copy, 16, true, content);
  copy->setObjectName(QStringLiteral("copyPathButton"));
  copy->setTooltipText(l10n::uiText(l10n::HomeText::homeCopyPath));
  copy->setOnPressed([path] { QApplication::clipboard()->setText(path); });
  auto* open = new ui::VadavuvIconButton(ui::LucideIcon::folderOpen, 16, true, content);
  open->setObjectName(QStringLiteral("openInExplorerButton"));
  open->setTooltipText(l10n::uiText(l10n::HomeText::homeOpenInExplorer));
  // The handler takes its own shared pointer to the runner and copies of both strings, so it does
  // not depend on the caller's dialogs struct.
  auto runner = dialogs.processRunner;
  const QString folder = QFileInfo(path).absolutePath();
  open->setOnPressed([runner, path, folder] {
    if (!runner) return;
    // Whether the file exists is asked at each press, not when the dialog is built, so a file
    // written or removed in the meantime is handled. The first command that is available and
    // starts ends the loop; on a machine without dbus-send the folder is opened instead.
    for (const auto& command : revealInFileManagerCommands(path, QFileInfo(path).isFile(), folder)) {
      if (runner->isAvailable(command.program) && runner->startDetached(command.program, command.arguments)) return;
    }
  });
  ui::Row{ui::LayoutItem(label).stretch(1), copy, open}.attachTo(content);
  ui::VadavuvDialogOptions<int> options;
  options.title = l10n::uiText(l10n::HomeText::homeConfigurationLocationTitle);
  options.maxWidth = 560;
  options.actions = std::vector<ui::VadavuvDialogAction<int>>{{l10n::uiText(l10n::CommonText::commonClose), 0}};
  ui::VadavuvDialog::show<int>(context, content, options);
}

}  // namespace vadavuv::home
