#pragma once
// "选择图标": the template icons in a scrolling grid, 8 a row. A click on one
// hands it to onPicked and closes the dialog.
#include "kit/dialogs/dialog_surface.h"

#include <QList>

#include <functional>

namespace mofan {

class TapArea;

class TemplateIconPicker : public DialogSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 500;
    static constexpr int kColumns = 8;
    static constexpr int kCellGap = 12;

    explicit TemplateIconPicker(std::function<void(const QString&)> onPicked, QWidget* parent = nullptr);

    // One cell per icon, in the order of templateIconChoices().
    const QList<TapArea*>& cells() const { return cells_; }
    QWidget* grid() const { return grid_; }

private:
    std::function<void(const QString&)> onPicked_;
    QWidget* grid_ = nullptr;
    QList<TapArea*> cells_;
};

} // namespace mofan
