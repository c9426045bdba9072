#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <vector>

namespace platform {

// One named resource: a window's form description, the application icon.
struct Resource {
    QString name;
    QString valueType; // kept in upper case
    QByteArray value;
};

// The process-wide registry of named resources. Entries keep the order in
// which they were added; the first entry of a name is the one that counts.
class ResourceRegistry {
public:
    static ResourceRegistry &instance();

    // Appends an entry whose value is the pieces joined in order. An entry of
    // the same name already present is kept and the new one is ignored.
    void add(const QString &name, const QString &valueType, std::initializer_list<QByteArray> pieces);

    const Resource *find(const QString &name) const;
    const std::vector<Resource> &entries() const { return entries_; }

    void clear() { entries_.clear(); }

private:
    std::vector<Resource> entries_;
};

} // namespace platform
