/*
 * Shows the cloud quota as a text and a bar, or a spinner while there is no user. setUserInfo and
 * a palette change both lead to rebuild, which drops the old content and builds it anew from
 * user_. The getters answer from what the last rebuild left behind, so the text and the tooltip
 * are empty while the spinner stands.
 */
#include "files/views/quota_view.h"

#include "files/models/cloud_quota.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kQuotaViewSpinnerSize = 24;
constexpr int kQuotaViewGap = spaceStep::kSm;
constexpr int kQuotaViewFontSize = typeStep::kBodySmall;
constexpr int kBarRadius = 4;

// The used share as a bar with rounded ends.
class QuotaBar : public QWidget {
public:
    QuotaBar(double fill, QWidget* parent) : QWidget(parent), fill_(fill)
    {
        setFixedSize(QuotaView::kBarWidth, QuotaView::kBarHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto& colors = themeColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colors.progressBarBGColor);
        p.drawRoundedRect(rect(), kBarRadius, kBarRadius);
        if (fill_ > 0) {
            p.setBrush(colors.primary);
            // A small share is widened to the bar's height so that both rounded ends fit: 0.03 of
            // 100 is 3 wide but is drawn 8 wide, while 0.5 gives 50.
            p.drawRoundedRect(QRectF(0, 0, std::max<double>(QuotaView::kBarHeight, width() * fill_), height()), kBarRadius,
                              kBarRadius);
        }
    }

private:
    double fill_;
};

} // namespace

QuotaView::QuotaView(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void QuotaView::setUserInfo(const Ref<UserInfo>& user)
{
    // The constructor has already built content, so an equal user, or a null one while waiting,
    // leaves the widgets alone.
    if (user == user_ && content_)
        return;
    user_ = user;
    rebuild();
}

bool QuotaView::isWaiting() const
{
    return !user_;
}

QString QuotaView::text() const
{
    return text_ ? text_->text() : QString();
}

QString QuotaView::tooltip() const
{
    return tooltip_ ? tooltip_->message() : QString();
}

void QuotaView::rebuild()
{
    delete content_;
    // With a user, tooltip_ is the same widget as content_, just deleted. These resets also hold
    // for the early return below, where nothing sets them again.
    text_ = nullptr;
    tooltip_ = nullptr;
    fill_ = 0;
    if (!user_) {
        content_ = new LoadingSpinner(kQuotaViewSpinnerSize, themeColorsOf(this).primary, 2, this);
        layout()->addWidget(content_);
        return;
    }
    const CloudQuota quota = CloudQuota::of(*user_);
    fill_ = quota.fill();
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kQuotaViewGap);
    text_ = new QLabel(quota.text(), inner);
    QFont font = text_->font();
    font.setPixelSize(kQuotaViewFontSize);
    text_->setFont(font);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, themeColorsOf(this).text);
    text_->setPalette(palette);
    row->addWidget(text_);
    row->addWidget(new QuotaBar(fill_, inner));
    tooltip_ = new HoverTooltip(quota.tooltip(), inner, true, false, this);
    content_ = tooltip_;
    layout()->addWidget(content_);
}

void QuotaView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Spinner and label got their colours when they were built, so a new palette needs new ones.
    // Before the first rebuild content_ is null and there is nothing to redo.
    if (event->type() == QEvent::PaletteChange && content_)
        rebuild();
}

} // namespace mofan
