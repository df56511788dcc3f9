#pragma once
// The cloud space's quota: a small spinner until the profile is there, then
// "我的云空间: used / total GB" and a bar filled to the used share, both
// with the tooltip of the share used and the space left.
#include "core/user/user_info.h"
#include "records/ref.h"

#include <QWidget>

class QLabel;

namespace mofan {

class HoverTooltip;

class QuotaView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 100;
    static constexpr int kBarHeight = 8;

    explicit QuotaView(QWidget* parent = nullptr);

    void setUserInfo(const Ref<UserInfo>& user);

    bool isWaiting() const;
    QString text() const;
    QString tooltip() const;
    double fill() const { return fill_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    Ref<UserInfo> user_;
    QWidget* content_ = nullptr;
    QLabel* text_ = nullptr;
    HoverTooltip* tooltip_ = nullptr;
    double fill_ = 0;
};

} // namespace mofan
