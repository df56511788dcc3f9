/*
 * Holds the pending quick-create request, tells listeners when it changes, and reads the home's
 * route extras. Both readers go through extrasMap, so extras that are absent or not a map give the
 * default segment and a closed request. A listener is known by the id addListener returned, which
 * removeListener needs.
 */
#include "studio/state/quick_create_task.h"

#include <QVariantMap>

#include <algorithm>
#include <stdexcept>

namespace mofan {

namespace {

const QString kStudioSegmentKey = QStringLiteral("activeSegment");
const QString kQuickTaskTitleKey = QStringLiteral("quickTaskTitle");
const QString kQuickTaskDescriptionKey = QStringLiteral("quickTaskDescription");

std::optional<QVariantMap> extrasMap(const QVariant& extras)
{
    if (!extras.isValid() || extras.isNull())
        return std::nullopt;
    // Both Qt map kinds are accepted, and toMap turns a hash into a map. Other types, a plain
    // string for instance, count as no extras.
    if (extras.typeId() != QMetaType::QVariantMap && extras.typeId() != QMetaType::QVariantHash)
        return std::nullopt;
    return extras.toMap();
}

} // namespace

QuickCreateTaskController::QuickCreateTaskController(QuickCreateTaskData value) : value_(std::move(value)) {}

void QuickCreateTaskController::setValue(QuickCreateTaskData value)
{
    if (value == value_)
        return;
    value_ = std::move(value);
    notifying_ = true;
    // The destructor lowers the flag even when a listener throws; otherwise adding and removing
    // would stay refused.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{notifying_};
    // Listeners get a local copy, so the value this call hands round stays the same if a listener
    // sets another one.
    const QuickCreateTaskData told = value_;
    for (const auto& [id, listener] : listeners_)
        listener(told);
}

int QuickCreateTaskController::addListener(Listener listener)
{
    // Adding can reallocate the vector that setValue is looping over, which would invalidate its
    // iterators.
    if (notifying_)
        throw std::logic_error("a quick task listener added while listeners are told");
    // Ids count up from 1 and are not reused, so an old id cannot remove a later listener.
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void QuickCreateTaskController::removeListener(int id)
{
    // Erasing would shift the entries under setValue's running loop.
    if (notifying_)
        throw std::logic_error("a quick task listener removed while listeners are told");
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void QuickCreateTaskController::dispose()
{
    listeners_.clear();
}

QString studioHomeSegmentFromExtras(const QVariant& extras)
{
    const std::optional<QVariantMap> map = extrasMap(extras);
    if (map) {
        const QVariant segment = map->value(kStudioSegmentKey);
        // The type is checked rather than converted: a number 1 gives "studios", not "1".
        if (segment.typeId() == QMetaType::QString)
            return segment.toString();
    }
    return QStringLiteral("studios");
}

QuickCreateTaskData quickCreateTaskFromExtras(const QVariant& extras)
{
    const std::optional<QVariantMap> map = extrasMap(extras);
    // The presence of a key counts, not its value, so a title key holding a null still opens the
    // dialog.
    if (!map || (!map->contains(kQuickTaskTitleKey) && !map->contains(kQuickTaskDescriptionKey)))
        return QuickCreateTaskData::closed();
    return QuickCreateTaskData::open(map->value(kQuickTaskTitleKey).toString(),
                                     map->value(kQuickTaskDescriptionKey).toString());
}

} // namespace mofan
