#pragma once
// The few Material icons the application draws, by their code point in the
// Material Icons font: drawn from their outlines (no icon font is shipped), so
// they tint and scale like the SVG icons. An unknown code point draws nothing.
#include <QColor>

class QWidget;

namespace mofan {

class SvgIcon;

namespace material {
inline constexpr int kArrowBackIosNew = 61059;
inline constexpr int kArrowForwardIos = 61068;
inline constexpr int kExpandMore = 61757;
inline constexpr int kChevronRight = 63533;
inline constexpr int kAdd = 0xE047;
inline constexpr int kArrowDropDown = 0xE098;
// arrow_forward_ios under its older code point, as the user menu names it.
inline constexpr int kMenuChevron = 57500;
} // namespace material

// An icon of size x size, tinted with `color` (the foreground colour around it
// when invalid).
SvgIcon* materialIcon(int codePoint, int size, QColor color = {}, QWidget* parent = nullptr);

} // namespace mofan
