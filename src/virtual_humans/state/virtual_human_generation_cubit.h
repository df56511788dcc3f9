#pragma once
// The state holder of the one-click generation of a whole virtual human: the
// creation domains to choose from (loaded when asked; a failure only tells
// the console and leaves none), and the generation request with its progress
// and the persona the server wrote and stored.
#include "virtual_humans/models/domain_option.h"
#include "virtual_humans/models/virtual_human.h"
#include "virtual_humans/services/virtual_human_api.h"

#include "core/state/cubit.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mofan {

struct VirtualHumanGenerationState {
    // None until the domains have loaded.
    Nullable<QList<DomainOption>> domainOptions;
    bool isGenerating = false;
    // The persona of the last successful generation.
    Nullable<VirtualHuman> generated;
};
MOFAN_RECORD(VirtualHumanGenerationState, domainOptions, isGenerating, generated)

class VirtualHumanGenerationCubit : public Cubit<VirtualHumanGenerationState> {
public:
    static inline const QString kFailed = QStringLiteral("生成失败");
    static inline const QString kFailedPrefix = QStringLiteral("生成失败：");

    explicit VirtualHumanGenerationCubit(VirtualHumanApi api = {});

    QCoro::Task<> loadDomains();
    // "/api/v1/ai/generate-complete-virtual-human". None once the persona is
    // in the state, else the text to show: the server's message for a
    // refusal (kFailed without one), kFailedPrefix and the error when
    // something threw or the reply could not be read.
    QCoro::Task<std::optional<QString>> generate(QString description, QString avatar, QStringList domainIds);

private:
    VirtualHumanApi api_;
};

} // namespace mofan
