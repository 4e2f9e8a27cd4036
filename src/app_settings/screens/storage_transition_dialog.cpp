/*
 * Builds and runs the question shown before storage moves to iCloud Drive, then turns the pressed
 * button into a StorageTransitionAction. The entry point picks the language and the layout once,
 * from the width of the window, and hands both on to one of two builders. Both builders draw their
 * texts from the same static summary functions, so the dialog and the sheet describe an analysis
 * alike. Their buttons stand in different orders, so each builder has its own mapping from index
 * to action. Restoring is answered only when the analysis holds a backup.
 */
#include "app_settings/screens/storage_transition_dialog.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "l10n/number_format.h"

namespace vadavuv::settings {
namespace {

using l10n::SettingsText;
using l10n::TextKey;

// The dialog speaks the language the switch was asked in.
QString in(TextKey key, bool finnish) {
  // The locale is named outright instead of taken from the running app, so all texts of one dialog
  // must be given the same flag or the languages mix.
  return l10n::lookupAppLocalizations(finnish ? QStringLiteral("fi") : QStringLiteral("en")).text(key);
}

// These are keys, not texts: each is resolved when in() is called, so one set of constants serves
// both languages.
constexpr TextKey kTitle = SettingsText::storageSwitchTitle;
constexpr TextKey kDescription = SettingsText::storageSwitchDescription;
constexpr TextKey kLocalCard = SettingsText::storageSwitchLocalCard;
constexpr TextKey kBackupCard = SettingsText::storageSwitchBackupCard;
constexpr TextKey kRecommended = SettingsText::storageSwitchRecommended;
constexpr TextKey kConflictCard = SettingsText::storageSwitchConflictCard;
constexpr TextKey kNoConflicts = SettingsText::storageSwitchNoConflicts;
constexpr TextKey kFootnote = SettingsText::storageSwitchFootnote;
constexpr TextKey kLater = SettingsText::storageSwitchLater;
constexpr TextKey kRestore = SettingsText::storageSwitchRestore;
constexpr TextKey kRestoreUnavailable = SettingsText::storageSwitchRestoreUnavailable;
constexpr TextKey kThisDevice = SettingsText::storageSwitchThisDevice;
constexpr TextKey kNoLocal = SettingsText::storageSwitchNoLocal;
constexpr TextKey kNoBackup = SettingsText::storageSwitchNoBackup;
constexpr TextKey kNewer = SettingsText::storageSwitchNewer;
constexpr TextKey kNotNewer = SettingsText::storageSwitchNotNewer;
constexpr TextKey kDevice = SettingsText::storageSwitchDevice;
constexpr TextKey kTime = SettingsText::storageSwitchTime;
constexpr TextKey kSize = SettingsText::storageSwitchSize;
constexpr TextKey kThisDeviceName = SettingsText::storageSwitchThisDeviceName;

// Gives three lines, device, time and size, with no line break at the end; backupSummary relies on
// that when it adds its own fourth line. The device name is passed in because the local database
// and the backup fall back to different names.
QString lines(const TransitionDatabaseMetadata& m, const QString& device, bool fi) {
  return in(kDevice, fi) + QStringLiteral(": ") + device + QLatin1Char('\n') + in(kTime, fi) + QStringLiteral(": ") +
         m.timestamp.toString() + QLatin1Char('\n') + in(kSize, fi) + QStringLiteral(": ") +
         StorageTransitionDialog::sizeInMegabytes(m) + QStringLiteral(" MB");
}

// Plain text is forced because the texts can contain device names from the metadata. QLabel's
// automatic detection would otherwise render a name such as "<b>Mac</b>" as markup.
QLabel* textLabel(const QString& text, const QFont& font, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(font);
  return label;
}

// The card is returned without a parent; the caller's addWidget() places it in the widget tree.
// The body label is named after the card with "Text" added, as in
// "storageTransitionLocalCardText", so changing a card's name changes its label's name too.
QWidget* summaryCard(const QString& objectName, const QString& title, const std::optional<QString>& badge,
                     const QString& body) {
  const auto& theme = ui::currentTheme();
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* row = new QHBoxLayout;
  // The stretch of 1 gives the title the spare width and pushes the badge, when there is one, to
  // the right edge.
  row->addWidget(textLabel(title, theme.titleSmall.font(), inner), 1);
  if (badge) {
    auto* pill = new QLabel(*badge, inner);
    // The style sheet below selects by this name, so the two must change together.
    pill->setObjectName(QStringLiteral("storageTransitionBadge"));
    const QColor primary = theme.colorScheme.primary;
    // The badge background is the primary colour at 12 % opacity. It has to be written as HexArgb,
    // because name() without a format drops the alpha and would give primary text on a solid
    // primary background.
    QColor faint = primary;
    faint.setAlphaF(0.12);
    pill->setStyleSheet(QStringLiteral("#storageTransitionBadge { color: %1; background: %2; border-radius: 9px; "
                                       "padding: 2px 8px; }")
                            .arg(primary.name(), faint.name(QColor::HexArgb)));
    row->addWidget(pill, 0, Qt::AlignRight | Qt::AlignVCenter);
  }
  column->addLayout(row);
  auto* text = textLabel(body, theme.bodySmall.font(), inner);
  text->setObjectName(objectName + QStringLiteral("Text"));
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(text);
  auto* card = new ui::VadavuvCard(inner);
  card->setObjectName(objectName);
  return card;
}

// Wide form: three cards, a footnote and the dialog's own action buttons. The analysis affects the
// card texts, the badge and whether restoring is possible, but not the order of the buttons.
StorageTransitionAction showDesktop(const StorageTransitionAnalysis& analysis, QWidget* context, bool fi) {
  const auto& theme = ui::currentTheme();
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("storageTransitionDialog"));
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(textLabel(in(kDescription, fi), theme.bodyMedium.font(), content));
  layout->addSpacing(16);
  layout->addWidget(summaryCard(QStringLiteral("storageTransitionLocalCard"), in(kLocalCard, fi), std::nullopt,
                                StorageTransitionDialog::databaseSummary(analysis, fi)));
  layout->addSpacing(12);
  // The recommendation adds a badge to the backup card and nothing more; the button for this
  // device keeps the primary style either way.
  const bool recommend = analysis.recommendation == StorageTransitionRecommendation::restoreFromICloud;
  layout->addWidget(summaryCard(QStringLiteral("storageTransitionBackupCard"), in(kBackupCard, fi),
                                recommend ? std::optional<QString>(in(kRecommended, fi)) : std::nullopt,
                                StorageTransitionDialog::backupSummary(analysis, fi)));
  layout->addSpacing(12);
  // The total decides first; conflictSummary() falls back to the same "no conflicts" text when no
  // single type has a positive count.
  layout->addWidget(summaryCard(QStringLiteral("storageTransitionConflictCard"), in(kConflictCard, fi), std::nullopt,
                                analysis.totalConflictCount() < 1 ? in(kNoConflicts, fi)
                                                                  : StorageTransitionDialog::conflictSummary(analysis, fi)));
  layout->addSpacing(12);
  auto* foot = textLabel(in(kFootnote, fi), theme.bodySmall.font(), content);
  // WindowText is the palette role QLabel paints its text with, so this dims the footnote to 70 %
  // opacity and leaves its font alone.
  QPalette p = foot->palette();
  QColor dim = theme.colorScheme.onSurface;
  dim.setAlphaF(0.7);
  p.setColor(QPalette::WindowText, dim);
  foot->setPalette(p);
  layout->addWidget(foot);

  ui::VadavuvDialogConfig config;
  config.title = in(kTitle, fi);
  config.maxWidth = 620;
  config.barrierDismissible = false;
  // The position in this list is the index used by the validator, by actionButtons() and by the
  // switch below: 0 later, 1 restore, 2 this device. Reordering the buttons means changing all
  // three.
  config.actions = std::vector<ui::VadavuvDialogButtonSpec>{
      {in(kLater, fi), ui::VadavuvDialogActionStyle::cancel},
      {in(kRestore, fi), ui::VadavuvDialogActionStyle::cancel},
      {in(kThisDevice, fi), ui::VadavuvDialogActionStyle::primary}};
  ui::VadavuvDialog dialog(context, content, std::move(config));
  const bool hasBackup = analysis.latestICloudBackup.has_value();
  // Without a backup there is nothing to restore: the button stays, but does nothing.
  dialog.setActionValidator([hasBackup](int index) { return index != 1 || hasBackup; });
  // The size check guards the access to index 1. Disabling the button shows the state that the
  // validator enforces.
  if (!hasBackup && dialog.actionButtons().size() > 1) dialog.actionButtons()[1]->setEnabled(false);
  // The default case takes in index 0 as well as a dialog that ends without a choice, so an
  // unclear answer leaves storage as it is.
  switch (dialog.run()) {
    case 1: return hasBackup ? StorageTransitionAction::restoreFromICloud : StorageTransitionAction::decideLater;
    case 2: return StorageTransitionAction::useLocalAndUpload;
    default: return StorageTransitionAction::decideLater;
  }
}

// Narrow form: the three summaries become one centred message, and the choices are buttons inside
// the content, not dialog actions.
StorageTransitionAction showCompact(const StorageTransitionAnalysis& analysis, QWidget* context, bool fi) {
  QStringList parts;
  for (const QString& part : {StorageTransitionDialog::databaseSummary(analysis, fi),
                              StorageTransitionDialog::backupSummary(analysis, fi),
                              StorageTransitionDialog::conflictSummary(analysis, fi)}) {
    // Empty parts are skipped so that the join leaves no stray blank lines.
    if (!part.isEmpty()) parts << part;
  }
  const bool hasBackup = analysis.latestICloudBackup.has_value();
  // An action sheet: the summaries, then one full-width button per choice, "Decide Later" last.
  const auto& theme = ui::currentTheme();
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("storageTransitionSheet"));
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(16, 0, 16, 0);
  layout->setSpacing(8);
  auto* message = textLabel(parts.join(QStringLiteral("\n\n")), theme.bodySmall.font(), content);
  message->setObjectName(QStringLiteral("storageTransitionSheetMessage"));
  message->setAlignment(Qt::AlignHCenter);
  layout->addWidget(message);
  layout->addSpacing(8);
  // The order differs from the desktop dialog: 0 this device, 1 restore, 2 later. Without a backup
  // the second button changes its label, and pressing it closes the sheet with the answer
  // decideLater.
  const QString labels[] = {in(kThisDevice, fi), in(hasBackup ? kRestore : kRestoreUnavailable, fi), in(kLater, fi)};
  std::vector<ui::VadavuvButton*> buttons;
  for (int i = 0; i < 3; ++i) {
    auto* button = new ui::VadavuvButton(labels[i], content);
    if (i == 2) button->setObjectName(QStringLiteral("storageTransitionSheetCancel"));
    layout->addWidget(button);
    buttons.push_back(button);
  }
  ui::VadavuvDialogConfig config;
  config.title = in(kTitle, fi);
  config.useBottomSheet = true;
  config.barrierDismissible = false;
  ui::VadavuvDialog dialog(context, content, std::move(config));
  // The handlers are attached in a second pass because the dialog's constructor needs the finished
  // content, while the handlers need the dialog. The index is captured by value, so each button
  // picks its own number and not the loop's last one.
  for (int i = 0; i < 3; ++i) {
    ui::VadavuvDialog* d = &dialog;
    buttons[static_cast<std::size_t>(i)]->setOnPressed([d, i] { d->pick(i); });
  }
  switch (dialog.run()) {
    case 0: return StorageTransitionAction::useLocalAndUpload;
    case 1: return hasBackup ? StorageTransitionAction::restoreFromICloud : StorageTransitionAction::decideLater;
    default: return StorageTransitionAction::decideLater;
  }
}

}  // namespace

// A missing DuckDB size counts as 0. For example, 10485760 and 1048576 bytes add up to 11534336,
// which gives "11.0". The sizes are converted before they are added, so the sum cannot overflow an
// integer.
QString StorageTransitionDialog::sizeInMegabytes(const TransitionDatabaseMetadata& m) {
  const double bytes = static_cast<double>(m.dbSizeBytes) + static_cast<double>(m.duckDbSizeBytes.value_or(0));
  return l10n::formatFixed(bytes / 1024.0 / 1024.0, 1);
}

// Without a local database the summary is a single sentence. A device name that is absent or empty
// is replaced by the general name for this device.
QString StorageTransitionDialog::databaseSummary(const StorageTransitionAnalysis& analysis, bool fi) {
  if (!analysis.localDatabase) return in(kNoLocal, fi);
  const auto& m = *analysis.localDatabase;
  return lines(m, m.deviceName && !m.deviceName->isEmpty() ? *m.deviceName : in(kThisDeviceName, fi), fi);
}

// A nameless backup shows its device id, since it may come from another device and "this device"
// could be wrong. The last line says whether the backup is newer, taken from the analysis and not
// compared again here.
QString StorageTransitionDialog::backupSummary(const StorageTransitionAnalysis& analysis, bool fi) {
  if (!analysis.latestICloudBackup) return in(kNoBackup, fi);
  const auto& m = *analysis.latestICloudBackup;
  return lines(m, m.deviceName && !m.deviceName->isEmpty() ? *m.deviceName : m.deviceId, fi) + QLatin1Char('\n') +
         in(analysis.isICloudBackupNewer ? kNewer : kNotNewer, fi);
}

// Types without conflicts are left out: counts of 2, 0 and 1 give two lines. The result is the "no
// conflicts" text when nothing remains, so the sheet can show it unchecked.
QString StorageTransitionDialog::conflictSummary(const StorageTransitionAnalysis& analysis, bool fi) {
  QStringList out;
  for (const auto& s : analysis.configConflicts) {
    if (s.conflictCount > 0) out << typeLabel(s.type, fi) + QStringLiteral(": ") + QString::number(s.conflictCount);
  }
  return out.isEmpty() ? in(kNoConflicts, fi) : out.join(QLatin1Char('\n'));
}

// The enum value is the index into the table, so the labels must stand in the order in which
// StorageTransitionConfigType declares its values. A new type needs its label at the same
// position, or the lookup shows the wrong text or reads past the end.
QString StorageTransitionDialog::typeLabel(StorageTransitionConfigType type, bool fi) {
  static constexpr TextKey labels[] = {SettingsText::storageSwitchTypeDashboards, SettingsText::storageSwitchTypeCustomMetrics, SettingsText::storageSwitchTypeFilters, SettingsText::storageSwitchTypeCustomScripts, SettingsText::storageSwitchTypeTrainingTemplates, SettingsText::storageSwitchTypePlannedSessions, SettingsText::storageSwitchTypeSavedViews, SettingsText::storageSwitchTypeAthleteSettings, SettingsText::storageSwitchTypePlanningSettings};
  return in(labels[static_cast<int>(type)], fi);
}

// The language is read once and passed down, so it stays the same throughout one dialog. The width
// is that of the whole window, not of `context`: 849 px gives the sheet, 850 px the dialog, and a
// null `context` also gives the dialog.
StorageTransitionAction StorageTransitionDialog::show(const StorageTransitionAnalysis& analysis, QWidget* context) {
  const bool fi = storageTextsInFinnish();
  const bool compact = context && context->window() && context->window()->width() < 850;
  return compact ? showCompact(analysis, context, fi) : showDesktop(analysis, context, fi);
}

}  // namespace vadavuv::settings
