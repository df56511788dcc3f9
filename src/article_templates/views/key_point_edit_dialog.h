#pragma once
// Adds or edits one key point of a section: "标题" (required), "描述" and
// "示例内容", and its keywords as chips with a field that adds one on Enter
// or with its button (as typed; the same word may come twice). The confirm
// button checks the title and, when it is given, closes with the texts as
// typed and the keywords; "取消" closes with nothing.
#include "article_templates/views/template_editor_controller.h"

#include "article_templates/models/template_key_point.h"

#include "kit/dialogs/dialog_surface.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace mofan {

class GeneralButton;
class TemplateChip;
class TemplateTextField;
class TextController;
class WrapLayout;

class KeyPointEditDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;
    static constexpr double kMaxHeightShare = 0.6; // of the window's height

    struct Params {
        // None: a new key point.
        std::optional<TemplateKeyPoint> keyPoint {};
        QString title {};
        QString confirmLabel {};
        std::function<void(const KeyPointEditValues&)> onConfirmed {};
    };

    explicit KeyPointEditDialog(Params params, QWidget* parent = nullptr);

    // "添加关键点" / "添加" for a new key point, "编辑关键点" / "保存" for `keyPoint`.
    static Params forAdding(std::function<void(const KeyPointEditValues&)> onConfirmed);
    static Params forEditing(const TemplateKeyPoint& keyPoint,
                             std::function<void(const KeyPointEditValues&)> onConfirmed);

    const QStringList& keywords() const { return keywords_; }
    QList<TemplateChip*> keywordChips() const;
    // The field labelled `label` ("标题", "描述", "示例内容").
    TemplateTextField* field(const QString& label) const;
    TextController* keywordInput() const { return keywordInput_; }
    GeneralButton* addKeywordButton() const { return addKeyword_; }
    GeneralButton* confirmButton() const { return confirm_; }
    GeneralButton* cancelButton() const { return cancel_; }

    void addKeyword();
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void renderKeywords();

    Params params_;
    TextController* title_ = nullptr;
    TextController* description_ = nullptr;
    TextController* example_ = nullptr;
    TextController* keywordInput_ = nullptr;
    QStringList keywords_;
    QWidget* form_ = nullptr;
    QWidget* keywordBox_ = nullptr;
    WrapLayout* keywordRow_ = nullptr;
    GeneralButton* addKeyword_ = nullptr;
    GeneralButton* confirm_ = nullptr;
    GeneralButton* cancel_ = nullptr;
};

} // namespace mofan
