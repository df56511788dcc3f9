#pragma once
// The platform forms as whoever shows them (the account panel) finds them:
// a table of makers by platform key that the publishers fill at start-up, so
// publishing never names a platform's form. A maker gives the platform's
// publish component for a record and the document, with the platform's form
// laid inside it. The form follows the publish state holder by itself: on
// every new state it takes the platform's open record, hands the component a
// changed one and builds again; every change it makes goes out as the
// record's update to that holder.
//
//   const auto forms = registry.get<PublishForms>();
//   PublishComponent* shown = forms->make(record, document, services, panel);
#include "kit/forms/publish_image_sources.h"
#include "publishing/models/publish_record.h"
#include "workspace/models/view_entity.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace mofan {

class Clock;
class CookieStore;
class PublishComponent;
class PublishIIBloc;

// What every platform form is handed.
struct PublishFormServices {
    // Receives the form's changes and gives the states the form follows.
    std::shared_ptr<PublishIIBloc> bloc;
    // Reads the bound account's cookies for the description fields' searches.
    std::shared_ptr<CookieStore> cookies;
    // The description fields' waits; the process-wide clock when none.
    std::shared_ptr<Clock> clock;
    // Where the image and cover fields take pictures from.
    PublishImageSources images;
};

class PublishForms {
public:
    using Maker = std::function<PublishComponent*(const PublishRecord& record, const ViewEntity& document,
                                                  const PublishFormServices& services, QWidget* parent)>;

    // A later maker of a platform replaces the earlier.
    void add(const QString& platform, Maker maker);
    bool has(const QString& platform) const;
    QStringList platforms() const;
    // The component of the record's platform with its form; nullptr when no
    // form of that platform is known.
    PublishComponent* make(const PublishRecord& record, const ViewEntity& document, const PublishFormServices& services,
                           QWidget* parent = nullptr) const;

private:
    std::map<QString, Maker> makers_;
};

// The platform key of a record ("zhihu", "baijiahao" ...).
QString publishRecordPlatform(const PublishRecord& record);

} // namespace mofan
