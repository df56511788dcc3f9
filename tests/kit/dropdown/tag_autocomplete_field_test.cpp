// The tag field: searches 100 ms after the last keystroke (on the app clock),
// at most three tags, and what the caller hears of every change.
#include "support/console_capture.h"
#include "support/kit_test_util.h"
#include "support/scripted_searches.h"

#include "kit/dropdown/search_select_item.h"
#include "kit/dropdown/tag_autocomplete_field.h"
#include "kit/focus/focus_node.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"

#include <QLineEdit>
#include <QTest>

#include <stdexcept>

namespace mofan {
namespace {

using Options = TagAutocompleteField::Options;

// Key and shown value of each topic. Four of them, one more than the field accepts, so the limit
// can be reached with a single set of options.
const Options kTopics = {{"t1", "旅行"}, {"t2", "美食"}, {"t3", "摄影"}, {"t4", "读书"}};

// Fixture with a focused tag field, searches that are answered by hand through script, and lists
// that collect what the callbacks report.
class ControlsTagAutocomplete : public test::WithFakeClock {
protected:
    ControlsTagAutocomplete()
    {
        window.resize(500, 500);
        // Added and removed tags are noted as key|value|json, where json is the whole selection
        // after the change. The script member can be used here because member initializers run
        // before the constructor's body.
        field = new TagAutocompleteField(
            {.label = "*话题",
             .onSearch = script->function(),
             .onAdded = [this](const QString& k, const QString& v, const QString& json) { added << k + "|" + v + "|" + json; },
             .onRemoved =
                 [this](const QString& k, const QString& v, const QString& json) { removed << k + "|" + v + "|" + json; },
             .onError = [this](int code) { errors << code; }},
            &window);
        field->move(20, 20);
        test::showActive(&window);
        // Key presses are meant for the inner editor, so it gets the focus before a test starts
        // typing.
        field->field()->focusNode()->requestFocus();
    }
    ~ControlsTagAutocomplete() override { QApplication::processEvents(); }

    QLineEdit* line() const { return qobject_cast<QLineEdit*>(field->field()->editorWidget()); }
    // Types the text and lets its search answer with the options.
    void search(const QString& text, const Options& options)
    {
        // Earlier text, such as the value of a chosen option, would otherwise stay in front of the
        // new keystrokes and end up in the query.
        line()->clear();
        field->field()->controller()->clear();
        QTest::keyClicks(line(), text);
        // Exactly the delay after the last keystroke, so the search has just been asked for and
        // last() is the one for this text.
        advance(100);
        script->pending.last().complete(options);
    }
    // Reads the tags from the chips on screen, so it tests what the user sees, while
    // selectionJson() tests what the field holds.
    QStringList chipValues() const
    {
        QStringList out;
        for (QWidget* chip : field->chips())
            out << chip->findChild<GeneralText*>("tagValue")->text();
        return out;
    }

    QWidget window;
    TagAutocompleteField* field = nullptr;
    std::shared_ptr<test::ScriptedSearches<Options>> script = std::make_shared<test::ScriptedSearches<Options>>();
    QStringList added, removed;
    QList<int> errors;
};

// Each keystroke starts the wait anew. With 60 ms between keys 300 ms pass in all, yet the wait
// never reaches 100 ms until 40 ms more follow the last 60.
TEST_F(ControlsTagAutocomplete, FiveQuickKeystrokesRunOneSearchForTheWholeText)
{
    for (const QChar c : QString("abcde")) {
        QTest::keyClick(line(), c.toLatin1());
        advance(60);
    }
    EXPECT_TRUE(script->queries.isEmpty());
    advance(40);
    EXPECT_EQ(script->queries, QStringList {"abcde"});
    script->pending[0].complete(kTopics);
    EXPECT_EQ(field->offeredValues(), (QStringList {"旅行", "美食", "摄影", "读书"}));
    ASSERT_TRUE(field->isOptionsOpen());
    // The options hang 2 px below the text field; both positions are mapped to the window because
    // the two widgets need not share a parent.
    EXPECT_EQ(field->optionsPanel()->mapTo(&window, QPoint()).y(),
              field->field()->mapTo(&window, QPoint()).y() + field->field()->height() + 2);
    EXPECT_EQ(field->optionsPanel()->height(), 160);
}

// An empty text is handled at once: it drops a search that is still waiting and closes options
// that are open, without asking for an empty query.
TEST_F(ControlsTagAutocomplete, ClearingTheTextOffersNothingWithoutSearching)
{
    QTest::keyClicks(line(), "a");
    QTest::keyClick(line(), Qt::Key_Backspace); // before the search was due
    advance(500);
    EXPECT_TRUE(script->queries.isEmpty());
    EXPECT_FALSE(field->isOptionsOpen());

    search("ab", kTopics);
    ASSERT_TRUE(field->isOptionsOpen());
    QTest::keyClick(line(), Qt::Key_Backspace);
    QTest::keyClick(line(), Qt::Key_Backspace);
    EXPECT_FALSE(field->isOptionsOpen());
    advance(500);
    // The one query is the earlier "ab". Neither the shortened "a" nor the empty text led to
    // another, since the second key came before the first was due.
    EXPECT_EQ(script->queries.size(), 1);
}

// Searches may be answered out of order, so an answer counts only while its text is the current
// one.
TEST_F(ControlsTagAutocomplete, AnAnswerForAnOlderTextIsNotOffered)
{
    QTest::keyClicks(line(), "a");
    advance(100);
    QTest::keyClicks(line(), "b");
    advance(100);
    ASSERT_EQ(script->queries, (QStringList {"a", "ab"}));
    // The newer query "ab" is answered first and the older "a" last. If the last answer simply
    // won, the offer would fall back to the results for "a".
    script->pending[1].complete({{"k", "ab 的结果"}});
    script->pending[0].complete({{"old", "a 的结果"}});
    EXPECT_EQ(field->offeredValues(), QStringList {"ab 的结果"});
}

// Walks through the limit: repeated value, third tag, refused fourth, removal and a new third.
// Each choice needs a fresh search before it, since a value is accepted only from the options on
// offer.
TEST_F(ControlsTagAutocomplete, AddsUpToThreeTagsAndRefusesAFourth)
{
    search("lv", kTopics);
    QTest::mouseClick(field->optionsPanel()->findChildren<SearchSelectItem*>()[0], Qt::LeftButton);
    EXPECT_FALSE(field->isOptionsOpen());
    EXPECT_EQ(added, QStringList {R"(t1|旅行|{"t1":"旅行"})"});
    // Choosing an option also writes its value into the text line.
    EXPECT_EQ(line()->text(), "旅行");

    // The same value again keeps one tag but is told again.
    search("lv", kTopics);
    field->chooseOption("旅行");
    EXPECT_EQ(added.last(), R"(t1|旅行|{"t1":"旅行"})");
    EXPECT_EQ(added.size(), 2);
    search("mei", kTopics);
    field->chooseOption("美食");
    search("she", kTopics);
    field->chooseOption("摄影");
    EXPECT_EQ(chipValues(), (QStringList {"旅行", "美食", "摄影"}));
    // The repeated topic appears once, and the keys stand in the order in which the tags were
    // added.
    EXPECT_EQ(field->selectionJson(), R"({"t1":"旅行","t2":"美食","t3":"摄影"})");
    EXPECT_TRUE(errors.isEmpty());

    search("du", kTopics);
    field->chooseOption("读书");
    // Code 1 reports a refused choice. The refusal changes neither the chips nor the count of
    // added calls: four, of which two were for the first topic.
    EXPECT_EQ(errors, QList<int> {1});
    EXPECT_EQ(chipValues(), (QStringList {"旅行", "美食", "摄影"}));
    EXPECT_EQ(added.size(), 4);

    // Removing one makes room again.
    QWidget* badge = field->chips()[1]->findChild<QWidget*>("hoverClearBadge");
    QTest::mouseClick(badge, Qt::LeftButton);
    // The JSON handed over on removal no longer has the removed tag, so a caller can store it as
    // it is.
    EXPECT_EQ(removed, QStringList {R"(t2|美食|{"t1":"旅行","t3":"摄影"})"});
    // The chips are compared only after the pending events of the click have run.
    QApplication::processEvents();
    EXPECT_EQ(chipValues(), (QStringList {"旅行", "摄影"}));
    search("du", kTopics);
    field->chooseOption("读书");
    EXPECT_EQ(chipValues(), (QStringList {"旅行", "摄影", "读书"}));
    // Still the single earlier error: the freed place let the same topic in this time.
    EXPECT_EQ(errors, QList<int> {1});
}

// Typed or invented values cannot become tags. An unknown value gives the same code 1 as a full
// field.
TEST_F(ControlsTagAutocomplete, AValueTheSearchDidNotOfferIsRefused)
{
    search("lv", kTopics);
    field->chooseOption("不存在");
    EXPECT_EQ(errors, QList<int> {1});
    EXPECT_TRUE(field->selection().isEmpty());
}

// The caller hears only code 2, while the exception's text goes to the console as a critical
// message. The later search shows that a failure leaves no state behind that blocks the next one.
TEST_F(ControlsTagAutocomplete, AFailedSearchIsReportedAndLoggedAndTheFieldStaysUsable)
{
    // Must exist before the search fails, as the message is written while fail() is handled.
    test::ConsoleCapture console;
    QTest::keyClicks(line(), "x");
    advance(100);
    script->pending[0].fail(std::make_exception_ptr(std::runtime_error("topic search broke")));
    EXPECT_EQ(errors, QList<int> {2});
    EXPECT_FALSE(field->isOptionsOpen());
    ASSERT_FALSE(console.lines().isEmpty());
    EXPECT_EQ(console.lines().front().type, QtCriticalMsg);
    EXPECT_TRUE(console.lines().front().text.contains("topic search broke"));

    search("lv", kTopics);
    field->chooseOption("旅行");
    EXPECT_EQ(chipValues(), QStringList {"旅行"});
}

// A wait that outlived its field would call back into a deleted object. Going well past the 100 ms
// shows no query, and the timer count shows that nothing is left on the clock.
TEST_F(ControlsTagAutocomplete, AFieldThatGoesCancelsItsPendingSearch)
{
    QTest::keyClicks(line(), "a");
    delete field;
    advance(1000);
    EXPECT_TRUE(script->queries.isEmpty());
    EXPECT_EQ(clock->activeTimerCount(), 0u);
}

} // namespace
} // namespace mofan
