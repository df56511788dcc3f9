#pragma once
// A hot source's logo from the assets at a square size; nothing is drawn for
// a key without a shipped logo.
#include <QPixmap>
#include <QWidget>

namespace mofan {

class HotSourceLogo : public QWidget {
    Q_OBJECT
public:
    HotSourceLogo(const QString& sourceKey, int size, QWidget* parent = nullptr);

    QString sourceKey() const { return sourceKey_; }
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString sourceKey_;
    QPixmap picture_;
};

// The logo picture of a source (loaded once); null without a shipped logo.
QPixmap hotSourceLogoPicture(const QString& sourceKey);

// Starts reading the logos of `sourceKeys` on a worker thread, so that the
// cards built once their data has come find them read. A logo asked for
// before its reading is done is read where it is asked for, as without this.
void prepareHotSourceLogos(const QStringList& sourceKeys);

} // namespace mofan
