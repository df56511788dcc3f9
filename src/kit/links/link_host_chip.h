#pragma once
// A small grey chip with the host of a link ("www." dropped, cut after 10
// characters); pressing it opens the link in the browser.
#include <QString>
#include <QWidget>

namespace mofan {

class LinkHostChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxHostLength = 10;

    // The label for an address: its host without a leading "www.", cut to 10
    // characters followed by "..."; "" when the text is no address with a host.
    static QString labelFor(const QString& address);

    LinkHostChip(QString address, QString label, QWidget* parent = nullptr);

    const QString& address() const { return address_; }
    const QString& label() const { return label_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont labelFont() const;

    QString address_;
    QString label_;
};

// The chip for an address, or an empty widget of size 0 x 0 when the text has
// no host.
QWidget* linkHostChipLabel(const QString& address, QWidget* parent = nullptr);

} // namespace mofan
