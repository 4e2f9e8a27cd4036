#pragma once

class QStyledItemDelegate;

namespace vadavuv::ui {

class DataTableModel;
class VadavuvDataTable;

// Tag chips and the menu button; everything else draws as plain text.
QStyledItemDelegate* newDataTableDelegate(VadavuvDataTable* table, DataTableModel* model);

}  // namespace vadavuv::ui
