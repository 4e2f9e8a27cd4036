/*
 * Keeps full-screen pages stacked over a home widget and shows the top one. push() puts a page in
 * both the stacked layout and pushed_, and removePage() takes it out of both; the home widget is
 * only in the layout, so popping can't remove it. A page finds its navigator by walking up its
 * parents, which is how its back button reaches pop(). When a resize leaves the navigator wide and
 * an opener is set, pages marked as detail screens give up their content to that opener and leave
 * the stack.
 */
#include "navigation/page_navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/detail_view_opener.h"
#include "navigation/dialog_host.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <algorithm>

namespace vadavuv::navigation {

// The layouts make the page the parent of `child` and of the shown actions; a null `child` leaves
// only the bar. Both builders run in here, so for a page made without a parent
// PageNavigator::of(context) still finds nothing.
MaterialPageWithActions::MaterialPageWithActions(const QString& title, QWidget* child, std::vector<QWidget*> actions,
                                                 ActionsBuilder actionsBuilder,
                                                 ActionWidgetBuilder actionsWidgetBuilder, QWidget* parent)
    : QWidget(parent),
      title_(new QLabel(title)),
      child_(child),
      back_(new ui::VadavuvIconButton(ui::LucideIcon::arrowLeft, 18, true)),
      actionsLayout_(new QHBoxLayout) {
  setObjectName(QStringLiteral("pushedPage"));
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("pushedPageTitleBar"));
  bar->setFixedHeight(52);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(8, 0, 12, 0);
  back_->setObjectName(QStringLiteral("pushedPageBackButton"));
  back_->setTooltipText(l10n::uiText(l10n::ShellText::back));
  back_->setOnPressed([this] {
    // Looked up at press time, because the page is usually built before it is pushed. Outside a
    // navigator the press does nothing.
    if (PageNavigator* navigator = PageNavigator::of(this)) navigator->pop();
  });
  barLayout->addWidget(back_);
  barLayout->addSpacing(8);
  title_->setFont(theme.titleMedium.withWeight(600).font());
  QPalette pal = title_->palette();
  pal.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
  title_->setPalette(pal);
  barLayout->addWidget(title_, 1);
  barLayout->addLayout(actionsLayout_);
  layout->addWidget(bar);
  if (child_) layout->addWidget(child_, 1);

  // The first rule that gives actions wins.
  std::vector<QWidget*> shown;
  if (actionsWidgetBuilder) {
    // This builder decides even when it returns null: the bar is then empty, and the passed
    // actions are still deleted because no layout takes them over.
    if (QWidget* action = actionsWidgetBuilder(this)) shown.push_back(action);
    for (QWidget* unused : actions) delete unused;
  } else if (actionsBuilder) {
    // An empty list is an answer too and drops the passed actions; only nullopt falls back to
    // them.
    if (auto built = actionsBuilder(this)) {
      shown = *built;
      for (QWidget* unused : actions) delete unused;
    } else {
      shown = std::move(actions);
    }
  } else {
    shown = std::move(actions);
  }
  for (QWidget* action : shown) actionsLayout_->addWidget(action);
}

QString MaterialPageWithActions::title() const { return title_->text(); }

void MaterialPageWithActions::setTitleText(l10n::TextKey title) {
  titleText_ = title;
  title_->setText(l10n::uiText(title));
}

void MaterialPageWithActions::changeEvent(QEvent* event) {
  // The shell builds its pages again on a language change; a pushed page stays, so its bar follows.
  if (event->type() == QEvent::LanguageChange) {
    back_->setTooltipText(l10n::uiText(l10n::ShellText::back));
    // A title given as a plain string has no key here and stays as it is.
    if (titleText_) title_->setText(l10n::uiText(*titleText_));
  }
  QWidget::changeEvent(event);
}

QWidget* MaterialPageWithActions::takeChild() {
  QWidget* child = child_;
  // Cleared so that a second call gives null. Without a parent the content belongs to the caller
  // and outlives the page.
  child_ = nullptr;
  if (child) {
    layout()->removeWidget(child);
    child->setParent(nullptr);
  }
  return child;
}

std::vector<QWidget*> MaterialPageWithActions::actions() const {
  std::vector<QWidget*> list;
  for (int i = 0; i < actionsLayout_->count(); ++i) {
    if (QWidget* w = actionsLayout_->itemAt(i)->widget()) list.push_back(w);
  }
  return list;
}

void MaterialPageWithActions::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ui::currentTheme().pageBackground);
}

PageNavigator::PageNavigator(QWidget* home, QWidget* parent)
    : QWidget(parent), home_(home), stack_(new QStackedLayout(this)) {
  setObjectName(QStringLiteral("pageNavigator"));
  stack_->setContentsMargins(0, 0, 0, 0);
  if (home_) stack_->addWidget(home_);
}

PageNavigator::~PageNavigator() = default;

void PageNavigator::push(QWidget* page) {
  if (!page) return;
  // Held as a QPointer, so a page deleted elsewhere turns null here instead of dangling. Such
  // entries stay in the list, and the methods that read it skip them.
  pushed_.emplace_back(page);
  stack_->addWidget(page);
  stack_->setCurrentWidget(page);
  Q_EMIT pagesChanged();
}

void PageNavigator::pop() {
  if (QWidget* top = topPage()) removePage(top);
}

bool PageNavigator::removePage(QWidget* page) {
  if (!page) return false;
  const auto it = std::find_if(pushed_.begin(), pushed_.end(), [page](const QPointer<QWidget>& p) { return p == page; });
  if (it == pushed_.end()) return false;
  // Erased before topPage() is asked, so that it names the page to show next. With A and B pushed,
  // removing B shows A, while removing A leaves B on top.
  pushed_.erase(it);
  stack_->removeWidget(page);
  // The press that asked for this may still run inside the page.
  page->hide();
  page->deleteLater();
  QWidget* next = topPage();
  stack_->setCurrentWidget(next ? next : home_);
  Q_EMIT pagesChanged();
  return true;
}

QWidget* PageNavigator::pageHolding(const QWidget* widget) const {
  if (!widget) return nullptr;
  for (const auto& page : pushed_) {
    // isAncestorOf() is false for the page itself, hence the separate comparison.
    if (page && (page == widget || page->isAncestorOf(widget))) return page;
  }
  return nullptr;
}

void PageNavigator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (opener_ && !ui::app_layout::isMobileSize(static_cast<const QWidget*>(this))) moveDetailScreensOut();
}

void PageNavigator::moveDetailScreensOut() {
  // Gathered first, because removePage() erases from pushed_ and would invalidate a loop over it.
  std::vector<MaterialPageWithActions*> pages;
  for (const auto& page : pushed_) {
    auto* material = qobject_cast<MaterialPageWithActions*>(page.data());
    if (material && material->isDetailScreen()) pages.push_back(material);
  }
  for (MaterialPageWithActions* page : pages) {
    const QString title = page->title();
    // Detached before removePage(), which would otherwise delete the content along with its page.
    // The QPointer tells afterwards whether the content still exists.
    QPointer<QWidget> content = page->takeChild();
    removePage(page);
    if (!content) continue;
    opener_->openInDetailView(content, title);
    // Taken off its page it was hidden; in its window it shows again.
    if (content && content->parentWidget()) content->show();
  }
}

int PageNavigator::depth() const {
  int n = 0;
  // Counts live pages only: A, a deleted page and C give 2.
  for (const auto& page : pushed_) n += page ? 1 : 0;
  return n;
}

QWidget* PageNavigator::topPage() const {
  for (auto it = pushed_.rbegin(); it != pushed_.rend(); ++it) {
    if (*it) return *it;
  }
  return nullptr;
}

PageNavigator* PageNavigator::of(const QWidget* widget) {
  // Starts at the parent, so a navigator passed in finds one around it and not itself.
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* navigator = qobject_cast<PageNavigator*>(w)) return navigator;
  }
  return nullptr;
}

PageNavigator* PageNavigator::ofWindow(const QWidget* widget) {
  // An enclosing navigator comes first, then the widget itself if it is one, and only then a
  // search through the whole window.
  if (PageNavigator* navigator = of(widget)) return navigator;
  if (!widget) return nullptr;
  if (auto* self = qobject_cast<PageNavigator*>(const_cast<QWidget*>(widget))) return self;
  return widget->window()->findChild<PageNavigator*>();
}

PageNavigatorDialogHost::PageNavigatorDialogHost(PageNavigator* navigator) : navigator_(navigator) {}

PageNavigatorDialogHost::~PageNavigatorDialogHost() = default;

void PageNavigatorDialogHost::attach(PageNavigator* navigator) { navigator_ = navigator; }

QWidget* PageNavigatorDialogHost::dialogParent() const { return pageNavigator(); }

// dialogParent() goes through here as well, so after attach() both answer with the new navigator.
PageNavigator* PageNavigatorDialogHost::pageNavigator() const { return static_cast<PageNavigator*>(navigator_.data()); }

}  // namespace vadavuv::navigation

#include "moc_page_navigator.cpp"
