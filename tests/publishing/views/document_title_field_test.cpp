// The document title field as a user sees it: the hint on an empty field, the
// length counter (legible in both themes), the limit, the large title type,
// the insets a narrow field gives up and a title wider than its room.
#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/contrast.h"
#include "kit/theme/themed_frame.h"
#include "publishing/views/document_title_field.h"
#include "support/kit_test_util.h"
#include "support/layout_checks.h"

#include <QApplication>

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace mofan;

namespace {

class DocumentTitleFieldTest : public ::testing::Test {
protected:
    DocumentTitleFieldTest()
    {
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
    }
};

} // namespace

TEST_F(DocumentTitleFieldTest, AnEmptyTitleShowsTheHintAndZeroOfThirty)
{
    DocumentTitleField field(30, ViewEntity{});
    field.resize(600, 60);
    EXPECT_EQ(field.counterText(), "0/30");
    EXPECT_EQ(field.input()->placeholderText(), i18n("creation.titleHintText"));
    EXPECT_FALSE(field.input()->placeholderText().isEmpty());
    EXPECT_EQ(field.height(), 60);
    EXPECT_EQ(field.layout()->contentsMargins(), QMargins(60, 0, 60, 0));
    EXPECT_EQ(field.input()->font().pixelSize(), 32);
    EXPECT_EQ(field.input()->font().weight(), QFont::Medium);
    EXPECT_FALSE(field.input()->hasFrame());
}

TEST_F(DocumentTitleFieldTest, CountsWhatIsTypedUpToTheLimit)
{
    ViewEntity work;
    work.id = "7";
    work.name = "墨帆周报";
    DocumentTitleField field(30, work);
    EXPECT_EQ(field.input()->text(), "墨帆周报");
    EXPECT_EQ(field.counterText(), "4/30");
    field.input()->clear();
    QTest::keyClicks(field.input(), "Hello");
    EXPECT_EQ(field.counterText(), "5/30");
    QTest::keyClicks(field.input(), QString(40, QLatin1Char('x')));
    EXPECT_EQ(field.input()->text().size(), 30);
    EXPECT_EQ(field.counterText(), "30/30");
}

TEST_F(DocumentTitleFieldTest, ANarrowFieldGivesUpItsInsetsSoThatNineCharactersFit)
{
    ViewEntity work;
    work.name = QStringLiteral("春天的第一场雨");
    DocumentTitleField field(30, work);
    field.show();
    const struct {
        int width;
        int inset; // 0: between the least and the full inset
    } cases[] = {{600, 60}, {488, 60}, {368, 0}, {240, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        field.resize(c.width, 60);
        QApplication::processEvents();
        const int inset = field.layout()->contentsMargins().left();
        EXPECT_EQ(field.layout()->contentsMargins().right(), inset);
        if (c.inset)
            EXPECT_EQ(inset, c.inset);
        else
            EXPECT_TRUE(inset > 18 && inset < 60) << inset;
    }
    // At the publish page's least document width the title shows whole.
    field.resize(368, 60);
    QApplication::processEvents();
    EXPECT_EQ(test::cutInputsIn(&field).join(u' ').toStdString(), "");
}

TEST_F(DocumentTitleFieldTest, ATitleWiderThanItsRoomStopsAtAWholeCharacterClearOfTheCounter)
{
    ViewEntity work;
    work.name = QStringLiteral("AI 写作工具横评：效率与质量的平衡");
    DocumentTitleField field(30, work);
    test::showActive(&field);
    const QWidget* counter = field.findChild<QLabel*>(QStringLiteral("documentTitleCounter"));
    ASSERT_TRUE(counter);
    QLineEdit* input = field.input();
    // Nothing drawn from `x` to the counter, as high as the text's room.
    const auto clearUpToTheCounter = [&](int x) {
        const QImage image = field.grab().toImage();
        QRect room = test::textRoomOf(input);
        room.moveTopLeft(input->mapTo(&field, room.topLeft()));
        const QRect gap(x, room.top(), counter->x() - x, room.height());
        EXPECT_GT(gap.width(), 0);
        EXPECT_EQ(test::inkIn(image, gap, image.pixel(1, 1)), 0);
        // The title shows from its start.
        EXPECT_GT(test::inkIn(image, QRect(room.topLeft(), QSize(room.width() / 4, room.height())), image.pixel(1, 1)), 0);
    };
    // From the publish page's least document width up: the title never fits.
    for (const int width : {368, 380, 392, 404, 416, 428, 440, 452}) {
        SCOPED_TRACE(width);
        field.resize(width, 60);
        input->clearFocus();
        QApplication::processEvents();
        // Not edited, it ends within the text's room: no glyph is cut at the
        // input's edge or runs up to the counter.
        QRect room = test::textRoomOf(input);
        clearUpToTheCounter(input->mapTo(&field, room.topRight()).x() + 1);
        // Edited, it scrolls within the input, which stands clear of the counter.
        input->setFocus();
        QApplication::processEvents();
        clearUpToTheCounter(input->mapTo(&field, QPoint(input->width(), 0)).x());
    }
}

// The counter reads as well on the dark surface as on the light one: its
// strongest pixel stands out from the ground behind it by at least 3 to 1.
TEST_F(DocumentTitleFieldTest, TheCounterReadsInDarkAsInLight)
{
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(brightness == Brightness::dark ? "dark" : "light");
        ThemedFrame frame;
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        frame.resize(600, 60);
        ViewEntity work;
        work.name = QStringLiteral("春日城市骑行指南");
        auto* field = new DocumentTitleField(30, work, {}, &frame);
        field->resize(600, 60);
        frame.show();
        QApplication::processEvents();
        const QWidget* counter = field->findChild<QLabel*>(QStringLiteral("documentTitleCounter"));
        ASSERT_TRUE(counter);
        const QImage image = frame.grab().toImage();
        const QRect box = test::rectIn(counter, &frame);
        const QColor ground = image.pixelColor(box.topLeft());
        double strongest = 1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                strongest = std::max(strongest, contrastRatio(image.pixelColor(x, y), ground));
        EXPECT_GE(strongest, 3.0);
    }
}
