#include "signin/views/sign_in_app_bar.h"

#include "kit/theme/spacing_steps.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace mofan {

namespace {
constexpr int kRightMargin = spaceStep::kXl;
} // namespace

SignInAppBar::SignInAppBar(std::function<void()> switchForm, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, kRightMargin, 0);
    row->addStretch(1);
    switch_ = new QToolButton(this);
    switch_->setObjectName(QStringLiteral("switchSignInMethod"));
    const QString text = QString::fromUtf8(kSwitchText);
    switch_->setText(text);
    switch_->setToolTip(text);
    switch_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    switch_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    switch_->setAutoRaise(true);
    switch_->setCursor(Qt::PointingHandCursor);
    connect(switch_, &QToolButton::clicked, this, [switchForm = std::move(switchForm)] {
        if (switchForm)
            switchForm();
    });
    row->addWidget(switch_, 0, Qt::AlignVCenter);
}

} // namespace mofan
