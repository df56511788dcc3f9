// The window launch task: limits and size from the signed-in flag and the
// stored geometry, the stored interface scale, and geometry saving while the
// task lives.
#include "core/clock/fake_clock.h"
#include "core/launch/first_frame_watch.h"
#include "core/launch/launch_context.h"
#include "core/logging/log_text.h"
#include "core/logging/uncaught_error_hook.h"
#include "core/registry/service_registry.h"
#include "core/storage/preferences_key_value_store.h"
#include "shell/launch/interface_scale.h"
#include "shell/launch/window_state_store.h"
#include "shell/launch/window_task.h"
#include "shell/window/main_window.h"
#include "support/async.h"

#include <QLabel>
#include <QMoveEvent>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// The tests store window settings as text, run the window launch task, and compare the resulting
// main window with what the text should give. The task and the tests share one store: the
// registry's factory and the WindowStateStore both lead to store_, so a test can prepare what the
// task reads and read back what it saved. A task counts as placed only once the window has a page,
// so a test sets one after running the task. Timed saves wait for clock_, which moves only when a
// test advances it. The window outlives the task that showed it, and TearDown removes it after the
// test body's locals are gone.
class WindowTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store_ = std::make_shared<PreferencesKeyValueStore>(dir_.filePath(QStringLiteral("prefs.json")));
        // The factory returns the same store on each call, so whatever the task resolves from the
        // registry sees the values written by the test.
        registry_.registerFactory<KeyValueStore>([this] { return store_; });
        context_ = LaunchContext{&registry_, Environment::unitTest};
    }
    // Deleting a null pointer does nothing, so this also holds for a test that made no window or
    // has already deleted it.
    void TearDown() override { delete MainWindow::instance(); }

    void store(const QString& key, const QString& value) { runTask(store_->write(key, value)); }
    // Removes the four keys these tests write, so that one row of a table cannot pass on a value
    // left by the row before it.
    void clearStore()
    {
        for (const char* key : {"windowSize", "windowPosition", "windowMaximized", "scaleFactor"})
            runTask(store_->remove(QString::fromLatin1(key)));
    }

    // Runs a window task to the end of its placement, with a page in the
    // window as the run-app task puts there.
    std::unique_ptr<WindowTask> runWindowTask(bool signedIn)
    {
        auto task = std::make_unique<WindowTask>(QStringLiteral("墨帆"), signedIn,
                                                 std::make_shared<WindowStateStore>(store_), clock_);
        runTask(task->run(context_));
        // The task does not show the window until it has a page, so without this the wait below
        // would time out. A page that is already there is kept.
        if (!MainWindow::instance()->content())
            MainWindow::instance()->setContent(new QLabel(QStringLiteral("page")));
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a
        // failure the caller still gets the task.
        EXPECT_TRUE(pumpUntil([&] { return task->isPlaced(); }));
        return task;
    }

    // Declared before the store so that it is destroyed after it; the directory holding prefs.json
    // is deleted only when the store member is gone.
    QTemporaryDir dir_;
    FakeClock clock_;
    std::shared_ptr<KeyValueStore> store_;
    ServiceRegistry registry_;
    LaunchContext context_;
};

} // namespace

TEST_F(WindowTaskTest, SignedInFlagAndStoredSizeGiveTheWindowsLimitsAndSize)
{
    struct Case {
        const char* name;
        bool signedIn;
        const char* storedSize; // nullptr: no key
        QSize minimum, maximum, size;
    };
    // Signed out, minimum and maximum are equal, so the size is fixed whatever is stored. Signed
    // in, a width of 500 is raised to 960 and the missing height becomes 640, while a height of
    // 700.5 loses its fraction and gives 700.
    const Case cases[] = {
        {"signed out ignores the stored size", false, R"({"width":2000.0,"height":1000.0})", {400, 640}, {400, 640},
         {400, 640}},
        {"signed out, nothing stored", false, nullptr, {400, 640}, {400, 640}, {400, 640}},
        {"signed in, narrow width", true, R"({"width":500})", {960, 640}, {8192, 8192}, {960, 640}},
        {"signed in, nothing stored", true, nullptr, {960, 640}, {8192, 8192}, {960, 640}},
        {"signed in, stored size", true, R"({"height":700.5,"width":1280.0})", {960, 640}, {8192, 8192}, {1280, 700}},
        {"signed in, unreadable text", true, "not json", {960, 640}, {8192, 8192}, {960, 640}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearStore();
        // A null storedSize leaves the key absent, which is a different case from a key with
        // unreadable text.
        if (c.storedSize)
            store(QStringLiteral("windowSize"), QString::fromUtf8(c.storedSize));
        auto task = runWindowTask(c.signedIn);
        QWidget* window = task->window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window, MainWindow::instance());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("墨帆"));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->minimumSize(), c.minimum);
        EXPECT_EQ(window->maximumSize(), c.maximum);
        EXPECT_EQ(window->size(), c.size);
        // Ends geometry saving before the next row clears the store, so this row's window cannot
        // write its size into the next one.
        runTask(task->dispose());
    }
}

TEST_F(WindowTaskTest, TheWindowFirstAppearsWithItsPageAlreadyInPlace)
{
    // Every frame the window paints: whether it had a page then, and the
    // interface scale of the first.
    struct FrameLog : QObject {
        QList<bool> framesWithPage;
        double firstScale = 0;
        // Returning false lets the paint go on to the window; the filter only records it.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched == MainWindow::instance()) {
                // Checked before the append, so the scale is taken at the first paint and later
                // paints leave it alone.
                if (framesWithPage.isEmpty())
                    firstScale = InterfaceScale::instance().factor();
                framesWithPage.append(MainWindow::instance()->content() != nullptr);
            }
            return false;
        }
    } frames;
    // Has to exist before the window can paint, or it would miss the first label.
    FirstFrameWatch firstFrame(QCoreApplication::instance());
    store(QStringLiteral("scaleFactor"), QStringLiteral("1.5"));
    store(QStringLiteral("windowMaximized"), QStringLiteral("true"));

    // The task is built by hand because runWindowTask sets a page itself, which would hide the
    // state between run and the first page.
    WindowTask task(QStringLiteral("墨帆"), true, std::make_shared<WindowStateStore>(store_), clock_);
    runTask(task.run(context_));
    MainWindow* window = MainWindow::instance();
    window->installEventFilter(&frames);
    // Gives a show that was already queued the chance to happen, so that the check for a hidden
    // window means something.
    mofan::test::processPendingEvents();
    EXPECT_FALSE(window->isVisible()) << "no empty frame";
    EXPECT_FALSE(task.isPlaced());

    auto* page = new QLabel(QStringLiteral("first page"));
    window->setContent(page);
    ASSERT_TRUE(pumpUntil([&] { return task.isPlaced() && firstFrame.hasPainted(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMaximized()) << "shown maximised at once";
    ASSERT_FALSE(frames.framesWithPage.isEmpty());
    EXPECT_EQ(frames.firstScale, 1.5) << "the stored scale from the first frame on";
    EXPECT_FALSE(frames.framesWithPage.contains(false));
    EXPECT_TRUE(page->isVisible());
    // The log is a local of this test, while the window lives on until TearDown.
    window->removeEventFilter(&frames);
}

TEST_F(WindowTaskTest, StoredScaleIsClampedAndANonNumberGivesOne)
{
    struct Case {
        std::optional<QString> stored;
        double factor;
    };
    // Numbers are limited to 0.5 to 2.0, so 3 gives 2.0 and 0.25 gives 0.5. Absent, empty or
    // non-numeric text gives 1.0.
    const Case cases[] = {
        {QStringLiteral("3"), 2.0}, {QStringLiteral("abc"), 1.0}, {QStringLiteral("0.25"), 0.5},
        {QStringLiteral("1.5"), 1.5}, {std::nullopt, 1.0},      {QStringLiteral(""), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<none>").toStdString());
        EXPECT_EQ(WindowTask::storedScale(c.stored), c.factor);
    }
    // The task hands the factor to the interface scale.
    store(QStringLiteral("scaleFactor"), QStringLiteral("3"));
    auto task = runWindowTask(true);
    EXPECT_EQ(InterfaceScale::instance().factor(), 2.0);
    store(QStringLiteral("scaleFactor"), QStringLiteral("abc"));
    // The new task runs before the assignment destroys the old one. The factor must go from 2.0
    // back to 1.0, so unreadable text resets the scale instead of keeping the last one.
    task = runWindowTask(true);
    EXPECT_EQ(InterfaceScale::instance().factor(), 1.0);
}

TEST_F(WindowTaskTest, StoredPositionAndMaximisedFlagAreApplied)
{
    // Fractions are cut off (12.7 gives 12), a missing coordinate is 0 and negative ones are kept.
    // Unreadable text still counts as a position, (0, 0); only an absent key gives nullopt, which
    // leads to centring.
    EXPECT_EQ(WindowTask::storedPosition(QStringLiteral(R"({"dx":12.7,"dy":30.0})")), QPoint(12, 30));
    EXPECT_EQ(WindowTask::storedPosition(QStringLiteral(R"({"dy":-4})")), QPoint(0, -4));
    EXPECT_EQ(WindowTask::storedPosition(QStringLiteral("not json")), QPoint(0, 0));
    EXPECT_EQ(WindowTask::storedPosition(std::nullopt), std::nullopt);

    store(QStringLiteral("windowMaximized"), QStringLiteral("true"));
    auto task = runWindowTask(true);
    EXPECT_TRUE(task->window()->isMaximized());
}

TEST_F(WindowTaskTest, WithoutAStoredPositionTheWindowIsCentredAndThatPlaceIsNotStored)
{
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "main window" : "sign-in window");
        clearStore();
        auto task = runWindowTask(signedIn);
        QWidget* window = task->window();
        // The available area may not start at (0, 0), so its left and top are added. With an area
        // of 1920x1040 at the origin, a 960x640 window belongs at (480, 200).
        const QRect area = window->screen()->availableGeometry();
        // Centred, except that the title bar stays on a screen smaller than the window.
        const QPoint expected(area.left() + std::max(0, (area.width() - window->width()) / 2),
                              area.top() + std::max(0, (area.height() - window->height()) / 2));
        // One pixel of difference is allowed, since halving an odd remainder can round either way.
        EXPECT_LE((window->pos() - expected).manhattanLength(), 1)
            << window->pos().x() << "," << window->pos().y() << " in " << area.width() << "x" << area.height();
        // The same advance makes a real move get saved in the geometry test below, so an empty key
        // here shows that centring did not count as a move.
        clock_.advance(5000);
        mofan::test::processPendingEvents();
        EXPECT_TRUE(runTask(store_->read(QStringLiteral("windowPosition"))).isLeft());
        runTask(task->dispose());
        // The next round needs a window of its own; TearDown would only remove the last one.
        delete MainWindow::instance();
    }

    store(QStringLiteral("windowPosition"), QStringLiteral(R"({"dx":12.0,"dy":30.0})"));
    auto task = runWindowTask(true);
    EXPECT_EQ(task->window()->pos(), QPoint(12, 30));
}

TEST_F(WindowTaskTest, GeometryIsSavedWhileTheTaskLivesAndNotAfterItsDisposal)
{
    auto task = runWindowTask(true);
    QWidget* window = task->window();
    window->move(40, 50);
    // Sent by hand so that the task sees a move even if the platform delivers none for move().
    QMoveEvent moved(QPoint(40, 50), QPoint(0, 0));
    QCoreApplication::sendEvent(window, &moved);
    clock_.advance(5000);
    // The clock only triggers the save; the write itself needs the event loop, hence the polling.
    ASSERT_TRUE(pumpUntil([&] { return runTask(store_->read(QStringLiteral("windowPosition"))).isRight(); }));

    runTask(task->dispose());
    // With the key removed, a value found at the end could only have been written after the
    // disposal.
    runTask(store_->remove(QStringLiteral("windowPosition")));
    QCoreApplication::sendEvent(window, &moved);
    // Neither a timer from before the disposal nor one started by the second move event may
    // remain.
    EXPECT_EQ(clock_.activeTimerCount(), 0u);
    clock_.advance(5000);
    EXPECT_TRUE(runTask(store_->read(QStringLiteral("windowPosition"))).isLeft());
}

TEST_F(WindowTaskTest, AFailureWhilePlacingTheWindowReachesTheUncaughtErrorHandler)
{
    // Reads the fixture's store, but the maximised flag cannot be read.
    class FailingStore : public KeyValueStore {
    public:
        explicit FailingStore(std::shared_ptr<KeyValueStore> inner) : inner_(std::move(inner)) {}
        // This is a plain function and not a coroutine, as it has no co_await or co_return. The
        // exception therefore leaves the call itself, before there is a task to await.
        QCoro::Task<Result<QString>> read(QString key) override
        {
            if (key == u"windowMaximized")
                throw std::runtime_error("the flag cannot be read");
            return inner_->read(std::move(key));
        }
        QCoro::Task<void> write(QString key, QString value) override
        {
            return inner_->write(std::move(key), std::move(value));
        }
        QCoro::Task<void> remove(QString key) override { return inner_->remove(std::move(key)); }

    private:
        std::shared_ptr<KeyValueStore> inner_;
    };
    // A separate registry is needed because the fixture's hands out the plain store. The
    // WindowStateStore below keeps the plain one too, so the failure can only come through this
    // registry.
    ServiceRegistry registry;
    auto failing = std::make_shared<FailingStore>(store_);
    registry.registerFactory<KeyValueStore>([failing] { return failing; });
    LaunchContext context{&registry, Environment::unitTest};

    // Shared with the handler, so the list stays valid for as long as the handler is installed.
    auto reported = std::make_shared<QStringList>();
    setUncaughtErrorHandler([reported](std::exception_ptr error, const QString&) {
        reported->append(describeException(error));
        return true;
    });
    WindowTask task(QStringLiteral("墨帆"), true, std::make_shared<WindowStateStore>(store_), clock_);
    runTask(task.run(context));
    const bool wasReported = pumpUntil([&] { return !reported->isEmpty(); });
    // Reset before the checks, so that a failing one cannot leave this handler in place for later
    // tests.
    setUncaughtErrorHandler(nullptr);

    EXPECT_TRUE(wasReported);
    // value(0) gives an empty string for an empty list, so a missing report fails the check
    // instead of reading out of range.
    EXPECT_TRUE(reported->value(0).contains(QStringLiteral("the flag cannot be read")))
        << reported->value(0).toStdString();
    EXPECT_FALSE(task.isPlaced());
}
