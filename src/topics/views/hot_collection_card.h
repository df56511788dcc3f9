#pragma once
// One saved hot item in the collections panel: the source logo and the
// title (selectable), the saved time, and the remark when there is one.
// While the pointer is over the card a shade rises over it with three
// buttons at its bottom: "浏览详情" opens the detail page, "AI 创作" opens
// the hand-off menu over the card, "删除收藏" deletes the entry at once
// (no confirmation; the entry goes when the bloc's list no longer has it).
#include "topics/models/hot_collection_item.h"

#include "kit/overlay/anchored_panel_entry.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace mofan {

class GeneralText;

class HotCollectionCard : public QWidget {
    Q_OBJECT
public:
    HotCollectionCard(HotCollectionItem item, std::function<void(const QString& id)> onDelete,
                      QWidget* parent = nullptr);

    const HotCollectionItem& item() const { return item_; }
    bool isHovered() const { return hovered_; }
    // The hover shade with the three buttons, shown while hovered.
    QWidget* actions() const { return actions_; }
    AnchoredPanelEntry* handOffMenu() const { return menu_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    void openHandOffMenu();
    void restyle();

    HotCollectionItem item_;
    std::function<void(const QString&)> onDelete_;
    QWidget* content_ = nullptr;
    QWidget* actions_ = nullptr;
    GeneralText* time_ = nullptr;
    QPointer<AnchoredPanelEntry> menu_;
    bool hovered_ = false;
};

} // namespace mofan
