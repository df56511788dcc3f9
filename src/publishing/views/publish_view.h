#pragma once
// The publish view that fills the creation page while a publish run of the
// selected document goes on. Its content comes with publishing; for now it
// is empty.
#include "records/maybe.h"
#include "workspace/models/view_entity.h"

#include <QWidget>

namespace mofan {

class PublishView : public QWidget {
    Q_OBJECT
public:
    explicit PublishView(Nullable<ViewEntity> document, QWidget* parent = nullptr)
        : QWidget(parent), document_(std::move(document))
    {
    }
    const Nullable<ViewEntity>& document() const { return document_; }

private:
    Nullable<ViewEntity> document_;
};

} // namespace mofan
