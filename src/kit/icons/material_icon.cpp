#include "kit/icons/material_icon.h"

#include "kit/icons/svg_icon.h"

#include <QByteArray>

namespace mofan {

namespace {

// Outlines on the icons' 24 x 24 grid.
const char* outline(int codePoint)
{
    switch (codePoint) {
    case material::kArrowBackIosNew:
        return "M17.77 3.77 16 2 6 12l10 10 1.77-1.77L9.54 12z";
    case material::kArrowForwardIos:
    case material::kMenuChevron:
        return "M6.23 20.23 8 22l10-10L8 2 6.23 3.77 14.46 12z";
    case material::kExpandMore:
        return "M16.59 8.59 12 13.17 7.41 8.59 6 10l6 6 6-6z";
    case material::kChevronRight:
        return "M10 6 8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z";
    case material::kAdd:
        return "M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6z";
    case material::kArrowDropDown:
        return "m7 10 5 5 5-5z";
    default:
        return nullptr;
    }
}

} // namespace

SvgIcon* materialIcon(int codePoint, int size, QColor color, QWidget* parent)
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">";
    if (const char* d = outline(codePoint))
        svg += QByteArray("<path d=\"") + d + "\"/>";
    svg += "</svg>";
    return SvgIcon::fromData(svg, QSize(size, size), color, parent);
}

} // namespace mofan
