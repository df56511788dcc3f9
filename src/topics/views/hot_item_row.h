#pragma once
// One row of a source's list page, laid out by the item's source:
//   toutiao, thepaper, tencent, zhihu  cover, "🔥" heat, opens the item
//   36kr                               cover, "阅读：" count, opens the item
//   baidu                              cover, "🔥" heat, copies the title
//   netease                            cover, no heat line, opens the item
//   weibo                              rank circle, "🔥" heat, copies the title
//   sspai                              no picture, "🔥" heat, opens the item
// A cover is 60 x 60, cropped to fill, grey without a picture. At the end,
// 220 px wide: "收藏" and the "AI 创作" menu button. An item of no known
// source shows only the title "未知类型".
#include "topics/models/hot_item.h"

#include "kit/hover/tap_area.h"

#include <functional>

namespace mofan {

class GeneralText;

class HotItemRow : public TapArea {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const HotItem&)> collect;
        std::function<void(const HotItem&)> open;
        std::function<void(const QString& title)> copyTitle;
    };

    // `rank` is the 1-based position in the page shown.
    HotItemRow(HotItem item, int rank, Actions actions, QWidget* parent = nullptr);

    const HotItem& item() const { return item_; }
    bool isKnownSource() const { return known_; }
    QString titleText() const;
    // The second line as shown ("" when the row has none).
    QString secondLineText() const;

protected:
    // Opens the item or copies its title; a row of no known source does nothing.
    void tap() override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:

    HotItem item_;
    Actions actions_;
    bool known_ = false;
    bool copiesTitle_ = false;
    GeneralText* title_ = nullptr;
    GeneralText* secondLine_ = nullptr;
};

} // namespace mofan
