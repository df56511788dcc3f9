// The main page's forced-update check and the update hint.
#include "core/config/asset_path.h"
#include "core/update/app_updater.h"
#include "kit/i18n/localization.h"
#include "shell/dialogs/update_hint_dialog.h"
#include "support/async.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::runTask;
using mofan::test::TestServer;

namespace {

QString translationsDir()
{
    return assetFilePath(QStringLiteral("assets/translations"));
}

QList<UpdateHintDialog*> openHints()
{
    QList<UpdateHintDialog*> hints;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* hint = qobject_cast<UpdateHintDialog*>(w); hint && hint->isVisible())
            hints << hint;
    return hints;
}

class UpdateHintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
        Localization::instance().setDirectory(translationsDir());
        Localization::instance().setLocale(AppLocale::en());
    }
    void TearDown() override
    {
        for (auto* hint : openHints())
            delete hint;
        AppUpdater::instance().setCheckHandler({});
    }

    mofan::test::ScopedSettings settings_;
    QTemporaryDir dir_;
    TestServer server_;
    QWidget page_;
};

} // namespace

TEST_F(UpdateHintTest, AForcedUpdateShowsTheCompulsoryHintAndOnlyForcedOnesDo)
{
    server_.replyJson("POST", "/api/v1/check-version",
                      {{"code", 0}, {"data", {{"latest_version", "1.9.0"}, {"need_update", true}}}, {"msg", ""}});
    runTask(checkForceUpdate(&page_));
    EXPECT_TRUE(openHints().isEmpty()) << "an available update alone shows nothing";

    server_.replyJson("POST", "/api/v1/check-version", {{"code", 9}, {"data", nullptr}, {"msg", "down"}});
    runTask(checkForceUpdate(&page_));
    EXPECT_TRUE(openHints().isEmpty()) << "a failed check shows nothing";

    server_.replyJson("POST", "/api/v1/check-version",
                      {{"code", 0},
                       {"data", {{"latest_version", "2.0.1"}, {"need_update", true}, {"force_update", true}}},
                       {"msg", ""}});
    runTask(checkForceUpdate(&page_));
    const auto hints = openHints();
    ASSERT_EQ(hints.size(), 1);
    UpdateHintDialog* hint = hints.first();
    EXPECT_TRUE(hint->isCompulsory());
    EXPECT_EQ(hint->titleText(), i18n("settings.upgrades.hintTitleForceUpdate"));
    EXPECT_EQ(hint->contentText(), i18n("settings.upgrades.hintContentForceUpdate") + QStringLiteral(":2.0.1"));
    EXPECT_EQ(hint->websiteButton()->text(), i18n("settings.upgrades.updateOffice"));
    EXPECT_EQ(hint->updateNowButton()->text(), i18n("settings.upgrades.updateNow"));

    // Neither Escape nor "update now" closes it; "update now" starts the updater.
    int checks = 0;
    AppUpdater::instance().setFeedUrl(QStringLiteral("http://feed"));
    AppUpdater::instance().setCheckHandler([&checks](QString) -> QCoro::Task<> {
        ++checks;
        co_return;
    });
    QTest::keyClick(hint, Qt::Key_Escape);
    hint->close();
    EXPECT_TRUE(hint->isVisible());
    QTest::mouseClick(hint->updateNowButton(), Qt::LeftButton);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(checks, 1);
}

TEST_F(UpdateHintTest, AnOptionalHintTakesTheGeneralTextsAndClosesOnUpdate)
{
    int checks = 0;
    AppUpdater::instance().setFeedUrl(QStringLiteral("http://feed"));
    AppUpdater::instance().setCheckHandler([&checks](QString) -> QCoro::Task<> {
        ++checks;
        co_return;
    });
    UpdateHintDialog* hint = showUpdateHint(&page_, QStringLiteral("3.1.0"), false, QString(), QString());
    EXPECT_EQ(hint->titleText(), i18n("settings.upgrades.hintTitle"));
    EXPECT_EQ(hint->contentText(), i18n("settings.upgrades.updateAvailable") + QStringLiteral(":3.1.0"));
    QPointer<UpdateHintDialog> guard(hint);
    QTest::mouseClick(hint->updateNowButton(), Qt::LeftButton);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(pumpUntil([&] { return !guard || !guard->isVisible(); }));
}
