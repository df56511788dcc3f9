#pragma once
// One section of the template editor as a card: a header with its number,
// "章节 N", a delete button and a drag handle; the fields "章节标题"
// (required), "章节描述" and "示例内容" bound to the editor's table of
// section fields; and the key points as chips with "添加关键点".
//
// Typing into a field hands a copy of the section with that one text
// replaced to onChanged (a text equal to the section's changes nothing, so
// setting a field from the section never writes back). Given a section of
// another id the card binds to that section's fields; given its own section
// changed from elsewhere, each field that does not hold the focus takes the
// new text and the focused one keeps what is being typed.
#include "article_templates/models/template_section.h"

#include <QFrame>
#include <QList>
#include <QMetaObject>

#include <functional>

class QMouseEvent;
class QVBoxLayout;

namespace mofan {

class FocusNode;
class GeneralText;
class TemplateChip;
class TemplateEditorController;
class TemplateTextField;
class TextController;
class WrapLayout;

class TemplateSectionEditor : public QFrame {
    Q_OBJECT
public:
    struct Params {
        int index = 0;
        TemplateSection section {};
        TemplateEditorController* controller = nullptr; // its table of section fields
        std::function<void(int index, const TemplateSection& section)> onChanged {};
        std::function<void(int index)> onDelete {};
        std::function<void(int index, const TemplateSection& section, const TemplateKeyPoint& keyPoint)>
            onEditKeyPoint {};
        std::function<void(int index, const TemplateSection& section)> onAddKeyPoint {};
        // The drag handle: pressed (at a global position), moved, released.
        std::function<void(int index, const QPoint& globalPos)> onDragStarted {};
        std::function<void(const QPoint& globalPos)> onDragMoved {};
        std::function<void(const QPoint& globalPos)> onDragEnded {};
    };

    static constexpr int kTitleLength = 200;
    static constexpr int kTextLength = 400;

    explicit TemplateSectionEditor(Params params, QWidget* parent = nullptr);
    ~TemplateSectionEditor() override;

    int index() const { return params_.index; }
    const TemplateSection& section() const { return params_.section; }
    // The editor rebuilt its list: the card's place and section now.
    void setSection(int index, const TemplateSection& section);

    TemplateTextField* titleField() const { return title_; }
    TemplateTextField* descriptionField() const { return description_; }
    TemplateTextField* exampleField() const { return example_; }
    FocusNode* titleFocus() const { return titleFocus_; }
    FocusNode* descriptionFocus() const { return descriptionFocus_; }
    FocusNode* exampleFocus() const { return exampleFocus_; }
    QWidget* deleteButton() const { return delete_; }
    QWidget* dragHandle() const { return handle_; }
    GeneralText* heading() const { return heading_; }
    // The key points' chips, in order, without "添加关键点".
    QList<TemplateChip*> keyPointChips() const;
    TemplateChip* addKeyPointChip() const { return addKeyPoint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void bindSectionFields();
    void listenSectionFields();
    void unlistenSectionFields();
    void buildFields();
    void renderHeader();
    void renderKeyPoints();
    enum class SectionText { title, description, example };
    void onFieldEdited(SectionText which);

    Params params_;
    TextController* titleValue_ = nullptr;
    TextController* descriptionValue_ = nullptr;
    TextController* exampleValue_ = nullptr;
    QList<QMetaObject::Connection> listeners_;
    FocusNode* titleFocus_ = nullptr;
    FocusNode* descriptionFocus_ = nullptr;
    FocusNode* exampleFocus_ = nullptr;
    GeneralText* badge_ = nullptr;
    GeneralText* heading_ = nullptr;
    QWidget* delete_ = nullptr;
    QWidget* handle_ = nullptr;
    QVBoxLayout* fieldColumn_ = nullptr;
    TemplateTextField* title_ = nullptr;
    TemplateTextField* description_ = nullptr;
    TemplateTextField* example_ = nullptr;
    QWidget* keyPoints_ = nullptr;
    WrapLayout* keyPointRow_ = nullptr;
    TemplateChip* addKeyPoint_ = nullptr;
};

} // namespace mofan
