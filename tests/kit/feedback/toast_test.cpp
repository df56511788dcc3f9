/*
 * Shows toasts over a real main window and checks where they stand, how long they stay and how
 * they are drawn. Most tests follow one path: call a show function, collect the visible toasts,
 * compare type, text, geometry or pixels, then let the toast run out or close it. Durations run on
 * the fake clock, so seconds pass at once, while layout and painting need the pending events to be
 * handled. Toasts left open would take up room and shift the next ones, so loops over cases clear
 * them before going on.
 */
#include "kit/feedback/toast.h"
#include "core/state/run_detached.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/window_toast_presenter.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "support/scoped_registry.h"

#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace mofan;

namespace {

// Fixture with an exposed 800 x 600 main window, the one on which toasts appear unless a test
// brings another.
class ToastTest : public test::WithFakeClock {
protected:
    void SetUp() override
    {
        window.resize(800, 600);
        window.setCentralWidget(new QLabel("page"));
        window.show();
        // Geometry and visibility are dependable only once the window is on screen, so a window
        // that never appears ends the test here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Counts only toasts on show, since a closed one may still be a child of the window. Tests
    // read the result in the order in which the toasts were shown.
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

// One way to show a toast together with what it should look like and how many seconds it should
// stay.
struct ToastCase {
    const char* name;
    std::function<void(QWidget*)> show;
    ToastType type;
    QString text;
    int seconds;
};

} // namespace

// Covers the default of three seconds and a duration given by the caller.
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
        // The previous case's toast has run out by now, so exactly one is expected each time
        // round.
        auto toasts = visibleToasts();
        ASSERT_EQ(toasts.size(), 1);
        Toast* toast = toasts.front();
        EXPECT_EQ(toast->parentWidget(), &window);
        EXPECT_EQ(toast->type(), c.type);
        EXPECT_EQ(toast->message(), c.text);
        // Rounded by about 12 px: the very corner stays empty, a few pixels in is the card.
        const QImage drawn = test::renderWidget(toast);
        // With a radius of 12 the corner's circle is centred on (12, 12). The middle of pixel (2,
        // 2) is about 13.4 away and so outside; that of (5, 5) is about 9.2 away and inside.
        EXPECT_EQ(drawn.pixelColor(2, 2).alpha(), 0);
        EXPECT_EQ(drawn.pixelColor(5, 5).alpha(), 255);
        EXPECT_EQ(drawn.pixelColor(drawn.width() - 3, drawn.height() - 3).alpha(), 0);
        // The middle of the top side has no rounding, so 2 px in is already solid card.
        EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 2).alpha(), 255);
        EXPECT_TRUE(window.rect().contains(toast->geometry()));

        // Stops one millisecond short, 2999 for three seconds, so that both a toast that closes
        // early and one that closes late are caught.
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

// A widget can reserve its strip of the window. The toasts keep below it while it is visible, and
// go on stacking among themselves.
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
    // Header and toasts have different parents, so the header's box is brought into window
    // coordinates first. It is kept as a value and still serves after the header is hidden.
    const QRect headerInWindow(header->mapTo(&window, QPoint()), header->size());
    for (const Toast* toast : toasts)
        EXPECT_FALSE(toast->geometry().intersects(headerInWindow));
    EXPECT_FALSE(toasts[0]->geometry().intersects(toasts[1]->geometry()));

    // A hidden header leaves the top to the toasts.
    header->hide();
    // Frees the top place; with these still open the next toast would stand below them whatever
    // the header does.
    for (Toast* toast : toasts)
        toast->close();
    showErrorToast(&window, "再一次");
    ASSERT_EQ(visibleToasts().size(), 1);
    // The header's strip ended 40 px down, so a toast that begins above that line has used the
    // space it gave up.
    EXPECT_LT(visibleToasts().front()->geometry().top(), headerInWindow.bottom());
}

// Two toasts are shown over each dialog. A dialog that leaves room above keeps them off it
// altogether; one that fills the window has them over its body, but not over its heading texts.
TEST_F(ToastTest, OverAnOpenDialogToastsCoverNeitherItsTitleNorItsSubtitle)
{
    const struct {
        const char* name;
        int dialogHeight;
        // The window is 600 high: a 560 px dialog leaves 40 px above and below together, a 200 px
        // one leaves 400.
        bool above; // room above the dialog: the toasts stand at the window's top
    } cases[] = {{"a dialog as tall as the window", 560, false}, {"a short dialog", 200, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new QWidget;
        dialog->setFixedSize(480, c.dialogHeight);
        auto* column = new QVBoxLayout(dialog);
        auto* title = new GeneralText({.text = QStringLiteral("选择发布账号"), .fontSize = 18});
        column->addWidget(title);
        auto* subtitle = new QLabel(QStringLiteral("勾选要发布的账号，确定后为每个账号建一条发布记录。"));
        column->addWidget(subtitle);
        column->addStretch(1);
        // Content far below the header may be covered for a moment.
        column->addWidget(new QLabel(QStringLiteral("账号列表")));
        // The dialog's result arrives only when it closes, so it is not waited for here; the test
        // has to go on while the dialog is open.
        runDetached(showModalDialog(dialog, &window));
        // Lets the dialog be shown and laid out, as the boxes measured below depend on it.
        test::processPendingEvents();
        ASSERT_TRUE(dialog->isVisible());

        showErrorToast(&window, "网络请求失败");
        showInfoToast(&window, "已保存");
        const QRect dialogBox(dialog->mapTo(&window, QPoint()), dialog->size());
        const QRect titleBox(title->mapTo(&window, QPoint()), title->size());
        const QRect subtitleBox(subtitle->mapTo(&window, QPoint()), subtitle->size());
        const auto toasts = visibleToasts();
        ASSERT_EQ(toasts.size(), 2);
        for (const Toast* toast : toasts) {
            EXPECT_FALSE(toast->geometry().intersects(titleBox)) << toast->message().toStdString();
            EXPECT_FALSE(toast->geometry().intersects(subtitleBox)) << toast->message().toStdString();
            EXPECT_TRUE(window.rect().contains(toast->geometry()));
            // Tests both directions: over the tall dialog each toast must overlap it, over the
            // short one none may.
            EXPECT_EQ(toast->geometry().intersects(dialogBox), !c.above);
        }
        EXPECT_FALSE(toasts[0]->geometry().intersects(toasts[1]->geometry()));
        // 24 is the usual distance from the window's top. The first toast has it only if there is
        // room above the dialog.
        EXPECT_EQ(toasts[0]->geometry().top() == 24, c.above);

        // Dialog and toasts go before the next case, and the events are run so that neither takes
        // part in its layout.
        closeModalDialog(dialog);
        for (Toast* toast : toasts)
            toast->close();
        test::processPendingEvents();
    }
    // With the dialog gone the toasts stand at the top again.
    showErrorToast(&window, "再一次");
    ASSERT_EQ(visibleToasts().size(), 1);
    EXPECT_EQ(visibleToasts().front()->geometry().top(), 24);
}

// Code without a widget at hand goes through the registered presenter, which finds the window
// itself. Making the window active first is what gives it a target.
TEST_F(ToastTest, ServicesWithoutAWidgetShowTheirToastsOnTheActiveWindow)
{
    test::showActive(&window);
    // Holds the presenter for this test only; it must be in place before the first present call.
    test::ScopedRegistry registry;
    registry->registerSingleton<ToastPresenter>(std::make_shared<WindowToastPresenter>());
    presentErrorToast("云空间容量不足，无法上传文件");
    presentSuccessToast("收藏成功");
    presentWarningToast("更多要求总长度不能超过500字符，请删减后再试");
    // All three calls were made without moving the clock, so the toasts are on show together, in
    // the order of the calls.
    const auto toasts = visibleToasts();
    ASSERT_EQ(toasts.size(), 3);
    EXPECT_EQ(toasts[0]->type(), ToastType::error);
    EXPECT_EQ(toasts[0]->message(), "云空间容量不足，无法上传文件");
    EXPECT_EQ(toasts[1]->type(), ToastType::success);
    EXPECT_EQ(toasts[1]->message(), "收藏成功");
    EXPECT_EQ(toasts[2]->type(), ToastType::warning);
    EXPECT_EQ(toasts[2]->message(), "更多要求总长度不能超过500字符，请删减后再试");
}

// A pause stops the countdown and keeps the rest of it; leaving does not start the full time
// again.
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
        // Two of the three seconds are used up before the pointer comes, so one second is left to
        // run after it goes.
        clock->advance(2000);
        test::pointerEnters(toast);
        EXPECT_TRUE(toast->isPaused());
        // Far longer than the toast's whole life, so a countdown that went on under the pointer
        // would show.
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

// The counterpart to the test above: for these two types the pointer changes nothing.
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
        // The pointer has been on the toast from the start, and the full three seconds still end
        // it.
        clock->advance(3000);
        EXPECT_TRUE(visibleToasts().isEmpty());
    }
}

// A context widget that is on show decides the window. Without one the toast goes to the window
// holding the application's root frame, even though another window is active.
TEST_F(ToastTest, WithoutAShownWidgetTheToastGoesToTheRootWindow)
{
    // The application's root frame lives in `window`; another window is active.
    auto* root = new ThemedFrame;
    root->setApplicationHost(true);
    window.setCentralWidget(root);
    // Shown and active during all cases, so a fallback to the active window would put the first
    // two toasts here and fail.
    QWidget other;
    other.resize(400, 300);
    test::showActive(&other);
    // Never shown, so it stands for a context that cannot say where the user is looking.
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

// A toast is as wide as its text needs, up to 420 px or what a narrower window allows, and wraps
// only beyond that.
TEST_F(ToastTest, AMessageThatFitsStaysOnOneLineAndALongOneWrapsWithinTheToast)
{
    // Counts the lines at the label's present width, so the toast has to be laid out before it is
    // asked.
    const auto linesOf = [](Toast* toast) { return toast->label()->visibleLines(toast->label()->width()).size(); };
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
        // The width is set for each case before the toast is made. At 240 px the window, not the
        // 420 px limit, decides where the text breaks.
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

// Each type is shown in the light theme, then in the dark one, and the dark toast is switched back
// to light while it is open.
TEST_F(ToastTest, ToastsTakeTheColoursOfTheTheme)
{
    auto* root = new ThemedFrame;
    // Marks the frame as the application's root, whose theme the toasts on this window follow.
    root->setApplicationHost(true);
    window.setCentralWidget(root);
    const AppTheme light = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light);
    const AppTheme dark = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark);
    // Inside the padding at the right end: the card's fill alone.
    const auto fillOf = [](Toast* toast) {
        // Six pixels in from the right at half height is past the border and clear of the text, so
        // the pixel is pure fill.
        return test::renderWidget(toast).pixelColor(toast->width() - 6, toast->height() / 2);
    };
    // The events are run before the toast is handed back, so that it is laid out when its pixels
    // are read.
    const auto toastOf = [&](ToastType type) {
        Toast* toast = Toast::show(&window, type, QStringLiteral("已保存"));
        test::processPendingEvents();
        return toast;
    };
    const struct {
        const char* name;
        ToastType type;
        QColor darkAccent;
    } cases[] = {
        {"success", ToastType::success, dark.fixedColors.toastSuccessAccent},
        {"error", ToastType::error, dark.fixedColors.toastErrorAccent},
        {"info", ToastType::info, dark.fixedColors.toastInfoAccent},
        {"warning", ToastType::warning, dark.fixedColors.toastWarningAccent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->setAppTheme(light);
        // Shown first to get the light fill of this very type, against which the switched toast is
        // compared at the end.
        Toast* lit = toastOf(c.type);
        const QColor lightFill = fillOf(lit);
        EXPECT_GT(lightFill.lightness(), 200) << "a light card in the light theme";
        EXPECT_EQ(lit->label()->textColor(), light.appColors.text);
        lit->close();

        root->setAppTheme(dark);
        Toast* toast = toastOf(c.type);
        EXPECT_EQ(toast->accent(), c.darkAccent);
        // The fill is the surface colour moved a tenth of the way to the accent, so the type is
        // hinted at while the card stays dark.
        EXPECT_EQ(toast->background(), lerpColor(dark.appColors.surface, c.darkAccent, 0.1));
        EXPECT_EQ(fillOf(toast), toast->background());
        EXPECT_LT(fillOf(toast).lightness(), 100) << "a dark card in the dark theme";
        EXPECT_EQ(toast->label()->textColor(), dark.appColors.text);
        // Its border is the accent: the middle of the top edge.
        const QColor edge = test::renderWidget(toast).pixelColor(toast->width() / 2, 0);
        // The topmost pixel row may be blended by smoothing, so the test asks only that something
        // is drawn there and that it differs from the fill.
        EXPECT_GT(edge.alpha(), 0);
        EXPECT_NE(edge.rgb(), toast->background().rgb());

        // A switch while it shows repaints it in the other theme.
        root->setAppTheme(light);
        // The same toast, not a new one, must now match the light fill measured earlier; colours
        // fixed when it was made would fail here.
        EXPECT_EQ(fillOf(toast), lightFill);
        EXPECT_EQ(toast->label()->textColor(), light.appColors.text);
        toast->close();
    }
}

// Covers what makes a text hard to fit: its length, a run with no place to break, a narrow window
// and a low one.
TEST_F(ToastTest, ALongMessageIsShownWhole)
{
    struct Case {
        const char* name;
        QSize window;
        QString text;
    };
    const QList<Case> cases = {
        {"many lines", QSize(800, 600), QStringLiteral("上传文件失败：存储空间暂时不可用，请稍后再试。").repeated(6)},
        {"a link without spaces", QSize(800, 600),
         QStringLiteral("网络请求失败: https://api.example.com/api/v1/aliyun-upload-token?session=") + QString(80, u'a')},
        {"a narrow window", QSize(300, 600), QStringLiteral("虚拟人 Amelia Watson-Longname 添加成功，已加入写作室")},
        {"taller than the toast's width allows", QSize(960, 300),
         QStringLiteral("服务器返回：请求的资源暂时无法访问。").repeated(24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.resize(c.window);
        Toast* toast = Toast::show(&window, ToastType::error, c.text);
        ASSERT_NE(toast, nullptr);
        test::processPendingEvents();
        GeneralText* label = toast->label();
        // Every character on its lines, and the label as tall as they are.
        QString shown = label->visibleLines(label->width()).join(QString());
        QString whole = c.text;
        // Spaces are left out on both sides, since a line break can swallow the space it falls on.
        // remove() changes the string in place, which is why the case's text was copied first.
        EXPECT_EQ(shown.remove(QLatin1Char(' ')), whole.remove(QLatin1Char(' ')));
        // A label lower than the height its text needs at this width would cut off the last lines
        // even though they were all laid out.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_TRUE(toast->rect().contains(label->geometry()));
        EXPECT_TRUE(window.rect().contains(toast->geometry()));
        toast->close();
    }
}

// Where no width or height within the window can hold the text, it is shortened on screen only:
// the tooltip and message() keep all of it.
TEST_F(ToastTest, AMessageTallerThanTheWindowEndsInAnEllipsisAndKeepsItsTextAsTooltip)
{
    // A low window and sixty repeats, so the text cannot fit whatever width the toast takes.
    window.resize(960, 200);
    const QString text = QStringLiteral("<html><body>502 Bad Gateway</body></html>").repeated(60);
    Toast* toast = Toast::show(&window, ToastType::error, text);
    ASSERT_NE(toast, nullptr);
    test::processPendingEvents();
    EXPECT_TRUE(window.rect().contains(toast->geometry()));
    const QStringList lines = toast->label()->visibleLines(toast->label()->width());
    ASSERT_FALSE(lines.isEmpty());
    // U+2026 is the single ellipsis character, not three full stops.
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    // The shortened text also has to fit its label, so that the line with the ellipsis is itself
    // fully visible.
    EXPECT_GE(toast->label()->height(), toast->label()->heightForWidth(toast->label()->width()));
    EXPECT_EQ(toast->toolTip(), text);
    EXPECT_EQ(toast->message(), text);
}
