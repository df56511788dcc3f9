// "插入爆文" as a studio task's card shows it, light and dark, at the three
// font scales, the last one under the pointer: PNG files for a person to look
// at (MOFAN_SCREENSHOT_DIR, default "screenshots").
#include "instant_creation/actions/views/insert_article_button.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/fake_app_clock.h"
#include "support/kit_test_util.h"
#include "support/screenshots.h"

#include <QDir>
#include <QHBoxLayout>

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

class InsertArticleButtonScreenshots : public FakeAppClock, public testing::TestWithParam<Brightness> {};

TEST_P(InsertArticleButtonScreenshots, AtEachFontScale)
{
    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    auto* row = new QHBoxLayout(&frame);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(24);
    std::vector<InsertArticleButton*> buttons;
    for (const double scale : {0.9, 1.0, 1.1}) {
        auto* button = new InsertArticleButton({}, SourceSynthesisArticle{}, scale);
        row->addWidget(button);
        buttons.push_back(button);
    }
    showActive(&frame);
    pointerEnters(buttons.back());

    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    EXPECT_TRUE(
        frame.grab().toImage().save(QDir(screenshotDir()).filePath("insert-article-button-" + mode + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Themes, InsertArticleButtonScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
