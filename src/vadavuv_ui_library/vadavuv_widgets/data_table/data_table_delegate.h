#pragma once

class QStyledItemDelegate;
class QWidget;

namespace vadavuv::ui {

class DataTableModel;

// Tag chips and the menu button; everything else draws as plain text.
// `table` is the data table, the delegate's parent and the source of its font.
QStyledItemDelegate* newDataTableDelegate(QWidget* table, DataTableModel* model);

}  // namespace vadavuv::ui
