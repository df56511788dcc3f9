#pragma once
// The ".env" file of the app's assets: KEY=VALUE lines read once at start-up
// into one process-wide map. BASE_URL and WEBSITE_URL are read from the map
// when first asked for; a key the file lacks is an error at that point.
#include <QHash>
#include <QString>

#include <optional>
#include <stdexcept>

namespace mofan {

class EnvironmentFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EnvironmentFile {
public:
    static EnvironmentFile& instance();

    // Reads the file into the map. A missing, unreadable or empty file throws
    // EnvironmentFileError and leaves the map as it was.
    void load(const QString& path);
    // The map from a file's text: blank lines and lines starting with '#' are
    // skipped, keys and values trimmed, one pair of enclosing quotes dropped.
    static QHash<QString, QString> parse(const QString& text);
    void setValues(QHash<QString, QString> values);

    bool isLoaded() const { return loaded_; }
    bool contains(const QString& key) const { return values_.contains(key); }
    // The value of a key; throws EnvironmentFileError naming a missing key.
    QString value(const QString& key) const;
    std::optional<QString> find(const QString& key) const;

    // Base address of the server API.
    QString baseUrl();
    // The product web site, opened from the update hint.
    QString websiteUrl();
    // The online help document ("HELP_URL"), opened from the user menu;
    // nothing when the file names none.
    std::optional<QString> helpUrl() const;
    // The outside page-reading service ("PAGE_READER_BASE_URL") that reads
    // the pages a creation's server asks for: a GET of this address followed
    // by a page's full address answers with the page's text; nothing when
    // the file names none.
    std::optional<QString> pageReaderBaseUrl() const;
    // The outside AI-text detector's web page ("AI_DETECTOR_URL"), which
    // instant creation drives in its web view and offers to open in the
    // browser; nothing when the file names none.
    std::optional<QString> aiDetectorUrl() const;

private:
    QHash<QString, QString> values_;
    bool loaded_ = false;
    std::optional<QString> baseUrl_;
    std::optional<QString> websiteUrl_;
};

} // namespace mofan
