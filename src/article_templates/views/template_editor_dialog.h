#pragma once
// The template editor: a new template ("新建模版", with "AI 提取") or one of
// the user's own ("编辑模版"). Its bar holds the actions, its body two cards:
// "基本信息" (the icon, which opens "选择图标", the name and the description)
// and "章节列表" (one TemplateSectionEditor per section, reordered by
// dragging their handles, and "添加章节"). "保存" checks every field and
// hands the built template to onSave; the editor talks to no server itself,
// apart from the AI extraction.
//
// The AI extraction sends the pasted text to the server, which stores a
// template made from it, under the blocking progress overlay and its 120 s
// count-down. One request at a time from the button; after a time-out the
// button works again while the first request may still end, and a late
// success still closes the dialogs. When the extraction dialog has closed,
// for any reason, the points balance and the user's templates are reloaded.
#include "article_templates/models/article_template.h"
#include "article_templates/services/template_extraction_service.h"

#include "kit/dialogs/dialog_surface.h"
#include "records/maybe.h"
#include "records/ref.h"

#include <QHash>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace mofan {

class AIArticleTemplateBloc;
class GeneralButton;
class GeneralText;
class GenerationProgressOverlay;
class PointsBloc;
class TapArea;
class TemplateEditorController;
class TemplateExtractionDialog;
class TemplateSectionEditor;
class TemplateTextField;
class TextController;
struct KeyPointEditValues;

class TemplateEditorDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr double kWindowShare = 0.8; // of the window's width and height
    static constexpr int kNameLength = 200;
    static constexpr int kDescriptionLength = 400;

    struct Params {
        // None: a new template.
        Ref<ArticleTemplate> editedTemplate {};
        QString domainId {};
        Nullable<QString> subDomainId {};
        Nullable<QString> trackId {};
        std::function<void(const ArticleTemplate&)> onSave {};
        // The host's template holder, reloaded after an extraction.
        std::shared_ptr<AIArticleTemplateBloc> templates {};
        // The points balance, reloaded after an extraction.
        std::shared_ptr<PointsBloc> points {};
        TemplateExtractionService extraction {};
    };

    explicit TemplateEditorDialog(Params params, QWidget* parent = nullptr);
    ~TemplateEditorDialog() override;

    TemplateEditorController* controller() const { return controller_; }
    GeneralText* title() const { return title_; }
    // nullptr when editing.
    GeneralButton* extractButton() const { return extract_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* saveButton() const { return save_; }
    TapArea* iconBox() const { return iconBox_; }
    TemplateTextField* nameField() const { return name_; }
    TemplateTextField* descriptionField() const { return description_; }
    // The empty state ("暂无章节"), shown while there are no sections.
    QWidget* emptySections() const { return emptySections_; }
    GeneralButton* addSectionButton() const;
    // The section cards in list order.
    QList<TemplateSectionEditor*> sectionEditors() const;
    // The drop position a drag would take at this global point (0 to count).
    int dropIndexAt(const QPoint& globalPos) const;

    // The save action: checks every field, then builds and hands on the template.
    void save();
    // The "AI 提取" action.
    void openTemplateExtraction();
    // The extraction dialog's generate action.
    void extractTemplateStructure();
    TextController* extractionText() const { return extractionText_; }
    bool isExtracting() const { return extracting_; }
    TemplateExtractionDialog* extractionDialog() const { return extractionDialog_; }
    GenerationProgressOverlay* progressOverlay() const;

private:
    static QCoro::Task<> awaitExtractionDialog(QPointer<TemplateExtractionDialog> dialog, QPointer<QWidget> context,
                                               std::shared_ptr<AIArticleTemplateBloc> templates,
                                               std::shared_ptr<PointsBloc> points, QString domainId,
                                               Nullable<QString> subDomainId, Nullable<QString> trackId);
    static QCoro::Task<> runExtraction(QPointer<TemplateEditorDialog> editor, TemplateExtractionService service,
                                       QString content, QString domainId);

    QWidget* buildBasicInfoCard();
    QWidget* buildSectionsCard();
    void syncSections();
    void openIconPicker();
    void addKeyPoint(int index, const TemplateSection& section);
    void editKeyPoint(int index, const TemplateSection& section, const TemplateKeyPoint& keyPoint);
    void setExtracting(bool extracting);
    void showTemplateExtractionProgress();
    void onExtractionTimedOut();
    void onExtractionSucceeded();
    void onExtractionFailed();
    void startDrag(int index, const QPoint& globalPos);
    void moveDrag(const QPoint& globalPos);
    void endDrag(const QPoint& globalPos);

    Params params_;
    TemplateEditorController* controller_ = nullptr;
    TextController* extractionText_ = nullptr;
    bool extracting_ = false;
    QPointer<GenerationProgressOverlay> overlay_; // the editor's one GenerationProgressHandle
    QPointer<TemplateExtractionDialog> extractionDialog_;
    GeneralText* title_ = nullptr;
    GeneralButton* extract_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* save_ = nullptr;
    QWidget* form_ = nullptr;
    TapArea* iconBox_ = nullptr;
    QLabel* iconText_ = nullptr;
    TemplateTextField* name_ = nullptr;
    TemplateTextField* description_ = nullptr;
    QWidget* emptySections_ = nullptr;
    QWidget* sectionList_ = nullptr;
    QVBoxLayout* sectionColumn_ = nullptr;
    GeneralButton* addSection_ = nullptr;
    GeneralButton* addSectionEmpty_ = nullptr;
    QHash<QString, TemplateSectionEditor*> sectionEditors_;
    QList<TemplateSectionEditor*> orderedEditors_;
    QWidget* dropLine_ = nullptr;
    int dragFrom_ = -1;
};

// Opens the editor over the window of `context`, sized at 80 % of the
// window; completes when it has closed.
QCoro::Task<> openTemplateEditor(QWidget* context, TemplateEditorDialog::Params params);

} // namespace mofan
