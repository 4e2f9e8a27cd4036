#pragma once

#include <QString>

#include <memory>

namespace vadavuv::platform {
class ProcessRunner;
}

namespace vadavuv::integrations {

// Makes the desktop hand "vadavuv://" links to this application: a .desktop entry with the
// scheme's MIME type in the user's applications folder, made the default handler with xdg-mime
// when that is installed.
class UrlProtocolRegistry {
 public:
  // `applicationsFolder`: where the entry goes (the user's share/applications); `executable`: the
  // program the desktop starts with the link as its argument.
  UrlProtocolRegistry(QString applicationsFolder, QString executable, std::shared_ptr<platform::ProcessRunner> runner);

  bool registerProtocol() const;

  static QString desktopFileName();
  static QString mimeType();
  // The entry's text for the executable.
  static QString desktopEntry(const QString& executable);
  // $XDG_DATA_HOME/applications, else ~/.local/share/applications.
  static QString defaultApplicationsFolder();

 private:
  QString folder_;
  QString executable_;
  std::shared_ptr<platform::ProcessRunner> runner_;
};

}  // namespace vadavuv::integrations
