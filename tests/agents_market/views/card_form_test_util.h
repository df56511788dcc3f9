#pragma once
// Builders of card field definitions and the user's ways into the card form's
// fields, shared by the card form tests.
#include "agents_market/models/ai_card.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

#include <utility>
#include <vector>

namespace mofan::test {

struct CardFieldDraft {
    QString kind {};
    QString key {};
    QString name {};
    bool required = false;
    std::int64_t min = 0;
    std::int64_t max = 100;
    std::vector<std::pair<QString, QString>> options {}; // optionKey, optionValue
    QString description {};
    std::int64_t maxLens = 3;
};

inline AIConfig cardField(const CardFieldDraft& draft)
{
    AIConfig config;
    config.id = QStringLiteral("cfg-") + draft.key;
    config.configName = draft.name.isEmpty() ? draft.key : draft.name;
    config.configKey = draft.key;
    config.required = draft.required;
    config.configType = draft.kind;
    config.description = draft.description;
    config.min = draft.min;
    config.max = draft.max;
    config.maxLens = draft.maxLens;
    int n = 0;
    for (const auto& [optionKey, optionValue] : draft.options)
        config.aiOptions.append({QStringLiteral("opt-%1").arg(++n), config.id, optionKey, optionValue});
    return config;
}

inline AICard cardWithFields(const std::vector<CardFieldDraft>& drafts)
{
    AICard card;
    card.id = QStringLiteral("card-1");
    card.title = QStringLiteral("灵感卡片");
    for (const CardFieldDraft& draft : drafts)
        card.aiConfigs.append(cardField(draft));
    return card;
}

// Text typed through the input method: how characters outside the basic
// plane reach a field.
inline void commitText(QWidget* editor, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(editor, &event);
}

} // namespace mofan::test
