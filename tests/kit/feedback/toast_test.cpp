#include "core/clock/fake_clock.h"
#include "kit/feedback/toast.h"

#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace mofan;

namespace {

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setInstance(clock);
        window.resize(800, 600);
        window.setCentralWidget(new QLabel("page"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { Clock::setInstance(nullptr); }

    QList<Toast*> visibleToasts() const
    {
        QList<Toast*> out;
        for (auto* t : window.findChildren<Toast*>())
            if (t->isVisible())
                out << t;
        return out;
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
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
        EXPECT_EQ(toast->cornerRadius(), 12);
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
