#pragma once
// What the template editor's view tests share: the loopback server, the
// signed-in user and the fake clock of the template tests, a themed window
// that opens the editor as the template picker does, a points balance that
// counts its reloads, the templates saved, and typing as a user does.
#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/templates_test_env.h"
#include "article_templates/views/template_editor_dialog.h"

#include "core/account/points_bloc.h"
#include "core/state/run_detached.h"
#include "kit/inputs/app_text_field.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace mofan::test {

class TemplateEditorCountingPointsBloc : public PointsBloc {
public:
    TemplateEditorCountingPointsBloc()
    {
        on<UserEventRefresh>([this](const UserEventRefresh&) { ++refreshes; });
    }
    int refreshes = 0;
};

class TemplateEditorViewEnv : public TemplatesTestEnv {
protected:
    void SetUp() override
    {
        TemplatesTestEnv::SetUp();
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(1280, 860);
        showActive(window_.get());
    }
    void TearDown() override
    {
        window_.reset();
        processPendingEvents();
    }

    // Opens the editor on `edited` (none: a new template) in domain "d1".
    void open(Ref<ArticleTemplate> edited = {})
    {
        TemplateEditorDialog::Params params;
        params.editedTemplate = std::move(edited);
        params.domainId = QStringLiteral("d1");
        params.subDomainId = QStringLiteral("s1");
        params.trackId = Nullable<QString>();
        params.onSave = [this](const ArticleTemplate& built) { saved_.append(built); };
        params.templates = templates_;
        params.points = points_;
        runDetached(openTemplateEditor(window_.get(), std::move(params)));
        processPendingEvents();
        editor_ = dialog<TemplateEditorDialog>();
        ASSERT_NE(editor_, nullptr);
    }

    template <class D>
    D* dialog() const
    {
        for (D* d : window_->findChildren<D*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    void advance(qint64 ms)
    {
        clock_->advance(ms);
        processPendingEvents();
    }

    void click(QWidget* widget)
    {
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
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->selectAll();
            line->insert(text);
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor)) {
            multi->selectAll();
            multi->insertPlainText(text);
        }
        processPendingEvents();
    }

    QStringList toasts() const { return visibleToasts(window_.get()); }

    std::shared_ptr<TemplateEditorCountingPointsBloc> points_ = std::make_shared<TemplateEditorCountingPointsBloc>();
    std::shared_ptr<AIArticleTemplateBloc> templates_ = std::make_shared<AIArticleTemplateBloc>();
    std::unique_ptr<ThemedFrame> window_;
    TemplateEditorDialog* editor_ = nullptr;
    QList<ArticleTemplate> saved_;
};

} // namespace mofan::test
