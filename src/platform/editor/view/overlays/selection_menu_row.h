#pragma once
// One row of the selection menu: the item's icon and name, with the
// highlight background while it is the highlighted row.
#include "platform/editor/view/overlays/overlay_row.h"
#include "platform/editor/view/overlays/selection_menu_item.h"

namespace mofan {

class EditorState;

class SelectionMenuRow : public OverlayRow {
    Q_OBJECT

public:
    SelectionMenuRow(EditorState& state, const SelectionMenuItem& item, const SelectionMenuStyle& style,
                     QWidget* parent);

    QString name() const { return name_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildIcon();

    EditorState& state_;
    const SelectionMenuItem& item_;
    const SelectionMenuStyle& style_;
    QString name_;
    QWidget* icon_ = nullptr;
    bool highlighted_ = false;
};

} // namespace mofan
