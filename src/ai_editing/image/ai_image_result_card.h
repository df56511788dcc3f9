#pragma once
// What an AI image block shows once its picture is ready: the picture,
// loaded through the app's image cache, with its real size and the engine
// that made it, the prompt, and the actions "下载", "重新生成" and "插入图片"
// (the service's); "关闭" removes the block. Every failure of loading ends
// the wait and shows its reason; nothing is retried.
#include "ai_editing/image/ai_image_view_parts.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace mofan {

class AiImageGenerationService;
class EditorState;
class Node;

class AiImageResultCard : public AiImageBlockPart {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 150;
    static constexpr int kBodyHeight = 200;
    static constexpr int kPromptMaxLines = 6;
    static inline const QString kTitle = QStringLiteral("AI生图");
    static inline const QString kLoadingText = QStringLiteral("正在加载图片...");
    static inline const QString kEmptyUrl = QStringLiteral("图片URL为空");
    static inline const QString kCacheFailed = QStringLiteral("初始化缓存管理器失败");
    static inline const QString kNoCache = QStringLiteral("缓存管理器未初始化");
    static inline const QString kLoadFailed = QStringLiteral("图片加载失败: ");
    static inline const QString kUrlFailed = QStringLiteral("处理图片URL失败: ");
    static inline const QString kPromptLabel = QStringLiteral("提示词：");
    static inline const QString kDownloadText = QStringLiteral("下载");
    static inline const QString kRegenerateText = QStringLiteral("重新生成");
    static inline const QString kInsertText = QStringLiteral("插入图片");

    // What a load reports: once the cache is there, then when it ends.
    struct Load {
        bool cacheReady = false;
        bool ended = false;
        QString error;
        QImage image;
    };

    AiImageResultCard(const Node& node, std::shared_ptr<EditorState> editor,
                      std::shared_ptr<AiImageGenerationService> service, QWidget* parent = nullptr);
    ~AiImageResultCard() override;

    bool isCacheReady() const { return cacheReady_; }
    bool isLoading() const { return loading_; }
    QString errorMessage() const { return error_; }
    // The decoded picture's size; none until it has loaded.
    std::optional<QSizeF> imageSize() const { return imageSize_; }

    AiImageHeader* header() const { return header_; }
    // The texts of the body as shown: the wait or the error, else the size
    // badge ("尺寸 1024 × 1024"), the engine's label and the prompt.
    QString bodyText() const;
    QString sizeText() const;
    QString engineLabel() const;
    QString shownPrompt() const;
    // The picture's frame; null while there is no picture.
    QWidget* pictureFrame() const { return picture_; }
    QStringList buttonLabels() const;
    QWidget* button(const QString& label) const;

    // "download", "regenerate" or "insert", through the block's service.
    void runAction(const QString& action);
    // The close button: the block goes in one transaction.
    void closeBlock();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void loaded(const Load& load);
    void showBody();
    QWidget* buildWaiting(QWidget* parent);
    QWidget* buildFailure(QWidget* parent);
    QWidget* buildPicture(QWidget* parent);
    QWidget* buildActions();

    QString address_;
    QString engineType_;
    QString prompt_;

    bool cacheReady_ = false;
    bool loading_ = true;
    QString error_;
    QImage image_;
    std::optional<QSizeF> imageSize_;

    QVBoxLayout* column_ = nullptr;
    QWidget* preparing_ = nullptr;
    AiImageHeader* header_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* bodyContent_ = nullptr;
    QWidget* picture_ = nullptr;
    QWidget* actions_ = nullptr;
    std::vector<QWidget*> buttons_;
    QString sizeText_;
    QString engineLabel_;
    QString shownPrompt_;
    QString waitingText_;
};

} // namespace mofan
