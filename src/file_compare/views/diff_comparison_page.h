#pragma once
// The file compare page ("/diff_comparison"): the selection panel at the
// left, at the right the comparison of the chosen pair as diff panes or as
// the rendered originals, or the start, progress or failure view. The app bar
// has a back button, the title and, once a pair is chosen, the view toggle.
// Control+O flips the view and Control+T asks for the other theme while the
// keyboard focus is inside the page.
#include "file_compare/models/diff_file_info.h"
#include "file_compare/state/diff_comparison_controller.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace mofan {

struct AppTheme;
class ClockAnimation;
class FileSelectionPanel;
class SvgIcon;
class TapArea;

struct DiffComparisonParams {
    QList<Ref<DiffFileInfo>> files;
    Ref<DiffFileInfo> initialLeftFile;
    Ref<DiffFileInfo> initialRightFile;
    QString title = QStringLiteral("文件对比");
    // The theme of every compare view; absent: the surrounding one.
    std::shared_ptr<const AppTheme> theme;
    bool enableKeyboardShortcuts = true;
    bool showOriginalTextToggle = true;
    std::function<void()> onThemeToggle;
    // How the pair is compared; the line diff unless a test hands in another.
    DiffComparisonController::LineDiffFunction lineDiff;
};

// The button of the app bar that switches between the diff panes ("显示渲染",
// filled blue) and the rendered originals ("显示差异", pale orange); icon and
// label cross-fade.
class DiffViewToggle : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kFadeMs = 180;

    DiffViewToggle(std::function<void()> onPressed, QWidget* parent = nullptr);
    ~DiffViewToggle() override;

    void setShowRendered(bool showRendered);
    bool showRendered() const { return showRendered_; }
    QString labelText() const;
    QColor fillColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintFace(QPainter& painter, bool rendered, double opacity) const;

    std::function<void()> onPressed_;
    bool showRendered_ = false;
    bool pressed_ = false;
    std::unique_ptr<ClockAnimation> fade_;
};

class DiffComparisonPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAppBarHeight = 56;

    explicit DiffComparisonPage(DiffComparisonParams params, QWidget* parent = nullptr);
    ~DiffComparisonPage() override;

    DiffComparisonController& controller() const { return *controller_; }
    // The panel's callback: stores the pair and, when both sides are set,
    // compares it after the current frame.
    void onFilesSelected(const Ref<DiffFileInfo>& left, const Ref<DiffFileInfo>& right);
    // The app bar's back: back in the history when there is a page to go to.
    void goBack();

    QString titleText() const;
    FileSelectionPanel* panel() const { return panel_; }
    // Null while hidden.
    DiffViewToggle* viewToggle() const;
    TapArea* backButton() const { return back_; }
    // The view of the compare area now.
    QWidget* content() const { return content_; }
    QColor backgroundColor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyleTitle();
    void scheduleComparison();
    void rebuild();
    QWidget* makeContent(QWidget* parent) const;
    // What the compare area shows, to tell whether it must be made again.
    QString contentKey() const;
    bool handleShortcut(QKeyEvent* event);

    DiffComparisonParams params_;
    DiffComparisonController* controller_ = nullptr;
    QWidget* themeRoot_ = nullptr;
    TapArea* back_ = nullptr;
    QLabel* title_ = nullptr;
    DiffViewToggle* toggle_ = nullptr;
    FileSelectionPanel* panel_ = nullptr;
    QWidget* contentArea_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    QWidget* content_ = nullptr;
    QString contentKey_;
};

} // namespace mofan
