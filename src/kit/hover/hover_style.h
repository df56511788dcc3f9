#pragma once
// Look of a HoverBox while highlighted. Invalid colours take the theme's
// defaults (hover: the colour scheme's secondary colour; foreground: the
// scheme's on-surface colour).
#include <QColor>
#include <QMargins>

namespace mofan {

struct HoverStyle {
    QColor hoverColor {};
    QColor foregroundColor {};
    double borderRadius = 6;
    QMargins contentMargin {};

    bool operator==(const HoverStyle&) const = default;
};

} // namespace mofan
