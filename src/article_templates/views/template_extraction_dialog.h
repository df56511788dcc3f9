#pragma once
// "AI 提取模版结构": a pasted text for the AI to turn into a template. The
// text lives with the editor (reopening the dialog shows it again); the
// generate button reads "消耗 10 点积分生成" and, while an extraction runs,
// "生成中...请不要关闭当前页面" and takes no clicks. "取消" always closes.
#include "kit/dialogs/dialog_surface.h"

#include <functional>

namespace mofan {

class AppTextField;
class GeneralButton;
class TextController;

class TemplateExtractionDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 800;
    static constexpr double kMaxHeightShare = 0.7; // of the window's height

    TemplateExtractionDialog(TextController* text, bool extracting, std::function<void()> onGenerate,
                             QWidget* parent = nullptr);

    void setExtracting(bool extracting);
    AppTextField* input() const { return input_; }
    GeneralButton* generateButton() const { return generate_; }
    GeneralButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppTextField* input_ = nullptr;
    GeneralButton* generate_ = nullptr;
    GeneralButton* cancel_ = nullptr;
};

} // namespace mofan
