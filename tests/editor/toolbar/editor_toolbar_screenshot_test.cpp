// Renders the fixed toolbar above the article for a person to look at, in
// light and dark mode (MOFAN_SCREENSHOT_DIR, default "screenshots" under the
// working folder): one row at 1200, two rows at 1080 with the second row
// open, and the narrow bar at 470.
#include "editor/toolbar/editor_toolbar_fixture.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"

#include <QDir>

namespace mofan {
namespace {

const std::string kToolbarShotDocument = test::blockJson("heading", test::insertJson("工具栏"), R"(,"level":1)")
    + "," + test::blockJson("paragraph", test::insertJson("选中的") + "," + test::insertJson("粗体", R"({"bold":true})")
                                             + "," + test::insertJson("文字在工具栏上显示为激活。"))
    + R"(,{"type":"image","data":{"url":"https://example.com/a.png"}})";

class EditorToolbarScreenshots : public test::EditorToolbarTest, public testing::WithParamInterface<Brightness> {
protected:
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    void theme() const { frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam())); }
    void save(const QString& name) const
    {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        const QImage shot = frame->grab(QRect(0, 0, frame->width(), toolbar->height() + 120)).toImage();
        EXPECT_TRUE(shot.save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
};

TEST_P(EditorToolbarScreenshots, TheBarAtThreeWidths)
{
    openBar(kToolbarShotDocument, 1200, Selection::single({1}, 3, 5));
    theme();
    save("editor-toolbar-1200");

    setWidth(1080);
    pressToggle();
    ASSERT_TRUE(toolbar->isOverflowRowShown());
    save("editor-toolbar-1080-expanded");

    pressToggle();
    setWidth(470);
    save("editor-toolbar-470");
}

INSTANTIATE_TEST_SUITE_P(Modes, EditorToolbarScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
