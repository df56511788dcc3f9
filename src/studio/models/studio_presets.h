#pragma once
// The 100 scenario templates of one-click studio generation, each stored as
// "name|description|goal|audience" and shown ten to a batch.
#include <QList>
#include <QString>

#include <stdexcept>

namespace mofan {

struct StudioPreset {
    QString name;
    QString description;
    QString goal;
    QString audience;
    bool operator==(const StudioPreset&) const = default;
};

// Not four parts at "|".
class InvalidPresetEntry : public std::invalid_argument {
public:
    explicit InvalidPresetEntry(const QString& entry);
    const QString& message() const { return message_; }

private:
    QString message_;
};

inline constexpr int kStudioPresetBatchSize = 10;

// Throws InvalidPresetEntry ("Invalid preset entry: " and the entry).
StudioPreset parseStudioPreset(const QString& entry);
// The stored texts, in order.
QList<QString> studioPresetEntries();
// Every entry parsed, in order.
QList<StudioPreset> parseStudioPresets(const QList<QString>& entries);
// Ten to a batch, a remainder one more, at least one.
int studioPresetBatchCount(qsizetype presets);

} // namespace mofan
