#pragma once
// The frame strip of the cover editor: where its ten frames are taken, what
// the marker's time label reads, and where a press on the strip puts the
// marker.
#include <QList>
#include <QString>

namespace mofan {

inline constexpr int kCoverStripFrameCount = 10;
inline constexpr double kCoverStripThumbWidth = 40;
inline constexpr double kCoverStripThumbHeight = 80;
// The marker's range: the strip's 400 less one thumbnail.
inline constexpr double kCoverSliderRange = 360;

// Whole-second offsets: i × (duration / 8, truncated) for the first nine and
// the truncated duration for the last.
QList<int> coverStripOffsets(double durationSeconds);

// "mm:ss" with at least two digits each (7509 s reads "125:09").
QString coverTimeLabel(int seconds);

// The seconds the marker at `sliderX` stands for (a real; truncate for whole seconds).
double coverSliderSeconds(double durationSeconds, double sliderX);

// The marker's x for a press at `pointerX` on a strip `stripWidth` wide: it
// centres on the pointer and stays on the strip.
double coverSliderXForPress(double pointerX, double stripWidth);

} // namespace mofan
