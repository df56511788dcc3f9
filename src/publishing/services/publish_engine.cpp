/*
 * Keeps the table of engines by platform key and the frame in which a publish attempt runs.
 * PlatformPublishEngine::publish finds the account, awaits the engine's prepare, reports progress
 * through a PublishAttempt and then ends that attempt with a failed report. Errors from prepare or
 * from the progress callback become text of that last report or a log line and do not leave the
 * coroutine.
 */
#include "publishing/services/publish_engine.h"

#include "accounts/platform_names.h"
#include "core/logging/log.h"
#include "kit/i18n/localization.h"
#include "workspace/models/view_entity.h"

#include <QCoro/QCoroTask>

#include <exception>

namespace mofan {

namespace {

// Looks at the first cookie alone: when that one has no platformEntity the result is none, even if
// a later cookie has one.
template <class Cookie>
Nullable<PlatformEntity> publishEngineAccountIn(const Nullable<QList<Cookie>>& cookies)
{
    if (!cookies || cookies->isEmpty())
        return {};
    return cookies->first().platformEntity;
}

} // namespace

void PublishEngines::add(std::shared_ptr<PublishEngine> engine)
{
    // A null engine is not stored, so a null from find means that the platform has no entry.
    if (!engine)
        return;
    const QString key = engine->platform();
    engines_[key] = std::move(engine);
}

std::shared_ptr<PublishEngine> PublishEngines::find(const QString& platform) const
{
    const auto at = engines_.find(platform);
    return at == engines_.end() ? nullptr : at->second;
}

Nullable<PlatformEntity> publishingAccountOf(const PublishRecord& record)
{
    return record.match(
        [](const ViewZhihuEntity& r) { return publishEngineAccountIn(r.viewZhihuCookies); },
        [](const ViewXhsEntity& r) { return publishEngineAccountIn(r.viewXhsCookies); },
        [](const ViewToutiaoEntity& r) { return publishEngineAccountIn(r.viewToutiaoCookies); },
        [](const ViewShipinhaoEntity& r) { return publishEngineAccountIn(r.viewShipinhaoCookies); },
        [](const ViewDouyinEntity& r) { return publishEngineAccountIn(r.viewDouyinCookies); },
        [](const ViewKuaishouEntity& r) { return publishEngineAccountIn(r.viewKuaishouCookies); },
        [](const ViewBjhEntity& r) { return publishEngineAccountIn(r.viewBjhCookies); });
}

QString publishingUnavailableText(const QString& platform)
{
    return i18n("platform.publish.unavailable", {{QStringLiteral("platform"), platformDisplayName(platform)}});
}

PublishAttempt::PublishAttempt(QString accountId, PublishProgressCallback progress)
    : accountId_(std::move(accountId)), progress_(std::move(progress))
{
}

void PublishAttempt::advance(double progress)
{
    // An error from the callback passes through; publish calls this inside its try, so there it
    // turns into a failed attempt.
    if (ended_ || !progress_)
        return;
    progress_(accountId_, progress, PublishProgressReport{});
}

void PublishAttempt::fail(std::int64_t errorCode, const QString& response)
{
    if (ended_)
        return;
    // Set before the callback runs, so a callback that raises or calls back in cannot cause a
    // second last report.
    ended_ = true;
    if (!progress_)
        return;
    PublishProgressReport report;
    report.status = QStringLiteral("failed");
    report.errorCode = errorCode;
    report.response = response;
    // publish calls fail outside its own try, so an error let through here would break its promise
    // to complete normally.
    try {
        progress_(accountId_, 100.0, report);
    } catch (const std::exception& error) {
        logDebug(QStringLiteral("发布进度上报失败: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        logDebug(QStringLiteral("发布进度上报失败"));
    }
}

QCoro::Task<void> PlatformPublishEngine::prepare(PublishRecord, PlatformEntity, ViewEntity)
{
    co_return;
}

QCoro::Task<void> PlatformPublishEngine::publish(PublishRecord record, ViewEntity document,
                                                 PublishProgressCallback progress)
{
    const Nullable<PlatformEntity> account = publishingAccountOf(record);
    if (!account)
        co_return;
    const QString platformKey = platform();
    PublishAttempt attempt(account->id, std::move(progress));
    QString failure;
    // Kept apart from the text because an error may carry an empty message and must still count as
    // a failure.
    bool failed = false;
    try {
        const PlatformEntity publishing = *account;
        QCoro::Task<void> preparing = prepare(record, publishing, document);
        co_await std::move(preparing);
        // After a prepare that succeeds the callback sees 30.0 and then 100.0; after one that
        // throws it sees only 100.0.
        attempt.advance(kPreparedProgress);
    } catch (const std::exception& error) {
        failed = true;
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failed = true;
        failure = QStringLiteral("unknown error");
    }
    // The platform step itself: none of the platforms' publishing requests is
    // known here, so the attempt ends as not available.
    attempt.fail(kPublishEngineFailureCode, failed ? failure : publishingUnavailableText(platformKey));
}

} // namespace mofan
