#pragma once
// An overlay entry that shows a floating list or panel at a place relative to
// an anchor view (select lists, suggestion lists). The panel keeps its place
// when the window or the anchor changes size. With `onDismiss` a transparent
// layer covers the window and a press beside the panel calls it (and Escape
// too when the entry takes the focus); without it only the panel (and the
// room of its shadow) takes the pointer, and `onPressOutside` hears a press
// anywhere beside the panel and the anchor. A dismiss layer may be tinted
// (a scrim), and the entry may fade in. The owner removes the entry when its
// list closes and when it goes itself.
#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class ClockAnimation;

class AnchoredPanelEntry : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QWidget* anchor = nullptr;
        QWidget* panel = nullptr; // owned by the entry
        QPoint offset {};         // from the anchor's top-left corner
        // The panel's size; by default as wide as the anchor, as high as the panel wants.
        std::optional<int> width {};
        std::optional<int> height {};
        std::function<void()> onDismiss {};
        std::function<void()> onPressOutside {};
        bool takeFocus = false;
        QMargins decorationMargins {}; // room around the panel for its shadow
        QColor barrier {};             // laid over the window by the dismiss layer
        qint64 fadeInMs = 0;           // fades in with an ease-out curve
    };

    // Inserts the entry into the overlay layer of the anchor's window.
    static AnchoredPanelEntry* show(Params params);
    // Takes the entry out of its overlay layer (it is deleted later).
    void remove();

    QWidget* panel() const { return params_.panel; }
    QWidget* anchor() const { return anchor_; }
    bool hasDismissLayer() const { return bool(params_.onDismiss); }
    // Places the panel again (after the anchor moved or the panel's wanted size changed).
    void place();
    // Moves the panel to another place relative to its anchor.
    void setOffset(QPoint offset);

    ~AnchoredPanelEntry() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AnchoredPanelEntry(Params params);

    Params params_;
    QPointer<QWidget> anchor_; // may go before the entry
    std::unique_ptr<ClockAnimation> fade_;
    bool removed_ = false;
};

} // namespace mofan
