/*
 * Gives the output views' tests a window to show one view in, the services that view asks for, and
 * stored runs to feed it. A test builds events with the JSON helpers, joins them with events()
 * into the text of a raw response and wraps that in a call record. It then puts a view on show
 * with shown() and reads it back with shownTexts(). The services share the base environment's
 * actions and clock, so they are valid only between SetUp and TearDown.
 */
#pragma once
// What the output views' tests share: the output actions' environment (the
// loopback server, a signed-in user, the app clock a FakeClock, the frame's
// view list and stored appearance, a shown window), the services the page
// hands the views, call records and raw_response texts, and what a user
// reads on a view.
#include "instant_creation/output/views/output_view_services.h"

#include "instant_creation/actions/output_actions_env.h"

#include "core/account/points_bloc.h"
#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "core/cloud/app_cache_manager.h"
#include "kit/text/general_text.h"
#include "kit/text/markdown_view.h"
#include "kit/text/selectable_text.h"
#include "records/json.h"

#include <QApplication>
#include <QLabel>
#include <QTextBrowser>

#include <string>

namespace mofan::test {

class OutputViewsEnv : public OutputActionsEnv {
protected:
    // The base class goes first, because the window and the view taken out of its layout come from
    // there. With that view gone from the layout, a view under test does not have to share the
    // space with it.
    void SetUp() override
    {
        OutputActionsEnv::SetUp();
        window_.layout()->removeWidget(view_);
        points_ = std::make_shared<PointsBloc>();
    }
    // Taken down in the reverse order: the points are closed while the environment they were made
    // in still stands.
    void TearDown() override
    {
        points_->close();
        OutputActionsEnv::TearDown();
    }

    // A reference to the clock the services carry, so moving it moves the views' time too.
    FakeClock& clock() { return *storage_.clock; }

    OutputViewServices services()
    {
        OutputViewServices services;
        services.actions = host_->services;
        services.points = points_;
        // Finishes at once with a null cache, so a view gets past its wait without a cache being
        // set up. The lambda captures nothing, so the coroutine depends on no object that could be
        // gone.
        services.imageCacheReady = []() -> QCoro::Task<std::shared_ptr<AppCacheManager>> {
            co_return std::shared_ptr<AppCacheManager>();
        };
        services.clock = storage_.clock;
        return services;
    }

    // Shows the view in the window (it takes the view).
    template <typename View>
    View* shown(View* view)
    {
        // The layout gives the view the window as its parent, and the window then deletes it; a
        // test must not do so itself while it is shown. The events run so that size and visibility
        // are settled on return.
        window_.layout()->addWidget(view);
        QApplication::processEvents();
        return view;
    }

    // The theme and the request are the same for all records; a test varies the id, the raw
    // response and the like value.
    static TDWIMAiCardCallRecord callRecord(const QString& id, const std::string& rawResponse, qint64 like = 0)
    {
        TDWIMAiCardCallRecord record;
        record.id = id;
        record.theme = QStringLiteral("春天的主题");
        record.like = like;
        record.rawResponse = QString::fromStdString(rawResponse);
        record.rawRequest = QStringLiteral(
            R"({"card_id":"c1","raw_text":"","inputs":{"model":"DeepSeek-V3"},"response_mode":"streaming","user":"u1"})");
        return record;
    }

    // One piece of streamed text. A longer answer is made of several of these in the order they
    // are to be read.
    static Json textChunk(const std::string& text)
    {
        return Json{{"event", "text_chunk"}, {"task_id", "t1"}, {"workflow_run_id", "w1"}, {"data", {{"text", text}}}};
    }
    static Json message(const std::string& answer)
    {
        return Json{{"event", "message"}, {"message_id", "m1"}, {"created_at", 1}, {"task_id", "t1"},
                    {"id", "i1"},         {"answer", answer}};
    }
    // The outputs are moved into the event's data as JSON and not as text. The two times lie one
    // second apart, so a run has a length that is not zero.
    static Json workflowFinished(Json outputs)
    {
        return Json{{"event", "workflow_finished"},
                    {"task_id", "t1"},
                    {"workflow_run_id", "w1"},
                    {"data",
                     {{"id", "w1"},
                      {"workflow_id", "wf"},
                      {"status", "succeeded"},
                      {"outputs", std::move(outputs)},
                      {"created_at", 1700000000},
                      {"finished_at", 1700000001}}}};
    }
    // The list becomes a JSON array even with a single event, which is the shape a raw response
    // must have to be read.
    static std::string events(std::initializer_list<Json> list) { return Json(list).dump(); }

    // What a user reads on the widget, in order: texts, captions, text views.
    static QStringList shownTexts(const QWidget* root)
    {
        QStringList texts;
        // findChildren goes through the widget tree and not over the screen, so the order is that
        // of parents and children, which need not be the order of positions.
        for (const QWidget* widget : root->findChildren<QWidget*>()) {
            // Asks whether the widget would show if the window did, so a child under a hidden
            // parent is left out as well.
            if (!widget->isVisibleTo(root->window()))
                continue;
            // The first kind that matches takes the widget, so it adds at most one text. Plain
            // labels come last and are skipped when empty; the other kinds add an entry even for
            // empty text.
            if (const auto* general = qobject_cast<const GeneralText*>(widget))
                texts << general->text();
            else if (const auto* selectable = qobject_cast<const SelectableText*>(widget))
                texts << selectable->fullText();
            else if (const auto* browser = qobject_cast<const QTextBrowser*>(widget))
                texts << browser->toPlainText();
            else if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty())
                texts << label->text();
        }
        return texts;
    }

    // Made anew in each SetUp and shared with the services, so a test can change the points a
    // shown view reads.
    std::shared_ptr<PointsBloc> points_;
};

} // namespace mofan::test
