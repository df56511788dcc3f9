#pragma once
// The platform engines behind the publishers' `publish`: publishing owns this
// interface and the table of engines by platform key; the engines themselves
// (publishers/<platform>/) fill the table at start-up.
//
// The contract every engine keeps: the record is published with the
// platformEntity of its first bound account; without one the engine
// completes at once and reports nothing. Otherwise it reports with that
// account's id, with rising progress, and ends with exactly one report at
// 100.0 ("success" with the platform's reply and a result, or "failed" with a
// non-zero error code and the reply or the error text). Errors of the
// attempt end as "failed"; `publish` always completes normally.
#include "accounts/models/platform_entity.h"
#include "publishing/models/publish_record.h"
#include "publishing/services/platform_publisher.h"
#include "records/maybe.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>

namespace QCoro {
template <typename T>
class Task;
}

namespace mofan {

struct ViewEntity;

// The error code of an engine's failed attempt.
inline constexpr std::int64_t kPublishEngineFailureCode = -1;

class PublishEngine {
public:
    virtual ~PublishEngine() = default;
    // The platform key the engine publishes to ("zhihu", "baijiahao" ...).
    virtual QString platform() const = 0;
    // One attempt under the contract above; never raises.
    virtual QCoro::Task<void> publish(PublishRecord record, ViewEntity document, PublishProgressCallback progress) = 0;
};

// The engines by platform key; a later engine of a key replaces the earlier.
class PublishEngines {
public:
    void add(std::shared_ptr<PublishEngine> engine);
    // None for a platform without an engine.
    std::shared_ptr<PublishEngine> find(const QString& platform) const;

private:
    std::map<QString, std::shared_ptr<PublishEngine>> engines_;
};

// The account a record is published with: the platformEntity of its first
// bound account, none when it has no bound account or that one has none.
Nullable<PlatformEntity> publishingAccountOf(const PublishRecord& record);

// "Publishing to <platform's shown name> is not available in this version",
// in the current language: no request of any platform's publishing is known
// to this app, so each engine ends its attempt with this.
QString publishingUnavailableText(const QString& platform);

// The reports of one attempt for one account. The last report goes out once:
// after it, every report is dropped.
class PublishAttempt {
public:
    PublishAttempt(QString accountId, PublishProgressCallback progress);

    // A report of progress below 100; raises what the callback raises.
    void advance(double progress);
    // The last report: 100.0, "failed", the code and the text. An error the
    // callback raises here is logged and goes no further.
    void fail(std::int64_t errorCode, const QString& response);
    bool ended() const { return ended_; }

private:
    QString accountId_;
    PublishProgressCallback progress_;
    bool ended_ = false;
};

// The frame of every engine: finds the account, runs the engine's own steps
// up to where the platform's would begin, reports that progress and ends the
// attempt; an error on the way ends it as failed with the error's text.
class PlatformPublishEngine : public PublishEngine {
public:
    QCoro::Task<void> publish(PublishRecord record, ViewEntity document, PublishProgressCallback progress) final;

protected:
    // Progress reported once prepare has completed.
    static constexpr double kPreparedProgress = 30.0;

    // The engine's own work before the platform step (building what it would
    // send); raises to fail the attempt. Nothing by default.
    virtual QCoro::Task<void> prepare(PublishRecord record, PlatformEntity account, ViewEntity document);
};

} // namespace mofan
