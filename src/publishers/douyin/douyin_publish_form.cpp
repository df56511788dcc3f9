/*
 * Lays out the Douyin fields from the component's record; the shared place functions it calls also
 * do the sending. The factory makes component and form, and the form's constructor runs start(),
 * which hands over the record and leads to the first build(). Later each refresh of the component
 * runs build() again, so it must only place fields and be fit to run many times.
 */
#include "publishers/douyin/douyin_publish_form.h"

#include "kit/i18n/localization.h"

namespace mofan {

namespace {
constexpr int kDouyinTitleMax = 30;
constexpr int kDouyinLabelWidth = 100;
constexpr int kDouyinFirstCollectionCursor = 0;
} // namespace

DouyinPublishForm::DouyinPublishForm(DouyinPublishComponent* component, PublishFormServices services,
                                     PublishFormLookups lookups)
    : TypedPublishForm(component, QStringLiteral("douyin"), std::move(services), std::move(lookups))
{
    // Last step here and not in a base constructor: it reaches follow() and build() through
    // virtual calls, which need typed_ set and this class constructed.
    start();
}

void DouyinPublishForm::build()
{
    const ViewDouyinEntity& record = shown();
    placeTitle("platform.publish.douyin.titleHintText", kDouyinTitleMax, false);
    placeDescription(
        [record](PublishContentFieldParams params, PublishContentFieldServices services) -> PublishContentField* {
            return new DouyinContentField(record, std::move(params), std::move(services));
        },
        {.labelKey = QStringLiteral("chaName"),
         .subtitleKey = QStringLiteral("viewNumFormat"),
         .trailingText = i18n("platform.publish.xhs.topicTrailing2")},
        {.labelKey = QStringLiteral("nickName"), .avatarKey = QStringLiteral("headImgUrl")});
    placeVideoCover(douyinCoverMediaPaths(), recordVideoPath(record.viewDouyinMedia),
                    recordCover(record.viewDouyinMedia));
    placeLocation(typedComponent()->selectedLocation(), kDouyinLabelWidth);
    // The component owns the cursor, so the address stays good for a field kept over several
    // builds.
    placeCollection(typedComponent()->selectedCollection(), &typedComponent()->collectionCursor,
                    kDouyinFirstCollectionCursor);
    placeTime(record.immediatelyPublish, record.delayAt);
}

PublishComponent* makeDouyinPublishForm(const PublishRecord& record, const ViewEntity& document,
                                        const PublishFormServices& services, const PublishFormLookups& lookups,
                                        QWidget* parent)
{
    return makePlatformPublishForm<DouyinPublishComponent, DouyinPublishForm, ViewDouyinEntity>(
        record, document, services, lookups, parent);
}

} // namespace mofan
