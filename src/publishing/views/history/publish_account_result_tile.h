#pragma once
// One account's result in a published job: the avatar with its platform's
// logo at the corner, the account name, and "发布成功" or "发布失败" (with an
// error mark and the server's response as tooltip).
#include "publishing/views/history/publish_history_entry.h"

#include <QWidget>

namespace mofan {

class GeneralText;
class HoverTooltip;
class SvgIcon;

class PublishAccountResultTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLogoSize = 16;
    static constexpr int kLogoRadius = 4;

    explicit PublishAccountResultTile(PublishHistoryRow row, QWidget* parent = nullptr);

    const PublishHistoryRow& row() const { return row_; }
    bool succeeded() const;
    GeneralText* nameText() const { return name_; }
    GeneralText* statusText() const { return status_; }
    // The failure mark and the tooltip over the failure; nullptr for a success.
    SvgIcon* errorIcon() const { return errorIcon_; }
    HoverTooltip* failureTooltip() const { return failureTooltip_; }
    // The platform logo on the avatar; nullptr when the platform has none.
    QWidget* logo() const { return logo_; }
    QWidget* avatar() const { return avatar_; }

private:
    PublishHistoryRow row_;
    QWidget* avatar_ = nullptr;
    QWidget* logo_ = nullptr;
    GeneralText* name_ = nullptr;
    GeneralText* status_ = nullptr;
    SvgIcon* errorIcon_ = nullptr;
    HoverTooltip* failureTooltip_ = nullptr;
};

} // namespace mofan
