#pragma once
// The page of "/my/hot_detail": a hot item's source page in the embedded web
// view, under a bar that goes back, saves the item ("收藏") and hands its
// title to creation ("AI 创作"). Only http and https addresses are shown; any
// other address, or none, gives "无效的链接" under a bar with only the back
// button and the title.
//
// The web view is made and initialised when the page is first shown (a
// spinner shows meanwhile) and appears as soon as it is ready, while it
// loads the address. A view that cannot be made or initialised leaves the
// spinner and a console line; so does a failed load, beside the engine's own
// error page. The page releases an initialised view when it goes.
#include "topics/models/hot_detail_item.h"

#include "platform/webview/web_view.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace mofan {

class HotDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit HotDetailPage(HotDetailItem item, WebViewFactory webViews = defaultWebViewFactory(),
                           QWidget* parent = nullptr);
    ~HotDetailPage() override;

    const HotDetailItem& item() const { return item_; }
    // Whether the item's address is one the page shows (http or https).
    bool hasValidAddress() const { return address_.isValid(); }
    bool showsSpinner() const;
    // The web view's widget once it shows, else nullptr.
    QWidget* webWidget() const { return web_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> start(QPointer<HotDetailPage> self, std::shared_ptr<WebView> controller, QUrl address);
    void showWebView();

    HotDetailItem item_;
    QUrl address_;
    WebViewFactory webViews_;
    std::shared_ptr<WebView> controller_;
    bool started_ = false;
    bool initialised_ = false;
    QStackedLayout* body_ = nullptr;
    QWidget* spinner_ = nullptr;
    QPointer<QWidget> web_;
};

// The address as the detail page loads it: only an absolute http or https
// address with a host; an invalid QUrl otherwise.
QUrl hotPageAddress(const QString& url);

} // namespace mofan
