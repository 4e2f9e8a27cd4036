/*
 * Builds the form that edits a widget document by hand, and the preview that draws the same
 * document as a dashboard tile. The form keeps one working copy: an edit in the header or in the
 * view's editor goes through report() into that copy, out to the owner, and back to both editors.
 * A document from the owner enters through setWidget(), which either refills the present editors
 * or builds new ones. The preview is driven separately, by document and controller tag, and swaps
 * between a loading indicator and the tile.
 */
#include "features/home/widget_add/widget_manual_edit_section.h"

#include <QAbstractScrollArea>

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/widget_editor/widget_header_editor.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "features/home/dashboard_widget/vadavuv_widget_widget.h"
#include "features/home/dashboard_widget/widget_controllers.h"
#include "features/home/dashboard_widget/widget_kinds.h"
#include "features/training/screens/components/details_text.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

using ui::WidgetView;

namespace {

QLabel* centredText(const QString& text, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* label = training::styledLabel(text, theme.bodyMedium, parent, theme.colorScheme.onSurfaceVariant);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

}  // namespace

WidgetManualEditSection::WidgetManualEditSection(DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers, ui::VadavuvWidgetSpecV2 widget,
                                                 OnWidgetChanged onWidgetChanged, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), controllers_(controllers), widget_(std::move(widget)), onWidgetChanged_(std::move(onWidgetChanged)) {
  setObjectName(QStringLiteral("widgetManualEditSection"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  // Needs layout_ and widget_ in place: rebuild() adds the new editor to the one and picks its
  // form from the other.
  rebuild();
}

void WidgetManualEditSection::setWidget(const ui::VadavuvWidgetSpecV2& widget) {
  // Compared before widget_ is overwritten, as afterwards the two would always match and the
  // editor would never be made again.
  const bool sameEditor = widget.id == widget_.id && widget.view() == widget_.view();
  widget_ = widget;
  if (!sameEditor) {
    rebuild();
  } else if (handOver_) {
    handOver_(widget);
  }
}

void WidgetManualEditSection::setScrollingEditorMinimumHeight(int height) {
  // Kept as well as applied, so that an editor built later by rebuild() gets the same height.
  scrollingEditorMinimumHeight_ = height;
  if (scrollingEditor_) scrollingEditor_->setMinimumHeight(height);
}

void WidgetManualEditSection::report(const ui::VadavuvWidgetSpecV2& spec) {
  // Stored before the callback, which may call setWidget() and put a newer document here. That is
  // why the hand-over below passes widget_ and not `spec`.
  widget_ = spec;
  if (onWidgetChanged_) onWidgetChanged_(spec);
  // The header and the view's editor each hold a copy: the next edit in either must start from
  // this one, or it would hand back the other's change undone. The dialog may have changed it
  // in turn (a default title), and handed that back already.
  if (handOver_) handOver_(widget_);
}

void WidgetManualEditSection::rebuild() {
  if (editor_) {
    layout_->removeWidget(editor_);
    editor_->hide();
    // Deleted later, not now: an edit can lead here from inside the old editor's own signal,
    // through report() and an owner that answers with another view.
    editor_->deleteLater();
  }
  // The old function points at the header and editor being dropped. A kind without an editor sets
  // no new one, so it must be empty from here on.
  handOver_ = nullptr;
  const WidgetView view = widget_.view();
  auto* editor = new QWidget(this);
  auto* column = new QVBoxLayout(editor);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  const auto onChanged = [this](const ui::VadavuvWidgetSpecV2& spec) { report(spec); };

  const WidgetKindRow& kind = widgetKind(view);
  // Reads the working copy at the moment of the call, whereas the `widget_` passed in the request
  // below is the document at build time.
  const auto current = [this] { return widget_; };
  bool fills = false;
  QWidget* scrolling = nullptr;
  if (kind.editorForm == WidgetEditorForm::none) {
    // The Performance widget has nothing to set by design, also while being added: it says so
    // rather than that it cannot be edited.
    auto* text = centredText(view == WidgetView::performanceManagement ? l10n::uiText(l10n::HomeText::homePerformanceHasNoSettings)
                                                                        : QString::fromLatin1(kCannotEditWidgetText),
                             editor);
    text->setObjectName(QStringLiteral("cannotEditWidget"));
    column->addWidget(text);
  } else if (kind.editorForm == WidgetEditorForm::own) {
    // This form brings its own title fields, so no header is put above it and documents go
    // straight to its setSpec.
    WidgetEditor e = kind.editor(WidgetEditorRequest{services_, controllers_, widget_, current, onChanged, editor});
    fills = e.fills;
    if (fills) scrolling = e.widget;
    column->addWidget(e.widget, fills ? 1 : 0);
    handOver_ = std::move(e.setSpec);
  } else {
    auto* header = new ui::components::WidgetHeaderEditor(widget_, onChanged, editor);
    column->addWidget(header);
    if (kind.editor) {
      WidgetEditor e = kind.editor(WidgetEditorRequest{services_, controllers_, widget_, current, onChanged, editor});
      // An editor that scrolls its own sections takes the rest of the height: sized by its hint it
      // stopped part-way down, scrolling, above an empty band.
      fills = e.fills || e.widget->findChild<QAbstractScrollArea*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
      if (fills) scrolling = e.widget;
      column->addWidget(e.widget, fills ? 1 : 0);
      // Both parts get the document, so neither goes on from an older copy. The raw `header` is
      // valid as long as this editor is, and rebuild() drops the function together with it. The
      // wrapper itself is never empty, so a kind shown under the header has to supply a setSpec
      // that can be called.
      handOver_ = [header, setSpec = std::move(e.setSpec)](const ui::VadavuvWidgetSpecV2& spec) {
        header->setWidget(spec);
        setSpec(spec);
      };
    } else {
      // The view's own editor is not part of this build yet; title and header still edit.
      auto* note = centredText(l10n::uiText(l10n::HomeText::homeMoreSettingsNotAvailable), editor);
      note->setObjectName(QStringLiteral("editorUnavailable"));
      column->addWidget(note);
      handOver_ = [header](const ui::VadavuvWidgetSpecV2& spec) { header->setWidget(spec); };
    }
  }
  // With nothing to take the spare height, the stretch does, and a short form stays at the top.
  if (!fills) column->addStretch();
  // Null for a form that does not scroll, so a later minimum height is not applied to it.
  scrollingEditor_ = scrolling;
  if (scrolling) scrolling->setMinimumHeight(scrollingEditorMinimumHeight_);
  editor_ = editor;
  layout_->addWidget(editor_);
}

PreviewWidgetWrapper::PreviewWidgetWrapper(DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), controllers_(controllers) {
  setObjectName(QStringLiteral("widgetPreview"));
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(3, 3, 3, 3);
  loading_ = new QWidget(this);
  loading_->setObjectName(QStringLiteral("previewLoading"));
  auto* column = new QVBoxLayout(loading_);
  column->addWidget(new ui::VadavuvIconSvgBouncySpinAnimated(loading_), 0, Qt::AlignCenter);
  stack_->addWidget(loading_);
}

// Shows the document in the present tile where it can. A new tile is made only when there is none
// yet or when the tag differs, since the tag is given to a tile at construction.
void PreviewWidgetWrapper::setWidget(const ui::VadavuvWidgetSpecV2& widget, const QString& controllerTag) {
  const WidgetView view = widget.view();
  const bool needsController = viewNeedsPreviewController(view);
  // A view this build can make a controller for waits for it; the others show their tile (and
  // its "not available yet" state) at once.
  if (needsController && canMakeWidgetController(services_, view) &&
      !controllers_.contains(controllerTag)) {
    stack_->setCurrentWidget(loading_);
    // The document is not kept here, so the caller has to call again once the controller is
    // registered. An earlier tile stays in the stack, hidden, and is used again if its tag still
    // fits.
    return;
  }
  const std::optional<QString> tag =
      viewHasTileController(view) ? std::optional<QString>(controllerTag) : std::nullopt;
  auto* tile = qobject_cast<VadavuvWidgetWidget*>(tile_);
  if (!tile || tileTag_ != tag) {
    if (tile_) {
      stack_->removeWidget(tile_);
      tile_->hide();
      tile_->deleteLater();
    }
    tile = new VadavuvWidgetWidget(services_, controllers_, widget, false, tag, this);
    tile_ = tile;
    tileTag_ = tag;
    stack_->addWidget(tile_);
  } else {
    tile->setWidgetSpec(widget);
  }
  stack_->setCurrentWidget(tile_);
}

bool PreviewWidgetWrapper::showsLoading() const { return stack_->currentWidget() == loading_; }

// Null while loading, even if an earlier tile still exists behind the indicator, and null before
// the first tile is made.
QWidget* PreviewWidgetWrapper::tile() const { return showsLoading() ? nullptr : tile_; }

void PreviewWidgetWrapper::setHighlight(double level) {
  highlight_ = std::clamp(level, 0.0, 1.0);
  update();
}

// Both opacities scale with the level: at 0.5 the fill has alpha 0.075 and the border 0.15. At 0
// nothing is drawn.
void PreviewWidgetWrapper::paintEvent(QPaintEvent*) {
  if (highlight_ <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor primary = ui::currentTheme().colorScheme.primary;
  QColor glow = primary;
  glow.setAlphaF(static_cast<float>(0.15 * highlight_));
  QPainterPath outer;
  outer.addRoundedRect(QRectF(rect()), 10, 10);
  p.fillPath(outer, glow);
  primary.setAlphaF(static_cast<float>(0.3 * highlight_));
  p.setPen(QPen(primary, 2));
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

}  // namespace vadavuv::home

#include "moc_widget_manual_edit_section.cpp"
