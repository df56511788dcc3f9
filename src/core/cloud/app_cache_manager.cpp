/*
 * Maps an address to a downloaded file and keeps that map across runs in a JSON index. A request
 * is answered from the map, joined to a running fetch of the same address, or fetched: wait for a
 * slot, download, write the file, enter it, evict, save the index. The maps and the slot count
 * have no lock, so one thread must make all calls. One manager is shared by the whole process.
 */
#include "core/cloud/app_cache_manager.h"

#include "core/clock/clock.h"
#include "core/cloud/file_download.h"
#include "core/cloud/image_cache.h"
#include "core/cloud/object_key.h"
#include "core/config/app_settings.h"
#include "core/logging/log.h"
#include "records/json_read.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace mofan {

namespace {

// Names this cache gives its files; an index entry naming anything else (an
// edited index) is ignored, so nothing outside the folder is ever touched.
bool isOwnFileName(const QString& name)
{
    // Fits the names made in fetchAndStore: 36 characters of UUID, a dot and a short extension.
    static const QRegularExpression own(QStringLiteral("^[0-9a-f-]{36}\\.[a-z0-9]{1,10}$"));
    return own.match(name).hasMatch();
}

} // namespace

std::shared_ptr<AppCacheManager> AppCacheManager::create(Options options)
{
    // The constructor is private, out of reach of make_shared. The object must be held by a
    // shared_ptr because its coroutines call shared_from_this.
    std::shared_ptr<AppCacheManager> manager(new AppCacheManager(std::move(options)));
    manager->loadIndex();
    return manager;
}

AppCacheManager::AppCacheManager(Options options) : options_(std::move(options)) {}

QString AppCacheManager::filePath(const QString& name) const
{
    return QDir(options_.fileFolder).absoluteFilePath(name);
}

QCoro::Task<QString> AppCacheManager::getSingleFile(QString address, RequestHeaders headers)
{
    // Keeps the manager alive while this coroutine is suspended, even if its owners let go.
    auto self = shared_from_this();
    const qint64 now = Clock::instance().nowMs();
    if (auto it = entries_.find(address); it != entries_.end()) {
        if (now < it->validTillMs && QFile::exists(filePath(it->file))) {
            // Use only counts for eviction and does not extend the validity. The new time reaches
            // the disk with the next saveIndex.
            it->touchedMs = now;
            co_return filePath(it->file);
        }
    }
    if (auto running = fetching_.find(address); running != fetching_.end()) {
        // A copy, because the fetching caller removes the map's own one when it is done.
        OneShot<QString> pending = *running;
        co_return co_await pending;
    }
    OneShot<QString> fetched;
    // Entered before the first await, so that a second request for the address finds it and does
    // not download again.
    fetching_.insert(address, fetched);
    try {
        fetched.complete(co_await fetchAndStore(address, std::move(headers)));
    } catch (...) {
        // The failure goes to everyone waiting on this fetch, and to this caller through the await
        // below.
        fetched.fail(std::current_exception());
    }
    // Removed after success and failure alike; a request after a failure therefore starts a new
    // fetch.
    fetching_.remove(address);
    co_return co_await fetched;
}

void AppCacheManager::forget(const QString& address)
{
    const auto it = entries_.find(address);
    if (it == entries_.end())
        return;
    QFile::remove(filePath(it->file));
    entries_.erase(it);
    saveIndex();
}

QCoro::Task<QString> AppCacheManager::fetchAndStore(QString address, RequestHeaders headers)
{
    auto self = shared_from_this();
    co_await acquireFetchSlot();
    FetchedFile file;
    std::exception_ptr error;
    try {
        file = co_await fileService_.get(address, std::move(headers));
    } catch (...) {
        // Kept until the slot is given back; a slot lost to an error would lower the number of
        // possible fetches for the rest of the run.
        error = std::current_exception();
    }
    releaseFetchSlot();
    if (error)
        std::rethrow_exception(error);

    // Made each time, since the folder may have been cleared while the app runs.
    QDir().mkpath(options_.fileFolder);
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.')
        + objectKeyExtension(QUrl(address).path());
    // The new file is written before the old one is removed, so a failed write leaves the old
    // entry and its file as they were.
    writeFileAtomically(filePath(name), file.body);
    if (auto old = entries_.find(address); old != entries_.end())
        QFile::remove(filePath(old->file));
    // Filled member by member: a braced aggregate after an await trips GCC 12.
    Entry entry;
    entry.file = name;
    entry.touchedMs = Clock::instance().nowMs();
    entry.validTillMs = entry.touchedMs + options_.stalePeriodMs;
    entries_.insert(address, entry);
    evictBeyondLimit();
    saveIndex();
    co_return filePath(name);
}

QCoro::Task<> AppCacheManager::acquireFetchSlot()
{
    // A free slot is taken without suspending; otherwise the caller queues and is served in order
    // of arrival.
    if (runningFetches_ < options_.concurrentFetches) {
        ++runningFetches_;
        co_return;
    }
    OneShot<> turn;
    waitingFetches_.push_back(turn);
    co_await turn; // the slot is handed over by the fetch that frees it
}

void AppCacheManager::releaseFetchSlot()
{
    if (waitingFetches_.empty()) {
        --runningFetches_;
        return;
    }
    // The count stays as it is when a slot changes hands. With 10 running and one waiting, it
    // remains 10; lowering it here would let a newcomer in as an eleventh.
    OneShot<> next = waitingFetches_.front();
    // Taken off the queue before it is completed, so the queue is already right if the waiter
    // resumes at once.
    waitingFetches_.pop_front();
    next.complete();
}

void AppCacheManager::evictBeyondLimit()
{
    if (entries_.size() <= options_.maxObjects)
        return;
    std::vector<std::pair<qint64, QString>> byUse;
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
        byUse.emplace_back(it->touchedMs, it.key());
    // Oldest use first, equal times by address. With 10003 entries and a limit of 10000, the first
    // three go along with their files.
    std::sort(byUse.begin(), byUse.end());
    const auto excess = static_cast<std::size_t>(entries_.size() - options_.maxObjects);
    for (std::size_t i = 0; i < excess; ++i) {
        QFile::remove(filePath(entries_.value(byUse[i].second).file));
        entries_.remove(byUse[i].second);
    }
}

void AppCacheManager::loadIndex()
{
    QFile file(QDir(options_.indexFolder).absoluteFilePath(options_.cacheKey + QStringLiteral(".json")));
    // A missing or unreadable index just means starting with an empty cache.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto index = parseJson(file.readAll());
    if (!index)
        return;
    const qint64 now = Clock::instance().nowMs();
    for (const Json& item : readList(*index, "entries")) {
        const QString address = readText(item, "address");
        Entry entry{readText(item, "file"), readInt(item, "validTill"), readInt(item, "touched")};
        // Has to stay ahead of the expiry branch, which deletes the file the entry names.
        if (address.isEmpty() || !isOwnFileName(entry.file))
            continue;
        if (entry.validTillMs <= now) {
            QFile::remove(filePath(entry.file));
            continue;
        }
        // Whether the file still exists is not checked here but in getSingleFile, when the address
        // is asked for.
        entries_.insert(address, entry);
    }
}

void AppCacheManager::saveIndex() const
{
    Json list = Json::array();
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
        Json item = Json::object();
        item["address"] = jsonText(it.key());
        item["file"] = jsonText(it->file);
        item["validTill"] = it->validTillMs;
        item["touched"] = it->touchedMs;
        list.push_back(std::move(item));
    }
    Json index = Json::object();
    index["entries"] = std::move(list);
    // A failure is logged and not thrown, so a file that was fetched is still handed to its
    // caller.
    try {
        QDir().mkpath(options_.indexFolder);
        writeFileAtomically(QDir(options_.indexFolder).absoluteFilePath(options_.cacheKey + QStringLiteral(".json")),
                            jsonToUtf8(index));
    } catch (const std::exception& e) {
        // The files stay usable for this run; the next run fetches them again.
        logError(QStringLiteral("[AppCacheManager] 保存缓存索引失败"), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<std::shared_ptr<AppCacheManager>> getAppCacheManager()
{
    // Copies are returned: co_return of the variable itself would move it out.
    static std::shared_ptr<AppCacheManager> manager;
    if (manager)
        co_return std::shared_ptr<AppCacheManager>(manager);
    AppCacheManager::Options options;
    options.fileFolder = co_await imageCacheDirectoryPath();
    // Checked again because another caller may have made the manager during the await; two of them
    // would overwrite each other's index.
    if (!manager) {
        const QString support = AppSettings::instance().supportFolder();
        // Without a support folder the index goes beside the files and is lost when that folder is
        // cleared.
        options.indexFolder = support.isEmpty() ? options.fileFolder : support;
        manager = AppCacheManager::create(std::move(options));
    }
    co_return std::shared_ptr<AppCacheManager>(manager);
}

QCoro::Task<std::shared_ptr<AppCacheManager>> awaitImageCacheReady()
{
    std::shared_ptr<AppCacheManager> manager;
    try {
        manager = co_await getAppCacheManager();
    } catch (const std::exception& e) {
        // The failure is not remembered, so the next call tries to make the manager again.
        logWarning(QStringLiteral("image cache unavailable: ") + QString::fromUtf8(e.what()));
    }
    co_return std::shared_ptr<AppCacheManager>(manager);
}

} // namespace mofan
