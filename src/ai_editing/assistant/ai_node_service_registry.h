#pragma once
// Hands every AI assistant block its service. Services are kept under
// "node:" + node id and "operation:" + operation name; the first one ever
// made is the default, and since a look-up falls back to it, that first
// service serves every later block (its own maps keep the blocks apart).
// One per launcher run.
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace mofan {

class AiNodeService;
class Node;

class AiNodeServiceRegistry {
public:
    using ServiceMaker = std::function<std::shared_ptr<AiNodeService>()>;

    explicit AiNodeServiceRegistry(ServiceMaker makeService);

    // The node's service: its own entry, else (with no operationType) the
    // default, else its operation's entry, else the default; the first call
    // makes a service and keeps it under the node and its operation.
    std::shared_ptr<AiNodeService> serviceFor(const Node& node);

    // Forgets the "node:" entry of the id (the block's view has gone).
    void removeNode(const QString& nodeId);
    // The end of the run: every service stops reading its replies.
    void dispose();

    // The keys held, in key order.
    QStringList keys() const;
    std::shared_ptr<AiNodeService> defaultService() const { return defaultService_; }

private:
    std::shared_ptr<AiNodeService> lookUp(const QString& nodeId, const QString* operationType) const;

    ServiceMaker makeService_;
    std::map<QString, std::shared_ptr<AiNodeService>> services_;
    std::shared_ptr<AiNodeService> defaultService_;
};

} // namespace mofan
