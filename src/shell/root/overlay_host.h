#pragma once
// The application-wide overlay layer: the page content fills the host, and
// floating entries (select lists, popovers, progress overlays) are inserted
// above it. The control that inserts an entry removes it when it closes.
// OverlayHost::global() is the host of the current root view.
#include <QList>
#include <QPointer>
#include <QWidget>

namespace mofan {

class OverlayHost : public QWidget {
    Q_OBJECT
public:
    explicit OverlayHost(QWidget* parent = nullptr);
    ~OverlayHost() override;

    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // Shows the entry above the content and every earlier entry. With
    // `fillHost` it covers the whole host and follows its size (barriers,
    // full-window overlays); otherwise the caller places it.
    void insert(QWidget* entry, bool fillHost = false);
    // Takes the entry out and deletes it later; unknown entries are ignored.
    void remove(QWidget* entry);
    QList<QWidget*> entries() const;

    // Makes this the host that global() gives.
    void makeGlobal();
    static OverlayHost* global();
    // The nearest host above the widget, else the global one.
    static OverlayHost* of(const QWidget* widget);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> widget;
        bool fills = false;
    };
    QPointer<QWidget> content_;
    QList<Entry> entries_;
};

} // namespace mofan
