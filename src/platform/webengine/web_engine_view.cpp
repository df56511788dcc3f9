#include "platform/webengine/web_engine_view.h"

#include "records/json_parse.h"
#include "records/one_shot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <QCoroSignal>

#include <stdexcept>

namespace mofan {

WebEngineView::WebEngineView() = default;

WebEngineView::~WebEngineView()
{
    delete page_.data();
}

namespace {

Json toJson(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return nullptr;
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

QCoro::Task<> WebEngineView::initialize()
{
    if (page_)
        co_return;
    page_ = new QWebEnginePage();
    QPointer<QWebEnginePage> page = page_;
    page->load(QUrl(QStringLiteral("about:blank")));
    const bool ok = co_await qCoro(page.data(), &QWebEnginePage::loadFinished);
    if (!ok)
        throw std::runtime_error("The web view could not load its page");
}

QCoro::Task<Json> WebEngineView::runJavaScript(QString script)
{
    if (!page_)
        throw std::runtime_error("The web view is not initialised");
    // The callback holds its own copy of the result, so a page that answers
    // late never writes into a finished coroutine.
    OneShot<QVariant> result;
    page_->runJavaScript(script, [result](const QVariant& value) mutable { result.complete(value); });
    const QVariant value = co_await result;
    co_return toJson(value);
}

QCoro::Task<> WebEngineView::load(QUrl url)
{
    if (!page_)
        throw std::runtime_error("The web view is not initialised");
    QPointer<QWebEnginePage> page = page_;
    page->load(url);
    const bool ok = co_await qCoro(page.data(), &QWebEnginePage::loadFinished);
    if (!ok)
        throw std::runtime_error("The web view could not load " + url.toDisplayString().toStdString());
}

QWidget* WebEngineView::createWidget()
{
    if (!page_)
        return nullptr;
    auto* view = new QWebEngineView;
    view->setPage(page_);
    return view;
}

QCoro::Task<> WebEngineView::release()
{
    if (released_)
        co_return;
    released_ = true;
    if (page_)
        page_->deleteLater();
    page_ = nullptr;
}

} // namespace mofan
