// Renders a document holding every standard block type, with a selection, to
// PNG files in light and dark mode for a person to look at
// (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working folder), and
// checks on the way that no block reaches past the editor's right edge.
#include "editor_view_fixture.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"

#include <QDir>

namespace mofan {
namespace {

// Blocks are separated by commas with no array brackets around them, the form open() takes. The
// last three entries have a fixed place: EveryBlockType counts back from the end to put its
// selection in the two lines before the empty paragraph, so a new block type belongs above them.
// The second numbered item leaves out its number on purpose, so that the picture shows the count
// going on from three.
const char* const kEveryBlock = R"(
{"type":"heading","data":{"level":1,"delta":[{"insert":"墨帆 editor"}]}},
{"type":"paragraph","data":{"delta":[{"insert":"Plain, "},{"insert":"bold","attributes":{"bold":true}},{"insert":", "},
  {"insert":"italic","attributes":{"italic":true}},{"insert":", "},{"insert":"underlined","attributes":{"underline":true}},
  {"insert":", "},{"insert":"struck","attributes":{"strikethrough":true}},{"insert":", a "},
  {"insert":"link","attributes":{"href":"https://example.com"}},{"insert":", "},{"insert":"inline code","attributes":{"code":true}},
  {"insert":", "},{"insert":"red text","attributes":{"font_color":"0xffe53935"}},{"insert":" and "},
  {"insert":"highlighted","attributes":{"bg_color":"0x66ffd666"}},{"insert":". 中文与表情😀混排，自动换行的一段较长文字。"}]}},
{"type":"heading","data":{"level":2,"delta":[{"insert":"Lists"}]}},
{"type":"todo_list","data":{"checked":true,"delta":[{"insert":"A finished task"}]}},
{"type":"todo_list","data":{"checked":false,"delta":[{"insert":"An open task"}]}},
{"type":"bulleted_list","data":{"delta":[{"insert":"Bullet"}]},"children":[
  {"type":"bulleted_list","data":{"delta":[{"insert":"Nested bullet"}]},"children":[
    {"type":"bulleted_list","data":{"delta":[{"insert":"Deeper bullet"}]}}]}]},
{"type":"numbered_list","data":{"number":3,"delta":[{"insert":"Numbered from three"}]}},
{"type":"numbered_list","data":{"delta":[{"insert":"Continues at four"}]}},
{"type":"heading","data":{"level":3,"delta":[{"insert":"Other blocks"}]}},
{"type":"quote","data":{"delta":[{"insert":"A quote, with its bar on the start side."}]}},
{"type":"paragraph","data":{"bgColor":"0x3300b7ea","delta":[{"insert":"A paragraph with a background colour."}]}},
{"type":"paragraph","data":{"align":"center","delta":[{"insert":"Centred text"}]}},
{"type":"paragraph","data":{"textDirection":"auto","delta":[{"insert":"שלום עולם — right to left"}]}},
{"type":"divider"},
{"type":"table","data":{"colsLen":2,"rowsLen":2},"children":[
  {"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[{"type":"paragraph","data":{"delta":[{"insert":"Cell A1"}]}}]},
  {"type":"table/cell","data":{"colPosition":0,"rowPosition":1},"children":[{"type":"paragraph","data":{"delta":[{"insert":"Cell A2"}]}}]},
  {"type":"table/cell","data":{"colPosition":1,"rowPosition":0},"children":[{"type":"paragraph","data":{"delta":[{"insert":"Cell B1"}]}}]},
  {"type":"table/cell","data":{"colPosition":1,"rowPosition":1},"children":[{"type":"paragraph","data":{"delta":[{"insert":"Cell B2, a longer one"}]}}]}]},
{"type":"something_unknown","data":{"kept":true}},
{"type":"paragraph","data":{"delta":[{"insert":"Selected text spans this line"}]}},
{"type":"paragraph","data":{"delta":[{"insert":"and part of this one."}]}},
{"type":"paragraph","data":{"delta":[]}}
)";

// Each test body runs once per brightness. Both runs write to the same folder, so the mode has to
// be part of every file name or the second picture would replace the first.
class EditorScreenshots : public test::EditorViewTest, public testing::WithParamInterface<Brightness> {};

TEST_P(EditorScreenshots, EveryBlockType)
{
    // The frame is tall enough for the whole document; the height check further down fails when
    // added blocks no longer fit, and then this size has to grow.
    open(kEveryBlock, std::nullopt, QSize(760, 1180));
    frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    const int blocks = state->document().root().childCount();
    // Runs from after "Selected " (9 characters) to after "and part" (8 characters), so the
    // highlight crosses a block border and ends inside a line.
    state->updateSelectionWithReason(Selection{{{blocks - 3}, 9}, {{blocks - 2}, 8}});
    // Delivers the events that opening, theming and selecting have left in the queue, before any
    // geometry is read or the frame is grabbed.
    QCoreApplication::sendPostedEvents();

    // Looks at top-level blocks alone; nested list items and table cells are not measured. The
    // assertion stops the test at a missing component because the next line dereferences it.
    for (const auto& child : state->document().root().children()) {
        BlockComponent* block = editor->componentFor(*child);
        ASSERT_TRUE(block) << child->type().toStdString() << " is shown";
        EXPECT_LE(block->geometry().right(), editor->viewport()->width()) << child->type().toStdString();
    }
    EXPECT_LE(editor->contentHeight(), editor->viewport()->height()) << "the whole document is on screen";

    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    EXPECT_TRUE(frame->grab().toImage().save(QDir(test::screenshotDir()).filePath("editor-blocks-" + mode + ".png")));
}

TEST_P(EditorScreenshots, TypingWithAComposition)
{
    // Two raw strings joined into one list; the comma between the blocks is the last character of
    // the first string.
    open(R"({"type":"heading","data":{"level":2,"delta":[{"insert":"Typing"}]}},)"
         R"({"type":"paragraph","data":{"delta":[{"insert":"The caret follows the text; the input method shows "}]}})",
         std::nullopt, QSize(560, 200));
    frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    editor->setFocus();
    // Offset 51 is the end of the paragraph's text, after its closing space, so the typed words
    // carry on the sentence.
    click(caretPoint({1}, 51));
    QTest::keyClicks(editor, "inline: ");
    // Left uncommitted, so the picture shows the composition inline. The helper puts the input
    // method's cursor at its end, here position 9.
    imePreedit(QStringLiteral("zhong'wen"));
    QCoreApplication::sendPostedEvents();
    // A picture without a caret would miss its purpose, so the test stops before saving one.
    ASSERT_TRUE(editor->caretShown());

    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    EXPECT_TRUE(frame->grab().toImage().save(QDir(test::screenshotDir()).filePath("editor-typing-" + mode + ".png")));
}

// Names the runs "light" and "dark"; without the generator googletest would number them 0 and 1.
INSTANTIATE_TEST_SUITE_P(Modes, EditorScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
