#pragma once
// One slide of the hot carousel: a hot item and the key of its source.
#include "topics/models/hot_data.h"

namespace mofan {

struct HotCarouselSlide {
    QString sourceKey;
    HotItem item;
};
MOFAN_RECORD(HotCarouselSlide, sourceKey, item)

// The carousel's slides: the first six items of every source in the display
// order, leaving out baidu, weibo, 36kr and sspai (their items are texts
// without pictures) and sources without items; up to 30 in all.
QList<HotCarouselSlide> pickCarouselItems(const HotData& data);

} // namespace mofan
