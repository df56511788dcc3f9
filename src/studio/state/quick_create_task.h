#pragma once
// A pending request, from another page or the home's "创建任务", to open the
// studio tasks' creation: QuickCreateTaskData (the dialog wanted, with an
// optional title and description), held by the home's
// QuickCreateTaskController, which tells its listeners of every new value.
// Also how the home reads its route extras ("activeSegment",
// "quickTaskTitle", "quickTaskDescription").
#include "records/maybe.h"
#include "records/printed_form.h"
#include "records/record.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace mofan {

struct QuickCreateTaskData {
    bool showDialog = false;
    Nullable<QString> title;
    Nullable<QString> description;

    static QuickCreateTaskData closed() { return {}; }
    static QuickCreateTaskData open(Nullable<QString> title = {}, Nullable<QString> description = {})
    {
        return {true, std::move(title), std::move(description)};
    }
};
MOFAN_RECORD(QuickCreateTaskData, showDialog, title, description)

class QuickCreateTaskController {
public:
    using Listener = std::function<void(const QuickCreateTaskData&)>;

    explicit QuickCreateTaskController(QuickCreateTaskData value = {});
    QuickCreateTaskController(const QuickCreateTaskController&) = delete;
    QuickCreateTaskController& operator=(const QuickCreateTaskController&) = delete;

    const QuickCreateTaskData& value() const { return value_; }
    // An equal value does nothing; another is stored, then each listener is
    // told in the order added.
    void setValue(QuickCreateTaskData value);
    void close() { setValue(QuickCreateTaskData::closed()); }
    // Adding or removing while listeners are told throws std::logic_error.
    int addListener(Listener listener);
    void removeListener(int id);
    void dispose();
    std::size_t listenerCount() const { return listeners_.size(); }

    // The held value, unlabelled.
    QString toString() const { return oneValueForm("QuickCreateTaskController", value_); }

private:
    QuickCreateTaskData value_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
    bool notifying_ = false;
};

// The segment the home opens on: "activeSegment" when it is a text, else
// "studios" (no extras, not a map, missing or null).
QString studioHomeSegmentFromExtras(const QVariant& extras);
// Open with both texts ("" for a missing one) when the map has a title or a
// description; else closed.
QuickCreateTaskData quickCreateTaskFromExtras(const QVariant& extras);

} // namespace mofan
