/*
 * Lays out the WeChat Channels form from the record being shown and the choices its component
 * already holds. Most fields come from placing helpers the form inherits, which build() calls with
 * this platform's sizes and keys. The event field is assembled here instead, joining a search over
 * the lookups to changes reported through send().
 */
#include "publishers/shipinhao/shipinhao_publish_form.h"

#include "publishing/forms/publish_search_select_fields.h"

namespace mofan {

namespace {
constexpr int kChannelsTitleMax = 20;
constexpr int kChannelsLabelWidth = 100;
constexpr int kChannelsEventWidth = 300;
constexpr int kChannelsListHeight = 200;
constexpr int kChannelsFirstCollectionCursor = 1;
} // namespace

ShipinhaoPublishForm::ShipinhaoPublishForm(ShipinhaoPublishComponent* component, PublishFormServices services,
                                           PublishFormLookups lookups)
    : TypedPublishForm(component, QStringLiteral("shipinhao"), std::move(services), std::move(lookups))
{
    // Called from this constructor's body, where virtual calls reach this class's build(). During
    // the base class's construction they would not.
    start();
}

void ShipinhaoPublishForm::build()
{
    const ViewShipinhaoEntity& record = shown();
    placeTitle("platform.publish.shipinhao.titleHintText", kChannelsTitleMax, false);
    placeDescription(
        [record](PublishContentFieldParams params, PublishContentFieldServices services) -> PublishContentField* {
            // The closure holds its own copy of the record, since capturing a reference by value
            // copies the object. A field made from it shows the values as they were when build()
            // ran.
            return new ShipinhaoContentField(record, std::move(params), std::move(services));
        },
        {}, {.labelKey = QStringLiteral("nickname"), .avatarKey = QStringLiteral("headImgUrl")});
    // The same cover paths decide how an added cover is sent: for this platform
    // addVideoCoverMedia() also names the media type.
    placeVideoCover(shipinhaoCoverMediaPaths(), recordVideoPath(record.viewShipinhaoMedia),
                    recordCover(record.viewShipinhaoMedia));
    placeLocation(typedComponent()->selectedLocation(), kChannelsLabelWidth);
    // The cursor is passed by address, so it lives in the component and not in the form, and the
    // component has to outlive whatever uses the pointer.
    placeCollection(typedComponent()->selectedCollection(), &typedComponent()->collectionCursor,
                    kChannelsFirstCollectionCursor);
    placeEvent();
    placeTime(record.immediatelyPublish, record.delayAt);
}

void ShipinhaoPublishForm::placeEvent()
{
    // Choosing and clearing both report under the "event" key. Clearing passes a null item through
    // the same conversion as a choice, so both take one route.
    place<PublishSearchSelectField>(keyOf("event"), [this] {
        return new PublishSearchSelectField(
            {.selected = typedComponent()->selectedEvent(),
             .listHeight = kChannelsListHeight,
             .labelWidth = kChannelsLabelWidth,
             .width = kChannelsEventWidth,
             .onClear = [this] { send(QStringLiteral("event"), publishChosenItemText(nullptr)); },
             .onSelected = [this](std::shared_ptr<const Json> data,
                                  const QList<DropdownItemModel>&) { send(QStringLiteral("event"), publishChosenItemText(data)); },
             .search = [events = lookups().events, record = record()](QString text) {
                 // Works on captured copies of the lookup and the record, so a search under way
                 // doesn't read the form. The record is the one current when the field was made,
                 // and an unset lookup gives an empty list.
                 return lookUpItems(events, record, text);
             }});
    });
}

PublishComponent* makeShipinhaoPublishForm(const PublishRecord& record, const ViewEntity& document,
                                           const PublishFormServices& services, const PublishFormLookups& lookups,
                                           QWidget* parent)
{
    return makePlatformPublishForm<ShipinhaoPublishComponent, ShipinhaoPublishForm, ViewShipinhaoEntity>(
        record, document, services, lookups, parent);
}

} // namespace mofan
