#pragma once
// One row of the workspace's small menus (a card's actions, the new-document
// kinds): an icon, a gap and a one-line label, lit under the pointer; a click
// runs the row's action.
#include "kit/hover/tap_area.h"

#include <QColor>

#include <functional>
#include <optional>

class QLabel;

namespace mofan {

class MenuActionRow : public TapArea {
    Q_OBJECT
public:
    struct Params {
        QString icon;
        int iconSize = 16;
        QString label;
        std::optional<int> labelSize {};
        QColor color {}; // icon and label; the theme's when invalid
        int height = 32;
        int sidePadding = 16;
        int gap = 8;
        std::function<void()> onClick {};
    };

    explicit MenuActionRow(Params params, QWidget* parent = nullptr);

    QString label() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_ = nullptr;
};

} // namespace mofan
