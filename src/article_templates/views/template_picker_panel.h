#pragma once
// The collapsible "选择模板" panel of the creation forms. For the domain,
// sub-domain and track chosen in the form it shows the user's templates ("我的
// 模版", with the "新建模版" card last) and the system's ("系统推荐") in two
// horizontal strips. From it the user chooses a template, creates one, edits
// one of their own and opens a template's details, where it can be chosen,
// copied or deleted.
//
// The host hands in its AIArticleTemplateBloc: the panel shows that bloc's
// latest state (a spinner in place of the panel while a list loads or a save
// runs, the error texts after a failure) and changes templates only through
// it. A choice goes to the host's onTemplateSelected, which decides what it
// means (a second choice of the chosen template un-chooses it in the hosts).
// Whether the panel is expanded is the process-wide `templatesExpanded` flag.
#include "article_templates/models/article_template.h"

#include "core/clock/timer_handle.h"
#include "creation_options/models/creation_sub_domain.h"
#include "creation_options/models/creation_track.h"
#include "records/broadcast.h"
#include "records/maybe.h"
#include "records/ref.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace mofan {

class AIArticleTemplateBloc;
class GeneralText;
class PointsBloc;
class TemplateCard;
class TemplateStrip;
struct AIArticleTemplateState;

class TemplatePickerPanel : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("选择模板");
    static inline const QString kUserHeading = QStringLiteral("我的模版");
    static inline const QString kSystemHeading = QStringLiteral("系统推荐");
    // Heights of the panel's box.
    static constexpr int kCollapsedHeight = 66;
    static constexpr int kCollapsedWithChoiceHeight = 160;
    static constexpr int kExpandedHeight = 660;
    static constexpr int kExpandedWithoutSystemHeight = 400;
    // The template editor opened from the panel takes this share of the
    // window's width and height.
    static constexpr double kEditorWindowShare = 0.7;
    // Lists are reloaded this long after a save, copy or delete was sent.
    static constexpr qint64 kReloadDelayMs = 100;

    struct Params {
        Nullable<CreationTrack> track {};
        Nullable<CreationSubDomain> subDomain {};
        // Every choice of a template, also one to un-choose the chosen one.
        std::function<void(const Ref<ArticleTemplate>&)> onTemplateSelected {};
        QString domainId {};
        Ref<ArticleTemplate> selectedTemplate {};
        // The panel's colour; the theme's surface when invalid.
        QColor backgroundColor {};
        // The host's template holder; the panel shows its state.
        std::shared_ptr<AIArticleTemplateBloc> templates {};
        // The points balance, handed to the template editor.
        std::shared_ptr<PointsBloc> points {};
    };

    enum class Strip { user, system };

    explicit TemplatePickerPanel(Params params, QWidget* parent = nullptr);
    ~TemplatePickerPanel() override;

    // The host built the panel again: another domain reloads both lists,
    // another sub-domain or track only the system list, equal ones nothing.
    void setParams(Params params);
    const Params& params() const { return params_; }

    // The user's templates for the form's choice, from their first page.
    void loadTemplatesForSelection();
    // The system templates for the form's choice; with neither sub-domain nor
    // track the system list is emptied instead.
    void loadSystemTemplatesForSelection();
    // Opens the template editor on `articleTemplate` (none: a new template).
    void openTemplateEditorFromPicker(const Ref<ArticleTemplate>& articleTemplate);
    // Hands a choice to the host.
    void chooseTemplate(const Ref<ArticleTemplate>& articleTemplate);
    // Reloads the user's templates kReloadDelayMs from now, while the panel lives.
    void reloadTemplatesSoon();
    // The header's arrow, the summary and "更改".
    void toggleExpanded();
    // An arrow of a strip; a strip not shown ignores it.
    void scrollTemplateList(Strip strip, bool forward);

    // What is shown: the spinner, the error text, or the box of the panel
    // (each nullptr while another is shown).
    // (Out of line: reading a QPointer needs the full type.)
    QWidget* spinner() const;
    GeneralText* errorText() const;
    QWidget* box() const;
    // The strip, while it is shown.
    TemplateStrip* strip(Strip strip) const;
    // The "新建模版" card shown alone when the user has no templates.
    QWidget* loneNewTemplateCard() const;
    // The collapsed summary of the chosen template, while it is shown.
    QWidget* summary() const;
    // The cards of a strip that have been built, in list order.
    QList<TemplateCard*> cards(Strip strip) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render();
    QWidget* buildBox(const AIArticleTemplateState& state);
    QWidget* buildHeader(bool expanded);
    QWidget* buildSummary(const ArticleTemplate& chosen);
    QWidget* buildUserPart(const AIArticleTemplateState& state);
    QWidget* buildSystemPart(const AIArticleTemplateState& state);
    TemplateCard* buildCard(const Ref<ArticleTemplate>& articleTemplate);
    void openDetails(const Ref<ArticleTemplate>& articleTemplate);
    Nullable<QString> subDomainId() const;
    Nullable<QString> trackId() const;

    Params params_;
    Subscription subscription_;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> content_;
    QPointer<QWidget> spinner_;
    QPointer<GeneralText> errorText_;
    QPointer<QWidget> box_;
    QPointer<TemplateStrip> userStrip_;
    QPointer<TemplateStrip> systemStrip_;
    QPointer<QWidget> loneNewCard_;
    QPointer<QWidget> summary_;
    // Where each strip was, so that a rebuild keeps it there.
    int userOffset_ = 0;
    int systemOffset_ = 0;
    TimerHandle reload_;
};

} // namespace mofan
