#pragma once
// "复制模板": copies a template into the user's own under a new name. The name
// starts as the template's name followed by " 副本", the description as the
// template's; both are required, checked only on "确定". "确定" with both given
// hands them to onConfirmed and closes; "取消" closes with nothing.
#include "article_templates/models/article_template.h"

#include "kit/dialogs/dialog_surface.h"
#include "records/ref.h"

#include <functional>

namespace mofan {

class GeneralButton;
class TemplatePickerPanel;
class TemplateTextField;
class TextController;

class CopyTemplateDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;

    struct Params {
        Ref<ArticleTemplate> articleTemplate {};
        std::function<void(const QString& name, const QString& description)> onConfirmed {};
    };

    explicit CopyTemplateDialog(Params params, QWidget* parent = nullptr);

    TemplateTextField* nameField() const { return nameField_; }
    TemplateTextField* descriptionField() const { return descriptionField_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* confirmButton() const { return confirm_; }
    // Whether "确定" closed it.
    bool confirmed() const { return confirmed_; }

    void confirm();

private:
    Params params_;
    TextController* name_ = nullptr;
    TextController* description_ = nullptr;
    QWidget* form_ = nullptr;
    TemplateTextField* nameField_ = nullptr;
    TemplateTextField* descriptionField_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* confirm_ = nullptr;
    bool confirmed_ = false;
};

// Opens the copy dialog over the picker's window; a confirmed copy is sent to
// the picker's template holder, and the picker reloads its lists shortly
// after. "取消" sends and reloads nothing.
void showCopyTemplateDialog(TemplatePickerPanel* picker, const Ref<ArticleTemplate>& articleTemplate);

} // namespace mofan
