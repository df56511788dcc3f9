/*
 * Gives capability view tests a running window and a way to drive it. SetUp registers the
 * recording toasts and shows the window, a test queues replies on server_, runs cubit_ or clicks a
 * widget, then moves the fake clock and reads the widgets. The cubit and the toasts are built with
 * the fixture object, so they exist before SetUp runs. Replies have to be in place before the
 * action that asks for them, and each helper that clicks, types or moves time ends by processing
 * pending events, so the widgets can be read right after it.
 */
#pragma once
// What the capability view tests share: the studio tests' loopback server,
// signed-in user and fake clock, a themed window, the toasts recorded, a
// CapabilityCubit over virtual human "vh1", capability replies, and typing
// and clicking as a user does.
#include "studio/services/capability_api.h"
#include "studio/state/capability_cubit.h"
#include "studio/studio_test_env.h"

#include "core/feedback/toast_presenter.h"
#include "kit/inputs/app_text_field.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "support/recording_toast_presenter.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>
#include <string>

namespace mofan::test {

inline const std::string kCapabilitiesVh1Path = "/api/v1/ai/capabilities/virtual-humans/vh1/soft";
inline const std::string kSoftCapabilityPath = "/api/v1/ai/capabilities/soft";

class CapabilityViewEnv : public StudioTestEnv {
protected:
    void SetUp() override
    {
        StudioTestEnv::SetUp();
        registry_->registerSingleton<ToastPresenter>(toasts_);
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(1280, 900);
        showActive(window_.get());
    }
    void TearDown() override
    {
        // The window goes first, with the widgets it owns, while cubit_ and toasts_ are still
        // alive as fixture members. The events that its destruction leaves queued are then run
        // before the test ends.
        window_.reset();
        processPendingEvents();
    }

    void setBrightness(Brightness brightness)
    {
        window_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        processPendingEvents();
    }

    static Json capabilityJson(const std::string& id, const std::string& name, const std::string& status = "active",
                               const std::string& prompt = "请帮我写一篇关于科技的文章")
    {
        return Json{{"id", id},           {"virtual_human_id", "vh1"}, {"name", name},
                    {"description", "每周的工作总结"}, {"prompt", prompt},          {"category", "写作"},
                    {"status", status},   {"variables", Json::array()}, {"tags", Json::array()}};
    }
    // The total and the more-pages flag are independent of the number of items, so a test can send
    // 22 items and claim 35.
    static Json pageJson(Json items, int total, int number = 0, bool hasMore = false)
    {
        return ok(Json{{"capabilities", std::move(items)}, {"total_count", total}, {"page", number},
                       {"has_more", hasMore}});
    }
    static SoftCapability capabilityOf(const Json& json) { return SoftCapability::fromJson(json); }

    // The cubit holding vh1's first page.
    void selectVh1(Json items = Json::array())
    {
        server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(items, int(items.size())));
        runTask(cubit_->selectVirtualHuman("vh1", "小编"));
    }

    void advance(qint64 ms)
    {
        clock_->advance(ms);
        processPendingEvents();
    }
    // Past the dialog's fade and any 300 ms animation.
    void settle()
    {
        // Five steps of 100 ms rather than one of 500, with events run after each, so a timer
        // started by one step can still fire in a later one.
        for (int i = 0; i < 5; ++i)
            advance(100);
    }

    template <class D>
    D* shown() const
    {
        // The search goes through all levels below the window and skips hidden widgets, so a null
        // result can also mean that the dialog exists but is not visible.
        for (D* d : window_->findChildren<D*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    static void click(QWidget* widget)
    {
        // A failed ASSERT leaves this function, not the calling test, which runs on after the
        // failure is recorded.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        processPendingEvents();
    }

    // Replaces the field's text as a user typing over it does.
    static void type(AppTextField* field, const QString& text)
    {
        ASSERT_NE(field, nullptr);
        QWidget* editor = field->editorWidget();
        editor->setFocus();
        // Selecting all and inserting replaces the old text in one edit. An editor of neither type
        // is left as it is.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->selectAll();
            line->insert(text);
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor)) {
            multi->selectAll();
            multi->insertPlainText(text);
        }
        processPendingEvents();
    }

    std::shared_ptr<RecordingToastPresenter> toasts_ = std::make_shared<RecordingToastPresenter>();
    std::shared_ptr<CapabilityCubit> cubit_ = std::make_shared<CapabilityCubit>(std::make_shared<CapabilityAPI>());
    std::unique_ptr<ThemedFrame> window_;
};

} // namespace mofan::test
