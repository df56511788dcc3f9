#pragma once
// The page shown for a location whose page is not available: a plain page
// named after the location (no made-up content).
#include <QWidget>

namespace mofan {

class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    enum class Kind { notBuilt, notFound };
    PlaceholderPage(const QString& path, Kind kind, QWidget* parent = nullptr);

    QString path() const { return path_; }
    Kind kind() const { return kind_; }
    QString text() const;

private:
    QString path_;
    Kind kind_;
};

} // namespace mofan
