/*
 * Resolves a block to the service that runs it, making one through makeService_ when the look-up
 * yields nothing. The node's id and its operation attribute form the keys, and several keys may
 * point to the same shared service. Forgetting a node therefore drops just one reference, while
 * dispose stops the readers but keeps the entries.
 */
#include "ai_editing/assistant/ai_node_service_registry.h"

#include "ai_editing/assistant/ai_node_service.h"
#include "editor/ai/ai_assistant_node.h"
#include "platform/editor/model/node.h"
#include "records/json_read.h"

#include <QDebug>

#include <exception>

namespace mofan {

namespace {

// The prefixes keep node ids and operation names apart in the one map, even if the two texts are
// equal.
const QString kAiNodeKeyPrefix = QStringLiteral("node:");
const QString kAiOperationKeyPrefix = QStringLiteral("operation:");

} // namespace

AiNodeServiceRegistry::AiNodeServiceRegistry(ServiceMaker makeService) : makeService_(std::move(makeService)) {}

// If node n1 with operation "translate" came first, n2 with the same operation misses its own key
// and gets n1's service through "operation:translate". A node without an operation goes straight
// to the default. A null result means that no default exists yet.
std::shared_ptr<AiNodeService> AiNodeServiceRegistry::lookUp(const QString& nodeId, const QString* operationType) const
{
    if (const auto own = services_.find(kAiNodeKeyPrefix + nodeId); own != services_.end())
        return own->second;
    if (!operationType)
        return defaultService_;
    if (const auto shared = services_.find(kAiOperationKeyPrefix + *operationType); shared != services_.end())
        return shared->second;
    return defaultService_;
}

std::shared_ptr<AiNodeService> AiNodeServiceRegistry::serviceFor(const Node& node)
{
    const QString nodeId = node.id();
    const Nullable<QString> operationType = readNullableText(node.attributes(), aiNode::kOperationType);
    std::shared_ptr<AiNodeService> service;
    try {
        service = lookUp(nodeId, operationType.hasValue() ? &*operationType : nullptr);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("获取节点服务失败: ") + QString::fromUtf8(e.what());
        service = defaultService_;
    }
    if (service) {
        qDebug().noquote() << QStringLiteral("从缓存获取服务, 服务ID: ") + nodeId;
        return service;
    }
    // A service found through its operation or the default is returned above without a "node:"
    // entry, so only the node that caused a service to be made gets one.
    service = makeService_();
    qDebug().noquote() << QStringLiteral("创建新服务, 服务ID: ") + nodeId + QStringLiteral(", 操作类型: ")
                              + operationType.valueOr(QStringLiteral("null"));
    if (operationType.hasValue())
        services_[kAiOperationKeyPrefix + *operationType] = service;
    services_[kAiNodeKeyPrefix + nodeId] = service;
    if (!defaultService_)
        defaultService_ = service;
    return service;
}

void AiNodeServiceRegistry::removeNode(const QString& nodeId)
{
    services_.erase(kAiNodeKeyPrefix + nodeId);
}

void AiNodeServiceRegistry::dispose()
{
    // The default may also stand under several keys, so a service can be released more than once;
    // the repeat finds its maps already empty.
    if (defaultService_)
        defaultService_->releaseAll();
    for (const auto& [key, service] : services_)
        service->releaseAll();
}

QStringList AiNodeServiceRegistry::keys() const
{
    QStringList keys;
    // std::map iterates in key order, so the "node:" keys come before the "operation:" keys.
    for (const auto& [key, service] : services_)
        keys << key;
    return keys;
}

} // namespace mofan
