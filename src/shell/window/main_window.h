#pragma once
// The application's one top-level window: frameless (the pages draw their own
// title bar), titled with the product name, hosting the current root content.
#include <QPointer>
#include <QWidget>

namespace mofan {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Replaces the content (a relaunch builds a new root view).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    static MainWindow* instance();

Q_SIGNALS:
    void contentChanged();

private:
    QPointer<QWidget> content_;
};

} // namespace mofan
