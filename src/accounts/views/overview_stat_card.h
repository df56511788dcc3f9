#pragma once
// One figure of an overview: a raised card with the title, the value in
// large bold type and a line under it by kind: for accounts "登录 " and the
// active count beside a red "失效 " and the inactive count; for data
// "昨日新增 " and formatStatValue of yesterday's value. Texts that do not fit
// end in an ellipsis; a tap anywhere runs the action.
#include "kit/hover/tap_area.h"
#include "records/json.h"

#include <QString>

#include <functional>

namespace mofan {

class GeneralText;

enum class OverviewStatCardKind { account, data };

class OverviewStatCard : public TapArea {
    Q_OBJECT
public:
    struct Params {
        QString title;
        QString value;
        OverviewStatCardKind kind = OverviewStatCardKind::data;
        // account: "activeCount" and "inactiveCount"; data: "yesterday".
        Json extra = Json::object();
        std::function<void()> onTap {};
    };

    explicit OverviewStatCard(Params params, QWidget* parent = nullptr);

    GeneralText* titleText() const { return title_; }
    GeneralText* valueText() const { return value_; }
    // The kind's line: the whole data line, or the account's "登录 …" part.
    GeneralText* detailText() const { return detail_; }
    // The account's red "失效 …"; null for data.
    GeneralText* invalidText() const { return invalid_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    Params params_;
    GeneralText* title_ = nullptr;
    GeneralText* value_ = nullptr;
    GeneralText* detail_ = nullptr;
    GeneralText* invalid_ = nullptr;
};

} // namespace mofan
