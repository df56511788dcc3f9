#pragma once
// The AI image block before a generation (and after a failed one): the
// prompt, the engine, the size and super resolution, the cost, and the
// generate button. It starts from the node's attributes (the choice rule of
// the engines leaves the node as it is); each change of engine, size or
// super resolution is one undoable edit of the node, each change of the
// prompt an edit kept out of the undo history.
#include "ai_editing/image/ai_image_engine.h"
#include "ai_editing/image/ai_image_view_parts.h"
#include "core/clock/timer_handle.h"
#include "kit/hover/tap_area.h"
#include "records/json_fwd.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace mofan {

class AiImageGenerationService;
class AppTextField;
class EditorState;
class FocusNode;
class GeneralText;
class Node;
class SvgIcon;
class GeneralButton;
class ToggleSwitch;
class WrapLayout;

// One engine to choose: its icon and label, on the engine's gradient with
// white text while chosen.
class AiImageEngineChip : public TapArea {
    Q_OBJECT
public:
    AiImageEngineChip(AIImageEngineType engine, std::function<void()> onTap, QWidget* parent = nullptr);

    AIImageEngineType engine() const { return engine_; }
    bool isChosen() const { return chosen_; }
    void setChosen(bool chosen);
    // Off: taps do nothing.
    void setReactive(bool reactive) { reactive_ = reactive; }

    QSize sizeHint() const override;

protected:
    bool startsTap(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    AIImageEngineType engine_;
    SvgIcon* icon_ = nullptr;
    bool chosen_ = false;
    bool reactive_ = true;
};

// One size of the engine, 110 wide: its label (with "推荐" when
// recommended), the size in a pill, "比例 " and its ratio; drawn in the
// engine's accent colour while chosen.
class AiImageSizeCard : public TapArea {
    Q_OBJECT
public:
    static constexpr int kWidth = 110;

    AiImageSizeCard(ImageResolutionOption option, std::function<void()> onTap, QWidget* parent = nullptr);

    const ImageResolutionOption& option() const { return option_; }
    QString label() const { return option_.label; }
    QString sizeText() const { return sizeText_; }
    QString ratioText() const;
    bool isChosen() const { return chosen_; }
    // Shows the size as the engine and super resolution give it.
    void display(AIImageEngineType engine, bool useSuperResolution, bool chosen);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageResolutionOption option_;
    AIImageEngineType engine_ = AIImageEngineType::huoshan;
    QString sizeText_;
    bool chosen_ = false;
};

// The super-resolution row: a round mark, "超分辨率" with its hint and a
// switch. A tap on the row flips the option; the switch sets it.
class AiImageSuperResolutionRow : public TapArea {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("超分辨率");
    static inline const QString kHint = QStringLiteral("生成图片的宽高均乘以2");

    AiImageSuperResolutionRow(std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on);
    ToggleSwitch* toggle() const { return switch_; }

    QSize sizeHint() const override;

protected:
    void tap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(bool)> onChanged_;
    ToggleSwitch* switch_ = nullptr;
    bool on_ = false;
};

class AiImageInputView : public AiImageBlockPart {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 120;
    static inline const QString kTitle = QStringLiteral("生成AI图片");
    static inline const QString kPromptLabel = QStringLiteral("提示词");
    static inline const QString kPromptHint = QStringLiteral("描述你想要生成的图片，例如：一只可爱的猫咪在阳光下玩耍");
    static inline const QString kEngineLabel = QStringLiteral("引擎类型");
    static inline const QString kSizeLabel = QStringLiteral("图片分辨率");
    static inline const QString kCancelText = QStringLiteral("取消");
    static inline const QString kGenerateText = QStringLiteral("生成图片");

    struct Params {
        std::shared_ptr<EditorState> editor {};
        std::shared_ptr<AiImageGenerationService> service {};
        // The node's status is error; the box shows errorMessage.
        bool hasError = false;
        QString errorMessage {};
    };

    AiImageInputView(const Node& node, Params params, QWidget* parent = nullptr);
    ~AiImageInputView() override;

    const AiImageChoice& choice() const { return choice_; }
    bool isGenerating() const { return generating_; }

    AiImageHeader* header() const { return header_; }
    AppTextField* promptField() const { return prompt_; }
    QString promptText() const;
    const std::vector<AiImageEngineChip*>& engineChips() const { return chips_; }
    const std::vector<AiImageSizeCard*>& sizeCards() const { return cards_; }
    // Shown only for huoshan.
    AiImageSuperResolutionRow* superResolutionRow() const { return srRow_; }
    // The error box's message; empty while it is hidden.
    QString shownError() const;
    QString costText() const;
    QString costTooltip() const;
    GeneralButton* cancelButton() const { return cancel_; }
    AiImageGradientButton* generateButton() const { return generate_; }

    // The block view passes on the node's error after an edit.
    void setError(bool hasError, const QString& message);

    // The generate button: the block turns generating and its task is
    // created; the view is marked generating until that ends.
    void generate();

protected:
    void changeEvent(QEvent* event) override;

private:
    // A section of its own under `label`; `column` is where its content goes.
    QWidget* buildSection(const QString& label, QVBoxLayout*& column);
    QWidget* buildPromptSection();
    QWidget* buildEngineSection();
    QWidget* buildSizeSection();
    QWidget* buildErrorBox();
    QWidget* buildFooter();
    void rebuildSizeCards();
    void showChoice();
    void setGenerating(bool generating);
    void chooseEngine(AIImageEngineType engine);
    void chooseSize(const ImageResolutionOption& option);
    void chooseSuperResolution(bool on);
    // One undoable edit of the node, announced; a logged key prints
    // "更新节点属性: <key> = <value>" first.
    void updateNode(const Json& changes, const char* loggedKey = nullptr);
    void deleteBlock();
    void clearSelectionLater();
    void applyTheme();

    AiImageChoice choice_;
    bool generating_ = false;
    bool hasError_ = false;
    QString errorMessage_;

    AiImageHeader* header_ = nullptr;
    GeneralText* promptLabel_ = nullptr;
    GeneralText* promptStar_ = nullptr;
    AppTextField* prompt_ = nullptr;
    FocusNode* promptFocus_ = nullptr;
    std::vector<GeneralText*> sectionLabels_;
    std::vector<AiImageEngineChip*> chips_;
    QWidget* sizeHost_ = nullptr;
    WrapLayout* sizeRow_ = nullptr;
    std::vector<AiImageSizeCard*> cards_;
    AiImageSuperResolutionRow* srRow_ = nullptr;
    QWidget* errorBox_ = nullptr;
    GeneralText* errorText_ = nullptr;
    SvgIcon* errorIcon_ = nullptr;
    QWidget* footerLine_ = nullptr;
    SvgIcon* costIcon_ = nullptr;
    GeneralText* cost_ = nullptr;
    SvgIcon* costInfo_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    AiImageGradientButton* generate_ = nullptr;
    TimerHandle clearSelectionLater_;
};

} // namespace mofan
