/*
 * Builds the text of a desktop entry, stores it in the applications folder and then asks xdg-mime
 * to make it the scheme's default. The file name and the MIME type each come from one function, so
 * the stored file, its content and the xdg-mime call agree. The order matters: xdg-mime gets only
 * the file's name, so the entry has to be in place first.
 */
#include "integrations/oauth/url_protocol_registry.h"

#include <QDir>
#include <QFile>

#include "platform/process_runner.h"
#include "utils/stored_file_writer.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

// A desktop entry's Exec value quotes the program; quotes, backslashes and the field-code
// percent sign are escaped so that a folder name cannot add arguments.
QString quotedDesktopExec(const QString& program) {
  QString escaped;
  for (const QChar c : program) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
      escaped += QLatin1Char('\\');
    }
    // A percent sign is doubled, not given a backslash: a folder named 50% is written as 50%%,
    // which the desktop reads as one literal percent sign and not as the start of a field code.
    if (c == QLatin1Char('%')) {
      escaped += QLatin1Char('%');
    }
    escaped += c;
  }
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace

UrlProtocolRegistry::UrlProtocolRegistry(QString applicationsFolder, QString executable,
                                         std::shared_ptr<platform::ProcessRunner> runner)
    : folder_(std::move(applicationsFolder)), executable_(std::move(executable)), runner_(std::move(runner)) {}

QString UrlProtocolRegistry::desktopFileName() { return QStringLiteral("vadavuv-url-handler.desktop"); }

QString UrlProtocolRegistry::mimeType() { return QStringLiteral("x-scheme-handler/vadavuv"); }

QString UrlProtocolRegistry::desktopEntry(const QString& executable) {
  // Both values go in with one arg call, which scans the text once: a %2 inside the path is not
  // filled with the MIME type, as a second chained call would do. The %u has no digit, so it stays
  // for the desktop to replace with the link.
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Vadavuv\n"
             "Comment=Opens Vadavuv links\n"
             "Exec=%1 %u\n"
             "Terminal=false\n"
             "NoDisplay=true\n"
             "MimeType=%2;\n")
      .arg(quotedDesktopExec(executable), mimeType());
}

QString UrlProtocolRegistry::defaultApplicationsFolder() {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  return data + QStringLiteral("/applications");
}

bool UrlProtocolRegistry::registerProtocol() const {
  if (executable_.isEmpty() || folder_.isEmpty()) return false;
  if (!QDir().mkpath(folder_)) {
    getLogger().warning(QStringLiteral("[UrlProtocolRegistry] Could not create ") + folder_);
    return false;
  }
  if (const auto written = writeStoredFile(QDir(folder_).filePath(desktopFileName()), desktopEntry(executable_).toUtf8());
      written.isFailure()) {
    getLogger().warning(QStringLiteral("[UrlProtocolRegistry] Could not write the desktop entry"), written.error());
    return false;
  }
  // Without a runner or xdg-mime, the stored entry alone counts as registered. When xdg-mime runs
  // and fails, the result is false although the entry stays in the folder.
  if (runner_ && runner_->isAvailable(QStringLiteral("xdg-mime"))) {
    const platform::ProcessResult result =
        runner_->run(QStringLiteral("xdg-mime"), {QStringLiteral("default"), desktopFileName(), mimeType()}, {}, 10000);
    if (!result.succeeded()) {
      getLogger().warning(QStringLiteral("[UrlProtocolRegistry] xdg-mime could not make Vadavuv the link handler"),
                          result.errorText.isEmpty() ? result.standardError : result.errorText);
      return false;
    }
  }
  getLogger().info(QStringLiteral("[UrlProtocolRegistry] Registered the vadavuv scheme"));
  return true;
}

}  // namespace vadavuv::integrations
