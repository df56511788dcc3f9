// Renders the feedback page with its table and its form in light and dark
// mode to PNG files for a person to look at (MOFAN_SCREENSHOT_DIR, default
// "screenshots"), checking on the way that the form fits the window.
#include "core/cloud/image_cache_service.h"
#include "core/config/asset_path.h"
#include "feedback/state/feedback_cubit.h"
#include "feedback/state/feedback_list_cubit.h"
#include "feedback/views/feedback_form_dialog.h"
#include "feedback/views/feedback_page.h"
#include "platform/files/file_picker_service.h"
#include "kit/buttons/general_button.h"
#include "kit/i18n/app_locale.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QDir>
#include <QTest>
#include <QVBoxLayout>

namespace mofan {
namespace {

// Each test runs once per brightness, and the parameter picks both the theme and the file name.
class FeedbackScreenshots : public test::WithFakeClock,
                            protected test::ApiEnv,
                            public testing::WithParamInterface<Brightness> {
protected:
    FeedbackScreenshots() { signIn(Json{{"uuid", "u-1"}, {"token", "tok-feedback"}}); }
};

TEST_P(FeedbackScreenshots, PageAndForm)
{
    // Localization is one shared instance, so the test sets directory and locale itself instead of
    // relying on what ran before it.
    Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
    Localization::instance().setLocale(AppLocale::zhCN());
    Json list = Json::array();
    // Numbers the titles so the four rows can be told apart in the picture. The long content shows
    // how the table treats text that may not fit its column.
    for (int i = 1; i <= 4; ++i)
        list.push_back({{"id", std::to_string(i)},
                        {"title", "导出 Word 时图片丢失 " + std::to_string(i)},
                        {"content", "导出包含多张图片的文章为 Word 文档后，部分图片没有出现在文件里，重新导出也一样。"},
                        {"created_at", "2024-05-01T08:00:00Z"}});
    server_.replyJson("GET", "/api/v1/get-feedbacks", ok(list));

    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    frame.resize(1100, 760);
    // Given the frame as parent, the layout is installed on it, and adding the page makes the
    // frame its owner. That is why the page is created with new and never deleted here.
    auto* layout = new QVBoxLayout(&frame);
    // Without margins the page fills the whole 1100 x 760 frame.
    layout->setContentsMargins(0, 0, 0, 0);
    auto cubit = std::make_shared<FeedbackCubit>();
    // Filled in before the form opens, so its picture shows a title that was kept from earlier.
    cubit->add(FeedbackTitleChanged {QStringLiteral("导出问题")});
    auto* page = new FeedbackPage(cubit, std::make_shared<FeedbackListCubit>(cubit), PublishImageSources {std::make_shared<ImageCacheService>(dir_.path()), std::make_shared<FilePickerService>()});
    layout->addWidget(page);
    test::showActive(&frame);
    // The rows arrive with the server's answer. A picture taken sooner would show a table without
    // them.
    ASSERT_TRUE(test::pumpUntil([&] { return page->rowViews().size() == 4; }));

    const QString dir = mofan::test::screenshotDir();
    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    // Delivers layout and style events still waiting in the queue, so the grab shows the settled
    // page.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frame.grab().toImage().save(QDir(dir).filePath("feedback-page-" + mode + ".png")));

    QTest::mouseClick(page->newButton(), Qt::LeftButton);
    FeedbackFormDialog* form = nullptr;
    // Moves the clock in small steps while looking for the dialog, in case its appearance waits on
    // the fake clock.
    ASSERT_TRUE(test::pumpUntil([&] {
        advance(50);
        const auto found = frame.findChildren<FeedbackFormDialog*>();
        form = found.isEmpty() ? nullptr : found.front();
        return form != nullptr;
    }));
    // Lets the opening run on before the form is measured and grabbed, since a dialog still in
    // motion could give a wrong position.
    advance(400);
    QCoreApplication::sendPostedEvents();
    // The dialog's position is relative to its parent, so its corner is mapped into the frame
    // before the two rectangles are compared.
    const QRect shown(form->mapTo(&frame, QPoint(0, 0)), form->size());
    EXPECT_TRUE(frame.rect().contains(shown));
    EXPECT_EQ(form->width(), FeedbackFormDialog::kWidth);
    // The form takes the frame's height less one margin above and one below: 760 minus twice
    // kWindowMargin.
    EXPECT_EQ(form->height(), frame.height() - 2 * FeedbackFormDialog::kWindowMargin);
    EXPECT_TRUE(frame.grab().toImage().save(QDir(dir).filePath("feedback-form-" + mode + ".png")));
}

TEST_P(FeedbackScreenshots, EmptyPage)
{
    Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
    Localization::instance().setLocale(AppLocale::zhCN());
    server_.replyJson("GET", "/api/v1/get-feedbacks", ok(Json::array()));
    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    frame.resize(1100, 760);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto form = std::make_shared<FeedbackCubit>();
    auto* page = new FeedbackPage(form, std::make_shared<FeedbackListCubit>(form), PublishImageSources {std::make_shared<ImageCacheService>(dir_.path()), std::make_shared<FilePickerService>()});
    layout->addWidget(page);
    test::showActive(&frame);
    // Waits for the list request, so the empty state in the picture belongs to a page that has
    // asked the server.
    ASSERT_TRUE(test::pumpUntil([&] { return server_.requestCount("/api/v1/get-feedbacks") == 1; }));
    QCoreApplication::processEvents();
    // An ASSERT, so no picture is written when the empty state is missing.
    ASSERT_TRUE(page->emptyState()->isVisible());
    const QString dir = mofan::test::screenshotDir();
    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    EXPECT_TRUE(frame.grab().toImage().save(QDir(dir).filePath("feedback-empty-" + mode + ".png")));
}

// The lambda names the runs, giving for example Modes/FeedbackScreenshots.EmptyPage/dark. Without
// it they would end in 0 and 1.
INSTANTIATE_TEST_SUITE_P(Modes, FeedbackScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
