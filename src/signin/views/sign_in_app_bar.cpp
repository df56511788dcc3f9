/*
 * Lays out a bar of fixed height with one button at its right end, which calls the callback given
 * to the constructor. The icon does not follow the palette by itself, so showSwitchIcon runs once
 * during construction and again on each palette change.
 */
#include "signin/views/sign_in_app_bar.h"

#include "kit/icons/svg_icon.h"
#include "kit/theme/spacing_steps.h"

#include <QEvent>
#include <QHBoxLayout>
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
    showSwitchIcon();
    switch_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    switch_->setAutoRaise(true);
    switch_->setCursor(Qt::PointingHandCursor);
    // The callback moves into the lambda and lives as long as the connection; when it is empty, a
    // click does nothing.
    connect(switch_, &QToolButton::clicked, this, [switchForm = std::move(switchForm)] {
        if (switchForm)
            switchForm();
    });
    row->addWidget(switch_, 0, Qt::AlignVCenter);
}

void SignInAppBar::showSwitchIcon()
{
    // Only the height of the button's icon size counts: with 24 by 16 the icon is drawn 16 by 16.
    const int side = switch_->iconSize().height();
    switch_->setIcon(tintedSvgIcon(QString::fromLatin1(kSwitchIcon), QSize(side, side),
                                   palette().color(QPalette::ButtonText), devicePixelRatioF()));
}

void SignInAppBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The icon is drawn in the bar's button text colour (its children learn a new
    // palette after it): a new theme draws it again.
    if (event->type() == QEvent::PaletteChange)
        showSwitchIcon();
}

} // namespace mofan
