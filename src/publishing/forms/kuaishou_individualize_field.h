#pragma once
// The three switches of a Kuaishou post's individual settings ("downloadType",
// "disableNearbyShow", "allowSameFrame"), first {false, false, true}. A
// record with its individualize text sets each switch to that text's value
// of the same key, false when the key is missing. The Kuaishou form shows and
// changes them.
#include "publishing/models/view_kuaishou_entity.h"
#include "records/ordered_map.h"

#include <QWidget>

namespace mofan {

class KuaishouIndividualizeField : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSwitchKeys[] = {"downloadType", "disableNearbyShow", "allowSameFrame"};

    explicit KuaishouIndividualizeField(ViewKuaishouEntity record, QWidget* parent = nullptr);

    const ViewKuaishouEntity& record() const { return record_; }
    const OrderedMap<QString, bool>& switches() const { return switches_; }
    bool isOn(const QString& key) const;
    // Sets one of the three switches; other keys are ignored.
    void setSwitch(const QString& key, bool on);

Q_SIGNALS:
    void switchesChanged();

private:
    ViewKuaishouEntity record_;
    OrderedMap<QString, bool> switches_;
};

} // namespace mofan
