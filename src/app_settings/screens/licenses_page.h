#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "app_settings/licenses/license_registry.h"

class QVBoxLayout;

namespace vadavuv::licenses {

// The platform's folder picker, titled "Export licenses".
std::optional<QString> pickFolderWithDialog();

// One expandable row per registry entry: the package names as title, the licence paragraphs
// as selectable text when expanded. A progress indicator shows until the entries are there
// (and stays when collecting them fails).
class LicenseRegistryWidget : public QWidget {
  Q_OBJECT

 public:
  using EntrySource = std::function<std::vector<LicenseEntry>()>;

  explicit LicenseRegistryWidget(EntrySource source = {}, QWidget* parent = nullptr);

  bool isLoaded() const { return loaded_; }
  int rowCount() const;

 private:
  void load(const EntrySource& source);

  QVBoxLayout* layout_;
  QWidget* progress_ = nullptr;
  bool loaded_ = false;
  std::vector<QWidget*> rows_;
};

// The open-source licences: the introduction and the registry's rows in a scrolling column;
// outside the phone layout with a top bar titled "Licenses" and an export button.
class LicensesPage : public QWidget {
  Q_OBJECT

 public:
  static QString introductionText();

  explicit LicensesPage(FolderPicker picker = pickFolderWithDialog, QWidget* parent = nullptr);

  QWidget* topBar() const { return topBar_; }
  QWidget* exportButton() const { return exportButton_; }

  // Exports into the folder the picker gives; failures are logged, nothing is shown.
  void exportLicensesToFile();

 private:
  void updateLayoutMode();

  FolderPicker picker_;
  QWidget* topBar_;
  QWidget* exportButton_;
  LicenseRegistryWidget* registry_;
};

}  // namespace vadavuv::licenses
