#pragma once
// The state behind a row of image slots (covers, post images): the images of
// the form, the slots that show them, and the flows that fill a slot by
// uploading local files to the user's cloud space or by taking images from
// the cloud library, replacing and removing them.
//
// Its view picks the files and the library images and hands them to the
// flows; the flows report every change to the form through the callbacks and
// notify the listeners. Images held in storage ("http..." addresses) are
// shown from their copies in the image cache.
//
//   auto slots = ImageSlotsController::create({.mode = CoverType::Custom, .onAdded = ...}, cache);
//   auto subscription = slots->listen([&] { row->render(slots->slots()); });
//   co_await slots->addLocalFiles(slots->slots().last(), files);
#include "core/cloud/cloud_upload_result.h"
#include "core/images/cover_type.h"
#include "core/images/image_entry.h"
#include "core/images/image_slot.h"
#include "core/state/request_order.h"
#include "records/broadcast.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace mofan {

class ImageCacheService;

class ImageSlotsController : public std::enable_shared_from_this<ImageSlotsController> {
public:
    using SlotRef = std::shared_ptr<ImageSlot>;
    // (slot index, slot, object key, address): the id of the new image, or none.
    using Added = std::function<QCoro::Task<std::optional<QString>>(int, SlotRef, QString, QString)>;
    // (slot index, slot, object key, address)
    using Replaced = std::function<QCoro::Task<>(int, SlotRef, QString, QString)>;
    using Removed = std::function<void(SlotRef)>;

    static const QStringList& allowedExtensions(); // "jpg", "jpeg", "png"

    struct Options {
        CoverType mode = CoverType::Single;
        QList<ImageEntry> images {};
        int maximum = 5;
        bool readOnly = false;
        bool signUrl = true; // handed to the image cache for "http..." addresses
        Added onAdded {};
        Replaced onReplaced {};
        Removed onRemoved {};
    };

    // Starts the first syncSlots.
    static std::shared_ptr<ImageSlotsController> create(Options options, std::shared_ptr<ImageCacheService> cache);

    ImageSlotsController(Options options, std::shared_ptr<ImageCacheService> cache);
    ImageSlotsController(const ImageSlotsController&) = delete;
    ImageSlotsController& operator=(const ImageSlotsController&) = delete;

    CoverType mode() const { return mode_; }
    const QList<ImageEntry>& images() const { return images_; }
    const QList<SlotRef>& slots() const { return slots_; }
    int maximum() const { return maximum_; }
    bool readOnly() const { return readOnly_; }
    bool signUrl() const { return signUrl_; }
    // The slot's place in the row, -1 when it is no longer in it.
    int indexOf(const SlotRef& slot) const { return slots_.indexOf(slot); }

    // Called after every change until the subscription goes or the controller
    // is disposed.
    [[nodiscard]] Subscription listen(std::function<void()> listener);
    // No listener is told anything from now on, and running flows stop
    // before their next call of the form.
    void dispose();
    bool isDisposed() const { return disposed_; }

    // Brings the slots in line with the mode and the images: Single 1, Triple
    // 3, None none (emptied without notifying), Custom one per image plus an
    // empty one for adding (not when read-only), at most `maximum`. Images in
    // storage get their cached local copy, one after the other.
    QCoro::Task<> syncSlots();
    QCoro::Task<> setMode(CoverType mode);

    bool canAddImage() const;
    QCoro::Task<> addImage(QString id, QString address);
    QCoro::Task<> replaceImage(int index, QString address);
    QCoro::Task<> removeImage(ImageEntry entry);

    // Uploads the file on the slot, which shows it and the progress meanwhile.
    // A failed upload gives nothing and puts the slot's earlier file back.
    QCoro::Task<std::optional<CloudUploadResult>> uploadSlotImage(QString file, SlotRef slot);

    // The flows, given what the user picked:
    // Local files added on the clicked slot, uploaded one after the other; in
    // Custom cut to the places not yet holding a file. An upload under way
    // when the row is disposed still tells the form (its record), while the
    // sign-in it began with holds; no further file starts.
    QCoro::Task<> addLocalFiles(SlotRef slot, QStringList files);
    QCoro::Task<> replaceWithLocalFile(int index, QString file);
    // Library images (object keys and addresses at the same positions); the
    // form hears of each, and each is added while there is room.
    QCoro::Task<> addCloudImages(SlotRef slot, QStringList keys, QStringList addresses);
    // The first library image replaces the image of slot `index`.
    QCoro::Task<> replaceWithCloudImage(int index, QStringList keys, QStringList addresses);
    QCoro::Task<> removeSlotImage(SlotRef slot);

private:
    void notify();
    int targetSlotCount() const;

    CoverType mode_;
    QList<ImageEntry> images_;
    QList<SlotRef> slots_;
    int maximum_;
    bool readOnly_;
    bool signUrl_;
    Added onAdded_;
    Replaced onReplaced_;
    Removed onRemoved_;
    std::shared_ptr<ImageCacheService> cache_;
    Broadcast<std::monostate> changes_;
    bool disposed_ = false;
    RequestOrder syncRuns_;
};

} // namespace mofan
