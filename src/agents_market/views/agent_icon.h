#pragma once
// The icon of a market category or card in a square box with rounded
// corners: the local file when `icon` names a file shipped in the app's
// assets (a relative path under "assets/", no ".." step), else the network
// image of `remoteIcon` through the app's image cache with a spinner while it
// loads, else (and when neither can be had) an empty box. The icon is scaled
// to fit the box.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

namespace mofan {

class LoadingSpinner;

class AgentIcon : public QWidget {
    Q_OBJECT
public:
    enum class Source { empty, localFile, loading, network };

    AgentIcon(const QString& icon, const QString& remoteIcon, int size, QWidget* parent = nullptr);

    // Clips the icon to a circle, as an avatar.
    void setCircular(bool circular);

    Source source() const { return source_; }
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> load(QPointer<AgentIcon> self, QString url);
    void show(Source source, QImage image);

    bool circular_ = false;
    Source source_ = Source::empty;
    QImage image_;
    LoadingSpinner* spinner_ = nullptr;
};

} // namespace mofan
