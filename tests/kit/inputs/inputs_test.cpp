// The shared text inputs, driven as a user would: typing, input-method
// composition, clicks on the toggle and keys that dialogs listen to.
#include "support/kit_test_util.h"

#include "kit/focus/focus_node.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/escape_trap_text_field.h"
#include "kit/inputs/form_text_input.h"
#include "kit/inputs/input_decorator.h"
#include "kit/inputs/text_controller.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QScrollBar>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace mofan {
namespace {

using test::WithFakeClock;

// Gives null when the editor is not a QLineEdit, so it suits fields of one line; the tests of
// several lines use editorWidget() itself.
QLineEdit* lineOf(AppTextField& field)
{
    return qobject_cast<QLineEdit*>(field.editorWidget());
}

// Sends text still being composed by an input method. The editor shows it, but it is not yet part
// of its text.
void compose(QWidget* editor, const QString& preedit)
{
    QInputMethodEvent event(preedit, {});
    QApplication::sendEvent(editor, &event);
}

// Ends a composition: the event has an empty preedit, which clears the composed text, and a commit
// string, which is inserted as typed text.
void commit(QWidget* editor, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(editor, &event);
}

TEST(ControlsInputs, AppTextFieldCountsAndCutsAtItsLimitOnceCompositionEnds)
{
    QStringList changes;
    AppTextField field({.hint = "标题",
                        .onChanged = [&](const QString& t) { changes << t; },
                        .maxLength = 60});
    test::showActive(&field);
    QLineEdit* editor = lineOf(field);
    ASSERT_NE(editor, nullptr);
    auto* suffix = field.findChild<QLabel*>("suffix");
    ASSERT_NE(suffix, nullptr);

    EXPECT_EQ(suffix->text(), " 0/60");
    EXPECT_TRUE(suffix->isVisibleTo(&field));
    EXPECT_EQ(editor->placeholderText(), "标题");

    // 57 characters leave room for exactly three more under the limit of 60.
    QTest::keyClicks(editor, QString(57, 'a'));
    EXPECT_EQ(suffix->text(), " 57/60");

    // Text being composed may pass the limit; only the committed text counts.
    compose(editor, "zhongwenzi");
    EXPECT_EQ(field.text().size(), 57);
    EXPECT_EQ(suffix->text(), " 57/60");
    commit(editor, "中文字符串");
    // Five characters are committed and three fit, 57 + 3 = 60, so the last two are cut.
    EXPECT_EQ(field.text(), QString(57, 'a') + "中文字");
    // The cut has to reach the visible editor too, or it would show text that the field does not
    // report.
    EXPECT_EQ(editor->text(), field.text());
    EXPECT_EQ(suffix->text(), " 60/60");
    EXPECT_EQ(changes.last(), field.text());

    // A full field takes nothing more.
    const auto before = changes.size();
    QTest::keyClicks(editor, "b");
    EXPECT_EQ(field.text(), QString(57, 'a') + "中文字");
    EXPECT_EQ(suffix->text(), " 60/60");
    // A key press that changes nothing in a full field must not be reported as an edit either.
    EXPECT_EQ(changes.size(), before);

    // A character made of two code units counts once and is never split.
    AppTextField emoji({.maxLength = 2});
    QTest::keyClicks(lineOf(emoji), "x");
    commit(lineOf(emoji), "👍👍");
    // "x" takes one of the two places and the first emoji the other; the second is dropped whole.
    // Counted in code units, "x" and one emoji would already make 3.
    EXPECT_EQ(emoji.text(), "x👍");
    EXPECT_EQ(emoji.counterText(), " 2/2");
}

TEST(ControlsInputs, AppTextFieldCanCountCodePointsInsteadOfCharacters)
{
    // A flag is one character of two code points; a code point is never split.
    const QString flags = QStringLiteral("🇨🇳🇯🇵");
    AppTextField byCodePoint({.maxLength = 3, .countsCodePoints = true});
    commit(lineOf(byCodePoint), flags);
    // Each flag is two code points of two UTF-16 units each. Three code points are therefore 6
    // units: the whole first flag and the first half of the second.
    EXPECT_EQ(byCodePoint.text(), flags.left(6));
    EXPECT_EQ(byCodePoint.counterText(), " 3/3");
    AppTextField byCharacter({.maxLength = 3});
    commit(lineOf(byCharacter), flags);
    EXPECT_EQ(byCharacter.text(), flags);
    // Counted by character, the same text is 2 of 3, so nothing is cut.
    EXPECT_EQ(byCharacter.counterText(), " 2/3");
    // The emoji is one code point though it takes two units, so this string of size 3 counts as 2.
    EXPECT_EQ(AppTextField::codePointCount(QStringLiteral("😀中")), 2);
    EXPECT_EQ(AppTextField::firstCodePoints(QStringLiteral("😀中文"), 2), QStringLiteral("😀中"));
}

TEST(ControlsInputs, AppTextFieldCanHoldItsLimitWithoutShowingTheCounter)
{
    AppTextField field({.maxLength = 3, .showCounter = false});
    auto* suffix = field.findChild<QLabel*>("suffix");
    ASSERT_NE(suffix, nullptr);
    QTest::keyClicks(lineOf(field), "abcd");
    // Hiding the counter changes only what is shown; the fourth letter is still refused.
    EXPECT_EQ(field.text(), "abc");
    EXPECT_EQ(field.counterText(), "");
    EXPECT_FALSE(suffix->isVisibleTo(&field));
}

TEST(ControlsInputs, AppTextFieldWithoutLimitShowsNoCounterAndReportsSubmit)
{
    int completed = 0;
    QString submitted;
    AppTextField field({.onEditingComplete = [&] { ++completed; },
                        .onSubmitted = [&](const QString& t) { submitted = t; }});
    auto* suffix = field.findChild<QLabel*>("suffix");
    ASSERT_NE(suffix, nullptr);
    QTest::keyClicks(lineOf(field), "hello");
    EXPECT_FALSE(suffix->isVisibleTo(&field));
    // Return fires both callbacks: the one without arguments and the one that is handed the text.
    QTest::keyClick(lineOf(field), Qt::Key_Return);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(submitted, "hello");
}

TEST(ControlsInputs, AppTextFieldStartsWithItsInitialTextWithoutReportingAnEdit)
{
    // One line and several lines are both tried, because the field uses a different kind of editor
    // for each.
    for (const int maxLines : {1, 6}) {
        QStringList changes;
        InputDecoration outlined;
        outlined.border = InputBorder::outline(Qt::black, 4);
        AppTextField field({.initialText = QString("草稿"),
                            .onChanged = [&](const QString& t) { changes << t; },
                            .maxLength = 500,
                            .minLines = 1,
                            .maxLines = maxLines,
                            .decoration = outlined});
        EXPECT_EQ(field.text(), "草稿") << maxLines << " lines";
        // onChanged is for edits only. A caller that marks its form as changed there would
        // otherwise see a change as soon as the field is built.
        EXPECT_TRUE(changes.isEmpty()) << maxLines << " lines: " << changes.join("|").toStdString();
    }
}

TEST(ControlsInputs, AppTextFieldAutofocusPlacesTheCaretOnlyForItsOwnController)
{
    struct Case {
        const char* name;
        bool givenController;
        int expectedCaret;
    };
    // With its own controller the field puts the caret after the text, at 5 for "hello". A given
    // controller has its caret at 2, and autofocus must leave it there.
    for (const Case& c : {Case{"own controller", false, 5}, Case{"given controller", true, 2}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new QLineEdit); // something else to hold the focus first
        TextController given;
        given.setText("hello");
        given.setCursorPosition(2);
        // Only one source of text is given in each case: the initial text, or the controller that
        // already holds it.
        auto* field = new AppTextField({.initialText = c.givenController ? std::nullopt : std::optional<QString>("hello"),
                                        .autofocus = true,
                                        .controller = c.givenController ? &given : nullptr});
        column->addWidget(field);
        test::showActive(&window);
        QApplication::processEvents();
        EXPECT_TRUE(field->focusNode()->hasFocus());
        EXPECT_EQ(lineOf(*field)->text(), "hello");
        EXPECT_EQ(lineOf(*field)->cursorPosition(), c.expectedCaret);
    }
}

TEST(ControlsInputs, AppTextFieldLeavesAGivenFocusNodeAndControllerToTheirOwner)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    FocusNode node;
    TextController controller;
    auto* field = new AppTextField({.focusNode = &node, .controller = &controller});
    column->addWidget(field);
    test::showActive(&window);
    node.requestFocus();
    EXPECT_TRUE(node.hasFocus());
    QTest::keyClicks(lineOf(*field), "abc");
    EXPECT_EQ(controller.text(), "abc");
    // Text flows both ways: typing reached the controller above, and now the owner's change must
    // reach the editor.
    controller.setText("set by owner");
    EXPECT_EQ(lineOf(*field)->text(), "set by owner");

    // The node and the controller belong to the test, so deleting the field may only let go of
    // them. The lines below use both again, and attach the node to another widget, to show that
    // they still work.
    delete field;
    EXPECT_FALSE(node.hasFocus());
    EXPECT_EQ(controller.text(), "set by owner");
    auto* other = new QLineEdit;
    column->addWidget(other);
    other->show();
    node.attach(other);
    node.requestFocus();
    EXPECT_TRUE(other->hasFocus());
}

TEST(ControlsInputs, AppTextFieldTextFollowsTheThemeAlsoWithTheCallersDecoration)
{
    for (const bool ownDecoration : {false, true}) {
        SCOPED_TRACE(ownDecoration ? "caller's decoration" : "default decoration");
        ThemedFrame host;
        InputDecoration collapsed;
        collapsed.collapsed = true;
        auto* field = new AppTextField(
            {.initialText = QString("文字"), .decoration = ownDecoration ? std::optional(collapsed) : std::nullopt});
        field->setParent(&host);
        // The theme is set after the field is built and placed, so the colour has to follow a
        // change and not just be read once.
        host.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
        EXPECT_EQ(lineOf(*field)->palette().color(QPalette::Text), themeOf(&host).textTheme.bodyLarge.color);
        // Makes sure that the dark and the default light colour differ; if they were equal, a
        // field that ignored the theme would pass.
        EXPECT_NE(themeOf(&host).textTheme.bodyLarge.color, AppTheme::defaultLight().textTheme.bodyLarge.color);
    }
}

TEST(ControlsInputs, AppTextFieldOfSeveralLinesKeepsItsLineLimitsInEitherDecoration)
{
    for (const bool ownDecoration : {false, true}) {
        SCOPED_TRACE(ownDecoration ? "caller's decoration" : "default decoration");
        ThemedFrame host;
        auto* column = new QVBoxLayout(&host);
        auto* field = new AppTextField({.minLines = 3,
                                        .maxLines = 6,
                                        .decoration = ownDecoration ? std::optional(InputDecoration{}) : std::nullopt});
        column->addWidget(field);
        // The stretch takes the spare height of the 600 pixel window, so that the field is not
        // pulled taller than it asks to be.
        column->addStretch(1);
        host.resize(400, 600);
        host.show();
        QApplication::processEvents();
        const int line = QFontMetrics(field->editorWidget()->font()).lineSpacing();
        EXPECT_GE(field->editorWidget()->height(), 3 * line);
        EXPECT_GE(field->height(), 3 * line);
        // The extra 40 pixels leave room for padding and border around the six lines.
        EXPECT_LE(field->height(), 6 * line + 40);
    }
}

TEST(ControlsInputs, AGrowingFieldIsAsHighAsItsLinesWithinItsLimits)
{
    ThemedFrame host;
    auto* column = new QVBoxLayout(&host);
    TextController text;
    auto* field = new AppTextField({.fontSize = 16, .controller = &text, .minLines = 1, .maxLines = 4,
                                    .growsWithLines = true});
    column->addWidget(field);
    column->addStretch(1);
    host.resize(400, 600);
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(field->editorWidget()->font().pixelSize(), 16);
    const int oneLine = field->height();
    // The layout reacts to a new text through posted events, so they must run before the height is
    // read.
    const auto heightWith = [&](const QString& typed) {
        text.setText(typed);
        QApplication::processEvents();
        return field->height();
    };
    const int two = heightWith(QStringLiteral("一\n二"));
    const int three = heightWith(QStringLiteral("一\n二\n三"));
    EXPECT_GT(two, oneLine);
    EXPECT_GT(three, two);
    // The editor of several lines is a scroll area, which gives access to its scroll bar.
    auto* edit = qobject_cast<QAbstractScrollArea*>(field->editorWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->verticalScrollBar()->isVisible()) << "the lines fit";
    const int four = heightWith(QStringLiteral("一\n二\n三\n四"));
    // Equal steps show that the height comes from the number of lines and that the padding is
    // counted once, not for each line.
    EXPECT_EQ(four - three, three - two) << "a line more, a line higher";
    EXPECT_EQ(heightWith(QStringLiteral("一\n二\n三\n四\n五\n六")), four) << "at most four lines, then it scrolls";
    // The field must also shrink again, here from its upper limit back to one line.
    text.clear();
    QApplication::processEvents();
    EXPECT_EQ(field->height(), oneLine);
}

// Runs on the fake clock, so animations move only when a test calls advance.
class ControlsFormTextInput : public WithFakeClock {};

TEST_F(ControlsFormTextInput, SecretToggleAppearsWithTextAndFlipsVisibility)
{
    // Two plain pictures of different colours serve as icons. The test tells them apart by
    // cacheKey, which copies of one QIcon share.
    QPixmap showPixmap(16, 16);
    showPixmap.fill(Qt::green);
    QPixmap hidePixmap(16, 16);
    hidePixmap.fill(Qt::red);
    const QIcon showIcon(showPixmap);
    const QIcon hideIcon(hidePixmap);
    FormTextInput input({.hint = "密码", .obscurable = true, .showIcon = showIcon, .hideIcon = hideIcon,
                         .borderColor = Qt::gray});
    input.resize(300, 48);
    test::showActive(&input);
    QToolButton* toggle = input.toggle();
    ASSERT_NE(toggle, nullptr);

    EXPECT_FALSE(toggle->isVisible()) << "no toggle while empty";
    EXPECT_EQ(input.height(), 48);

    QTest::keyClicks(input.field(), "x");
    ASSERT_TRUE(toggle->isVisible());
    EXPECT_EQ(input.field()->echoMode(), QLineEdit::Password);
    // The icon shows the present state, not what a click would do: the hide icon while the text is
    // hidden, the show icon once it is readable.
    EXPECT_EQ(toggle->icon().cacheKey(), hideIcon.cacheKey());

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(input.field()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(toggle->icon().cacheKey(), showIcon.cacheKey());

    QTest::keyClick(input.field(), Qt::Key_Backspace);
    EXPECT_FALSE(toggle->isVisible());

    FormTextInput plain({.hint = "邮箱"});
    // A field that is not obscurable has no toggle at all, unlike a secret one, whose toggle
    // exists but is hidden while the field is empty.
    EXPECT_EQ(plain.toggle(), nullptr);

    // Without pictures of its own a secret's toggle shows the eye icons.
    FormTextInput bare({.hint = "密码", .obscurable = true});
    test::showActive(&bare);
    QTest::keyClicks(bare.field(), "x");
    const QImage hidden = bare.toggle()->icon().pixmap(16, 16).toImage();
    QTest::mouseClick(bare.toggle(), Qt::LeftButton);
    const QImage shown = bare.toggle()->icon().pixmap(16, 16).toImage();
    // True if at least one pixel is not fully transparent. An empty image has no pixels and gives
    // false, so a missing icon is caught.
    auto drawn = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(drawn(hidden));
    EXPECT_TRUE(drawn(shown));
    // The two states must also look different, not merely both draw something.
    EXPECT_NE(hidden, shown);
}

TEST_F(ControlsFormTextInput, ErrorTextColoursTheBorderAndGrowsTheInputOver400Ms)
{
    FormTextInput input({.hint = "邮箱", .borderColor = QColor(Qt::darkGreen)});
    input.resize(300, 48);
    test::showActive(&input);
    const ColorScheme scheme = themeOf(&input).colorScheme();
    const QColor errorColor = scheme.error;
    const QColor primary = scheme.primary;
    // Renders the decorator afresh on every call and reads its left edge halfway down the 48 pixel
    // box, away from the corners. The colour tolerance of 40 used with it allows for a blended
    // edge.
    const auto borderAt = [&] { return test::renderWidget(input.decorator()).pixelColor(0, 24); };
    input.field()->setFocus();
    EXPECT_TRUE(test::sameColor(borderAt(), primary, 40)) << "focused";
    input.field()->clearFocus();
    EXPECT_TRUE(test::sameColor(borderAt(), QColor(Qt::darkGreen), 40)) << "enabled";

    input.setErrorText("邮箱格式不正确");
    EXPECT_TRUE(test::sameColor(borderAt(), errorColor, 40));
    input.field()->setFocus();
    // The error colour wins over the focus colour; without an error the focused border was the
    // primary colour.
    EXPECT_TRUE(test::sameColor(borderAt(), errorColor, 40)) << "focused with an error";
    input.field()->clearFocus();
    EXPECT_EQ(input.height(), 48) << "the line grows in, it does not jump";
    // Half of the 400 ms, so the height must lie between the start and the end.
    advance(200);
    const int halfway = input.height();
    EXPECT_GT(halfway, 48);
    advance(200);
    const int grown = input.height();
    EXPECT_GT(grown, halfway);
    EXPECT_TRUE(input.errorLine()->isVisible());
    EXPECT_EQ(input.errorLine()->text(), "邮箱格式不正确");
    // The line starts at least 4 pixels below the 48 pixel box, so it does not touch the border.
    EXPECT_GE(input.errorLine()->geometry().top(), 48 + 4);
    advance(100);
    EXPECT_EQ(input.height(), grown) << "done after 400 ms";

    // An empty text removes the error: the border colour returns at once, while the height takes
    // another 400 ms to shrink.
    input.setErrorText("");
    EXPECT_TRUE(test::sameColor(borderAt(), QColor(Qt::darkGreen), 40));
    advance(400);
    EXPECT_EQ(input.height(), 48);
    EXPECT_FALSE(input.errorLine()->isVisible());
}

TEST(ControlsInputs, EscapeTrapSwallowsEscapeAndNothingElse)
{
    QDialog dialog;
    auto* column = new QVBoxLayout(&dialog);
    FocusNode* handed = nullptr;
    QStringList changes;
    // The trap hands out its focus node through onFocusNode while it is being built, so handed is
    // set before anything is shown.
    auto* trap = new EscapeTrapTextField({.initialText = "start",
                                          .onChanged = [&](const QString& t) { changes << t; },
                                          .onFocusNode = [&](FocusNode* n) { handed = n; }});
    auto* plain = new QLineEdit;
    column->addWidget(trap);
    column->addWidget(plain);
    int escapes = 0;
    int finds = 0;
    // Escape could act on the dialog in two ways: through this shortcut, or through QDialog's own
    // handling, which rejects the dialog. The test watches both.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &dialog);
    QObject::connect(escape, &QShortcut::activated, [&] { ++escapes; });
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &dialog);
    QObject::connect(find, &QShortcut::activated, [&] { ++finds; });
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    test::showActive(&dialog);

    ASSERT_EQ(handed, trap->focusNode());
    EXPECT_EQ(trap->text(), "start");
    handed->requestFocus();
    ASSERT_TRUE(trap->field()->hasFocus());

    // Keys go to the widget that really has the focus, as they would from a keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(trap->text(), "start");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(finds, 1) << "other shortcuts still fire from the field";
    QTest::keyClicks(QApplication::focusWidget(), "!");
    EXPECT_EQ(trap->text(), "start!");
    // One entry only: neither the initial text nor the swallowed Escape was reported as a change.
    EXPECT_EQ(changes, QStringList{"start!"});

    // The same Escape from an ordinary field reaches the dialog's shortcut.
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_Escape);
    // This also proves that the shortcut works, so the earlier count of 0 was due to the trap.
    EXPECT_EQ(escapes, 1);
}

} // namespace
} // namespace mofan
