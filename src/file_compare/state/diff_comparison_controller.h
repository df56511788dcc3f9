#pragma once
// What the file compare page holds: the chosen pair, the last comparison's
// line tables, whether one is running, the last failure and which view shows
// a result. Every operation ends by telling the listeners, and the page
// rebuilds its body from the state.
#include "file_compare/models/diff_file_info.h"
#include "file_compare/models/line_diff.h"

#include "core/state/request_order.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

struct DiffComparisonState {
    Ref<DiffFileInfo> leftFile;
    Ref<DiffFileInfo> rightFile;
    // The tables of the last finished comparison; none while one runs or
    // after a failure.
    std::shared_ptr<const LineDiffResult> result;
    bool isComputing = false;
    std::optional<QString> errorMessage;
    // False: the diff panes; true: the rendered originals.
    bool showRendered = false;

    bool hasPair() const { return leftFile && rightFile; }
};

class DiffComparisonController : public QObject {
    Q_OBJECT
public:
    // How two contents are compared; the line diff off the GUI thread unless
    // a test hands in another.
    using LineDiffFunction = std::function<QCoro::Task<LineDiffResult>(QString left, QString right)>;

    explicit DiffComparisonController(LineDiffFunction lineDiff = {}, QObject* parent = nullptr);

    const DiffComparisonState& state() const { return state_; }

    void setLeftFile(Ref<DiffFileInfo> file);
    void setRightFile(Ref<DiffFileInfo> file);
    void toggleRenderedView();
    // Compares the pair; nothing without one. A comparison started later
    // replaces this one: its outcome is dropped when it ends.
    QCoro::Task<> runComparison();

Q_SIGNALS:
    void changed();

private:
    LineDiffFunction lineDiff_;
    DiffComparisonState state_;
    // Only the newest comparison may store its outcome.
    RequestOrder comparisons_;
};

} // namespace mofan
