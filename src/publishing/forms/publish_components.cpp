/*
 * Holds the state behind each platform's publishing form: a record, a document and, on most
 * platforms, picks derived from the record. setRecord replaces the record, derives the picks again
 * and emits refreshed last, so a listener reads values that belong together. The Toutiao and Zhihu
 * constructors also start a detached load of their configuration, which arrives later, is
 * announced by the same signal and supplies the statement labels. Apart from Douyin, the
 * constructors leave the picks at their defaults, so it takes a setRecord call to fill them.
 */
#include "publishing/forms/publish_components.h"

#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "publishing/services/publish_form_config_api.h"

#include <QPointer>

#include <utility>

namespace mofan {

PublishComponent::PublishComponent(ViewEntity document, QWidget* parent)
    : QWidget(parent), document_(std::move(document))
{
}

// The openings leave their last 【 unclosed and it is closed here: an id of 42 ends the line with
// "ViewID: 42】".
void PublishComponent::logCreated(const QString& opening, const QString& recordId)
{
    logDebug(opening + recordId + QStringLiteral("】"));
}

BjhPublishComponent::BjhPublishComponent(ViewBjhEntity record, ViewEntity document, QWidget* parent)
    : PublishComponent(std::move(document), parent), record_(std::move(record))
{
    setObjectName(QStringLiteral("bjhPublishComponent"));
    // The id is read from record_, because the parameter was already moved from in the initializer
    // list.
    logCreated(QStringLiteral("【初始化百家号发布组件】【百家号ViewID: "), record_.id);
}

// There are no picks to derive here, so listeners can be told as soon as the record is replaced.
void BjhPublishComponent::setRecord(ViewBjhEntity record)
{
    record_ = std::move(record);
    refresh();
}

DouyinPublishComponent::DouyinPublishComponent(ViewDouyinEntity record, ViewEntity document, QWidget* parent)
    : PublishComponent(std::move(document), parent), record_(std::move(record))
{
    setObjectName(QStringLiteral("douyinPublishComponent"));
    // Makes the saved picks available right after construction, before any setRecord.
    restoreSelections();
    logCreated(QStringLiteral("【初始化抖音发布组件】【抖音ViewID: "), record_.id);
}

void DouyinPublishComponent::setRecord(ViewDouyinEntity record)
{
    record_ = std::move(record);
    // Has to follow the assignment, as it reads record_, and precede refresh, whose listeners may
    // read the picks.
    restoreSelections();
    refresh();
}

// Derives both picks from the record in one step and overwrites the previous ones, so nothing
// chosen for an earlier record carries over.
void DouyinPublishComponent::restoreSelections()
{
    DouyinSelections restored = restoreDouyinSelections(record_);
    selectedCollection_ = std::move(restored.collection);
    selectedLocation_ = std::move(restored.location);
}

KuaishouPublishComponent::KuaishouPublishComponent(ViewKuaishouEntity record, ViewEntity document, QWidget* parent)
    : PublishComponent(std::move(document), parent), record_(std::move(record))
{
    setObjectName(QStringLiteral("kuaishouPublishComponent"));
    logCreated(QStringLiteral("【初始化快手发布组件】【快手ViewID: "), record_.id);
}

// The picks held so far are dropped in favour of what the new record says.
void KuaishouPublishComponent::setRecord(ViewKuaishouEntity record)
{
    record_ = std::move(record);
    selectedCollection_ = kuaishouCollectionSelection(record_.collection);
    selectedLocation_ = kuaishouLocationSelection(record_.location);
    refresh();
}

ShipinhaoPublishComponent::ShipinhaoPublishComponent(ViewShipinhaoEntity record, ViewEntity document, QWidget* parent)
    : PublishComponent(std::move(document), parent), record_(std::move(record))
{
    setObjectName(QStringLiteral("shipinhaoPublishComponent"));
    logCreated(QStringLiteral("【初始化视频号发布组件】【视频号ViewID: "), record_.id);
}

// All three picks are replaced before the single refresh, so no listener sees a new collection
// beside an old event.
void ShipinhaoPublishComponent::setRecord(ViewShipinhaoEntity record)
{
    record_ = std::move(record);
    selectedCollection_ = channelsCollectionSelection(record_.collection);
    selectedLocation_ = channelsLocationSelection(record_.location);
    selectedEvent_ = channelsEventSelection(record_.event);
    refresh();
}

namespace {

// Loads a form's configuration into the component while it lives.
template <class Component, class Config>
QCoro::Task<void> loadComponentConfig(QPointer<Component> component, std::shared_ptr<PublishFormConfigs> configs,
                                      QCoro::Task<std::optional<Config>> (PublishFormConfigs::*load)(),
                                      void (*apply)(Component&, Config))
{
    // The parameters are taken by value because the coroutine can outlive the constructor that
    // starts it. Without configs it ends here, with no refresh.
    if (!configs)
        co_return;
    // The coroutine's own shared_ptr keeps the configs alive until the load has finished, even if
    // the other owners let go.
    QCoro::Task<std::optional<Config>> loading = (configs.get()->*load)();
    std::optional<Config> config = co_await std::move(loading);
    // Checked after the wait, since the component may have been deleted meanwhile, which makes the
    // QPointer null. A load that yields nothing leaves config_ unset and the labels empty.
    if (component && config)
        apply(*component, std::move(*config));
}

} // namespace

ToutiaoPublishComponent::ToutiaoPublishComponent(ViewToutiaoEntity record, ViewEntity document,
                                                 std::shared_ptr<PublishFormConfigs> configs, QWidget* parent)
    : PublishComponent(std::move(document), parent), record_(std::move(record))
{
    setObjectName(QStringLiteral("toutiaoPublishComponent"));
    logCreated(QStringLiteral("【初始化头条发布组件】【头条ViewID: "), record_.id);
    // The lambda is passed as a plain function pointer and so can't capture this; it gets the
    // component as self, after the check that it still lives.
    runDetached(loadComponentConfig<ToutiaoPublishComponent, ToutiaoConfig>(
        QPointer<ToutiaoPublishComponent>(this), std::move(configs), &PublishFormConfigs::toutiao,
        [](ToutiaoPublishComponent& self, ToutiaoConfig config) {
            self.config_ = std::move(config);
            self.refresh();
        }));
}

// Leaves config_ alone: the configuration is loaded without reference to the record, so a new
// record needs no new load.
void ToutiaoPublishComponent::setRecord(ViewToutiaoEntity record)
{
    record_ = std::move(record);
    selectedLocation_ = toutiaoLocationSelection(record_.location);
    refresh();
}

namespace {

// The choices in order, each labelled with its text ("" without one).
template <std::size_t N>
OrderedMap<QString, QString> statementChoices(const char* const (&keys)[N], const QList<Nullable<QString>>& texts)
{
    OrderedMap<QString, QString> labels;
    for (std::size_t i = 0; i < N; ++i) {
        // Keys past the end of texts get a null text and so the label "". That is how an empty
        // list still yields each key.
        const Nullable<QString> text = qsizetype(i) < texts.size() ? texts[qsizetype(i)] : Nullable<QString>();
        labels.insert(QString::fromLatin1(keys[i]), text ? *text : QString());
    }
    return labels;
}

} // namespace

// Texts and keys are paired by position alone, so this list must keep the order of kStatementKeys:
// index 3 is ai_creation here. The texts share one type, so the compiler wouldn't notice a swap.
OrderedMap<QString, QString> ToutiaoPublishComponent::statementLabels() const
{
    if (!config_)
        return statementChoices(kStatementKeys, {});
    return statementChoices(kStatementKeys, {config_->network, config_->quoteInstation, config_->personalCreation,
                                             config_->aiCreation, config_->no});
}

XhsPublishComponent::XhsPublishComponent(ViewXhsEntity record, ViewEntity document, QWidget* parent)
    : PublishComponent(std::move(document), parent), record_(std::move(record))
{
    setObjectName(QStringLiteral("xhsPublishComponent"));
    logCreated(QStringLiteral("【初始化小红书发布组件】【小红书ViewID: "), record_.id);
}

// The location is the one pick on this platform.
void XhsPublishComponent::setRecord(ViewXhsEntity record)
{
    record_ = std::move(record);
    selectedLocation_ = xhsLocationSelection(record_.location);
    refresh();
}

ZhihuPublishComponent::ZhihuPublishComponent(ViewZhihuEntity record, ViewEntity document,
                                             std::shared_ptr<PublishFormConfigs> configs, QWidget* parent)
    : PublishComponent(std::move(document), parent), record_(std::move(record))
{
    setObjectName(QStringLiteral("zhihuPublishComponent"));
    logCreated(QStringLiteral("【初始化知乎发布组件】【知乎ViewID: "), record_.id);
    runDetached(loadComponentConfig<ZhihuPublishComponent, ZhihuConfig>(
        QPointer<ZhihuPublishComponent>(this), std::move(configs), &PublishFormConfigs::zhihu,
        [](ZhihuPublishComponent& self, ZhihuConfig config) {
            self.config_ = std::move(config);
            self.refresh();
        }));
}

// Follows the same pairing with six keys: index 3 is contain_finance and ai_creation moves to 4,
// so the order can't be copied from Toutiao's list.
OrderedMap<QString, QString> ZhihuPublishComponent::statementLabels() const
{
    if (!config_)
        return statementChoices(kStatementKeys, {});
    return statementChoices(kStatementKeys, {config_->spoiler, config_->medicalAdvice, config_->fictionalCreation,
                                             config_->containFinance, config_->aiCreation, config_->no});
}

void ZhihuPublishComponent::setRecord(ViewZhihuEntity record)
{
    record_ = std::move(record);
    // The question pick is built from the record's event field.
    selectedQuestion_ = zhihuQuestionSelection(record_.event);
    refresh();
}

} // namespace mofan
