/*
 * Checks an item's address once, at construction, and builds the page to suit the result.
 * hotPageAddress gives either a usable QUrl or an invalid one, address_ keeps it, and
 * hasValidAddress decides from it on both the bar's buttons and the body. With a refused address
 * page_ stays null, which the two queries at the end allow for.
 */
#include "topics/views/hot_detail_page.h"

#include "topics/views/collect_hot_item.h"
#include "topics/views/hand_off_menu_button.h"
#include "topics/views/hot_page_bar.h"

#include "kit/buttons/general_button.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/centred_box.h"
#include "kit/text/general_text.h"
#include "kit/text/selectable_text.h"
#include "kit/theme/type_steps.h"
#include "kit/web/web_page_view.h"

#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kHotDetailPageTitleFontSize = typeStep::kSubtitle;
constexpr int kHotDetailPageCollectIconSize = 18;
constexpr double kInvalidFontSize = typeStep::kSubtitle;
} // namespace

QUrl hotPageAddress(const QString& url)
{
    // StrictMode has QUrl refuse malformed text instead of mending it. Text without a scheme, such
    // as a bare host name, can still parse as a relative URL, so the scheme and host are tested as
    // well.
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || address.host().isEmpty())
        return {};
    return address;
}

// item_ is declared before address_ and so is filled first; address_ has to be worked out from
// item_, as the parameter has been moved from by then.
HotDetailPage::HotDetailPage(HotDetailItem item, WebViewFactory webViews, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), address_(hotPageAddress(hotDetailUrl(item_)))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* title = new SelectableText({.text = hotDetailTitle(item_), .fontSize = kHotDetailPageTitleFontSize, .singleLine = true});
    title->setObjectName(QStringLiteral("pageTitle"));
    QList<QWidget*> actions;
    if (hasValidAddress()) {
        GeneralButton::Params collect;
        collect.size = ButtonSize::small;
        collect.type = ButtonType::outline;
        collect.text = QStringLiteral("收藏");
        collect.icon = new SvgIcon(QStringLiteral("assets/icons/24x/favorite.svg"),
                                   QSize(kHotDetailPageCollectIconSize, kHotDetailPageCollectIconSize));
        collect.onPressed = [this] { collectHotItem(this, item_, hotItemSourceKey(item_)); };
        auto* collectButton = new GeneralButton(std::move(collect));
        collectButton->setObjectName(QStringLiteral("collectButton"));
        actions << collectButton << new HandOffMenuButton(hotDetailTitle(item_));
    }
    column->addWidget(new HotPageBar(title, actions));

    if (!hasValidAddress()) {
        auto* invalid = new GeneralText({.text = QStringLiteral("无效的链接"), .fontSize = kInvalidFontSize});
        invalid->setObjectName(QStringLiteral("invalidAddress"));
        column->addWidget(centredBox(invalid), 1);
        // Returning here leaves page_ null and webViews unused, so no web view is made for a
        // refused address.
        return;
    }
    page_ = showPageInWebView(address_, std::move(webViews));
    column->addWidget(page_, 1);
}

bool HotDetailPage::showsSpinner() const
{
    // A page with a refused address has no page_ and so never shows a spinner.
    return page_ && page_->showsSpinner();
}

QWidget* HotDetailPage::webWidget() const
{
    return page_ ? page_->webWidget() : nullptr;
}

} // namespace mofan
