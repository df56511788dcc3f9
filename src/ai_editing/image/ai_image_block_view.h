#pragma once
// What an AI image block shows in the document, chosen by its node's status:
// the generating view while the server makes the picture, the result card
// once it is there, the input view otherwise (with the error box after a
// failure); a box with a spinner while it has no service yet. The view finds
// the block's node by id in its editor each time; a tap beside its controls
// puts the editor's caret at the block. When it goes it gives back the
// block's "node:" entry of the service registry.
#include "kit/hover/tap_area.h"

#include <QString>

#include <memory>

class QVBoxLayout;

namespace mofan {

class AiImageGeneratingView;
class AiImageGenerationService;
class AiImageInputView;
class AiImageResultCard;
class AiImageServiceRegistry;
class EditorState;
class Node;

class AiImageGeneratorBlockView : public TapArea {
    Q_OBJECT
public:
    enum class Content { loading, input, generating, result };

    static constexpr int kLoadingHeight = 100;

    // `editor` outlives the view; `registry` hands out the block's service.
    AiImageGeneratorBlockView(const Node& node, EditorState& editor, std::shared_ptr<AiImageServiceRegistry> registry,
                              QWidget* parent = nullptr);
    ~AiImageGeneratorBlockView() override;

    QString nodeId() const { return nodeId_; }
    // The block's node as the document holds it now; null once it is gone.
    const Node* node() const;
    const std::shared_ptr<AiImageGenerationService>& service() const { return service_; }

    Content content() const { return content_; }
    AiImageInputView* inputView() const { return input_; }
    AiImageGeneratingView* generatingView() const { return generating_; }
    AiImageResultCard* resultCard() const { return result_; }

    // Shows what the node's status calls for; keeps the shown view when the
    // choice is the same (the input view only follows the error).
    void refresh();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    bool ensureService();
    Content chooseContent(const Node* node) const;
    void showContent(Content content, const Node& node);
    void clearContent();

    QString nodeId_;
    EditorState& editor_;
    std::shared_ptr<AiImageServiceRegistry> registry_;
    std::shared_ptr<AiImageGenerationService> service_;
    Content content_ = Content::loading;
    bool contentShown_ = false;
    QVBoxLayout* layout_ = nullptr;
    QWidget* current_ = nullptr;
    AiImageInputView* input_ = nullptr;
    AiImageGeneratingView* generating_ = nullptr;
    AiImageResultCard* result_ = nullptr;
};

} // namespace mofan
