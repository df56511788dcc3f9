#pragma once
// The pieces an AI output is shown with: the reasoning panel that folds, the
// list of an output's parts (texts and the pictures generated for its image
// placeholders), the view of one generated picture, and the actions row
// under an edited output. Each shows its fields; the toggles live in the view
// that uses them, which calls the setters.
#include "instant_creation/engine/models/image_info.h"

#include "core/state/request_order.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "records/json_fwd.h"
#include "records/maybe.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace mofan {

class AppCacheManager;
class ExportMenuButton;
class GeneralText;
struct OutputActionHost;
class TooltipIconButton;

inline const QString kReasoningLabel = QStringLiteral("推理思考:");
inline const QString kReasoningFoldedText = QStringLiteral("已折叠思考过程");
inline const QString kImageGeneratingText = QStringLiteral("正在生成图片...");
inline const QString kImageFailedText = QStringLiteral("图片生成失败");
inline const QString kImageErrorPrefix = QStringLiteral("错误信息: ");

// The reasoning of an answer under a light bulb and "推理思考:", with an
// arrow that runs onToggle. Open, the text with an amber line on its left;
// folded, a chip "已折叠思考过程". A divider closes it. The padded variant
// has 16 around it and a chip in the card colour; the other a chip in the
// card colour at 30 %.
class OutputThinkingPanel : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString thinkingText;
        bool expanded = true;
        bool markdown = true;
        std::function<void()> onToggle;
        bool padded = false;
    };

    explicit OutputThinkingPanel(Params params, QWidget* parent = nullptr);

    bool isExpanded() const { return params_.expanded; }
    void setExpanded(bool expanded);
    void setMarkdown(bool markdown);
    // The arrow; the open text view or the folded chip.
    TooltipIconButton* toggleButton() const { return toggle_; }
    QWidget* body() const { return body_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildBody();

    Params params_;
    QHBoxLayout* header_ = nullptr;
    TooltipIconButton* toggle_ = nullptr;
    QVBoxLayout* bodySlot_ = nullptr;
    QWidget* body_ = nullptr;
};

// One generated picture. Without a status it counts as pending. Pending or
// processing: a grey box 200 high with a spinner, "正在生成图片..." and the
// prompt; success: the picture through the image cache (a spinner while it
// loads, a broken-image mark when it cannot) and the prompt under it;
// failed: "图片生成失败", "错误信息: " and the reason when there is one, and
// the prompt, on a red tint.
class GeneratedImageItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxHeight = 200;
    enum class Face { generating, loading, picture, broken, failed };

    GeneratedImageItem(QString imageKey, QString prompt, Nullable<ImageInfo> status,
                       std::shared_ptr<AppCacheManager> cacheManager, QWidget* parent = nullptr);

    const QString& imageKey() const { return imageKey_; }
    Face face() const { return face_; }
    // A new status; the view is built again only when it differs.
    void setStatus(Nullable<ImageInfo> status);

private:
    void rebuild();
    QCoro::Task<> loadPicture(QString url);

    QString imageKey_;
    QString prompt_;
    Nullable<ImageInfo> status_;
    std::shared_ptr<AppCacheManager> cacheManager_;
    Face face_ = Face::generating;
    QWidget* content_ = nullptr;
    // The picture's loads: a rebuild makes the one on its way old.
    RequestOrder pictureLoads_;
};

// The parts of an output in order: a text as markdown or plain text, an
// image placeholder {"type": "image_prompt", "key", "prompt"} as its
// GeneratedImageItem with 16 above and below; any other part shows nothing.
class OutputPartsList : public QWidget {
    Q_OBJECT
public:
    // parts: a JSON array of texts and maps.
    OutputPartsList(const Json& parts, bool markdown, ImageInfoMap statuses,
                    std::shared_ptr<AppCacheManager> cacheManager, QWidget* parent = nullptr);

    void setMarkdown(bool markdown);
    // The image items follow the new statuses.
    void setStatuses(ImageInfoMap statuses);
    const ImageInfoMap& statuses() const { return statuses_; }
    void setCacheManager(std::shared_ptr<AppCacheManager> cacheManager);
    std::vector<GeneratedImageItem*> imageItems() const;

private:
    struct Entry {
        enum class Kind { text, image, other } kind = Kind::other;
        QString text; // a text's text, an image's key
        QString prompt;
    };
    void rebuild();

    std::vector<Entry> entries_;
    bool markdown_ = true;
    ImageInfoMap statuses_;
    std::shared_ptr<AppCacheManager> cacheManager_;
    QVBoxLayout* column_ = nullptr;
};

// Under an edited output: "创建新爆文" and the export menu, both on the
// editor's document (the host's editorState).
class OutputActionsRow : public QWidget {
    Q_OBJECT
public:
    explicit OutputActionsRow(std::shared_ptr<OutputActionHost> host, QWidget* parent = nullptr);

    TooltipIconButton* newArticleButton() const { return newArticle_; }
    ExportMenuButton* exportButton() const { return export_; }

private:
    std::shared_ptr<OutputActionHost> host_;
    TooltipIconButton* newArticle_ = nullptr;
    ExportMenuButton* export_ = nullptr;
};

} // namespace mofan
