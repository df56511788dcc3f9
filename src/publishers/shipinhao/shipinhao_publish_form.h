#pragma once
// The WeChat Channels form: the title (at most 20), the description with
// people suggestions, the cover of the record's video, the place, the
// collection (its cursor starting at 1), the event and the publish time.
#include "publishers/platform_publish_form.h"
#include "publishing/forms/publish_components.h"

namespace mofan {

class ShipinhaoPublishForm final : public TypedPublishForm<ShipinhaoPublishComponent, ViewShipinhaoEntity> {
public:
    ShipinhaoPublishForm(ShipinhaoPublishComponent* component, PublishFormServices services,
                         PublishFormLookups lookups);

protected:
    void build() override;

private:
    void placeEvent();
};

PublishComponent* makeShipinhaoPublishForm(const PublishRecord& record, const ViewEntity& document,
                                           const PublishFormServices& services, const PublishFormLookups& lookups,
                                           QWidget* parent);

} // namespace mofan
