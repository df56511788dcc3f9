#pragma once
// The Toutiao form: the title (at most 30, required), the covers (one, three
// or none, 120 × 90) as the record holds them, the place, the creation
// statement labelled by the server's configuration (nothing to choose until
// it has loaded) and the switches of the article's settings.
#include "publishers/platform_publish_form.h"
#include "publishing/forms/publish_components.h"

namespace mofan {

class ToutiaoPublishForm final : public TypedPublishForm<ToutiaoPublishComponent, ViewToutiaoEntity> {
public:
    ToutiaoPublishForm(ToutiaoPublishComponent* component, PublishFormServices services, PublishFormLookups lookups);

protected:
    void build() override;

private:
    void placeStatement();
    void placeSettings();
};

PublishComponent* makeToutiaoPublishForm(const PublishRecord& record, const ViewEntity& document,
                                         const PublishFormServices& services, const PublishFormLookups& lookups,
                                         QWidget* parent);

} // namespace mofan
