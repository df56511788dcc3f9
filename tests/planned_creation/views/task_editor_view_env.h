#pragma once
// What the task editor's view tests share: the planned-creation test set-up
// (loopback server, signed-in user, key-value store, fake clock) with a
// themed window, the dialog opened over it as the page opens it, and ways to
// read what a user sees in it.
#include "planned_creation/planned_creation_test_env.h"
#include "planned_creation/state/task_editor.h"
#include "planned_creation/views/publish_account_picker.h"
#include "planned_creation/views/schedule_time_picker.h"
#include "planned_creation/views/task_editor_dialog.h"
#include "planned_creation/views/task_editor_form.h"
#include "planned_creation/views/task_tile_grid.h"
#include "planned_creation/views/virtual_human_picker.h"

#include "core/state/run_detached.h"
#include "creation_options/state/creation_panel_expansion.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTest>

#include <memory>

namespace mofan::test {

// The visible texts under `root`, in widget order.
inline QStringList shownTexts(const QWidget* root)
{
    QStringList texts;
    for (const GeneralText* text : root->findChildren<GeneralText*>()) {
        if (text->isVisibleTo(root->window()) && text->isVisible())
            texts << text->text();
    }
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

inline bool showsText(const QWidget* root, const QString& text)
{
    return shownTexts(root).contains(text);
}

class TaskEditorViewEnv : public PlannedCreationTestEnv {
protected:
    void SetUp() override
    {
        PlannedCreationTestEnv::SetUp();
        CreationPanelExpansion::instance() = CreationPanelExpansion{};
        replyOptions(Json::array());
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(1280, 960);
        showActive(window_.get());
    }
    void TearDown() override
    {
        if (dialog())
            closeModalDialog(dialog());
        processPendingEvents();
        window_.reset();
        processPendingEvents();
        CreationPanelExpansion::instance() = CreationPanelExpansion{};
    }

    void setBrightness(Brightness brightness)
    {
        window_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        processPendingEvents();
    }

    // Opens the editor as the planned-creation page does and waits for its form.
    TaskEditorDialog* open(TaskDraft draft, QList<VirtualHuman> humans = {}, bool withDelete = false)
    {
        // The page builds an existing task's draft with its virtual human.
        if (draft.isEditing && !draft.virtualHuman && !humans.isEmpty())
            draft.virtualHuman = humans.first();
        TaskEditorDialog::Params params;
        params.draft = std::move(draft);
        params.virtualHumans = std::move(humans);
        params.save = [this](TaskDraft saving) {
            savedDrafts_.push_back(saving);
            return plannedAnswer(saveAnswer_, "", saveGate_);
        };
        if (withDelete)
            params.remove = [this](TaskDraft deleting) {
                deletedDrafts_.push_back(deleting);
                return plannedAnswer(true, "", {});
            };
        params.store = store_;
        params.toasts = toasts_;
        result_ = std::make_shared<std::optional<Nullable<TaskDraft>>>();
        runDetached(showAndRemember(window_.get(), std::move(params), result_));
        EXPECT_TRUE(pumpUntil([this] {
            return dialog() && dialog()->form() && !dialog()->editor()->state().isLoadingOptions;
        }));
        settle();
        return dialog();
    }

    static QCoro::Task<> showAndRemember(QWidget* context, TaskEditorDialog::Params params,
                                         std::shared_ptr<std::optional<Nullable<TaskDraft>>> result)
    {
        const Nullable<TaskDraft> answer = co_await showTaskEditorDialog(context, std::move(params));
        *result = answer;
    }

    TaskEditorDialog* dialog() const { return window_ ? window_->findChild<TaskEditorDialog*>() : nullptr; }
    TaskEditorForm* form() const { return dialog()->form(); }
    const TaskDraft& draft() const { return dialog()->editor()->state().draft; }

    // Lets the editor's reads and the server's replies arrive, then lays out.
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            processPendingEvents();
            clock_->advance(250);
        }
        if (window_->layout())
            window_->layout()->activate();
        processPendingEvents();
    }

    // A widget just built is laid out first, as it is before a user can reach it.
    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const QPointer<QWidget> target(widget);
        pumpUntil([&] { return !target || (target->isVisible() && !target->rect().isEmpty()); }, 2000);
        ASSERT_FALSE(target.isNull());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        processPendingEvents();
    }

    std::unique_ptr<ThemedFrame> window_;
    std::shared_ptr<std::optional<Nullable<TaskDraft>>> result_;
};

} // namespace mofan::test
