#pragma once
// The action menu of a card in the view list: duplicate, then delete, each
// 32 high with its 20-pixel icon, 8 of gap and a 13-pixel label. Duplicate
// copies the view, delete deletes it, without asking; a press beside the menu
// or Escape closes it and does nothing.
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/enum.h"
#include "workspace/models/view_entity.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class ViewListBloc;

enum class ViewMoreActionType { delete_, duplicate };
MOFAN_ENUM(ViewMoreActionType, delete_, duplicate)

// The order in which the menu lists the actions.
QList<ViewMoreActionType> viewMenuActions();
QString viewMoreActionLabelKey(ViewMoreActionType action);
QString viewMoreActionIcon(ViewMoreActionType action);

// Where the menu opens inside the page area (right of the sidebar, below the
// 40-pixel header): from the pointer's window position moved by (X, -40) to
// that position, X being minus the sidebar width (210 + resizeOffset) kept
// between -260 and -64. Writes both steps to the debug log.
QRectF viewMenuAnchor(QPointF pointerInWindow, double resizeOffset);

class ViewContextMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 32;
    static constexpr int kIconSize = 20;
    static constexpr int kGap = spaceStep::kSm;
    static constexpr int kSidePadding = spaceStep::kLg;
    static constexpr int kLabelSize = typeStep::kBodySmall;
    static constexpr int kRadius = 8;
    static constexpr int kWidth = 160;

    explicit ViewContextMenu(std::function<void(ViewMoreActionType)> onChoose, QWidget* parent = nullptr);

    // The labels as shown, top to bottom.
    QStringList labels() const;
    // Chooses as a click on the row would.
    void choose(ViewMoreActionType action);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(ViewMoreActionType)> onChoose_;
    QList<QWidget*> rows_;
};

// Opens the menu of `view` at the pointer; its choice goes to `viewList`.
// The menu is returned (it closes itself).
ViewContextMenu* showViewContextMenu(QWidget* card, QPoint pointerGlobal, ViewEntity view,
                                     std::shared_ptr<ViewListBloc> viewList);

} // namespace mofan
