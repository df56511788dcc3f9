#pragma once
// What an AI image block shows in the document, chosen by its node's status:
// the generating view while the server makes the picture, the result card
// once it is there, the input view otherwise (with the error box after a
// failure); a box with a spinner while it has no service yet. When it goes it
// gives back the block's "node:" entry of the service registry.
#include "ai_editing/shared/ai_block_view.h"

#include <QString>

#include <memory>

namespace mofan {

class AiImageGeneratingView;
class AiImageGenerationService;
class AiImageInputView;
class AiImageResultCard;
class AiImageServiceRegistry;
class EditorState;
class Node;

class AiImageGeneratorBlockView : public AiBlockView {
    Q_OBJECT
public:
    enum class Content { loading, input, generating, result };

    static constexpr int kLoadingHeight = 100;

    // `editor` outlives the view; `registry` hands out the block's service.
    AiImageGeneratorBlockView(const Node& node, EditorState& editor, std::shared_ptr<AiImageServiceRegistry> registry,
                              QWidget* parent = nullptr);
    ~AiImageGeneratorBlockView() override;

    const std::shared_ptr<AiImageGenerationService>& service() const { return service_; }

    Content content() const { return content_; }
    AiImageInputView* inputView() const { return input_; }
    AiImageGeneratingView* generatingView() const { return generating_; }
    AiImageResultCard* resultCard() const { return result_; }

    // Shows what the node's status calls for; keeps the shown view when the
    // choice is the same (the input view only follows the error).
    void refresh();

private:
    bool ensureService();
    Content chooseContent(const Node* node) const;
    void showContent(Content content, const Node& node);
    void clearContent();

    std::shared_ptr<AiImageServiceRegistry> registry_;
    std::shared_ptr<AiImageGenerationService> service_;
    Content content_ = Content::loading;
    bool contentShown_ = false;
    AiImageInputView* input_ = nullptr;
    AiImageGeneratingView* generating_ = nullptr;
    AiImageResultCard* result_ = nullptr;
};

} // namespace mofan
