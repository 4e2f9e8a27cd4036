/*
 * Binds the file and clipboard functions of the export and import dialogs to Qt and the file
 * helpers. Cancelling is an empty optional and never an error; a failed read or write is a
 * std::runtime_error whose text can be shown to the user.
 */
#include "features/home/export/dashboard_file_access.h"

#include "utils/stored_file_writer.h"
#include "utils/stored_json_file.h"

#include "features/home/import/parse_dashboard_json.h"
#include "vadavuv_ui_library/dialog/file_dialogs.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>

#include <stdexcept>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

// "Run / Sleep" first becomes "Run _ Sleep" and then "Run___Sleep": the slash and the blank on
// each side of it give one underscore each. An empty name stays empty.
QString sanitizeFileName(const QString& name) {
  static const QRegularExpression forbidden(QStringLiteral("[<>:\"/\\\\|?*]"));
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  QString out = name;
  out.replace(forbidden, QStringLiteral("_"));
  out.replace(blanks, QStringLiteral("_"));
  return out;
}

DashboardFileAccess DashboardFileAccess::platform() {
  DashboardFileAccess access;
  access.savePath = [](QWidget* parent, const QString& title, const QString& suggestedName) -> std::optional<QString> {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder and the suggested name are joined with "/", which Qt accepts as a separator on
    // every platform.
    const QString path = ui::pickSaveFileName(parent, title, folder + QLatin1Char('/') + suggestedName,
                                              QStringLiteral("JSON (*.json)"));
    if (path.isEmpty()) return std::nullopt;
    return path;
  };
  access.writeFile = [](const QString& path, const QByteArray& bytes) {
    // The writer reports failure as a value; it is turned into an exception here because callers
    // rely on writeFile throwing.
    if (const auto written = writeStoredFile(path, bytes); written.isFailure()) throw std::runtime_error(written.error().toStdString());
  };
  access.pickJsonFile = [](QWidget* parent) -> std::optional<QByteArray> {
    const QString path = ui::pickOpenFileName(parent, l10n::uiText(l10n::HomeText::homeSelectDashboardFile), QStringLiteral("JSON (*.json)"));
    if (path.isEmpty()) return std::nullopt;
    // A pipe or a device picked (or a link to one) is refused before it is opened for reading.
    auto read = readRegularFile(path, kMaxDashboardImportBytes, FileLinks::followed);
    // The reasons are told apart by how the reader's English error text begins, so these prefixes
    // must change together with the wording in readRegularFile(). A reason that matches none of
    // them is passed on as it is.
    if (read.isFailure()) {
      const QString& why = read.error();
      if (why.startsWith(QLatin1String("it is larger"))) throw std::runtime_error(l10n::uiText(l10n::HomeText::homeImportFileTooLarge).toStdString());
      if (why.startsWith(QLatin1String("it is a link")) || why.startsWith(QLatin1String("it is not a regular")))
        throw std::runtime_error(l10n::uiText(l10n::HomeText::homeImportNotRegularFile).toStdString());
      throw std::runtime_error(why.toStdString());
    }
    // A read can succeed and still hold no content; that case is reported as the file being gone,
    // not as a cancelled dialog.
    if (!read.value()) throw std::runtime_error(l10n::uiText(l10n::HomeText::homeImportFileGone).toStdString());
    return std::move(*read.value());
  };
  access.setClipboardText = [](const QString& text) {
    // QGuiApplication may have no clipboard to give; the copy is then skipped without an error.
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
  };
  return access;
}

}  // namespace vadavuv::home
