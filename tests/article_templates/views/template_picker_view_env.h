#pragma once
// What the template picker's view tests share: the loopback server behind a
// real AIArticleTemplateBloc, the signed-in user and fake clock of the
// template tests, and a small host form in a themed window that holds the
// panel and decides what a choice means as the creation forms do (choosing
// the chosen template again un-chooses it).
#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/templates_test_env.h"
#include "article_templates/views/template_card.h"
#include "article_templates/views/template_picker_panel.h"
#include "article_templates/views/template_strip.h"

#include "core/account/points_bloc.h"
#include "creation_options/state/creation_panel_expansion.h"
#include "kit/inputs/app_text_field.h"
#include "kit/text/general_text.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace mofan::test {

inline CreationSubDomain pickerSubDomain(const QString& id)
{
    CreationSubDomain subDomain;
    subDomain.id = id;
    subDomain.domainId = QStringLiteral("d1");
    subDomain.name = QStringLiteral("细分 ") + id;
    return subDomain;
}

inline CreationTrack pickerTrack(const QString& id)
{
    CreationTrack track;
    track.id = id;
    track.name = QStringLiteral("赛道 ") + id;
    return track;
}

// A system template as the server sends it: not the user's own, never used.
inline Json systemTemplateJson(const std::string& id, const std::string& name = "推荐模版")
{
    Json t = templateJson(id, name);
    t["is_custom"] = false;
    t["creation_count"] = 0;
    t["user_id"] = "0";
    return t;
}

class TemplatePickerViewEnv : public TemplatesTestEnv {
protected:
    void SetUp() override
    {
        TemplatesTestEnv::SetUp();
        CreationPanelExpansion::instance() = CreationPanelExpansion{};
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(1280, 860);
        host_ = new QVBoxLayout(window_.get());
        host_->addStretch(1);
        showActive(window_.get());
    }
    void TearDown() override
    {
        window_.reset();
        processPendingEvents();
        CreationPanelExpansion::instance() = CreationPanelExpansion{};
    }

    // The user's templates "u1" ... and `systemCount` system ones "s1" ....
    void serveTemplates(int userCount, int systemCount)
    {
        server_.replyJson("GET", kUserTemplatesPath, ok(templatePage(templateList("u", 1, userCount), userCount)));
        Json system = Json::array();
        for (int i = 1; i <= systemCount; ++i)
            system.push_back(systemTemplateJson("s" + std::to_string(i)));
        server_.replyJson("GET", kSystemTemplatesPath, ok(templatePage(system, systemCount)));
    }

    // The form's choice: domain "d1", sub-domain "s1", no track.
    TemplatePickerPanel::Params formParams()
    {
        TemplatePickerPanel::Params params;
        params.domainId = QStringLiteral("d1");
        params.subDomain = pickerSubDomain(QStringLiteral("s1"));
        params.templates = templates_;
        params.points = points_;
        params.onTemplateSelected = [this](const Ref<ArticleTemplate>& chosen) { choose(chosen); };
        return params;
    }

    // Builds the panel in the host form and waits for its lists.
    TemplatePickerPanel* place(TemplatePickerPanel::Params params)
    {
        params_ = params;
        panel_ = new TemplatePickerPanel(std::move(params));
        host_->insertWidget(0, panel_);
        settle();
        return panel_;
    }
    TemplatePickerPanel* place() { return place(formParams()); }

    // The host builds the panel again with these values.
    void rebuild(TemplatePickerPanel::Params params)
    {
        params_ = params;
        panel_->setParams(std::move(params));
        settle();
    }

    // What the creation forms do with a choice.
    void choose(const Ref<ArticleTemplate>& chosen)
    {
        choices_.append(chosen);
        TemplatePickerPanel::Params next = params_;
        if (next.selectedTemplate && chosen && next.selectedTemplate->id == chosen->id) {
            next.selectedTemplate = {};
        } else {
            next.selectedTemplate = chosen;
            templates_->add(AIArticleTemplateEventSelectTemplate{chosen});
        }
        params_ = next;
        panel_->setParams(std::move(next));
    }

    // Until both lists have loaded, then lays the window out.
    void settle()
    {
        ASSERT_TRUE(pumpUntil([this] { return !state().isLoadingUser && !state().isLoadingSystem; }));
        layOut();
    }
    void layOut()
    {
        processPendingEvents();
        if (QLayout* layout = window_->layout())
            layout->activate();
        processPendingEvents();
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
        layOut();
    }
    void clickAt(QWidget* widget, QPoint at)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        layOut();
    }

    // The visible dialog of that type, else nullptr.
    template <class D>
    D* dialog() const
    {
        for (D* d : window_->findChildren<D*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    // Every shown text inside `root`, in creation order.
    static QStringList textsIn(const QWidget* root)
    {
        QStringList texts;
        if (!root)
            return texts;
        for (GeneralText* text : root->findChildren<GeneralText*>())
            if (text->isVisibleTo(root))
                texts.append(text->text());
        return texts;
    }

    // Replaces the field's text as a user typing over it does.
    static void type(AppTextField* field, const QString& text)
    {
        ASSERT_NE(field, nullptr);
        QWidget* editor = field->editorWidget();
        editor->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->selectAll();
            if (text.isEmpty())
                line->del();
            else
                line->insert(text);
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor)) {
            multi->selectAll();
            if (text.isEmpty())
                multi->textCursor().removeSelectedText();
            else
                multi->insertPlainText(text);
        }
        processPendingEvents();
    }

    const AIArticleTemplateState& state() const { return templates_->state(); }
    Ref<ArticleTemplate> userTemplate(int index) const { return state().userTemplates.at(index); }
    Ref<ArticleTemplate> systemTemplate(int index) const { return state().systemTemplates.at(index); }

    TemplateCard* card(TemplatePickerPanel::Strip strip, const QString& id) const
    {
        for (TemplateCard* c : panel_->cards(strip))
            if (c->articleTemplate()->id == id)
                return c;
        return nullptr;
    }

    std::shared_ptr<AIArticleTemplateBloc> templates_ = std::make_shared<AIArticleTemplateBloc>();
    std::shared_ptr<PointsBloc> points_ = std::make_shared<PointsBloc>();
    std::unique_ptr<ThemedFrame> window_;
    QVBoxLayout* host_ = nullptr;
    TemplatePickerPanel* panel_ = nullptr;
    TemplatePickerPanel::Params params_;
    QList<Ref<ArticleTemplate>> choices_;
};

} // namespace mofan::test
