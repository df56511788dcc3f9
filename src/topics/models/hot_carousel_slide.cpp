/*
 * Flattens the hot lists into one list of slides, source by source, keeping the order within a
 * source. Slides copy their items, so the result does not depend on the reply staying alive.
 */
#include "topics/models/hot_carousel_slide.h"

#include "topics/models/hot_sources.h"

namespace mofan {

namespace {
constexpr qsizetype kItemsPerSource = 6;
} // namespace

QList<HotCarouselSlide> pickCarouselItems(const HotData& data)
{
    static const QStringList skipped = {hot_sources::baidu, hot_sources::weibo, hot_sources::kr36,
                                        hot_sources::sspai};
    QList<HotCarouselSlide> slides;
    for (const QString& key : hotSourceDisplayOrder()) {
        const auto& reply = data.source(key);
        if (!reply || skipped.contains(key))
            continue;
        const QList<HotItem>& items = reply.value().items;
        // A source with 4 items gives 4 slides, one with 10 gives 6, and an empty one gives none.
        for (qsizetype i = 0; i < std::min(items.size(), kItemsPerSource); ++i)
            slides.append(HotCarouselSlide{key, items[i]});
    }
    return slides;
}

} // namespace mofan
