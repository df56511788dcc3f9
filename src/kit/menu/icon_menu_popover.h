#pragma once
// Wraps an editor menu trigger: pointer events pass to the child unchanged
// and nothing else reacts to them on the way.
#include <QWidget>

namespace mofan {

class IconMenuPopover : public QWidget {
    Q_OBJECT
public:
    explicit IconMenuPopover(QWidget* child, QWidget* parent = nullptr);
};

} // namespace mofan
