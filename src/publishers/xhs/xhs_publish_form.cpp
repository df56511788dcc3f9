/*
 * Lays out the Xiaohongshu publish form and provides the function that makes it. The constructor
 * passes the services and lookups to the shared typed form and starts it. build() places the
 * title, pictures, text, location and time in that order, filling them from the shown record,
 * except for the location, which comes from the component.
 */
#include "publishers/xhs/xhs_publish_form.h"

#include "kit/i18n/localization.h"

namespace mofan {

namespace {
constexpr int kXhsTitleMax = 20;
constexpr QSize kXhsPictureSlot {120, 90};
constexpr int kXhsPictureMax = 18;
constexpr int kXhsLocationLabelWidth = 72;
} // namespace

XhsPublishForm::XhsPublishForm(XhsPublishComponent* component, PublishFormServices services, PublishFormLookups lookups)
    : TypedPublishForm(component, QStringLiteral("xiaohongshu"), std::move(services), std::move(lookups))
{
    // Started here and not in the base constructor, because a virtual call made while the base is
    // under construction cannot reach this class's build().
    start();
}

void XhsPublishForm::build()
{
    const ViewXhsEntity& record = shown();
    placeTitle("platform.publish.xhs.titleHintText", kXhsTitleMax, true);
    // The subtitle spells out the limit of 18 in its text, so it has to change together with
    // kXhsPictureMax.
    placeImages({.label = i18n("platform.publish.xhs.pictures"),
                 .slotSize = kXhsPictureSlot,
                 .maximum = kXhsPictureMax,
                 .coverTypes = {{CoverType::Single, QStringLiteral("单图")},
                                {CoverType::Triple, QStringLiteral("三图")},
                                {CoverType::None, QStringLiteral("不设置封面")}},
                 .mode = coverTypeFromNumber(record.coverType),
                 .images = recordPictures(record.viewXhsMedia),
                 .subtitle = QStringLiteral("(自动从正文中读取，不超过18张)")});
    placeDescription(
        [record](PublishContentFieldParams params, PublishContentFieldServices services) -> PublishContentField* {
            // The lambda holds its own copy of the record, so the field can be made from it
            // whatever happens to the entity behind shown().
            return new XhsContentField(record, std::move(params), std::move(services));
        },
        {.labelKey = QStringLiteral("name"),
         .subtitleKey = QStringLiteral("view_num_format"),
         .trailingText = i18n("platform.publish.xhs.topicTrailing2")},
        {.labelKey = QStringLiteral("name")});
    placeLocation(typedComponent()->selectedLocation(), kXhsLocationLabelWidth);
    placeTime(record.immediatelyPublish, record.delayAt);
}

PublishComponent* makeXhsPublishForm(const PublishRecord& record, const ViewEntity& document,
                                     const PublishFormServices& services, const PublishFormLookups& lookups,
                                     QWidget* parent)
{
    return makePlatformPublishForm<XhsPublishComponent, XhsPublishForm, ViewXhsEntity>(record, document, services,
                                                                                      lookups, parent);
}

} // namespace mofan
