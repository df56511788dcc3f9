#pragma once
// The page of "/my/hot_detail": a hot item's source page in the embedded web
// view, under a bar that goes back, saves the item ("收藏") and hands its
// title to creation ("AI 创作"). Only http and https addresses are shown; any
// other address, or none, gives "无效的链接" under a bar with only the back
// button and the title.
//
// The address shows through showPageInWebView (kit/web): a spinner until the
// web view, made when the page is first shown, is ready.
#include "topics/models/hot_detail_item.h"

#include "platform/webview/web_view.h"

#include <QWidget>

namespace mofan {

class WebPageView;

class HotDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit HotDetailPage(HotDetailItem item, WebViewFactory webViews = defaultWebViewFactory(),
                           QWidget* parent = nullptr);

    const HotDetailItem& item() const { return item_; }
    // Whether the item's address is one the page shows (http or https).
    bool hasValidAddress() const { return address_.isValid(); }
    bool showsSpinner() const;
    // The web view's widget once it shows, else nullptr.
    QWidget* webWidget() const;

private:
    HotDetailItem item_;
    QUrl address_;
    WebPageView* page_ = nullptr;
};

// The address as the detail page loads it: only an absolute http or https
// address with a host; an invalid QUrl otherwise.
QUrl hotPageAddress(const QString& url);

} // namespace mofan
