#pragma once
// The AI studio's feature guide: fifteen pages in a large card over the
// whole window, fourteen pictures of the studio screens (the dark theme's
// variants in dark mode, a 64 px image icon where a picture is missing), each
// with its title and description, and a closing page whose lines and button
// come in over 1.8 s at every arrival. The corner holds "上一页" and
// "跳过引导", the bottom bar the counter, the title and "上一步" / "下一步"
// ("开始使用" on the closing page). The guide only pages: the home decides
// what finishing (onComplete) and skipping (onSkip) mean; each runs before
// the dialog closes. A tap outside does not close it.
#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class ClockAnimation;
class GeneralButton;
class GeneralText;
class GuideNavigationButtons;
class GuidePageFrame;
class GuidePageDots;

struct TutorialPage {
    QString title;
    QString description;
    QString image;     // asset path, light theme
    QString darkImage; // asset path, dark theme
};

// The fourteen picture pages, in order.
const QList<TutorialPage>& studioTutorialPages();

// One picture page: the theme's picture covering the frame, or the image icon.
class GuidePicturePage : public QWidget {
    Q_OBJECT
public:
    explicit GuidePicturePage(TutorialPage page, QWidget* parent = nullptr);

    // The asset the theme asks for.
    QString shownImage() const;
    bool showsFallback() const { return picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void load();

    TutorialPage page_;
    QString loadedFor_;
    QImage picture_;
    QWidget* fallback_ = nullptr;
};

// The closing page: "AI Studio 🎉", two lines and "开始使用", each coming in
// on its share of one 1800 ms run, which replay() starts again from 0.
class GuideClosingPage : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kEntranceMs = 1800;

    explicit GuideClosingPage(std::function<void()> onStart, QWidget* parent = nullptr);
    ~GuideClosingPage() override;

    void replay();
    const ClockAnimation& entrance() const { return *entrance_; }
    GeneralButton* startButton() const { return start_; }
    // The opacity and downward shift of line 0, line 1 and the button (2).
    double partOpacity(int part) const;
    double partShift(int part) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    std::unique_ptr<ClockAnimation> entrance_;
    QWidget* title_ = nullptr;
    QList<QWidget*> parts_;
    GeneralButton* start_ = nullptr;
};

class StudioTutorialDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 15;
    static constexpr int kClosingPage = 14;
    static constexpr qint64 kPageMoveMs = 360;
    static constexpr int kMinCardWidth = 720;
    static constexpr int kMinCardHeight = 600;
    static constexpr int kMaxCardWidth = 4096;

    StudioTutorialDialog(QList<TutorialPage> pages, std::function<void()> onSkip, std::function<void()> onComplete,
                         QWidget* parent = nullptr);
    ~StudioTutorialDialog() override;

    int currentPage() const { return currentPage_; }
    int closingPageRuns() const { return closingPageRuns_; }
    void goToNextPage();
    void goToPreviousPage();
    void skipGuide();

    // What the user sees.
    QString counterText() const;
    QString titleText() const;
    QString descriptionText() const;
    GeneralButton* primaryButton() const { return primary_; }
    GeneralButton* previousStepButton() const { return previousStep_; }
    GuideNavigationButtons* navigation() const { return navigation_; }
    GuidePicturePage* picturePage(int index) const;
    GuideClosingPage* closingPage() const { return closing_; }
    QWidget* card() const { return card_; }
    // The card's size for a window of that size.
    static QSize cardSizeFor(QSize window);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pageShown(int index);
    void refresh();
    void place();
    void close();

    QList<TutorialPage> pages_;
    std::function<void()> onSkip_;
    std::function<void()> onComplete_;
    int currentPage_ = 0;
    int closingPageRuns_ = 0;
    bool closing_flag_ = false;
    QWidget* card_ = nullptr;
    GuidePageFrame* frame_ = nullptr;
    GuidePageDots* dots_ = nullptr;
    QWidget* bar_ = nullptr;
    GeneralText* counter_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralText* description_ = nullptr;
    GeneralButton* previousStep_ = nullptr;
    GeneralButton* primary_ = nullptr;
    GuideNavigationButtons* navigation_ = nullptr;
    GuideClosingPage* closing_ = nullptr;
    QSize wanted_;
};

// Shows the guide over the window of `context`; completes once it closed.
QCoro::Task<> showStudioTutorial(QWidget* context, std::function<void()> onSkip, std::function<void()> onComplete);

} // namespace mofan
