#pragma once
// A handle on the keyboard focus of one input, which callers can hold without
// holding the widget: request the focus, hear focus changes, and answer key
// events before the input sees them (an Escape trap). The input it is
// attached to may die first; the node then reports no focus and stays usable.
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace mofan {

class FocusNode : public QObject {
    Q_OBJECT
public:
    enum class KeyResult { handled, ignored };
    using KeyHandler = std::function<KeyResult(const QKeyEvent& event)>;

    explicit FocusNode(QObject* parent = nullptr);
    ~FocusNode() override;

    void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }

    // Binds the node to the widget that takes the focus (one at a time).
    void attach(QWidget* widget);
    void detach(QWidget* widget);
    QWidget* widget() const;

    bool hasFocus() const;
    void requestFocus();
    void unfocus();

Q_SIGNALS:
    void focusChanged(bool hasFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> widget_;
    KeyHandler keyHandler_;
};

} // namespace mofan
