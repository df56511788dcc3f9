#pragma once
// The publish component of each platform: what the account panel shows for
// an open platform, holding one pending-publish record and the document. The
// platform's form is built inside it from its state; this layer keeps the
// chosen items of the form's pickers (read again from the record each time
// the form hands it its record), the server configuration of the Toutiao and
// Zhihu forms (from the shared reads it is given), and writes one log line
// when it is made. Opening another record of the same platform hands the
// same component the new record.
#include "publishing/forms/publish_selections.h"
#include "publishing/models/publish_form_configs.h"
#include "publishing/models/publish_records.h"
#include "records/ordered_map.h"
#include "workspace/models/view_entity.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace mofan {

class PublishFormConfigs;

class PublishComponent : public QWidget {
    Q_OBJECT
public:
    const ViewEntity& document() const { return document_; }

Q_SIGNALS:
    // The component's state changed; the form reads it again.
    void refreshed();

protected:
    PublishComponent(ViewEntity document, QWidget* parent);
    // "<opening><record id>】"
    static void logCreated(const QString& opening, const QString& recordId);
    void refresh() { Q_EMIT refreshed(); }

private:
    ViewEntity document_;
};

class BjhPublishComponent : public PublishComponent {
    Q_OBJECT
public:
    BjhPublishComponent(ViewBjhEntity record, ViewEntity document, QWidget* parent = nullptr);
    void setRecord(ViewBjhEntity record);
    const ViewBjhEntity& record() const { return record_; }

private:
    ViewBjhEntity record_;
};

class DouyinPublishComponent : public PublishComponent {
    Q_OBJECT
public:
    DouyinPublishComponent(ViewDouyinEntity record, ViewEntity document, QWidget* parent = nullptr);
    void setRecord(ViewDouyinEntity record);
    const ViewDouyinEntity& record() const { return record_; }

    int collectionCursor = 0;
    const PublishSelection& selectedCollection() const { return selectedCollection_; }
    const PublishSelection& selectedLocation() const { return selectedLocation_; }

private:
    void restoreSelections();

    ViewDouyinEntity record_;
    PublishSelection selectedCollection_;
    PublishSelection selectedLocation_;
};

class KuaishouPublishComponent : public PublishComponent {
    Q_OBJECT
public:
    KuaishouPublishComponent(ViewKuaishouEntity record, ViewEntity document, QWidget* parent = nullptr);
    void setRecord(ViewKuaishouEntity record);
    const ViewKuaishouEntity& record() const { return record_; }

    const PublishSelection& selectedCollection() const { return selectedCollection_; }
    const PublishSelection& selectedLocation() const { return selectedLocation_; }

private:
    ViewKuaishouEntity record_;
    PublishSelection selectedCollection_;
    PublishSelection selectedLocation_;
};

class ShipinhaoPublishComponent : public PublishComponent {
    Q_OBJECT
public:
    ShipinhaoPublishComponent(ViewShipinhaoEntity record, ViewEntity document, QWidget* parent = nullptr);
    void setRecord(ViewShipinhaoEntity record);
    const ViewShipinhaoEntity& record() const { return record_; }

    int collectionCursor = 1;
    const PublishSelection& selectedCollection() const { return selectedCollection_; }
    const PublishSelection& selectedLocation() const { return selectedLocation_; }
    const PublishSelection& selectedEvent() const { return selectedEvent_; }

private:
    ViewShipinhaoEntity record_;
    PublishSelection selectedCollection_;
    PublishSelection selectedLocation_;
    PublishSelection selectedEvent_;
};

class ToutiaoPublishComponent : public PublishComponent {
    Q_OBJECT
public:
    // The creation-statement choices, in the order the form shows them.
    static constexpr const char* kStatementKeys[] = {"network", "quote_instation", "personal_creation", "ai_creation",
                                                     "no"};

    // Starts loading the configuration from `configs` without waiting for
    // it; without them the labels stay empty.
    ToutiaoPublishComponent(ViewToutiaoEntity record, ViewEntity document, std::shared_ptr<PublishFormConfigs> configs,
                            QWidget* parent = nullptr);
    void setRecord(ViewToutiaoEntity record);
    const ViewToutiaoEntity& record() const { return record_; }

    const std::optional<ToutiaoConfig>& config() const { return config_; }
    // Choice key to its label: the configuration's texts, "" while none is loaded.
    OrderedMap<QString, QString> statementLabels() const;
    const PublishSelection& selectedLocation() const { return selectedLocation_; }

private:
    ViewToutiaoEntity record_;
    std::optional<ToutiaoConfig> config_;
    PublishSelection selectedLocation_;
};

class XhsPublishComponent : public PublishComponent {
    Q_OBJECT
public:
    XhsPublishComponent(ViewXhsEntity record, ViewEntity document, QWidget* parent = nullptr);
    void setRecord(ViewXhsEntity record);
    const ViewXhsEntity& record() const { return record_; }

    const PublishSelection& selectedLocation() const { return selectedLocation_; }

private:
    ViewXhsEntity record_;
    PublishSelection selectedLocation_;
};

class ZhihuPublishComponent : public PublishComponent {
    Q_OBJECT
public:
    // The creation-statement choices, in the order the form shows them.
    static constexpr const char* kStatementKeys[] = {"spoiler",         "medical_advice", "fictional_creation",
                                                     "contain_finance", "ai_creation",    "no"};

    // Starts loading the configuration from `configs` without waiting for
    // it; without them the labels stay empty.
    ZhihuPublishComponent(ViewZhihuEntity record, ViewEntity document, std::shared_ptr<PublishFormConfigs> configs,
                          QWidget* parent = nullptr);
    void setRecord(ViewZhihuEntity record);
    const ViewZhihuEntity& record() const { return record_; }

    const std::optional<ZhihuConfig>& config() const { return config_; }
    // Choice key to its label: the configuration's texts, "" while none is loaded.
    OrderedMap<QString, QString> statementLabels() const;
    const PublishSelection& selectedQuestion() const { return selectedQuestion_; }

private:
    ViewZhihuEntity record_;
    std::optional<ZhihuConfig> config_;
    PublishSelection selectedQuestion_;
};

} // namespace mofan
