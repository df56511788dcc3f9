#include "topics/views/hot_detail_page.h"

#include "topics/views/collect_hot_item.h"
#include "topics/views/hand_off_menu_button.h"
#include "topics/views/hot_page_bar.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/centred_box.h"
#include "kit/text/general_text.h"
#include "kit/text/selectable_text.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kHotDetailPageTitleFontSize = typeStep::kSubtitle;
constexpr int kHotDetailPageCollectIconSize = 18;
constexpr int kHotDetailPageSpinnerSize = 36;
constexpr double kHotDetailPageSpinnerStroke = 4;
constexpr double kInvalidFontSize = typeStep::kSubtitle;

void reportWebViewError(const QString& error)
{
    qDebug().noquote() << QStringLiteral("Error initializing Windows WebView: ") + error;
}

} // namespace

QUrl hotPageAddress(const QString& url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || address.host().isEmpty())
        return {};
    return address;
}

HotDetailPage::HotDetailPage(HotDetailItem item, WebViewFactory webViews, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), address_(hotPageAddress(hotDetailUrl(item_))),
      webViews_(std::move(webViews))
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

    auto* bodyBox = new QWidget;
    body_ = new QStackedLayout(bodyBox);
    column->addWidget(bodyBox, 1);
    if (!hasValidAddress()) {
        auto* invalid = new GeneralText({.text = QStringLiteral("无效的链接"), .fontSize = kInvalidFontSize});
        invalid->setObjectName(QStringLiteral("invalidAddress"));
        body_->addWidget(centredBox(invalid));
        return;
    }
    spinner_ = centredBox(new LoadingSpinner(kHotDetailPageSpinnerSize, QColor(), kHotDetailPageSpinnerStroke));
    spinner_->setObjectName(QStringLiteral("spinner"));
    body_->addWidget(spinner_);
}

HotDetailPage::~HotDetailPage()
{
    // The view's widget goes before the page it shows.
    delete web_.data();
    if (initialised_)
        runDetached(disposeWebViewController(controller_));
}

bool HotDetailPage::showsSpinner() const
{
    return spinner_ && body_->currentWidget() == spinner_;
}

void HotDetailPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_ || !hasValidAddress())
        return;
    started_ = true;
    try {
        controller_ = webViews_();
    } catch (const std::exception& e) {
        reportWebViewError(QString::fromUtf8(e.what()));
        return;
    }
    runDetached(start(QPointer<HotDetailPage>(this), controller_, address_));
}

QCoro::Task<> HotDetailPage::start(QPointer<HotDetailPage> self, std::shared_ptr<WebView> controller, QUrl address)
{
    try {
        co_await controller->initialize();
        if (!self)
            co_return;
        self->initialised_ = true;
        self->showWebView();
        co_await controller->load(address);
    } catch (const std::exception& e) {
        reportWebViewError(QString::fromUtf8(e.what()));
    }
}

void HotDetailPage::showWebView()
{
    QWidget* web = controller_->createWidget();
    if (!web)
        return;
    web->setObjectName(QStringLiteral("webView"));
    web_ = web;
    body_->addWidget(web);
    body_->setCurrentWidget(web);
}

} // namespace mofan
