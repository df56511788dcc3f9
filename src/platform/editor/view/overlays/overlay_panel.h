#pragma once
// The box every overlay of the editor draws on: a rounded surface-coloured
// panel with a thin outline, laid over the editor's window. It can close on
// a press outside itself, and reports its closing once.
#include <QFrame>
#include <QPointer>

#include <functional>

namespace mofan {

class EditorWidget;

class OverlayPanel : public QFrame {
    Q_OBJECT

public:
    // The panel lies in the window of `editor`, above its children, and
    // closes when the editor goes.
    explicit OverlayPanel(EditorWidget& editor);
    ~OverlayPanel() override;

    // A mouse press outside the panel (and outside `alsoInside`, when given)
    // closes it.
    void setClosesOnOutsidePress(bool closes, QWidget* alsoInside = nullptr);
    // Escape, wherever it is pressed, closes the panel.
    void setClosesOnEscape(bool closes);
    // While the panel is open its editor's own key handling is suspended;
    // with `keepFocus` the editor also keeps showing its focus and gets the
    // keys back when the panel closes.
    void holdEditorKeys(bool keepFocus);
    // Runs `run` with the editor's keys given back for its length (an event
    // the editor is to handle itself).
    void lendEditorKeys(const std::function<void()>& run);
    // Runs once, when the panel closes or is destroyed.
    void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }
    // Hides the panel, runs the close callback and deletes it later.
    void close();
    bool isClosing() const { return closing_; }
    // Places the panel (at its current size) under `anchor` (window
    // coordinates), or over it when the window has no room below; when it
    // fits on neither side, on the roomier one and only as tall as that
    // allows. Its left edge at the anchor's, kept inside the window. True
    // when it opened upwards.
    bool placeAt(const QRectF& anchor, int gap);
    // Invalid colours: the theme's surface and divider.
    void setPanelColors(QColor background, QColor outline);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void finish();

    void watchApplication();

    bool closesOnOutsidePress_ = false;
    bool closesOnEscape_ = false;
    QPointer<EditorWidget> ownerEditor_;
    QPointer<EditorWidget> heldEditor_; // the editor while its keys are held
    bool keepsEditorFocus_ = false;
    bool keysLent_ = false;
    QPointer<QWidget> alsoInside_;
    bool closing_ = false;
    std::function<void()> onClosed_;
    QColor background_;
    QColor outline_;
};

} // namespace mofan
