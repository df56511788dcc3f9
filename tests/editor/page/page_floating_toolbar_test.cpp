// The article editor's floating toolbar over a selected range: the AI items
// first, then the editor's own items as the page picks and orders them
// (formats over any text block, no inline code), and the colours they store.
#include "editor/editor_page_fixture.h"

#include "editor/ai/document_editor_ai_entries.h"
#include "platform/editor/view/overlays/color_menu.h"
#include "platform/editor/view/overlays/color_menu_row.h"
#include "platform/editor/view/overlays/floating_toolbar.h"
#include "platform/editor/view/overlays/floating_toolbar_button.h"

namespace mofan {
namespace {

using test::blockJson;
using test::insertJson;
using test::paragraphJson;

const std::string kFloatingImage = R"({"type":"image","data":{"url":"https://example.com/a.png"}})";

// Two always-shown buttons in the AI items' places.
class FloatingAiStandIns : public DocumentEditorAiEntries {
public:
    BlockComponentBuilders blockBuilders(EditorState&) const override { return {}; }
    std::vector<FloatingToolbarItem> floatingToolbarItems() const override
    {
        // The two items differ only in their id. Their widget is an empty one that belongs to the
        // parent it is given.
        const auto item = [](const char* id) {
            return FloatingToolbarItem{QString::fromLatin1(id), 1, {},
                                       [](EditorWidget&, QWidget* parent) { return new QWidget(parent); }};
        };
        return {item("ai_assistant"), item("ai_image_generator")};
    }
    std::unique_ptr<Node> createAiImageBlock(const QString&, const Json*) const override { return nullptr; }
};

class PageFloatingToolbarTest : public test::EditorPageTest {
protected:
    void openWith(const std::string& blocks)
    {
        DocumentEditorPageOptions options;
        options.aiEntries = std::make_shared<FloatingAiStandIns>();
        openPage(blocks, std::move(options), {700, 500});
    }
    // Returns an empty string when no toolbar is visible, which matches none of the expected
    // layouts. The colour test ignores the result and calls this only to bring the toolbar up for
    // its range.
    QString shownFor(const Selection& range)
    {
        state->updateSelectionWithReason(range);
        FloatingToolbar* toolbar = page->overlays().floatingToolbar();
        return toolbar && toolbar->isVisible() ? toolbar->shownLayout().join(' ') : QString();
    }
    void pressItem(const char* id)
    {
        auto* button = qobject_cast<FloatingToolbarButton*>(
            page->overlays().floatingToolbar()->itemWidget(QString::fromLatin1(id)));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
        // Carries out pending deleteLater() calls at once, so that widgets discarded by the click
        // are gone before the next lookup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The colour menu the item opened.
    ColorMenu* colorMenu() const
    {
        // Looks at visible menus only, as a closed one may still be among the frame's children.
        // Null means that no menu is open, which the callers check before they use the result.
        for (ColorMenu* menu : frame->findChildren<ColorMenu*>()) {
            if (menu->isVisible())
                return menu;
        }
        return nullptr;
    }
    void choose(const QString& label)
    {
        ColorMenu* menu = colorMenu();
        ASSERT_NE(menu, nullptr);
        // indexOf gives -1 for a label that the menu lacks, so the index is checked before a row
        // is asked for.
        const int index = static_cast<int>(menu->rowLabels().indexOf(label));
        ASSERT_GE(index, 0) << label.toStdString();
        QTest::mouseClick(menu->row(index), Qt::LeftButton);
        test::processPendingEvents();
    }
};

TEST_F(PageFloatingToolbarTest, ItemsShowByTheirTestsAfterTheAiButtons)
{
    const std::string table = R"({"type":"table","data":{"colsLen":1,"rowsLen":1},"children":[)"
        + test::tableCellJson(0, 0, insertJson("cell")) + "]}";
    openWith(paragraphJson("first paragraph") + "," + paragraphJson("second paragraph") + "," + kFloatingImage + ","
             + table);
    struct Case {
        const char* what;
        Selection range;
        QString layout;
    };
    // Blocks 0 and 1 are paragraphs, 2 is the image and 3 the table, whose text lies at {3, 0, 0}.
    // A group that loses all its items loses its separator too: one paragraph has four, two
    // paragraphs have three, and a paragraph with an image has one. The headings share the AI
    // buttons' group, so their going removes no separator.
    const std::vector<Case> cases = {
        {"a range in one paragraph", Selection::single({0}, 0, 5),
         "ai_assistant ai_image_generator editor.h1 editor.h2 editor.h3 | editor.underline editor.bold editor.italic "
         "editor.strikethrough | editor.bulleted_list editor.numbered_list | editor.textColor editor.highlightColor "
         "editor.link | editor.quote"},
        {"two paragraphs: no headings, link or quote", Selection{{{0}, 2}, {{1}, 3}},
         "ai_assistant ai_image_generator | editor.underline editor.bold editor.italic editor.strikethrough | "
         "editor.bulleted_list editor.numbered_list | editor.textColor editor.highlightColor"},
        {"a paragraph and an image: the formats stay, lists and colours go", Selection{{{1}, 2}, {{2}, 1}},
         "ai_assistant ai_image_generator | editor.underline editor.bold editor.italic editor.strikethrough"},
        {"an image and a table: the table counts as text", Selection{{{2}, 0}, {{3, 0, 0}, 2}},
         "ai_assistant ai_image_generator | editor.underline editor.bold editor.italic editor.strikethrough"},
        {"an image alone: the AI buttons are always there", Selection{{{2}, 0}, {{2}, 1}},
         "ai_assistant ai_image_generator"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownFor(c.range).toStdString(), c.layout.toStdString()) << c.what;
    // No inline code, whatever is selected.
    for (const Case& c : cases)
        EXPECT_FALSE(shownFor(c.range).contains("editor.code")) << c.what;
}

TEST_F(PageFloatingToolbarTest, ColourItemsStoreTheChosenColoursAndOfferResetOnlyWhenTheTextHasOne)
{
    // "plain text" takes offsets 0 to 10 without a colour and " red" takes 10 to 14 with one, so
    // the range 0 to 5 used first touches no coloured run.
    openWith(blockJson("paragraph", insertJson("plain text") + "," + insertJson(" red", R"({"font_color":"0xfff44336"})")));
    const QString resetText = i18n("editor.resetToDefaultColor");
    const QString clearHighlight = i18n("editor.clearHighlightColor");

    shownFor(Selection::single({0}, 0, 5));
    pressItem("editor.textColor");
    ASSERT_NE(colorMenu(), nullptr);
    EXPECT_NE(colorMenu()->rowLabels().first(), resetText) << "no run has a colour";
    choose(i18n("editor.fontColorBlue"));
    // The colour splits the first run, so front() is now "plain" alone. Its attributes are
    // compared as a whole, which shows that nothing but the font colour was added.
    EXPECT_EQ(node({0}).delta()->operations().front().attributes, (Json{{"font_color", "0xff2196f3"}}));

    shownFor(Selection::single({0}, 0, 5));
    pressItem("editor.highlightColor");
    ASSERT_NE(colorMenu(), nullptr);
    EXPECT_NE(colorMenu()->rowLabels().first(), clearHighlight);
    choose(i18n("editor.backgroundColorBlue"));
    // Only this key is read, since the run still carries the font colour from the step before.
    EXPECT_EQ(node({0}).delta()->operations().front().attributes["bg_color"], "0x4c2196f3");

    // A range where some runs have a colour: reset is offered and stores null.
    shownFor(Selection::single({0}, 3, 14));
    // The range 3 to 14 starts inside the blue "plain", crosses the uncoloured " text" and ends
    // after " red", so it mixes runs with and without a colour.
    pressItem("editor.textColor");
    ASSERT_NE(colorMenu(), nullptr);
    EXPECT_EQ(colorMenu()->rowLabels().first(), resetText);
    choose(resetText);
    const Delta reset = node({0}).delta()->slice(3, 14);
    // No run of the range may keep the key. A run left without attributes need not hold an object,
    // so the type is checked along with the key.
    for (const auto& op : reset.operations())
        EXPECT_FALSE(op.attributes.is_object() && op.attributes.contains("font_color")) << op.text.toStdString();
    // The range cut "plain" in two: the first run is now "pla", offsets 0 to 3, and must keep its
    // blue.
    EXPECT_EQ(node({0}).delta()->operations().front().attributes["font_color"], "0xff2196f3") << "before the range";
}

} // namespace
} // namespace mofan
