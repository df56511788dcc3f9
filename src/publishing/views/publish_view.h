#pragma once
// The publish view that fills the creation page when the publishing state
// asks for it, given that state's publish data. Its forms come with
// publishing; for now it is empty.
#include "records/json.h"

#include <QWidget>

namespace mofan {

class PublishView : public QWidget {
    Q_OBJECT
public:
    explicit PublishView(Json publishData, QWidget* parent = nullptr)
        : QWidget(parent), publishData_(std::move(publishData))
    {
    }
    const Json& publishData() const { return publishData_; }

private:
    Json publishData_;
};

} // namespace mofan
