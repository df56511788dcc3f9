#pragma once

namespace mofan {

// Columns of a grid of studios by the window's width: 1 up to 600 px, 2 up
// to 1360, then one more above each of 1360, 1800, 2100, 2400 and 2700. The
// studio list and the task wizard's studio choice share it.
int studioGridColumns(int windowWidth);

} // namespace mofan
