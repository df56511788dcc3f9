#pragma once
// How the document grid of the publish page spreads its cards over a width:
// the cards stay 212 wide, at least 12 apart, with 20 free at each side, and
// what width is left over widens the gaps. Rows stand the gap and 8 more
// apart; cells are square.
namespace mofan {

inline constexpr int kViewGridCardWidth = 212;
inline constexpr int kViewGridMinGap = 12;
inline constexpr int kViewGridSide = 20;
inline constexpr int kViewGridRowExtra = 8;

struct ViewGridColumns {
    int count = 1;
    double gap = kViewGridMinGap;

    // Between the bottom of one row of cells and the top of the next.
    double rowGap() const { return gap + kViewGridRowExtra; }
    // Where column `column` begins, from the grid's left edge.
    double left(int column) const { return kViewGridSide + column * (kViewGridCardWidth + gap); }

    bool operator==(const ViewGridColumns&) const = default;
};

// The columns for a grid `width` wide: as many as fit with the smallest gap
// (one when none or one fits, with that gap).
ViewGridColumns viewGridColumns(int width);

} // namespace mofan
