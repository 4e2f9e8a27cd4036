/*
 * Builds the licence page: a top bar with an export button above a scrolling column that holds an
 * introduction and one expandable row per registry entry. The rows are made once, during
 * construction, from an entry source called synchronously; a busy bar gives way to them when the
 * source returns. The export button writes through the folder picker handed to the page, and the
 * top bar's visibility follows the window width.
 */
#include "app_settings/screens/licenses_page.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "l10n/texts/settings_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::licenses {
namespace {

// The icon-font glyph of the import and export commands.
constexpr char16_t kExportGlyph = 57522;

// A title button that shows or hides the licence text below it.
class LicenseRow : public QWidget {
 public:
  // Builds the row collapsed, with a right arrow and hidden text. The labels hold their own joined
  // strings, so the entry need not outlive the constructor.
  LicenseRow(const LicenseEntry& entry, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("licenseRow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new QToolButton(this);
    header_->setObjectName(QStringLiteral("licenseRowTitle"));
    header_->setText(entry.packages.join(QStringLiteral(", ")));
    header_->setCheckable(true);
    header_->setAutoRaise(true);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setArrowType(Qt::RightArrow);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header_->setFont(ui::currentTheme().bodyLarge.font());
    body_ = new QLabel(entry.paragraphs.join(QLatin1Char('\n')), this);
    body_->setObjectName(QStringLiteral("licenseRowText"));
    // Without this Qt may take a text for rich text; as plain text, angle brackets in a licence
    // show as written.
    body_->setTextFormat(Qt::PlainText);
    body_->setWordWrap(true);
    body_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A label's contents margins give way to its frame's on a style change; its own margin stays.
    body_->setMargin(16);
    body_->setFont(ui::currentTheme().bodyMedium.font());
    body_->setVisible(false);
    layout->addWidget(header_);
    layout->addWidget(body_);
    connect(header_, &QToolButton::toggled, this, [this](bool on) { setExpanded(on); });
  }

  // Runs on a click through toggled and also works when called directly. setChecked emits toggled
  // only on a change: a direct setExpanded(true) on a collapsed row enters here once more, the
  // inner setChecked(true) changes nothing, and the recursion ends.
  void setExpanded(bool expanded) {
    header_->setChecked(expanded);
    header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    body_->setVisible(expanded);
  }

 private:
  QToolButton* header_;
  QLabel* body_;
};

}  // namespace

// A cancelled dialog returns an empty string, which becomes nullopt so that the caller can tell it
// from a chosen folder.
std::optional<QString> pickFolderWithDialog() {
  const QString folder = QFileDialog::getExistingDirectory(nullptr, l10n::uiText(l10n::SettingsText::licensesExport));
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}

LicenseRegistryWidget::LicenseRegistryWidget(EntrySource source, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  auto* bar = new QProgressBar(this);
  bar->setRange(0, 0);  // busy indicator
  bar->setTextVisible(false);
  bar->setMaximumWidth(120);
  progress_ = bar;
  layout_->addWidget(progress_, 0, Qt::AlignCenter);
  // An empty std::function tests false, so a page that passes {} gets licenseEntries(). Loading
  // comes last because it deletes progress_ and adds rows to layout_.
  load(source ? source : EntrySource([] { return licenseEntries(); }));
}

// Collects the entries before touching any widget, so an exception from the source leaves the busy
// bar in place, no rows and loaded_ false. An empty list still counts as loaded, with zero rows.
void LicenseRegistryWidget::load(const EntrySource& source) {
  std::vector<LicenseEntry> entries;
  try {
    entries = source();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to collect licenses"), QString::fromUtf8(e.what()));
    return;
  } catch (...) {
    getLogger().error(QStringLiteral("Failed to collect licenses"), QStringLiteral("unknown error"));
    return;
  }
  delete progress_;
  progress_ = nullptr;
  for (const LicenseEntry& entry : entries) {
    auto* row = new LicenseRow(entry, this);
    rows_.push_back(row);
    layout_->addWidget(row);
  }
  loaded_ = true;
}

int LicenseRegistryWidget::rowCount() const { return static_cast<int>(rows_.size()); }

// Puts 16 spaces before the text and a line break with 14 spaces after it; code that compares the
// label's text has to include them.
QString LicensesPage::introductionText() {
  return QString(16, QLatin1Char(' ')) +
         l10n::uiText(l10n::SettingsText::licensesIntro) +
         QLatin1Char('\n') + QString(14, QLatin1Char(' '));
}

LicensesPage::LicensesPage(FolderPicker picker, QWidget* parent) : QWidget(parent), picker_(std::move(picker)) {
  setObjectName(QStringLiteral("licensesPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  topBar_ = new QWidget(this);
  auto* bar = new QHBoxLayout(topBar_);
  bar->setContentsMargins(16, 8, 16, 8);
  auto* title = new QLabel(l10n::uiText(l10n::SettingsText::licensesTitle), topBar_);
  title->setFont(ui::currentTheme().titleMedium.font());
  bar->addWidget(title, 1);
  auto* exportButton = new ui::VadavuvIconButton(static_cast<ui::LucideIcon>(kExportGlyph), 16, true, topBar_);
  exportButton->setTooltipText(l10n::uiText(l10n::SettingsText::licensesExport));
  connect(exportButton, &ui::VadavuvIconButton::clicked, this, &LicensesPage::exportLicensesToFile);
  exportButton_ = exportButton;
  bar->addWidget(exportButton_);
  layout->addWidget(topBar_);

  auto* scroll = new QScrollArea(this);
  // Lets the column take the viewport's width, which the word-wrapped labels need to break their
  // lines there.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* column = new QWidget(scroll);
  auto* columnLayout = new QVBoxLayout(column);
  auto* intro = new QLabel(introductionText(), column);
  intro->setWordWrap(true);
  intro->setFont(ui::currentTheme().bodyMedium.font());
  columnLayout->addWidget(intro);
  registry_ = new LicenseRegistryWidget({}, column);
  columnLayout->addWidget(registry_);
  // Takes up the spare height, so that a few collapsed rows stay at the top.
  columnLayout->addStretch(1);
  scroll->setWidget(column);
  layout->addWidget(scroll, 1);

  // The watcher's callback handles later width changes; the direct call after it sets the state
  // for the first showing.
  new ui::WindowWidthWatcher(this, [this] { updateLayoutMode(); });
  updateLayoutMode();
}

void LicensesPage::updateLayoutMode() { topBar_->setVisible(!ui::app_layout::isMobileSize(this)); }

void LicensesPage::exportLicensesToFile() {
  try {
    // The namespace is spelled out because inside the class the member of the same name hides the
    // free function.
    licenses::exportLicensesToFile(picker_);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to export licenses"), QString::fromUtf8(e.what()));
  }
}

}  // namespace vadavuv::licenses

#include "moc_licenses_page.cpp"
