/*
 * Runs a web page in an off-the-record profile and turns the engine's callbacks and signals into
 * awaitable results. Before engineInitialize has made the page and profile, and again after
 * engineRelease, calls that need them return without effect. Waits for scripts and cookie changes
 * are kept in scripts_ and markers_, so that finishWaiting can end them when the view is released
 * or destroyed. cookies_ follows the store through its signals, and cookie reads and writes both
 * wait for a marker cookie before they complete.
 */
#include "platform/webengine/web_engine_view.h"

#include "records/json_parse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QWebEngineCookieStore>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <QCoroSignal>

#include <stdexcept>

namespace mofan {

namespace {

// The marker cookie lives on a host no page can have.
constexpr char kStoreMarkerName[] = "mofan-store-marker";
constexpr char kStoreMarkerHost[] = "store-marker.mofan.invalid";

QUrl storeMarkerOrigin()
{
    return QUrl(QStringLiteral("http://%1/").arg(QLatin1String(kStoreMarkerHost)));
}

bool isStoreMarker(const QNetworkCookie& cookie)
{
    return cookie.name() == kStoreMarkerName && cookie.domain() == QLatin1String(kStoreMarkerHost);
}

Json toJson(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return nullptr;
    // Strings, booleans and numbers are returned directly because a QJsonDocument holds only an
    // array or an object; whatever is left that is not an array goes in as an object.
    if (value.typeId() == QMetaType::QString)
        return value.toString().toStdString();
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isBool())
        return json.toBool();
    if (json.isDouble())
        return json.toDouble();
    const QJsonDocument doc = json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
    return parseJson(doc.toJson(QJsonDocument::Compact)).value_or(Json());
}

} // namespace

WebEngineView::WebEngineView() = default;

WebEngineView::~WebEngineView()
{
    // Connections go first so that no signal sent during the deletions below reaches this
    // half-destroyed view. After engineRelease both pointers are null and the deletes do nothing.
    connections_.reset();
    finishWaiting();
    // The page goes before its profile.
    delete page_.data();
    delete profile_.data();
}

QCoro::Task<> WebEngineView::engineInitialize()
{
    if (page_)
        co_return;
    connections_ = std::make_unique<QObject>();
    QObject* context = connections_.get();
    // No storage name: off the record, nothing is written to disk.
    profile_ = new QWebEngineProfile();
    QWebEngineCookieStore* store = profile_->cookieStore();
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, context,
                     [this](const QNetworkCookie& cookie) { cookieAdded(cookie); });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, context,
                     [this](const QNetworkCookie& cookie) { cookieRemoved(cookie); });

    page_ = new QWebEnginePage(profile_.data());
    QPointer<QWebEnginePage> page = page_;
    page->load(QUrl(QStringLiteral("about:blank")));
    const bool ok = co_await qCoro(page.data(), &QWebEnginePage::loadFinished);
    if (!ok || !page) {
        // Nothing half made stays: a later call starts afresh.
        engineRelease();
        throw std::runtime_error("The web view could not load its page");
    }

    // The empty start page is no navigation of the caller's.
    QObject::connect(page.data(), &QWebEnginePage::urlChanged, context, [this](const QUrl& url) {
        reportUrl(url.toString());
    });
    QObject::connect(page.data(), &QWebEnginePage::loadStarted, context,
                     [this] { reportLoadingState(WebViewLoadingState::loading); });
    QObject::connect(page.data(), &QWebEnginePage::loadFinished, context,
                     [this](bool) { reportLoadingState(WebViewLoadingState::navigationCompleted); });
    QObject::connect(page.data(), &QWebEnginePage::newWindowRequested, context,
                     [this](QWebEngineNewWindowRequest& request) {
                         const QUrl url = request.requestedUrl();
                         // Under another policy the request is left unanswered, and the engine
                         // then opens no window.
                         if (popupPolicy_ == WebViewPopupPolicy::sameView && page_ && url.isValid()
                             && !url.isEmpty())
                             page_->load(url);
                     });
}

void WebEngineView::engineLoad(const QUrl& address)
{
    if (page_)
        page_->load(address);
}

void WebEngineView::engineReload()
{
    if (page_)
        page_->triggerAction(QWebEnginePage::Reload);
}

QCoro::Task<Json> WebEngineView::engineRunScript(QString script)
{
    if (!page_)
        co_return Json();
    // The callback holds its own copy of the result, so a page that answers
    // late never writes into a finished coroutine.
    const quint64 id = ++scriptCount_;
    OneShot<QVariant> result;
    // Copies of a OneShot share one result. The stored copy lets finishWaiting end the wait with
    // an invalid value, which toJson turns into null.
    scripts_.insert(id, result);
    page_->runJavaScript(script, [result](const QVariant& value) mutable { result.complete(value); });
    const QVariant value = co_await result;
    scripts_.remove(id);
    co_return toJson(value);
}

QCoro::Task<QList<QNetworkCookie>> WebEngineView::engineCookies()
{
    // The marker comes before the copy, so changes asked for just before this call are in the
    // list.
    co_await passCookieMarker();
    QList<QNetworkCookie> cookies = cookies_;
    co_return cookies;
}

QCoro::Task<> WebEngineView::engineSetCookies(QList<QNetworkCookie> cookies)
{
    if (!profile_)
        co_return;
    QWebEngineCookieStore* store = profile_->cookieStore();
    for (QNetworkCookie cookie : cookies) {
        // Without a domain the store sets the cookie for the origin's host only.
        const QString domain = cookie.domain();
        // For .example.org the origin's host is example.org and the domain stays, so subdomains
        // get the cookie too; for example.org the domain is cleared and the cookie stays with that
        // host. A cookie without a domain gives no host and is skipped.
        const QString host = domain.startsWith(u'.') ? domain.mid(1) : domain;
        const QUrl origin(QStringLiteral("http://%1/").arg(host), QUrl::StrictMode);
        if (!origin.isValid() || origin.host().isEmpty())
            continue;
        if (!domain.startsWith(u'.'))
            cookie.setDomain(QString());
        store->setCookie(cookie, origin);
    }
    co_await passCookieMarker();
}

QCoro::Task<> WebEngineView::engineClearCookies()
{
    if (!profile_)
        co_return;
    profile_->cookieStore()->deleteAllCookies();
    co_await passCookieMarker();
}

void WebEngineView::engineSetBackgroundColor(const QColor& color)
{
    if (page_)
        page_->setBackgroundColor(color);
}

void WebEngineView::engineSetPopupPolicy(WebViewPopupPolicy policy)
{
    popupPolicy_ = policy;
}

QWidget* WebEngineView::engineCreateWidget()
{
    if (!page_)
        return nullptr;
    auto* view = new QWebEngineView;
    // setPage leaves ownership of the page with this class, so deleting the widget does not delete
    // the page.
    view->setPage(page_);
    return view;
}

void WebEngineView::engineRelease()
{
    connections_.reset();
    finishWaiting();
    // Deferred, in this order: the page before its profile, and both after
    // any widget still showing the page is gone.
    if (page_)
        page_->deleteLater();
    if (profile_)
        profile_->deleteLater();
    // Cleared at once although the objects live until the event loop runs, so later calls see no
    // page and engineInitialize can make a new pair.
    page_ = nullptr;
    profile_ = nullptr;
}

void WebEngineView::cookieAdded(const QNetworkCookie& cookie)
{
    if (isStoreMarker(cookie)) {
        // The value is the token passCookieMarker chose, so an arriving marker ends just its own
        // wait. It is then deleted from the store and is not listed in cookies_.
        const OneShot<> passed = markers_.take(cookie.value());
        if (profile_)
            profile_->cookieStore()->deleteCookie(cookie, storeMarkerOrigin());
        OneShot<> done = passed;
        done.complete();
        return;
    }
    cookies_.removeIf([&](const QNetworkCookie& kept) { return kept.hasSameIdentifier(cookie); });
    cookies_.append(cookie);
}

void WebEngineView::cookieRemoved(const QNetworkCookie& cookie)
{
    if (isStoreMarker(cookie))
        return;
    // The value too: a replaced cookie's removal never takes its successor.
    cookies_.removeIf([&](const QNetworkCookie& kept) {
        // If value a is replaced by b, the report that a was removed leaves b listed, whichever
        // report comes first.
        return kept.hasSameIdentifier(cookie) && kept.value() == cookie.value();
    });
}

QCoro::Task<> WebEngineView::passCookieMarker()
{
    if (!profile_)
        co_return;
    const QByteArray token = QByteArray::number(++markerCount_);
    // Resumed from the event loop, not inside the store's signal.
    auto passed = OneShot<>::resumingFromEventLoop();
    // Registered before the cookie is set, so its arrival finds the wait. The running count keeps
    // overlapping waits apart.
    markers_.insert(token, passed);
    QNetworkCookie marker(kStoreMarkerName, token);
    marker.setPath(QStringLiteral("/"));
    profile_->cookieStore()->setCookie(marker, storeMarkerOrigin());
    co_await passed;
}

void WebEngineView::finishWaiting()
{
    // Each map is emptied before its waits are completed, because resumed code may start or end
    // waits and change the map during the loop.
    const auto markers = std::exchange(markers_, {});
    for (OneShot<> marker : markers)
        marker.complete();
    const auto scripts = std::exchange(scripts_, {});
    for (OneShot<QVariant> script : scripts)
        script.complete(QVariant());
}

} // namespace mofan
