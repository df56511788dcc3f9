// Renders the progress list of a run (one platform done, one still running
// with a failed account) over the bar to the history, in light and dark, to
// PNG files for a person to look at (MOFAN_SCREENSHOT_DIR).
#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/publish_progress_list.h"
#include "publishing/views/publish_view_detail_bar.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/screenshots.h"

#include <QDir>
#include <QVBoxLayout>

namespace mofan {
namespace {

// Builds one run state by hand, lays the progress list over the detail bar in a themed frame and
// saves the picture, once for each brightness. The test parameter chooses both the theme and the
// file name, so the two runs do not overwrite each other. Only the number of cards and the saving
// are checked; how it looks is left to the person viewing it.
class PublishProgressScreenshots : public test::WithFakeClock, public testing::WithParamInterface<Brightness> {};

PlatformEntity screenshotAccount(const char* id, const char* platform, const char* name, bool invalid = false)
{
    PlatformEntity account;
    account.id = QString::fromUtf8(id);
    account.platform = QString::fromUtf8(platform);
    // The names hold Chinese characters, so they have to be read as UTF-8.
    account.platformUsername = QString::fromUtf8(name);
    account.isInvalid = invalid;
    return account;
}

template <class Record, class Cookie>
Record screenshotRecord(const char* id, const PlatformEntity& account, Nullable<QList<Cookie>> Record::*cookies)
{
    Record record;
    record.id = QString::fromUtf8(id);
    Cookie cookie;
    cookie.platform = account.platform;
    cookie.platformEntity = account;
    record.*cookies = QList<Cookie>{cookie};
    return record;
}

TEST_P(PublishProgressScreenshots, OneDoneOneRunningWithAFailure)
{
    Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
    Localization::instance().setLocale(AppLocale::zhCN());

    PublishIIState state;
    ViewEntity view;
    view.id = QStringLiteral("v1");
    view.viewType = QStringLiteral("video");
    state.selectView = view;
    const PlatformEntity k1 = screenshotAccount("k1", "kuaishou", "快手小号");
    // A name much longer than the others shows what a row does when the text needs more room.
    const PlatformEntity d1 = screenshotAccount("d1", "douyin", "抖音主账号·每日更新的长名字账号");
    const PlatformEntity d2 = screenshotAccount("d2", "douyin", "抖音备用", true);
    state.platforms = {k1, d1, d2};
    state.kuaishouViews.insert(QStringLiteral("r1"), screenshotRecord("r1", k1, &ViewKuaishouEntity::viewKuaishouCookies));
    state.douyinViews.insert(QStringLiteral("r2"), screenshotRecord("r2", d1, &ViewDouyinEntity::viewDouyinCookies));
    state.douyinViews.insert(QStringLiteral("r3"), screenshotRecord("r3", d2, &ViewDouyinEntity::viewDouyinCookies));
    state.isPublishing = true;
    state.publishCallbackData.insert(QStringLiteral("k1"),
                                     Json{{"status", "success"}, {"progress", 100}, {"error_code", 0}, {"response", ""}});
    state.publishCallbackData.insert(QStringLiteral("d1"),
                                     Json{{"status", "pending"}, {"progress", 55}, {"error_code", 0}, {"response", ""}});
    // One failed account does not finish the douyin card: d1 stands at 55 with code 0, so the card
    // is drawn as still running.
    state.publishCallbackData.insert(QStringLiteral("d2"), Json{{"status", "failed"},
                                                                {"progress", 20},
                                                                {"error_code", 401},
                                                                {"response", "登录已失效"}});
    auto bloc = initPublishIIBloc();
    // Emitted before the list exists and not again afterwards, so the list has to take the bloc's
    // current state when it is built.
    bloc->emit(state);

    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    frame.resize(720, 420);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(20, 20, 20, 0);
    auto* list = new PublishProgressList(bloc);
    // The list gets all the spare height, and with a bottom margin of 0 the bar sits on the
    // frame's lower edge. Adding both to the layout makes the frame their owner.
    layout->addWidget(list, 1);
    layout->addWidget(new PublishViewDetailBar);
    test::showActive(&frame);
    // Moves the fake clock on by 300 ms; the posted events, layout requests among them, are then
    // delivered before the picture is taken.
    advance(300);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(list->cards().size(), 2);

    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    // Saving returns false when the file cannot be written, which fails the test.
    EXPECT_TRUE(frame.grab().toImage().save(QDir(test::screenshotDir()).filePath("publish-progress-" + mode + ".png")));
    bloc->close();
}

// Names the runs dark and light in the test's name, where gtest would otherwise put an index.
INSTANTIATE_TEST_SUITE_P(Modes, PublishProgressScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
