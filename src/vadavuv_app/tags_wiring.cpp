/*
 * Connects tags to the root: a start-up seam that creates and initialises the tag controller, the
 * state of the tags settings page, and a global command that opens the tag list.
 * registerTagServices sets these up, and tagDialogServices supplies what the dialog needs.
 */
#include "vadavuv_app/tags_wiring.h"
#include "features/settings_pages/settings_tags_page.h"
#include "vadavuv_app/app_services.h"

#include "data/vadavuv_database.h"
#include "features/tags/screens/tag_list_dialog.h"
#include "features/tags/tag_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/global_command_service.h"
#include "navigation/dialog_host.h"
#include "utils/uuid.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/startup_services.h"

#include <QPointer>

namespace vadavuv::app {

namespace {

// Holds the root by reference, so it must not be used after the root is gone.
class TagControllerStartup : public TagsStartup {
 public:
  explicit TagControllerStartup(AppServices& root) : root_(root) {}
  // The start-up keeps it; nothing looks it up.
  std::shared_ptr<QObject> createController() override { return std::make_shared<tags::TagController>(); }
  void initialize(const std::shared_ptr<QObject>& object, std::function<void(const QString&)> onFailure) override {
    auto controller = std::dynamic_pointer_cast<tags::TagController>(object);
    // Read at initialisation and not in the constructor, so the seam can be registered before the
    // database exists.
    auto database = root_.database;
    // An object of another type turns null in the cast and is reported with the same message as a
    // missing database.
    if (!controller || !database) {
      if (onFailure) onFailure(QStringLiteral("no database"));
      return;
    }
    // Failures reach the caller through onFailure, on the thread that called initialize; an empty
    // callback drops them.
    try {
      controller->initialize(*database);
    } catch (const std::exception& e) {
      if (onFailure) onFailure(QString::fromUtf8(e.what()));
    }
  }

 private:
  AppServices& root_;
};

}  // namespace

tags::AssignTagServices tagDialogServices(AppServices& root) {
  tags::AssignTagServices services;
  // A raw pointer: whoever keeps these services must also hold root.database.
  services.database = root.database.get();
  auto uuid = root.identifiers;
  // Falls back to a fresh generator when the root has none, so newId always has something to call.
  services.newId = [uuid] { return uuid ? uuid->v4() : Uuid().v4(); };
  return services;
}

void registerTagServices(AppServices& root) {
  setOnce(root.seams.tags, std::make_shared<TagControllerStartup>(root));
  // Settings › Tags' state, for the run.
  if (!root.screens.tagsPage)
    root.screens.tagsPage = std::make_shared<settings::SettingsTagsPageController>();
  auto commands = root.screens.globalCommands;
  // Without the command service, the seam and the page state are still registered; just the menu
  // command is left out.
  if (!commands) return;
  // The dialog's services point at the database; the closures keep it alive.
  commands->addContributor(ui::components::GlobalCommandSlot::tags,
                           [host = registerDialogHost(root), services = tagDialogServices(root),
                            database = root.database](QWidget* context, bool) {
    // The widget may be destroyed between listing the command and running it. The QPointer then
    // reads null, and the dialog opens over the host's parent instead.
    QPointer<QWidget> at = context;
    ui::components::Command manage;
    manage.name = l10n::uiText(l10n::ShellText::manageTagsCommand);
    manage.icon = ui::LucideIcon::tags;
    // Copies the database pointer again, because this action can outlive the contributor call that
    // made it.
    manage.action = [host, services, database, at] {
      tags::TagListDialog::showDialog(at ? at.data() : host->dialogParent(), services);
    };
    return std::vector<ui::components::Command>{manage};
  });
}

}  // namespace vadavuv::app
