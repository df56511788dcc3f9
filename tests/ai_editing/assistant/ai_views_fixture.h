#pragma once
// A signed-in user against the loopback server, the fake clock as the app's
// clock, a document holding one AI assistant block with the given attributes,
// and its service, for the tests of the block's processing and result views.
#include "ai_editing/assistant/ai_node_service.h"
#include "core/clock/fake_clock.h"
#include "editor/ai/ai_assistant_node.h"
#include "support/api_env.h"
#include "support/editor_fixtures.h"
#include "support/recording_toast_presenter.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

#include <gtest/gtest.h>

#include <memory>

namespace mofan::test {

// A text in a row of icons sits on their middle: its box is as tall as its
// text (a taller box draws the text at its top) and centred on the icon's.
inline void expectCentredOn(const QWidget* text, const QWidget* icon)
{
    ASSERT_NE(text, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(text->height(), text->heightForWidth(text->width())) << "a box taller than its text";
    const QWidget* window = text->window();
    const int textMiddle = text->mapTo(window, QPoint(0, text->height() / 2)).y();
    const int iconMiddle = icon->mapTo(window, QPoint(0, icon->height() / 2)).y();
    EXPECT_LE(std::abs(textMiddle - iconMiddle), 1) << "text middle " << textMiddle << ", icon middle " << iconMiddle;
}

class AiBlockViewTest : public ::testing::Test, protected ApiEnv {
protected:
    AiBlockViewTest()
    {
        Clock::setInstance(clock);
        signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}});
        host->resize(640, 480);
    }
    ~AiBlockViewTest() override
    {
        host.reset();
        Clock::setInstance(nullptr);
    }

    // "Hello world" and the AI block; `attributes` (the inside of its data
    // object) come after the scenario.
    void open(const std::string& attributes, const std::string& scenario = "selectedText")
    {
        editor = std::make_shared<EditorState>(documentWith(
            paragraphJson("Hello world") + R"(,{"type":"ai_assistant","data":{"nodeScenario":")" + scenario + "\""
            + (attributes.empty() ? "" : "," + attributes) + "}}"));
    }
    Node& block() const { return *editor->document().root().lastChild(); }
    // Through the service, as a run writes: announced to the views.
    void update(const Json& attributes) { service->updateAiNodeAttributes(block(), attributes, *editor); }
    void settle()
    {
        QApplication::processEvents();
        clock->advance(0);
        QApplication::processEvents();
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<RecordingToastPresenter> toasts = std::make_shared<RecordingToastPresenter>();
    std::shared_ptr<AiNodeService> service = std::make_shared<AiNodeService>(toasts);
    std::shared_ptr<EditorState> editor;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
};

} // namespace mofan::test
