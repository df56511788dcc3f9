#pragma once
// The small floating list that the translate and switch-style rows of an AI
// assistant block open beside themselves, in the window's overlay: a title,
// then one row per option. A tap on a row closes it and hands the option's
// label on in the next frame; a press anywhere outside it closes it without
// a choice (a handler that sees every press of the application, registered
// 100 ms after opening so the opening press does not close it).
#include "core/clock/timer_handle.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace mofan {

class ClockAnimation;
class OverlayLayer;

class AiScenarioSubmenu : public QObject {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 180;
    static constexpr int kPanelMargin = 8; // on the panel's left
    // From the anchor's right end to the panel's left edge.
    static constexpr int kLeftOfAnchorEnd = 190;
    static constexpr int kBelowAnchorTop = 40;
    static constexpr int kAboveAnchorTop = 160;
    // From this many options on the list opens above the row.
    static constexpr int kOptionsOpeningAbove = 6;
    static constexpr qint64 kHandlerDelayMs = 100;
    static constexpr qint64 kEntranceMs = 150;
    static constexpr double kEntranceScale = 0.95;
    static inline const QString kLanguageTitle = QStringLiteral("选择语言");
    static inline const QString kStyleTitle = QStringLiteral("选择风格");

    ~AiScenarioSubmenu() override;

    // Where the panel's box (its left margin included) lies in the overlay.
    QPoint origin() const { return origin_; }
    // The card, its title and its option rows (named after their labels).
    QWidget* panel() const { return panel_; }
    QString title() const { return title_; }
    QStringList options() const { return options_; }
    bool isClosed() const { return closed_; }
    bool hasPointerHandler() const { return handlerInstalled_; }
    // The entrance: 0 at opening, 1 once it has run.
    double entrance() const;

    // Chooses an option as its row's tap does.
    void choose(const QString& label);
    // Takes the panel away; a second call does nothing.
    void close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend QPointer<AiScenarioSubmenu> showScenarioSubmenu(QWidget*, std::function<void(const QString&)>,
                                                           const QStringList&, QWidget*);
    AiScenarioSubmenu(QWidget* view, std::function<void(const QString&)> onSelected, QStringList options);
    bool open(QWidget* anchor);
    void installHandler();
    void removeHandler();
    void finishIfDone();

    QPointer<QWidget> view_;
    std::function<void(const QString&)> onSelected_;
    QStringList options_;
    QString title_;
    QPoint origin_;
    QPointer<QWidget> entry_;
    QPointer<QWidget> panel_;
    QPointer<OverlayLayer> overlay_;
    bool closed_ = false;
    bool handlerInstalled_ = false;
    bool choicePending_ = false;
    std::unique_ptr<ClockAnimation> entranceAnimation_;
    TimerHandle handlerLater_;
    TimerHandle selectedLater_;
};

// Opens the submenu of `options` beside `anchor` (a row of the block view
// `view`'s menu) and hands a chosen label to `onSelected`. Null when the
// anchor or the window's overlay cannot be found; the submenu deletes
// itself once it has closed.
QPointer<AiScenarioSubmenu> showScenarioSubmenu(QWidget* view, std::function<void(const QString&)> onSelected,
                                                const QStringList& options, QWidget* anchor);

} // namespace mofan
