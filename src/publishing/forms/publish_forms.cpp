/*
 * Looks up the maker registered for a record's platform and lets it build the component. The
 * platform key comes from the publisher created for the record, so makers must be added under
 * exactly the key that publisher reports.
 */
#include "publishing/forms/publish_forms.h"

#include "publishing/forms/publish_components.h"
#include "publishing/services/platform_publisher.h"

namespace mofan {

void PublishForms::add(const QString& platform, Maker maker)
{
    makers_[platform] = std::move(maker);
}

bool PublishForms::has(const QString& platform) const
{
    return makers_.count(platform) > 0;
}

QStringList PublishForms::platforms() const
{
    QStringList keys;
    for (const auto& [platform, maker] : makers_)
        keys << platform;
    return keys;
}

PublishComponent* PublishForms::make(const PublishRecord& record, const ViewEntity& document,
                                     const PublishFormServices& services, QWidget* parent) const
{
    const auto found = makers_.find(publishRecordPlatform(record));
    // An empty std::function stored under the key counts as no form, because calling it would
    // throw.
    if (found == makers_.end() || !found->second)
        return nullptr;
    return found->second(record, document, services, parent);
}

QString publishRecordPlatform(const PublishRecord& record)
{
    return createPublisher(record)->platform();
}

} // namespace mofan
