#pragma once
// The five-page guide to planned creation that the page shows on the first
// visit: a pager of pages (each an info card in its accent colour beside or
// under its pictures, or the closing page), "跳过引导" at the top, "上一页",
// the page dots and "下一页" / "开始使用" at the bottom. Pages with several
// pictures show them in a carousel of their own with a caption per picture.
// The guide reads and writes nothing; any of its three closing controls
// closes its dialog with no answer.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class ClockAnimation;
class GeneralText;
class GuideButton;
class GuideCarousel;
class GuidePageView;
class GuidePager;
class TapArea;
struct PlannedCreationPalette;

struct GuidePage {
    QString title;
    QString subtitle;
    int icon = 0; // a Material icon (kit/icons/material_icon.h)
    QStringList images;
    QStringList features;
    std::optional<QStringList> steps;
    std::optional<QString> actionText;
    bool isClosingPage = false;
    QColor PlannedCreationPalette::*accent = nullptr; // the page's accent in the theme's palette
};

// The five pages, in order.
const QList<GuidePage>& plannedGuidePages();

// A row of pages side by side, one in view, moved by swiping and by
// animated moves to a page. Every change of page is told once.
class GuidePager : public QWidget {
    Q_OBJECT
public:
    GuidePager(QList<QWidget*> pages, qint64 moveMs, std::function<double(double)> curve, QWidget* parent = nullptr);
    ~GuidePager() override;

    int currentPage() const { return current_; }
    int count() const { return int(pages_.size()); }
    QWidget* page(int index) const { return pages_.value(index); }
    // Moves to the page over the pager's move time; nothing out of range.
    void animateToPage(int index);
    bool isMoving() const;
    void setOnPageChanged(std::function<void(int)> onChanged) { onChanged_ = std::move(onChanged); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place();
    void settle(int index);

    QList<QWidget*> pages_;
    std::unique_ptr<ClockAnimation> move_;
    std::function<double(double)> curve_;
    std::function<void(int)> onChanged_;
    double position_ = 0;
    double from_ = 0;
    int target_ = 0;
    int current_ = 0;
    bool dragging_ = false;
    double pressX_ = 0;
    double pressPosition_ = 0;
};

class PlannedCreationGuide : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kPageMoveMs = 300;
    static constexpr qint64 kImageMoveMs = 250;
    static constexpr int kWideMinWidth = 600;
    static inline const QString kSkipText = QStringLiteral("跳过引导");
    static inline const QString kPreviousText = QStringLiteral("上一页");
    static inline const QString kNextText = QStringLiteral("下一页");
    static inline const QString kStartText = QStringLiteral("开始使用");

    explicit PlannedCreationGuide(QWidget* parent = nullptr);
    ~PlannedCreationGuide() override;

    int currentPage() const { return currentPage_; }
    GuidePager* pager() const { return pager_; }
    GuidePageView* pageView(int index) const;
    // The controls of the page shown; hidden where the page has none.
    TapArea* skipButton() const;
    TapArea* previousButton() const;
    TapArea* mainButton() const;
    QString mainButtonText() const;
    // The dot of the page shown is the wide one.
    int highlightedDot() const;

    void nextPage();
    void previousPage();
    // Removes the guide's dialog.
    void closeGuide();

    // As large as what it is shown on allows.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Dots;
    void showPage(int index);
    void placeControls();

    int currentPage_ = 0;
    GuidePager* pager_ = nullptr;
    QList<GuidePageView*> views_;
    GuideButton* skip_ = nullptr;
    GuideButton* previous_ = nullptr;
    GuideButton* main_ = nullptr;
    Dots* dots_ = nullptr;
};

// One page of the guide, laid out for the window's width.
class GuidePageView : public QWidget {
    Q_OBJECT
public:
    GuidePageView(const GuidePage& page, std::function<void()> onClose, QWidget* parent = nullptr);
    ~GuidePageView() override;

    const GuidePage& page() const { return page_; }
    bool isWide() const { return wide_; }
    // The info card and the picture area of the layout shown (null where
    // the page has none).
    QWidget* infoCard() const { return info_; }
    QWidget* imageArea() const { return images_; }
    GuideCarousel* carousel() const { return carousel_; }
    // The single picture's path, or the one the carousel shows.
    QString shownImage() const;
    // The single picture's caption box text ("功能说明" and its feature).
    QString singleCaption() const { return singleCaption_; }
    TapArea* actionButton() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(bool wide);
    QWidget* buildInfoCard(QWidget* parent);
    QWidget* buildImageArea(QWidget* parent, bool wide);
    QWidget* buildClosing(QWidget* parent);

    GuidePage page_;
    std::function<void()> onClose_;
    bool built_ = false;
    bool wide_ = true;
    QWidget* content_ = nullptr;
    QWidget* info_ = nullptr;
    QWidget* images_ = nullptr;
    GuideCarousel* carousel_ = nullptr;
    QString singleImage_;
    QString singleCaption_;
    GuideButton* action_ = nullptr;
};

// The pictures of one page in a pager of their own, with arrows, dots and
// the caption "功能说明 i/n" over the feature of the picture shown.
class GuideCarousel : public QWidget {
    Q_OBJECT
public:
    GuideCarousel(const GuidePage& page, QWidget* parent = nullptr);
    ~GuideCarousel() override;

    int currentIndex() const;
    QString currentImage() const;
    QString imageAt(int index) const;
    QString captionHeading() const;
    QString captionText() const;
    GuidePager* pager() const { return pager_; }
    TapArea* previousArrow() const;
    TapArea* nextArrow() const;
    void moveTo(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ImageDots;
    void placeArrows();
    void refresh();

    GuidePage page_;
    GuidePager* pager_ = nullptr;
    GuideButton* previous_ = nullptr;
    GuideButton* next_ = nullptr;
    ImageDots* dots_ = nullptr;
    GeneralText* heading_ = nullptr;
    GeneralText* caption_ = nullptr;
};

} // namespace mofan
