#pragma once
// The download cache behind the app's network images: the file of an address
// or object key, from the cache while it is fresh, else fetched (bare keys
// signed) and stored first. Entries go stale after the stale period, the least
// recently used go when more than the maximum are held, and at most a few
// fetches run at a time; callers asking for an address that is being fetched
// wait for that fetch. Its index lives beside the files' folder, so clearing
// the folder only makes the next requests fetch again.
#include "core/cloud/signing_file_service.h"
#include "records/one_shot.h"

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <deque>
#include <memory>

namespace mofan {

class AppCacheManager : public std::enable_shared_from_this<AppCacheManager> {
public:
    struct Options {
        QString cacheKey = QStringLiteral("customCacheKey"); // also the index's name
        QString indexFolder;
        QString fileFolder;
        qint64 stalePeriodMs = 365LL * 24 * 60 * 60 * 1000;
        int maxObjects = 10000;
        int concurrentFetches = 10;
    };

    static std::shared_ptr<AppCacheManager> create(Options options);

    // The local file of the address or key. The headers go with the request
    // when the file has to be fetched (a picture host that wants a Referer);
    // the file is cached by the address alone. Throws what the file service
    // throws; nothing is cached then.
    QCoro::Task<QString> getSingleFile(QString address, RequestHeaders headers = {});
    // Drops the address's file, so that the next request fetches it again (a
    // reader found it is not what the address should give).
    void forget(const QString& address);

    const Options& options() const { return options_; }

private:
    struct Entry {
        QString file; // name inside the file folder
        qint64 validTillMs = 0;
        qint64 touchedMs = 0;
    };

    explicit AppCacheManager(Options options);

    QCoro::Task<QString> fetchAndStore(QString address, RequestHeaders headers);
    QCoro::Task<> acquireFetchSlot();
    void releaseFetchSlot();
    QString filePath(const QString& name) const;
    void evictBeyondLimit();
    void loadIndex();
    void saveIndex() const;

    Options options_;
    SigningFileService fileService_;
    QHash<QString, Entry> entries_;
    QHash<QString, OneShot<QString>> fetching_;
    int runningFetches_ = 0;
    std::deque<OneShot<>> waitingFetches_;
};

// The process's cache manager, made on first use: files in the image cache
// folder, the index in the application-support folder.
QCoro::Task<std::shared_ptr<AppCacheManager>> getAppCacheManager();

// The one wait of a view for the image cache before it shows pictures: the
// process's cache manager once it is there, or null when it cannot be made
// (pictures then load without it). Never throws.
QCoro::Task<std::shared_ptr<AppCacheManager>> awaitImageCacheReady();

} // namespace mofan
