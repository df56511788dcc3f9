#include "kit/feedback/toast.h"
#include "kit/feedback/window_toast_presenter.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "support/scoped_registry.h"

#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace mofan;

namespace {

class ToastTest : public test::WithFakeClock {
protected:
    void SetUp() override
    {
        window.resize(800, 600);
        window.setCentralWidget(new QLabel("page"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QList<Toast*> visibleToasts() const
    {
        QList<Toast*> out;
        for (auto* t : window.findChildren<Toast*>())
            if (t->isVisible())
                out << t;
        return out;
    }

    QMainWindow window;
};

struct ToastCase {
    const char* name;
    std::function<void(QWidget*)> show;
    ToastType type;
    QString text;
    int seconds;
};

} // namespace

TEST_F(ToastTest, EachToastShowsOverTheWindowAndClosesAfterItsDuration)
{
    const QList<ToastCase> cases = {
        {"success", [](QWidget* w) { showSuccessToast(w, "保存成功"); }, ToastType::success, "保存成功", 3},
        {"error default", [](QWidget* w) { showErrorToast(w, "网络请求失败"); }, ToastType::error, "网络请求失败", 3},
        {"error 5 s", [](QWidget* w) { showErrorToast(w, "失败", 5); }, ToastType::error, "失败", 5},
        {"info", [](QWidget* w) { showInfoToast(w, "提示"); }, ToastType::info, "提示", 3},
        {"warning", [](QWidget* w) { showWarningToast(w, "注意"); }, ToastType::warning, "注意", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Shown from a widget deep inside the page: the toast sits on the window.
        c.show(window.centralWidget());
        auto toasts = visibleToasts();
        ASSERT_EQ(toasts.size(), 1);
        Toast* toast = toasts.front();
        EXPECT_EQ(toast->parentWidget(), &window);
        EXPECT_EQ(toast->type(), c.type);
        EXPECT_EQ(toast->message(), c.text);
        // Rounded by about 12 px: the very corner stays empty, a few pixels in is the card.
        const QImage drawn = test::renderWidget(toast);
        EXPECT_EQ(drawn.pixelColor(2, 2).alpha(), 0);
        EXPECT_EQ(drawn.pixelColor(5, 5).alpha(), 255);
        EXPECT_EQ(drawn.pixelColor(drawn.width() - 3, drawn.height() - 3).alpha(), 0);
        EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 2).alpha(), 255);
        EXPECT_TRUE(window.rect().contains(toast->geometry()));

        clock->advance(c.seconds * 1000 - 1);
        EXPECT_EQ(visibleToasts().size(), 1) << "still showing just before its time";
        clock->advance(1);
        EXPECT_TRUE(visibleToasts().isEmpty());
    }
}

TEST_F(ToastTest, SeveralToastsStackWithoutOverlapping)
{
    showSuccessToast(&window, "一");
    showErrorToast(&window, "二");
    const auto toasts = visibleToasts();
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_FALSE(toasts[0]->geometry().intersects(toasts[1]->geometry()));
}

TEST_F(ToastTest, ToastsStandBelowAHeaderThatMustStayClear)
{
    auto* header = new QWidget(window.centralWidget());
    header->setGeometry(0, 0, 800, 40);
    keepClearOfToasts(header);
    header->show();
    showErrorToast(&window, "出错了");
    showErrorToast(&window, "又出错了");
    const auto toasts = visibleToasts();
    ASSERT_EQ(toasts.size(), 2);
    const QRect headerInWindow(header->mapTo(&window, QPoint()), header->size());
    for (const Toast* toast : toasts)
        EXPECT_FALSE(toast->geometry().intersects(headerInWindow));
    EXPECT_FALSE(toasts[0]->geometry().intersects(toasts[1]->geometry()));

    // A hidden header leaves the top to the toasts.
    header->hide();
    for (Toast* toast : toasts)
        toast->close();
    showErrorToast(&window, "再一次");
    ASSERT_EQ(visibleToasts().size(), 1);
    EXPECT_LT(visibleToasts().front()->geometry().top(), headerInWindow.bottom());
}

TEST_F(ToastTest, ServicesWithoutAWidgetShowTheirToastsOnTheActiveWindow)
{
    test::showActive(&window);
    test::ScopedRegistry registry;
    registry->registerSingleton<ToastPresenter>(std::make_shared<WindowToastPresenter>());
    presentErrorToast("云空间容量不足，无法上传文件");
    presentSuccessToast("收藏成功");
    presentWarningToast("更多要求总长度不能超过500字符，请删减后再试");
    const auto toasts = visibleToasts();
    ASSERT_EQ(toasts.size(), 3);
    EXPECT_EQ(toasts[0]->type(), ToastType::error);
    EXPECT_EQ(toasts[0]->message(), "云空间容量不足，无法上传文件");
    EXPECT_EQ(toasts[1]->type(), ToastType::success);
    EXPECT_EQ(toasts[1]->message(), "收藏成功");
    EXPECT_EQ(toasts[2]->type(), ToastType::warning);
    EXPECT_EQ(toasts[2]->message(), "更多要求总长度不能超过500字符，请删减后再试");
}

TEST_F(ToastTest, InformationAndWarningsWaitWhileThePointerIsOnThem)
{
    const QList<ToastCase> cases = {
        {"info", [](QWidget* w) { showInfoToast(w, "提示"); }, ToastType::info, "提示", 3},
        {"warning", [](QWidget* w) { showWarningToast(w, "请等待AI推理完成后再停止"); }, ToastType::warning,
         "请等待AI推理完成后再停止", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show(&window);
        ASSERT_EQ(visibleToasts().size(), 1);
        Toast* toast = visibleToasts().front();
        EXPECT_TRUE(toast->pausesUnderPointer());
        clock->advance(2000);
        test::pointerEnters(toast);
        EXPECT_TRUE(toast->isPaused());
        clock->advance(60 * 1000);
        EXPECT_EQ(visibleToasts().size(), 1) << "held while the pointer is on it";
        test::pointerLeaves(toast);
        EXPECT_FALSE(toast->isPaused());
        // The second left when the pointer came, no more.
        clock->advance(999);
        EXPECT_EQ(visibleToasts().size(), 1);
        clock->advance(1);
        EXPECT_TRUE(visibleToasts().isEmpty());
    }
}

TEST_F(ToastTest, SuccessAndErrorToastsCloseUnderThePointer)
{
    const QList<ToastCase> cases = {
        {"success", [](QWidget* w) { showSuccessToast(w, "保存成功"); }, ToastType::success, "保存成功", 3},
        {"error", [](QWidget* w) { showErrorToast(w, "失败"); }, ToastType::error, "失败", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show(&window);
        ASSERT_EQ(visibleToasts().size(), 1);
        Toast* toast = visibleToasts().front();
        EXPECT_FALSE(toast->pausesUnderPointer());
        test::pointerEnters(toast);
        EXPECT_FALSE(toast->isPaused());
        clock->advance(3000);
        EXPECT_TRUE(visibleToasts().isEmpty());
    }
}

TEST_F(ToastTest, WithoutAShownWidgetTheToastGoesToTheRootWindow)
{
    // The application's root frame lives in `window`; another window is active.
    auto* root = new ThemedFrame;
    root->setApplicationHost(true);
    window.setCentralWidget(root);
    QWidget other;
    other.resize(400, 300);
    test::showActive(&other);
    QWidget hidden;

    const struct {
        const char* name;
        QWidget* context;
        QWidget* expected;
    } cases[] = {
        {"no widget", nullptr, &window},
        {"a widget that is not shown", &hidden, &window},
        {"a widget of another shown window", &other, &other},
        {"a widget of the root window", root, &window},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Toast* toast = Toast::show(c.context, ToastType::warning, QStringLiteral("注意"));
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->parentWidget(), c.expected);
        // At the top centre of its window.
        EXPECT_NEAR(toast->x() + toast->width() / 2, c.expected->width() / 2, 1);
        EXPECT_LT(toast->geometry().top(), c.expected->height() / 4);
        toast->close();
    }
}

TEST_F(ToastTest, AMessageThatFitsStaysOnOneLineAndALongOneWrapsWithinTheToast)
{
    const auto linesOf = [](Toast* toast) {
        auto* label = toast->findChild<QLabel*>();
        return label->height() / label->fontMetrics().lineSpacing();
    };
    struct Case {
        const char* name;
        int windowWidth;
        QString text;
        int lines; // 0: more than one
    };
    const QList<Case> cases = {
        {"short", 800, QStringLiteral("能力已挂载"), 1},
        {"a member's name", 800, QStringLiteral("虚拟人 Amelia Watson-Longname 添加成功"), 1},
        {"longer than the toast", 800, QStringLiteral("添加失败：").repeated(20), 0},
        {"a narrow window", 240, QStringLiteral("虚拟人 林小编 添加成功，已加入写作室"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.resize(c.windowWidth, 600);
        Toast* toast = Toast::show(&window, ToastType::success, c.text);
        ASSERT_NE(toast, nullptr);
        test::processPendingEvents();
        if (c.lines == 1)
            EXPECT_EQ(linesOf(toast), 1);
        else
            EXPECT_GT(linesOf(toast), 1);
        EXPECT_TRUE(window.rect().contains(toast->geometry()));
        EXPECT_LE(toast->width(), 420);
        toast->close();
    }
}
