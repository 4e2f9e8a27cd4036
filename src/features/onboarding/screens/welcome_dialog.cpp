/*
 * Builds the welcome content as a column of pressable rows and runs the pressed row's action only
 * after the surrounding dialog is gone. A press travels from the row through choose() to the
 * rowChosen signal; showWelcomeDialog() stores the action it carries, closes the enclosing
 * QDialog, and calls the action once show() has returned. The rows are rebuilt whenever the auth
 * notifier reports a change, so the account row follows the sign-in state. The markSeen callback
 * runs at most once per dialog, with seenMarked_ shared between the onboarding row and the
 * destructor.
 */
#include "features/onboarding/screens/welcome_dialog.h"

#include "l10n/texts/common_texts.h"
#include "l10n/texts/onboarding_texts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "authentication/auth_notifier.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

namespace vadavuv::onboarding {

namespace {

// One pressable row: icon tile, title and subtitle, and a chevron or a badge at the end.
class WelcomeRow : public QFrame {
 public:
  // Pass null as trailing to get a chevron. A widget passed in is reparented to the row, which
  // then owns it, so the caller may create it without a parent.
  WelcomeRow(ui::LucideIcon icon, const QString& title, const QString& subtitle, const QColor& iconColor,
             QWidget* trailing, std::function<void()> onTap, QWidget* parent)
      : QFrame(parent), onTap_(std::move(onTap)) {
    const ui::VadavuvThemeData& theme = ui::currentTheme();
    setObjectName(QStringLiteral("welcomeRow"));
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* tile = new QFrame(this);
    // The tile uses the icon's colour at 12% opacity. HexArgb keeps the alpha in the style sheet,
    // which the default name() format would drop: green 2E7D32 becomes #1e2e7d32, since 0.12 of
    // 255 is about 30, or 1e in hex.
    QColor tint = iconColor;
    tint.setAlphaF(0.12);
    tile->setObjectName(QStringLiteral("welcomeTile"));
    tile->setStyleSheet(QStringLiteral("#welcomeTile { background: %1; border-radius: 8px; }").arg(tint.name(QColor::HexArgb)));
    tile->setFixedSize(36, 36);
    auto* tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new ui::VadavuvIcon(icon, 18, tile);
    glyph->setColor(iconColor);
    tileLayout->addWidget(glyph, 0, Qt::AlignCenter);
    layout->addWidget(tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setFont(theme.bodyLarge.font());
    texts->addWidget(titleLabel);
    // An empty subtitle adds no label at all, so the title is left alone in the column instead of
    // sitting above a blank line.
    if (!subtitle.isEmpty()) {
      auto* sub = new QLabel(subtitle, this);
      sub->setFont(theme.bodySmall.font());
      QPalette p = sub->palette();
      p.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant);
      sub->setPalette(p);
      texts->addWidget(sub);
    }
    layout->addLayout(texts, 1);
    if (!trailing) {
      auto* chevron = new ui::VadavuvIcon(ui::LucideIcon::chevronRight, 16, this);
      chevron->setColor(theme.colorScheme.onSurfaceVariant);
      trailing = chevron;
    }
    trailing->setParent(this);
    layout->addWidget(trailing);
  }

 protected:
  // Acts on release, not press, so dragging off the row before letting go cancels it. The callback
  // may close the dialog around this row, so it is the last thing done here.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// Makes a small heading in the muted theme colour. The font and palette are changed on local
// copies, so the shared theme and other labels keep theirs.
QLabel* sectionLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  QFont f = ui::currentTheme().labelSmall.font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  label->setFont(f);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, ui::currentTheme().colorScheme.onSurfaceVariant);
  label->setPalette(p);
  return label;
}

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  return line;
}

}  // namespace

// Title, subtitle and first divider are built once. The rows live in a host widget of their own,
// so that rebuild() can empty that layout without touching the header; rows_ must therefore exist
// before the first rebuild() call.
WelcomeDialog::WelcomeDialog(WelcomeDialogActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("welcomeDialog"));
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(l10n::uiText(l10n::CommonText::helpAndGettingStarted), this);
  QFont tf = theme.titleLarge.font();
  tf.setBold(true);
  title->setFont(tf);
  layout->addWidget(title);
  auto* subtitle = new QLabel(l10n::uiText(l10n::OnboardingText::welcomeSubtitle), this);
  subtitle->setFont(theme.bodyMedium.font());
  layout->addWidget(subtitle);
  layout->addWidget(divider(this));
  auto* rowsHost = new QWidget(this);
  rows_ = new QVBoxLayout(rowsHost);
  rows_->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(rowsHost);
  // The notifier is optional; without one the rows are drawn once, in their signed-out form. Using
  // this dialog as the receiver ends the connection when it is destroyed.
  if (actions_.auth) connect(actions_.auth.get(), &authentication::AuthNotifier::changed, this, &WelcomeDialog::rebuild);
  rebuild();
}

WelcomeDialog::~WelcomeDialog() {
  // Seen, however it was closed.
  if (!seenMarked_ && actions_.markSeen) {
    // The callback is copied because actions_ dies with this object, while the timer runs the copy
    // from the event loop after destruction has finished.
    auto mark = actions_.markSeen;
    QTimer::singleShot(0, [mark] { mark(); });
  }
}

// Wraps a copy of the action, which has to survive the destruction of actions_. The signal goes
// out even when the action is empty, so such a row still closes the dialog and then does nothing.
void WelcomeDialog::choose(const std::function<void(QWidget*)>& action) {
  Q_EMIT rowChosen([action](QWidget* context) {
    if (action) action(context);
  });
}

void WelcomeDialog::rebuild() {
  // takeAt() hands over the layout item but not its widget, so both need releasing. Hiding clears
  // the old row from view at once, while deleteLater() keeps it alive until control is back in the
  // event loop, in case its own mouse handler led here.
  while (QLayoutItem* item = rows_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  const QColor primary = theme.colorScheme.primary;
  QWidget* host = rows_->parentWidget();
  rows_->addWidget(sectionLabel(l10n::uiText(l10n::OnboardingText::welcomeSetup), host));
  // Needs both a notifier and a current user, which is what makes reading the email in the branch
  // below valid.
  const bool signedIn = actions_.auth && actions_.auth->user().has_value();
  if (signedIn) {
    const QColor green(0x2E, 0x7D, 0x32);
    auto* badge = new QLabel(l10n::uiText(l10n::OnboardingText::welcomeSignedIn));
    badge->setObjectName(QStringLiteral("signedInBadge"));
    badge->setStyleSheet(QStringLiteral("#signedInBadge { color: %1; background: #E8F5E9; border-radius: 6px; padding: 2px 6px; "
                                        "font-size: 11px; }")
                             .arg(green.name()));
    const QString email = actions_.auth->user()->email;
    rows_->addWidget(new WelcomeRow(ui::LucideIcon::circleCheck, l10n::uiText(l10n::OnboardingText::welcomeSignedIn), email, green, badge,
                                    [this] { choose(actions_.openSettings); }, host));
  } else {
    rows_->addWidget(new WelcomeRow(ui::LucideIcon::user, l10n::uiText(l10n::OnboardingText::welcomeSignIn),
                                    l10n::uiText(l10n::OnboardingText::welcomeSignInHint), primary, nullptr,
                                    [this] { choose(actions_.signIn); }, host));
  }
  rows_->addWidget(new WelcomeRow(ui::LucideIcon::plug, l10n::uiText(l10n::OnboardingText::welcomeAddIntegration),
                                  l10n::uiText(l10n::OnboardingText::welcomeAddIntegrationHint), primary, nullptr,
                                  [this] { choose(actions_.openIntegrations); }, host));
  rows_->addWidget(divider(host));
  rows_->addWidget(sectionLabel(l10n::uiText(l10n::OnboardingText::welcomeDashboard), host));
  rows_->addWidget(new WelcomeRow(ui::LucideIcon::settings, l10n::uiText(l10n::OnboardingText::welcomeSettings),
                                  l10n::uiText(l10n::OnboardingText::welcomeSettingsHint), primary, nullptr,
                                  [this] { choose(actions_.openSettings); }, host));
  rows_->addWidget(new WelcomeRow(ui::LucideIcon::plus, l10n::uiText(l10n::OnboardingText::welcomeAddWidget),
                                  l10n::uiText(l10n::OnboardingText::welcomeAddWidgetHint), primary, nullptr,
                                  [this] { choose(actions_.addWidget); }, host));
  rows_->addWidget(new WelcomeRow(ui::LucideIcon::sparkles, l10n::uiText(l10n::OnboardingText::welcomeOpenOnboarding),
                                  l10n::uiText(l10n::OnboardingText::welcomeOpenOnboardingHint), primary, nullptr,
                                  [this] {
                                    // This row reports the dialog as seen straight away, before
                                    // onboarding opens. The flag is set before the call so that
                                    // neither a nested call nor the destructor reports it again.
                                    if (!seenMarked_ && actions_.markSeen) {
                                      seenMarked_ = true;
                                      actions_.markSeen();
                                    }
                                    choose(actions_.openOnboarding);
                                  },
                                  host));
}

// Relies on show() blocking until the dialog closes, because the choice is read right after it. A
// null context shows nothing.
void showWelcomeDialog(QWidget* context, WelcomeDialogActions actions, bool phone) {
  if (!context) return;
  QPointer<QWidget> owner(context->window());
  auto* content = new WelcomeDialog(std::move(actions));
  // Shared with the signal handler, so the stored action outlives the content widget and can still
  // be called after the dialog has been destroyed.
  auto chosen = std::make_shared<std::function<void(QWidget*)>>();
  QObject::connect(content, &WelcomeDialog::rowChosen, content, [content, chosen](std::function<void(QWidget*)> action) {
    *chosen = std::move(action);
    // The dialog around the content closes; the action runs once it has.
    for (QWidget* w = content->parentWidget(); w; w = w->parentWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->reject();
        return;
      }
    }
  });
  ui::VadavuvDialogOptions<int> options;
  options.maxWidth = 480;
  options.useBottomSheet = phone;
  options.actions = std::vector<ui::VadavuvDialogAction<int>>{
      {l10n::uiText(l10n::OnboardingText::welcomeClose), 0, ui::VadavuvDialogActionStyle::cancel}};
  ui::VadavuvDialog::show<int>(context, content, options);
  // The dialog's own int result is ignored: the Close button or a dismissal leaves the stored
  // function empty, and nothing runs. The window may also have been destroyed while the dialog was
  // open, in which case its QPointer is null and the action is skipped.
  if (*chosen && owner) (*chosen)(owner);
}

}  // namespace vadavuv::onboarding

#include "moc_welcome_dialog.cpp"
