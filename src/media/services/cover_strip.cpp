/*
 * Converts between seconds of the video and pixel positions on the strip with plain arithmetic.
 */
#include "media/services/cover_strip.h"

#include <algorithm>
#include <cmath>

namespace mofan {

QList<int> coverStripOffsets(double durationSeconds)
{
    // 100 s gives a step of 12, so the offsets are 0, 12 and so on to 96, then 100. Below 8 s the
    // step is 0 and the first nine are all 0.
    const int step = int(std::trunc(durationSeconds / 8));
    QList<int> offsets;
    for (int i = 0; i < kCoverStripFrameCount - 1; ++i)
        offsets.append(i * step);
    offsets.append(int(std::trunc(durationSeconds)));
    return offsets;
}

QString coverTimeLabel(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

double coverSliderSeconds(double durationSeconds, double sliderX)
{
    return durationSeconds * (sliderX / kCoverSliderRange);
}

// On a strip 400 wide a press at 10 gives 0, one at 200 gives 180 and one at 395 gives 360.
double coverSliderXForPress(double pointerX, double stripWidth)
{
    // The upper limit wins on a strip narrower than one thumbnail.
    return std::min(std::max(pointerX - kCoverStripThumbWidth / 2, 0.0), stripWidth - kCoverStripThumbWidth);
}

} // namespace mofan
