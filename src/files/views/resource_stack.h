#pragma once
// The first three selected files fanned out like cards: item i (from 0) is
// turned by 8·i degrees and moved 5·i pixels right and down, later items
// over earlier ones.
#include "files/models/user_resource.h"

#include <QList>
#include <QWidget>

namespace mofan {

class ResourcePicture;

class ResourceStack : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemSize = 100;
    static constexpr int kMaxItems = 3;
    static constexpr double kTurnDegrees = 8;
    static constexpr int kShift = 5;

    explicit ResourceStack(const UserResourceList& selection, QWidget* parent = nullptr);

    qsizetype itemCount() const { return pictures_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ResourcePicture*> pictures_;
};

} // namespace mofan
