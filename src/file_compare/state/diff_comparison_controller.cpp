/*
 * Keeps the state of a file comparison and runs the diff as a coroutine. The setters change one
 * part of the state and signal it; runComparison clears the last outcome, awaits the diff function
 * and stores its tables or its error text. A ticket taken at the start decides whether that
 * outcome may still be stored.
 */
#include "file_compare/state/diff_comparison_controller.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace mofan {

DiffComparisonController::DiffComparisonController(LineDiffFunction lineDiff, QObject* parent)
    : QObject(parent)
    , lineDiff_(lineDiff ? std::move(lineDiff) : LineDiffFunction(&computeLineDiff))
{
}

void DiffComparisonController::setLeftFile(Ref<DiffFileInfo> file)
{
    state_.leftFile = std::move(file);
    Q_EMIT changed();
}

void DiffComparisonController::setRightFile(Ref<DiffFileInfo> file)
{
    state_.rightFile = std::move(file);
    Q_EMIT changed();
}

void DiffComparisonController::toggleRenderedView()
{
    state_.showRendered = !state_.showRendered;
    Q_EMIT changed();
}

QCoro::Task<> DiffComparisonController::runComparison()
{
    // Without a pair no ticket is taken, so a comparison already running keeps its claim to the
    // state.
    if (!state_.hasPair())
        co_return;
    const RequestOrder::Ticket comparison = comparisons_.take();
    state_.isComputing = true;
    state_.errorMessage.reset();
    state_.result.reset();
    Q_EMIT changed();

    // The controller can be destroyed during the await, so this guard is checked before a member
    // is touched again.
    QPointer<DiffComparisonController> self(this);
    // Named before the await: the contents are copied into the task.
    const QString left = state_.leftFile->content;
    const QString right = state_.rightFile->content;
    // A copy in the coroutine frame, which stays alive if the controller goes away in mid-diff.
    const LineDiffFunction lineDiff = lineDiff_;
    std::shared_ptr<const LineDiffResult> result;
    QString failure;
    bool failed = false;
    try {
        LineDiffResult tables = co_await lineDiff(left, right);
        result = std::make_shared<const LineDiffResult>(std::move(tables));
    } catch (const std::exception& error) {
        failed = true;
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failed = true;
        failure = QStringLiteral("未知错误");
    }
    // The page closed meanwhile, or a newer comparison overtook this one.
    if (!self || !self->comparisons_.isLatest(comparison))
        co_return;
    state_.isComputing = false;
    if (failed)
        state_.errorMessage = QStringLiteral("计算差异时出错: ") + failure;
    else
        state_.result = std::move(result);
    Q_EMIT changed();
}

} // namespace mofan
