#pragma once
// The file compare page in a themed frame, shown offscreen, and diffs for
// the page's test hook: one that fails, one held until the test lets it end.
#include "file_compare/models/diff_file_info.h"
#include "file_compare/views/diff_comparison_page.h"
#include "file_compare/views/diff_comparison_route.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QFuture>
#include <QPromise>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>

#include <deque>
#include <memory>
#include <stdexcept>

namespace mofan::test {

inline Ref<DiffFileInfo> comparedFile(const QString& name, const QString& content)
{
    return makeRef<DiffFileInfo>(DiffFileInfo {name, content, QStringLiteral("markdown"), QDateTime()});
}

inline QCoro::Task<LineDiffResult> failingLineDiff(QString, QString message)
{
    if (!message.isNull())
        throw std::runtime_error(message.toStdString());
    co_return LineDiffResult {};
}

// Diffs that end only when the test says so, in any order.
struct HeldLineDiffs {
    struct Held {
        QPromise<void> release;
        QString left;
        QString right;
        // Set as the result is handed to whoever awaits it.
        bool computed = false;
    };
    std::deque<std::shared_ptr<Held>> held;

    static QCoro::Task<LineDiffResult> run(std::shared_ptr<Held> one)
    {
        QFuture<void> released = one->release.future();
        co_await released;
        LineDiffResult tables = computeLineDiffNow(one->left, one->right);
        one->computed = true;
        co_return tables;
    }

    DiffComparisonController::LineDiffFunction function()
    {
        return [this](QString left, QString right) {
            auto one = std::make_shared<Held>();
            one->left = std::move(left);
            one->right = std::move(right);
            one->release.start();
            held.push_back(one);
            return run(one);
        };
    }

    void release(std::size_t index)
    {
        held.at(index)->release.finish();
    }
};

// Animations run on a fake clock; comparisons and frames on the event loop.
class DiffComparisonPageEnv : public WithFakeClock {
protected:
    // Makes the page in its frame without letting a frame pass.
    void makePage(DiffComparisonParams params, Brightness brightness = Brightness::light,
                  QSize size = QSize(1280, 760))
    {
        page = nullptr;
        frame = std::make_unique<ThemedFrame>();
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        frame->resize(size);
        auto* layout = new QVBoxLayout(frame.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new DiffComparisonPage(std::move(params));
        layout->addWidget(page);
    }

    void openPage(DiffComparisonParams params, Brightness brightness = Brightness::light,
                  QSize size = QSize(1280, 760))
    {
        makePage(std::move(params), brightness, size);
        showActive(frame.get());
    }

    void openRoute(const QVariantMap& extra, Brightness brightness = Brightness::light)
    {
        openPage(diffComparisonParams(extra), brightness);
    }

    template <class View>
    View* shown() const
    {
        return qobject_cast<View*>(page->content());
    }

    // Lets the current frame end: work scheduled after it runs.
    static void endFrame() { processPendingEvents(); }

    std::unique_ptr<ThemedFrame> frame;
    QPointer<DiffComparisonPage> page;
};

} // namespace mofan::test
