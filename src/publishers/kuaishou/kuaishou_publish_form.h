#pragma once
// The Kuaishou form: the description with topic suggestions and the
// account's friends, the cover of the record's video, the place, the
// collection, the domain "领域" in levels, the three individual switches and
// the publish time. Kuaishou has no title of its own here.
#include "publishers/platform_publish_form.h"
#include "publishing/forms/publish_components.h"

namespace mofan {

class KuaishouIndividualizeField;
class ToggleSwitch;

class KuaishouPublishForm final : public TypedPublishForm<KuaishouPublishComponent, ViewKuaishouEntity> {
public:
    KuaishouPublishForm(KuaishouPublishComponent* component, PublishFormServices services, PublishFormLookups lookups);

    // The switch of one of the three keys in the individual settings, or nullptr.
    ToggleSwitch* individualSwitch(const QString& key) const;

protected:
    void build() override;

private:
    void placeDomain();
    void placeIndividualize();

    // The paging position of the collection list.
    int collectionCursor_ = 0;
};

// The three switches as the record stores them: a JSON text of the keys in order.
QString kuaishouIndividualizeText(const KuaishouIndividualizeField& field);

PublishComponent* makeKuaishouPublishForm(const PublishRecord& record, const ViewEntity& document,
                                          const PublishFormServices& services, const PublishFormLookups& lookups,
                                          QWidget* parent);

} // namespace mofan
