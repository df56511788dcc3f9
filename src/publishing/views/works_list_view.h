#pragma once
// The grid of works that fills the creation page in its grid view; picking a
// work calls the selection callback. The list comes with publishing; for now
// it is empty.
#include "workspace/models/view_entity.h"

#include <QWidget>

#include <functional>

namespace mofan {

class WorksListView : public QWidget {
    Q_OBJECT
public:
    using OnSelect = std::function<void(const ViewEntity& work)>;

    explicit WorksListView(OnSelect onSelect, QWidget* parent = nullptr)
        : QWidget(parent), onSelect_(std::move(onSelect))
    {
    }

    // What a pick in the list does.
    void select(const ViewEntity& work)
    {
        if (onSelect_)
            onSelect_(work);
    }

private:
    OnSelect onSelect_;
};

} // namespace mofan
