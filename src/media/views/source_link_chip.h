#pragma once
// The pill that names where a viewer's item comes from: the host of its page
// in white on dark grey, a lighter grey while the pointer is over it (200 ms);
// a click opens the page in the browser.
#include "kit/hover/tap_area.h"

#include <QString>

#include <memory>

namespace mofan {

class ClockAnimation;

class SourceLinkChip : public TapArea {
    Q_OBJECT
public:
    static constexpr qint64 kHoverMs = 200;

    explicit SourceLinkChip(QString url, QWidget* parent = nullptr);
    ~SourceLinkChip() override;

    const QString& url() const { return url_; }
    // The host shown.
    QString text() const;
    // The fill now, between the two greys.
    QColor fill() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged(bool hovered) override;
    void tap() override;

private:
    QFont textFont() const;

    QString url_;
    QString text_;
    std::unique_ptr<ClockAnimation> hover_;
};

// Opens a source page from a click (on a viewer's large view or its chip);
// an address the browser cannot take only prints a line to the console.
void openSourcePage(const QString& address);

} // namespace mofan
