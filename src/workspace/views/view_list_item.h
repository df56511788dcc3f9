#pragma once
// One document in the view list panel: 115 high, as wide as the panel, 8 of
// inner space, filled with the given background. From the top: the name (16,
// bold), the plain text of the document and the creation time as the server
// wrote it (12), each one line cut with an ellipsis. A video shows a small
// play mark near the bottom right. A click runs the card's action; a right
// click asks for the action menu at the pointer.
#include "workspace/models/view_entity.h"

#include "kit/hover/tap_area.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QColor>

#include <functional>

namespace mofan {

class ViewListItem : public TapArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 115;
    static constexpr int kPadding = spaceStep::kSm;
    static constexpr int kNameSize = typeStep::kSubtitle;
    static constexpr int kTimeSize = typeStep::kCaption;
    static constexpr int kPlayIconSize = 16;
    static constexpr int kPlayIconTop = 90;
    static constexpr int kPlayIconRight = 14;
    // The summary is one elided line: eliding a long document's whole text
    // at every paint shaped all of it (tens of ms a frame while typing).
    static constexpr qsizetype kSummaryLimit = 256;

    using OnMenu = std::function<void(const ViewEntity& view, QPoint globalPos)>;

    ViewListItem(ViewEntity view, std::function<void()> onClick, QColor background, OnMenu onMenu = {},
                 QWidget* parent = nullptr);

    const ViewEntity& view() const { return view_; }
    QColor background() const { return background_; }
    QString name() const { return view_.name; }
    QString summary() const { return summary_; }
    QString timeText() const { return view_.createTime; }
    bool showsPlayIcon() const { return playIcon_ != nullptr; }

    QSize sizeHint() const override { return {200, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placePlayIcon();

    ViewEntity view_;
    QColor background_;
    OnMenu onMenu_;
    QString summary_;
    class SvgIcon* playIcon_ = nullptr;
};

} // namespace mofan
