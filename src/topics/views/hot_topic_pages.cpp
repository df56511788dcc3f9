/*
 * Registers the builders of the hot-topic pages and carries their data through the route extra.
 * Each open function puts one value into a map under a fixed key and goes to its route; the
 * builder for that route takes it out again with the matching FromExtra function. The key and the
 * stored type must therefore agree on both sides: "hotData" for a summary, "item" for a detail
 * item.
 */
#include "topics/views/hot_topic_pages.h"

#include "topics/state/index_bloc.h"
#include "topics/views/hot_detail_page.h"
#include "topics/views/hot_source_list_page.h"
#include "topics/views/hot_topics_page.h"

#include "kit/layout/centred_box.h"
#include "kit/text/general_text.h"
#include "shell/root/root_view.h"
#include "shell/router/navigation.h"

namespace mofan {

namespace {

// What a hot-topic route shows when it cannot build its page (no bloc, or
// an extra without the value the page needs).
QWidget* unavailablePage()
{
    return centredBox(new GeneralText(QStringLiteral("数据加载失败，请重试")));
}

// An extra that is not a map and a map without the key both give an invalid QVariant, so callers
// need to handle only one kind of absence.
QVariant extraValue(const RouteExtra& extra, const char* key)
{
    if (extra.typeId() != QMetaType::QVariantMap)
        return {};
    return extra.toMap().value(QLatin1String(key));
}

} // namespace

std::optional<HotSourceSummary> hotSummaryFromExtra(const RouteExtra& extra)
{
    const QVariant value = extraValue(extra, "hotData");
    // The type is compared first because value<T>() returns a default-constructed summary when it
    // cannot convert, which would pass for a real but empty source.
    if (value.metaType() != QMetaType::fromType<HotSourceSummary>())
        return std::nullopt;
    return value.value<HotSourceSummary>();
}

std::optional<HotDetailItem> hotDetailItemFromExtra(const RouteExtra& extra)
{
    return hotDetailItemFromVariant(extraValue(extra, "item"));
}

void openHotSourceList(const HotSourceSummary& summary)
{
    QVariantMap extra;
    extra.insert(QStringLiteral("hotData"), QVariant::fromValue(summary));
    goToPage(routes::myPaginatedList, extra);
}

void openHotDetail(const HotDetailItem& item)
{
    QVariantMap extra;
    extra.insert(QStringLiteral("item"), hotDetailItemToVariant(item));
    goToPage(routes::myHotDetail, extra);
}

// The builders capture nothing; each looks up its bloc or extra when its page is built, not at
// registration.
void addHotTopicPages(RootPageTable& pages)
{
    pages[routes::my] = [](const PageContext& page) -> QWidget* {
        auto bloc = page.root.read<IndexBloc>();
        return bloc ? new HotTopicsPage(bloc) : unavailablePage();
    };
    pages[routes::myPaginatedList] = [](const PageContext& page) -> QWidget* {
        auto bloc = page.root.read<IndexBloc>();
        const auto summary = hotSummaryFromExtra(page.extra);
        // Both are dereferenced below, so either one missing ends here, before any event is sent.
        if (!bloc || !summary)
            return unavailablePage();
        // Asks for page 0 of this source, by its name, before the list page is created on the same
        // bloc.
        bloc->add(IndexEventFetchPage{summary->name, 0});
        return new HotSourceListPage(*summary, bloc);
    };
    // A missing item still gives a HotDetailPage, built on an empty HotItem, not the unavailable
    // page.
    pages[routes::myHotDetail] = [](const PageContext& page) -> QWidget* {
        const auto item = hotDetailItemFromExtra(page.extra);
        // Without an item the page has no address to show: "无效的链接".
        return new HotDetailPage(item.value_or(HotDetailItem(HotItem{})));
    };
}

} // namespace mofan
