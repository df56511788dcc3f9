#pragma once
// Holds the find panel over the top right corner of the editor (52 from its
// top, 40 from its right) while it is open. The panel itself comes from the
// builder the application gives; it closes itself through onDismiss, which
// gives the keys back to the editor.
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace mofan {

class EditorState;
class EditorWidget;

using FindPanelBuilder = std::function<QWidget*(EditorState&, std::function<void()> onDismiss, QWidget* parent)>;

class FindPanelHost : public QObject {
    Q_OBJECT

public:
    FindPanelHost(EditorWidget& editor, FindPanelBuilder builder);
    ~FindPanelHost() override;

    // Opens the panel (an open one stays as it is); nothing without a builder.
    void open();
    void dismiss();
    bool hasBuilder() const { return static_cast<bool>(builder_); }
    QWidget* panel() const { return panel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<EditorWidget> editor_;
    FindPanelBuilder builder_;
    QPointer<QWidget> panel_;
};

} // namespace mofan
