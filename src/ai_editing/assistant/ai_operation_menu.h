#pragma once
// The operation menu of an AI assistant block waiting for input: the groups
// of its scenario one under the other, each a section that opens and closes
// under its title, each row the operation's icon in its colour, its label
// and, for translate and switch style, a chevron (they open a submenu).
#include "ai_editing/assistant/ai_operation_type.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <map>

namespace mofan {

class AiOperationGroupSection;
class AiOperationRow;

class AiOperationMenu : public QWidget {
    Q_OBJECT
public:
    // Given the operation and its row (where a submenu opens).
    using OnTap = std::function<void(AIOperationType, QWidget* row)>;

    AiOperationMenu(AINodeScenario scenario, OnTap onTap, QWidget* parent = nullptr);

    int groupCount() const { return static_cast<int>(sections_.size()); }
    QString groupTitle(int group) const;
    bool isExpanded(int group) const;
    void setExpanded(int group, bool expanded);
    // The group's header row: a tap opens or closes it.
    QWidget* groupHeader(int group) const;
    // The operations of a group, in order.
    QList<AIOperationType> operations(int group) const;
    // The operation's row, also while its group is closed; null when no
    // group of the scenario holds it.
    QWidget* row(AIOperationType operation) const;
    bool hasChevron(AIOperationType operation) const;
    QString label(AIOperationType operation) const;

private:
    OnTap onTap_;
    QList<AiOperationGroupSection*> sections_;
    std::map<AIOperationType, AiOperationRow*> rows_;
};

} // namespace mofan
