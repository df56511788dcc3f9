#pragma once
// The distances of the interface (paddings, gaps, margins), in pixels: a
// 4 px grid, the half steps between its small steps that dense rows and
// chips need, and the two odd steps around kXs. A screen builds its paddings
// and gaps from these steps; a distance that is no step (the large gaps of
// one layout) stays a literal with its reason beside it.
namespace mofan::spaceStep {

// The 4 px grid.
inline constexpr int kXs = 4;
inline constexpr int kSm = 8;
inline constexpr int kMd = 12;
inline constexpr int kLg = 16;
inline constexpr int kXl = 20;
inline constexpr int k2xl = 24;
inline constexpr int k3xl = 32;
inline constexpr int k4xl = 40;
inline constexpr int k5xl = 48;
inline constexpr int k6xl = 64;

// Half steps: 2 px below kXs and between two neighbouring small steps.
inline constexpr int k2xs = 2;
inline constexpr int kXsSm = 6;
inline constexpr int kSmMd = 10;
inline constexpr int kMdLg = 14;
inline constexpr int kLgXl = 18;

// One pixel either side of kXs: tight labels, badges and editor blocks.
inline constexpr int kXsMinus = 3;
inline constexpr int kXsPlus = 5;

} // namespace mofan::spaceStep
