#pragma once
// Pieces the AI image block's views share: the engines' gradients, the card
// they are drawn on, their header (the picture icon on the blue-to-purple
// square, the title, the close button) and the gradient button.
#include "ai_editing/image/ai_image_engine.h"
#include "kit/hover/tap_area.h"

#include <QColor>
#include <QLinearGradient>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class AiImageGenerationService;
class EditorState;
class GeneralText;
class Node;
class TooltipIconButton;
struct AppTheme;

// A gradient from the top left to the bottom right.
struct AiImageGradient {
    QColor start;
    QColor end;

    QLinearGradient in(const QRectF& box) const;
};

// Blue to purple: the block's title square and the result card's buttons.
AiImageGradient aiImageTitleGradient(const AppTheme& theme);
// huoshan orange to red; stepfun blue to purple.
AiImageGradient aiImageEngineGradient(AIImageEngineType engine, const AppTheme& theme);
// The engine's colour of focus and switches: where its gradient starts.
QColor aiImageEngineColor(AIImageEngineType engine, const AppTheme& theme);

// The rounded card with a thin border every view of the block lies on.
class AiImageCard : public QWidget {
    Q_OBJECT
public:
    explicit AiImageCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The base of the views a block shows: the block found by id in the editor
// it was given (held weakly: a view never keeps a closed document), the
// block's service, and a card at least `minHeight` high that is as tall as
// its layout at a width.
class AiImageBlockPart : public AiImageCard {
    Q_OBJECT
public:
    AiImageBlockPart(const Node& node, std::shared_ptr<EditorState> editor,
                     std::shared_ptr<AiImageGenerationService> service, int minHeight, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    // The block's node now; null once it or its editor is gone.
    const Node* node() const;

    const QString nodeId_;
    const std::weak_ptr<EditorState> editor_;
    const std::shared_ptr<AiImageGenerationService> service_;
};

// The gradient square holding the white picture icon.
class AiImageTitleIcon : public QWidget {
    Q_OBJECT
public:
    explicit AiImageTitleIcon(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The title icon, the title on one line (cut with an ellipsis) and, when
// `onClose` is given, the close button ("关闭") at the right.
class AiImageHeader : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCloseTooltip = QStringLiteral("关闭");

    AiImageHeader(const QString& title, std::function<void()> onClose, QWidget* parent = nullptr);

    QString title() const;
    // Null without onClose.
    TooltipIconButton* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    GeneralText* title_ = nullptr;
    TooltipIconButton* close_ = nullptr;
};

// A button 32 high on a gradient with white text after an optional
// Material icon; its label is its tooltip. Disabled it takes no taps; dimmed
// it shows its gradient at half opacity.
class AiImageGradientButton : public TapArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;

    AiImageGradientButton(const QString& text, int iconCodePoint, AiImageGradient gradient, std::function<void()> onTap,
                          QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setGradient(AiImageGradient gradient);
    void setDimmed(bool dimmed);
    bool isDimmed() const { return dimmed_; }

    QSize sizeHint() const override;

protected:
    bool startsTap(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont labelFont() const;
    int contentLeft() const;

    QString text_;
    AiImageGradient gradient_;
    QWidget* icon_ = nullptr;
    bool dimmed_ = false;
};

} // namespace mofan
