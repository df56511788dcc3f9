#pragma once
// The small toolbar that floats over a selected range of text. It follows
// the selection: shown for a range (not for a caret, a block selection, a
// selection whose extra information disables the toolbar, or while a field
// inside a block has the keyboard focus), holding the
// items whose show tests pass, rebuilt at every selection change and kept
// over the selection while the editor scrolls.
#include "platform/editor/view/overlays/floating_toolbar_item.h"
#include "platform/editor/view/overlays/overlay_panel.h"
#include "records/broadcast.h"

#include <QPointer>

#include <vector>

class QHBoxLayout;

namespace mofan {

class FloatingToolbar : public OverlayPanel {
    Q_OBJECT

public:
    FloatingToolbar(EditorWidget& editor, std::vector<FloatingToolbarItem> items);
    ~FloatingToolbar() override;

    // The ids of the shown items, with "|" for each separator.
    QStringList shownLayout() const;
    // The widget of shown item `id`, when shown.
    QWidget* itemWidget(const QString& id) const;
    // Builds the toolbar for the current selection, or hides it.
    void refresh();
    // Replaces the items (the layout direction changed); an open toolbar
    // shows the new ones at once.
    void setItems(std::vector<FloatingToolbarItem> items);
    const std::vector<FloatingToolbarItem>& items() const { return items_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool wanted() const;
    void clearItems();
    void place();

    QPointer<EditorWidget> editor_;
    std::vector<FloatingToolbarItem> items_;
    QHBoxLayout* layout_ = nullptr;
    // Shown entries in order: an item's widget with its id, or a separator
    // (an empty id).
    std::vector<std::pair<QString, QWidget*>> shown_;
    Subscription selections_;
    Subscription transactions_;
};

} // namespace mofan
