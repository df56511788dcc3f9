#pragma once
// The task editor's "选择虚拟人" section: a header with the arrow that opens
// and closes the list, a card of the chosen virtual human while the list is
// closed, and the list itself as a grid of tiles that grows and shrinks over
// 200 ms. A tap on a tile chooses that virtual human and closes the list.
#include "virtual_humans/models/virtual_human.h"

#include "records/maybe.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace mofan {

class ClockAnimation;
class SvgIcon;
class TapArea;
class TaskTileGrid;

class VirtualHumanPicker : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("选择虚拟人");
    static inline const QString kChosenBadge = QStringLiteral("已选择");
    static constexpr qint64 kListAnimationMs = 200;

    explicit VirtualHumanPicker(std::function<void(const VirtualHuman&)> onSelect, QWidget* parent = nullptr);
    ~VirtualHumanPicker() override;

    void setInputs(const QList<VirtualHuman>& humans, const Nullable<VirtualHuman>& chosen, bool busy);

    bool isListExpanded() const { return listExpanded_; }
    void toggleVirtualHumanList();
    // What a tap on the tile of `human` does.
    void tapVirtualHuman(const VirtualHuman& human);

    TapArea* chevron() const { return chevron_; }
    // The chosen virtual human's card while the list is closed.
    QWidget* summaryCard() const { return summary_; }
    TaskTileGrid* grid() const;
    // How far the list is open: 0 closed, 1 open.
    double listOpening() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void applyListHeight();

    std::function<void(const VirtualHuman&)> onSelect_;
    QList<VirtualHuman> humans_;
    Nullable<VirtualHuman> chosen_;
    bool busy_ = false;
    bool built_ = false;
    bool listExpanded_ = false;
    std::unique_ptr<ClockAnimation> listAnimation_;
    QVBoxLayout* layout_ = nullptr;
    TapArea* chevron_ = nullptr;
    SvgIcon* chevronIcon_ = nullptr;
    QPointer<QWidget> summary_;
    QWidget* listHost_ = nullptr;
    QPointer<TaskTileGrid> grid_;
};

} // namespace mofan
