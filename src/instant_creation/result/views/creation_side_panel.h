#pragma once
// The column beside a creation's result. The pro panel: the web images, the
// Pixabay images and videos (or the cards that search them once), the charts
// and the score charts (or the cards that make them once) and the AI
// probability (or the card that asks the detector). The normal panel is the
// same without the images and Pixabay. Each search, chart and score is
// offered once per creation: once its counter is above zero its result panel
// stands in place of its card, also when nothing was found.
//
// The panel owns nothing of the page: it reads the page's state each time
// the page asks it to refresh, and keeps its cards and panels from one
// refresh to the next, so a card running its action stays and the media
// cards fill in place.
#include "instant_creation/result/models/creation_side_panel.h"

#include "instant_creation/charts/views/chart_view.h"
#include "instant_creation/media/views/image_viewer_actions.h"
#include "instant_creation/media/views/media_viewer_services.h"

#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace mofan {

class AIAgentBloc;
class ChartPanel;
class Clock;
class CostActionCard;
class CreationPageState;
class ImagePickerCard;
class VideoPickerCard;

inline const QString kSearchImagesTitle = QStringLiteral("搜索图片");
inline const QString kSearchVideosTitle = QStringLiteral("搜索视频");
inline const QString kBetaTag = QStringLiteral("BETA");
inline const QString kChartsCardTitle = QStringLiteral("AI 图表");
inline const QString kChartsCardTip =
    QStringLiteral("AI 分析文本数据并尽可能生成可视化图表 \n   （自动生成图表将消耗一定的积分）");
inline const QString kScoreCardTitle = QStringLiteral("AI 文章评分");
inline const QString kScoreCardTip = QStringLiteral("AI 分析文章并且从多个维度进行打分\n （自动生成图表将消耗一定的积分）");
inline const QString kDetectorCardTitle = QStringLiteral("GPTZero 检测");
inline const QString kDetectorCardTip = QStringLiteral("访问 GPTZero 对当前的内容是否由 AI 创作进行打分");
inline const QString kAiProbabilityPrefix = QStringLiteral("AI 可能性 ");

class CreationSidePanel : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kWidth = 324;
    static constexpr int kGap = 8;
    static constexpr int kEndGap = 16;

    struct Params {
        std::shared_ptr<CreationPageState> state;
        std::shared_ptr<AIAgentBloc> agentBloc;
        MediaViewerServices media {};
        ChartExportServices charts {};
        std::shared_ptr<Clock> clock {};
        // The quote action of the image cards; it also scrolls the result.
        ImageQuote onQuote {};
        // Where the detector's page opens (the creation page).
        QPointer<QWidget> context {};
    };

    explicit CreationSidePanel(Params params, QWidget* parent = nullptr);
    ~CreationSidePanel() override;

    // Brings the panel in line with the page's state.
    void refresh();

    CreationSidePanelKind kind() const { return kind_; }
    // The items shown, in order, by their object names ("webImages",
    // "pixabayImages", "searchImages", "pixabayVideos", "searchVideos",
    // "charts", "createCharts", "scoreCharts", "createScoreCharts",
    // "aiProbability", "aiDetector").
    QStringList shownItems() const;
    // A shown item by its object name, else nullptr.
    QWidget* item(const QString& name) const;
    ImagePickerCard* webImageCard() const { return webImages_; }
    ImagePickerCard* pixabayImageCard() const { return pixabayImages_; }
    VideoPickerCard* pixabayVideoCard() const { return pixabayVideos_; }
    ChartPanel* chartPanel() const { return charts_; }
    ChartPanel* scoreChartPanel() const { return scoreCharts_; }
    CostActionCard* card(const QString& name) const;

    // The "GPTZero 检测" card's action.
    void openAiDetector();

protected:
    void changeEvent(QEvent* event) override;

private:
    CostActionCard* makeCard(const QString& name, const QString& tag, const QString& title, const QString& icon,
                             bool showCost, const QString& tip, std::function<QCoro::Task<>()> action,
                             QColor color = {});
    void place(QWidget* item, bool shown);
    void refreshProbability(bool shown, int score);

    Params params_;
    CreationSidePanelKind kind_ = CreationSidePanelKind::none;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    ImagePickerCard* webImages_ = nullptr;
    ImagePickerCard* pixabayImages_ = nullptr;
    CostActionCard* searchImages_ = nullptr;
    VideoPickerCard* pixabayVideos_ = nullptr;
    CostActionCard* searchVideos_ = nullptr;
    ChartPanel* charts_ = nullptr;
    CostActionCard* createCharts_ = nullptr;
    ChartPanel* scoreCharts_ = nullptr;
    CostActionCard* createScoreCharts_ = nullptr;
    CostActionCard* probability_ = nullptr;
    CostActionCard* detector_ = nullptr;
    int probabilityScore_ = -1;
    bool probabilityDark_ = false;
    bool drawnComplete_ = false;
    QString topic_;
};

} // namespace mofan
