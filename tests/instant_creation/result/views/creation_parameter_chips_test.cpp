// The extra parameters of a creation as chips: which values show, nothing
// at all when none is left, and each chip on one line.
#include "instant_creation/result/views/creation_parameter_chips.h"

#include "side_views_env.h"

#include "kit/text/general_text.h"

namespace mofan {
namespace {

// Feeds JSON texts to CreationParameterChips in a shown window and compares its chips with the
// values expected. The first test walks a table of texts to settle which values become chips and
// when the view hides itself, with a new host widget for each case. The second uses the fixture's
// window and a narrow view to check how broken and overlong values are fitted to one line.
class CreationParameterChipsTest : public test::SideViewsEnv {};

TEST_F(CreationParameterChipsTest, HeaderAndOneChipPerValueOrNothingAtAll)
{
    struct Case {
        const char* name;
        QString text;
        QStringList chips; // empty: the view shows nothing
    };
    // In "values in order" query and creation_mode drop out, while 1500 and true turn into text.
    // Sorting by key would put length before style, so the expected order also shows that the
    // text's own order is kept.
    const Case cases[] = {
        {"only query and time", R"({"query":"新能源","time":"2024-05-01"})", {}},
        {"hidden keys and empty values",
         R"({"query":"q","time":"t","creation_mode":"pro","virtual_human":"7","style":"","note":null})",
         {}},
        {"undecodable", R"({"style":"幽默")", {}},
        {"not an object", R"(["幽默"])", {}},
        {"empty text", "", {}},
        {"values in order",
         R"({"query":"q","style":"幽默","length":1500,"web_search":true,"creation_mode":"normal"})",
         {"幽默", "1500", "true"}},
        {"one value", R"({"image_mode":"main_image"})", {"main_image"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* chips = new CreationParameterChips(c.text);
        column->addWidget(chips);
        host.resize(600, 200);
        // A child of a hidden window is never visible, so without this the isVisible() checks for
        // empty cases would pass for the wrong reason.
        host.show();
        test::processPendingEvents();
        EXPECT_EQ(chips->chipTexts(), c.chips);
        if (c.chips.isEmpty()) {
            EXPECT_FALSE(chips->isVisible());
            EXPECT_TRUE(chips->findChildren<QWidget*>().isEmpty());
            continue;
        }
        EXPECT_TRUE(chips->isVisible());
        const GeneralText* header = chips->findChild<GeneralText*>(CreationParameterChips::kHeaderText);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->text(), "创作参数");
        EXPECT_TRUE(header->isVisible());
        ASSERT_EQ(chips->chips().size(), c.chips.size());
        for (const ParameterChip* chip : chips->chips()) {
            EXPECT_TRUE(chip->isVisible());
            EXPECT_EQ(chip->shownText(), chip->text()) << "room enough: the whole value";
            // Both points are mapped into the view's coordinates, so the comparison holds whatever
            // parents the chip and the header have.
            EXPECT_GT(chip->mapTo(chips, QPoint()).y(), header->mapTo(chips, QPoint(0, header->height())).y());
        }
    }
}

TEST_F(CreationParameterChipsTest, EachChipStaysOnOneLineCutToTheRow)
{
    // 9 + 40 + 3 = 52 characters; in a row of 300 pixels they would fit only at under 6 pixels
    // each, so the value has to be cut.
    const QString longValue = QStringLiteral("请以第一人称讲述，") + QString(40, QChar(0x6587)) + QStringLiteral("结尾。");
    // In the raw string \n stays a JSON escape, and only decoding makes it a line break. The chips
    // follow the keys: outline is 0, tone is 1, a is 2.
    auto* view = host(new CreationParameterChips(
        QStringLiteral(R"({"outline":"第一段\n第二段","tone":"%1","a":"短"})").arg(longValue)));
    view->setFixedWidth(300);
    test::processPendingEvents();
    ASSERT_EQ(view->chips().size(), 3);

    const ParameterChip* broken = view->chips()[0];
    EXPECT_EQ(broken->text(), "第一段\n第二段");
    // Only the shown text swaps the line break for a space; text() keeps the value as decoded.
    EXPECT_EQ(broken->shownText(), "第一段 第二段");
    const ParameterChip* shortChip = view->chips()[2];
    EXPECT_EQ(broken->height(), shortChip->height()) << "one line, as high as any other chip";

    const ParameterChip* cut = view->chips()[1];
    EXPECT_LE(cut->width(), 300);
    EXPECT_TRUE(cut->shownText().endsWith(QChar(0x2026))) << cut->shownText().toStdString();
    EXPECT_TRUE(cut->shownText().startsWith("请以第一人称讲述"));
    EXPECT_EQ(cut->height(), shortChip->height());
    EXPECT_EQ(cut->toolTip(), longValue) << "the whole value under the pointer";
}

} // namespace
} // namespace mofan
