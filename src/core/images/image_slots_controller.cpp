/*
 * Keeps a row of image slots in step with a form's list of images and runs the flows that add,
 * replace and remove them. slots_ follows images_ by position: a flow changes images_, then
 * syncSlots sizes the row, hands out the images and fetches local copies. Local files are uploaded
 * first, and the form hears through onAdded_ or onReplaced_ before the list changes. Flows suspend
 * on the way, so they hold the controller through shared_from_this and may find it disposed or a
 * newer sync running when they resume.
 */
#include "core/images/image_slots_controller.h"

#include "core/cloud/image_cache_service.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "core/user/run_sign_in.h"

#include <algorithm>
#include <exception>

namespace mofan {

namespace {

// Built outside the coroutines: GCC 12 may lose a braced aggregate made
// inside one after an await.
ImageEntry imageEntry(const QString& id, const QString& address)
{
    ImageEntry entry;
    entry.id = id;
    entry.address = address;
    return entry;
}

// The local copy of a stored image; a failed download is logged and gives
// nothing.
QCoro::Task<std::optional<QString>> cachedCopy(std::shared_ptr<ImageCacheService> cache, QString address,
                                               bool signUrl)
{
    std::optional<QString> file;
    try {
        file = co_await cache->downloadImageToCache(address, signUrl);
    } catch (const std::exception& e) {
        logError(QStringLiteral("下载图片失败: ") + address, QString::fromUtf8(e.what()));
    }
    co_return std::optional<QString>(file);
}

} // namespace

const QStringList& ImageSlotsController::allowedExtensions()
{
    static const QStringList extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")};
    return extensions;
}

std::shared_ptr<ImageSlotsController> ImageSlotsController::create(Options options,
                                                                   std::shared_ptr<ImageCacheService> cache)
{
    auto controller = std::make_shared<ImageSlotsController>(std::move(options), std::move(cache));
    // Started here, not in the constructor: syncSlots calls shared_from_this, which needs the
    // shared_ptr to exist already.
    runDetached(controller->syncSlots());
    return controller;
}

ImageSlotsController::ImageSlotsController(Options options, std::shared_ptr<ImageCacheService> cache)
    : mode_(options.mode),
      images_(std::move(options.images)),
      maximum_(options.maximum),
      readOnly_(options.readOnly),
      signUrl_(options.signUrl),
      onAdded_(std::move(options.onAdded)),
      onReplaced_(std::move(options.onReplaced)),
      onRemoved_(std::move(options.onRemoved)),
      cache_(std::move(cache))
{
}

Subscription ImageSlotsController::listen(std::function<void()> listener)
{
    return changes_.listen([listener = std::move(listener)](const std::monostate&) { listener(); });
}

void ImageSlotsController::dispose()
{
    // Silences listeners and stops the flows at their next check; an upload under way still runs
    // to its end.
    disposed_ = true;
}

void ImageSlotsController::notify()
{
    if (!disposed_)
        changes_.emit(std::monostate {});
}

int ImageSlotsController::targetSlotCount() const
{
    switch (mode_) {
    case CoverType::Single: return 1;
    case CoverType::Triple: return 3;
    case CoverType::None: return 0;
    case CoverType::Custom: break;
    }
    // An editable row has one empty slot more, up to the maximum: with a maximum of 9, two images
    // give 3 slots and nine give 9.
    const int wanted = static_cast<int>(images_.size()) + (readOnly_ ? 0 : 1);
    return std::min(wanted, maximum_);
}

QCoro::Task<> ImageSlotsController::syncSlots()
{
    auto self = shared_from_this();
    // Taken before the None check, so a switch to None also makes an older run stop after its
    // current download.
    const RequestOrder::Ticket run = syncRuns_.take();
    if (mode_ == CoverType::None) {
        slots_.clear();
        co_return;
    }
    const int target = targetSlotCount();
    // Shrinks and grows at the end, so the slots that stay keep their objects and local files; a
    // flow holding a dropped slot still has a valid one.
    while (slots_.size() > target)
        slots_.removeLast();
    while (slots_.size() < target)
        slots_.append(std::make_shared<ImageSlot>());

    // Every slot takes its image at once; the copies of images in storage
    // come one after the other. A newer run takes over the rest.
    QList<std::pair<SlotRef, QString>> downloads;
    // Images beyond the last slot stay in images_ unshown: Single with three images shows the
    // first, and Triple brings the others back.
    for (int j = 0; j < slots_.size(); ++j) {
        const SlotRef& slot = slots_[j];
        if (j < images_.size()) {
            slot->image = images_[j];
            if (images_[j].address.startsWith(QLatin1String("http")))
                downloads.append(std::make_pair(slot, images_[j].address));
        } else {
            slot->image.reset();
            slot->localFile.reset();
        }
    }
    for (qsizetype i = 0; i < downloads.size(); ++i) {
        const SlotRef slot = downloads[i].first;
        const QString address = downloads[i].second;
        // A failed download gives nothing and leaves the slot's localFile as it was, such as the
        // file just picked.
        const std::optional<QString> file = co_await cachedCopy(cache_, address, signUrl_);
        if (!self->syncRuns_.isLatest(run))
            co_return;
        // The slot may have moved on to another image meanwhile.
        if (file && slot->image && slot->image->address == address)
            slot->localFile = *file;
    }
    notify();
}

QCoro::Task<> ImageSlotsController::setMode(CoverType mode)
{
    mode_ = mode;
    return syncSlots();
}

bool ImageSlotsController::canAddImage() const
{
    // The maximum binds only Custom; the other modes take images past their slot count.
    return !readOnly_ && (mode_ != CoverType::Custom || images_.size() < maximum_);
}

QCoro::Task<> ImageSlotsController::addImage(QString id, QString address)
{
    if (!canAddImage())
        co_return;
    images_.append(imageEntry(id, address));
    co_await syncSlots();
}

QCoro::Task<> ImageSlotsController::replaceImage(int index, QString address)
{
    if (index < 0 || index >= images_.size())
        co_return;
    // The entry keeps its id; only the address changes.
    images_[index].address = address;
    co_await syncSlots();
}

QCoro::Task<> ImageSlotsController::removeImage(ImageEntry entry)
{
    // Matches the whole entry; of equal ones only the first goes, and later images move up one
    // slot.
    const auto at = images_.indexOf(entry);
    if (at < 0)
        co_return;
    images_.removeAt(at);
    co_await syncSlots();
}

QCoro::Task<std::optional<CloudUploadResult>> ImageSlotsController::uploadSlotImage(QString file, SlotRef slot)
{
    auto self = shared_from_this();
    // Kept to put back if the upload gives no result; the picked file shows at once meanwhile.
    const Option<QString> before = slot->localFile;
    slot->uploading = true;
    slot->progress = 0;
    slot->localFile = file;
    notify();
    // The callback holds the slot itself but the controller only weakly, so the callback alone
    // does not keep the controller alive.
    std::weak_ptr<ImageSlotsController> weak = self;
    // Named before the await: GCC 12 may destroy a temporary of the awaited
    // expression twice.
    ImageCacheService::UploadProgress progress = [weak, slot](const QString&, double fraction) {
        slot->progress = fraction;
        if (auto controller = weak.lock())
            controller->notify();
    };
    QCoro::Task<std::optional<CloudUploadResult>> upload = cache_->uploadLocalFileToCloud(file, std::move(progress));
    const std::optional<CloudUploadResult> result = co_await std::move(upload);
    slot->uploading = false;
    // Nothing was added: the slot must not show a picture the form lacks.
    if (!result)
        slot->localFile = before;
    notify();
    co_return std::optional<CloudUploadResult>(result);
}

QCoro::Task<> ImageSlotsController::addLocalFiles(SlotRef slot, QStringList files)
{
    auto self = shared_from_this();
    if (mode_ == CoverType::Custom) {
        const auto held = std::count_if(slots_.begin(), slots_.end(),
                                        [](const SlotRef& s) { return s->localFile.hasValue(); });
        // Local files in the row count against the maximum: 9 with 7 held leaves the first 2 of 4
        // picked. The bound of 0 matters, as mid with a negative length takes the whole list.
        files = files.mid(0, std::max<qsizetype>(0, maximum_ - held));
    }
    // Noted before the first upload, so the later check is against the user who picked the files.
    const RunSignIn signIn = co_await RunSignIn::current();
    for (const QString& file : files) {
        if (disposed_)
            co_return;
        const std::optional<CloudUploadResult> uploaded = co_await uploadSlotImage(file, slot);
        if (!uploaded)
            continue;
        // A picture that went up is added to its form's record even when the
        // form went meanwhile, but only for the user who picked it.
        const bool holds = co_await signIn.holds();
        if (!holds)
            co_return;
        std::optional<QString> id;
        // indexOf is asked now, since the slot's place may have changed during the upload.
        if (onAdded_)
            id = co_await onAdded_(indexOf(slot), slot, uploaded->objectKey, uploaded->url);
        if (!disposed_)
            co_await addImage(id.value_or(QString()), uploaded->url);
    }
}

QCoro::Task<> ImageSlotsController::replaceWithLocalFile(int index, QString file)
{
    auto self = shared_from_this();
    if (index < 0 || index >= slots_.size())
        co_return;
    const SlotRef slot = slots_[index];
    const RunSignIn signIn = co_await RunSignIn::current();
    const std::optional<CloudUploadResult> uploaded = co_await uploadSlotImage(file, slot);
    if (!uploaded)
        co_return;
    const bool holds = co_await signIn.holds();
    if (!holds)
        co_return;
    if (onReplaced_)
        co_await onReplaced_(index, slot, uploaded->objectKey, uploaded->url);
    // The form has been told already; a disposed controller just leaves its own list alone.
    if (!disposed_)
        co_await replaceImage(index, uploaded->url);
}

QCoro::Task<> ImageSlotsController::addCloudImages(SlotRef slot, QStringList keys, QStringList addresses)
{
    auto self = shared_from_this();
    // Keys and addresses pair up by position; with 3 keys and 2 addresses the third key is
    // dropped.
    const qsizetype count = std::min(keys.size(), addresses.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (disposed_)
            co_return;
        std::optional<QString> id;
        if (onAdded_)
            id = co_await onAdded_(indexOf(slot), slot, keys[i], addresses[i]);
        // A full row skips only its own list; onAdded_ is still called for the pairs that follow.
        if (!canAddImage())
            continue;
        images_.append(imageEntry(id.value_or(QString()), addresses[i]));
        co_await syncSlots();
    }
}

QCoro::Task<> ImageSlotsController::replaceWithCloudImage(int index, QStringList keys, QStringList addresses)
{
    auto self = shared_from_this();
    if (keys.isEmpty() || addresses.isEmpty() || index < 0 || index >= slots_.size() || disposed_)
        co_return;
    const SlotRef slot = slots_[index];
    if (onReplaced_)
        co_await onReplaced_(index, slot, keys.first(), addresses.first());
    co_await replaceImage(index, addresses.first());
}

QCoro::Task<> ImageSlotsController::removeSlotImage(SlotRef slot)
{
    auto self = shared_from_this();
    if (!slot->image)
        co_return;
    // Copied first, because the callback may change the slot before the entry is looked up in
    // images_.
    const ImageEntry entry = *slot->image;
    // Called while the slot still holds its image, before the list changes.
    if (onRemoved_)
        onRemoved_(slot);
    co_await removeImage(entry);
}

} // namespace mofan
