/*
 * Lets the user pick a colour in an app-styled dialog that embeds Qt's colour dialog. Callers get
 * a picker from the lookup at the end, which prefers the one in the widget's editor services and
 * otherwise uses a shared default.
 */
#include "common_components/editor_services/editor_services.h"

#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QColorDialog>

namespace vadavuv::ui::components {
namespace {

class DialogColorPicker : public ColorPickerLayer {
 public:
  std::optional<QColor> pickColor(QWidget* context, const QColor& initial,
                                  std::function<void(const QColor&)> onPicked) override {
    auto* picker = new QColorDialog(initial);
    // A QColorDialog is a window of its own by default; as a plain widget it can sit inside the
    // app's dialog.
    picker->setWindowFlags(Qt::Widget);
    // The surrounding dialog brings Cancel and Save, so Qt's own buttons are off, and a native
    // platform dialog could not be embedded.
    picker->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    // The callback follows every change while the dialog is open, before anything is saved; only
    // the return value tells whether the user confirmed.
    QObject::connect(picker, &QColorDialog::currentColorChanged, picker, [onPicked](const QColor& c) {
      if (onPicked) onPicked(c);
    });
    VadavuvDialogOptions<bool> options;
    options.title = QStringLiteral("Select a color");
    options.maxWidth = 800;
    options.actions = std::vector<VadavuvDialogAction<bool>>{
        {QStringLiteral("Cancel"), false, VadavuvDialogActionStyle::cancel},
        {QStringLiteral("Save"), true, VadavuvDialogActionStyle::primary}};
    QColor chosen = initial;
    QObject::connect(picker, &QColorDialog::currentColorChanged, picker, [&chosen](const QColor& c) { chosen = c; });
    const auto saved = VadavuvDialog::show<bool>(context, picker, options);
    if (saved && *saved) return chosen;
    return std::nullopt;
  }
};

}  // namespace

std::shared_ptr<ColorPickerLayer> defaultColorPickerLayer() {
  static const auto picker = std::make_shared<DialogColorPicker>();
  return picker;
}

ColorPickerLayer& colorPickerFor(const QWidget* widget) {
  const auto& layer = EditorServicesScope::of(widget).colorPicker;
  return layer ? *layer : *defaultColorPickerLayer();
}

}  // namespace vadavuv::ui::components
