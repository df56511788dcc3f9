#pragma once
// The row under a finished AI text: "创建新爆文", "复制", the switch between
// rendered Markdown and the raw text, the export menu, like and dislike of
// the call record, and the line with what the run cost. Its like state is
// taken from the record once; presses change the bar and the server only.
#include "instant_creation/output/views/output_view_services.h"

#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "records/maybe.h"

#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;

namespace mofan {

class AnimatedLikeButton;
class ExportMenuButton;
class GeneralText;
class HoverTooltip;
class TooltipIconButton;
enum class LikeButton;

inline const QString kShowRawText = QStringLiteral("显示原文");
inline const QString kShowMarkdownText = QStringLiteral("显示 Markdown");
inline const QString kLikeTooltip = QStringLiteral("赞~");
inline const QString kDislikeTooltip = QStringLiteral("弱爆了~");
inline constexpr int kLikeButtonSize = 20;

// What a press of a record's like or dislike button gives it: the new state
// once the server took it, else the old one (also without a signed-in user
// or an answer). The host's likeState follows.
QCoro::Task<bool> pressRecordLike(std::shared_ptr<OutputActionHost> host, LikeButton button, bool pressed);

// A like button (good outline, "like_button_<id>") or a dislike button
// (bad outline, "unlike_button_<id>") of the host's record, 20 px, pressed
// while the host's likeState says so; pressed in pressedColor (invalid: the
// theme's primary colour).
AnimatedLikeButton* makeRecordLikeButton(std::shared_ptr<OutputActionHost> host, LikeButton button,
                                         QColor pressedColor = {});

class ResultActionBar : public QWidget {
    Q_OBJECT
public:
    struct Params {
        TDWIMAiCardCallRecord record;
        QString content; // the answer as its owner shows it (Markdown)
        std::function<void()> onToggleView;
        // Its pictures replace the content's image placeholders; none in the
        // agents market.
        Nullable<TDWIMAiRagCreation> creation;
        OutputActionServices services;
    };

    explicit ResultActionBar(Params params, QWidget* parent = nullptr);

    qint64 likeState() const;
    bool markdownShown() const { return markdownShown_; }
    // The owner composed the content anew.
    void setContent(QString content) { content_ = std::move(content); }
    const QString& content() const { return content_; }

    TooltipIconButton* newArticleButton() const { return newArticle_; }
    TooltipIconButton* copyButton() const { return copy_; }
    TooltipIconButton* viewToggleButton() const { return toggle_; }
    ExportMenuButton* exportButton() const { return export_; }
    AnimatedLikeButton* likeButton() const { return like_; }
    AnimatedLikeButton* dislikeButton() const { return dislike_; }
    GeneralText* costText() const { return cost_; }
    // The tooltip with the counting rules; null without one.
    HoverTooltip* costTooltip() const { return costTooltip_; }
    std::shared_ptr<OutputActionHost> host() const { return host_; }

private:
    void flipView();
    void placeToggle();
    void showLikeState();

    QString content_;
    std::function<void()> onToggleView_;
    bool markdownShown_ = true;
    std::shared_ptr<OutputActionHost> host_;
    QHBoxLayout* row_ = nullptr;
    TooltipIconButton* newArticle_ = nullptr;
    TooltipIconButton* copy_ = nullptr;
    TooltipIconButton* toggle_ = nullptr;
    ExportMenuButton* export_ = nullptr;
    AnimatedLikeButton* like_ = nullptr;
    AnimatedLikeButton* dislike_ = nullptr;
    GeneralText* cost_ = nullptr;
    HoverTooltip* costTooltip_ = nullptr;
};

} // namespace mofan
