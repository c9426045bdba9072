/*
 * Keeps named resources in one vector, searched from front to back; the pointer that a lookup
 * returns aims into that vector, so it holds only until the next add or clear.
 */
#include "platform/registry.h"

namespace platform {

ResourceRegistry &ResourceRegistry::instance()
{
    static ResourceRegistry registry;
    return registry;
}

void ResourceRegistry::add(const QString &name, const QString &valueType, std::initializer_list<QByteArray> pieces)
{
    if (find(name))
        return;
    QByteArray value;
    for (const QByteArray &piece : pieces)
        value += piece;
    entries_.push_back({name, valueType.toUpper(), value});
}

const Resource *ResourceRegistry::find(const QString &name) const
{
    for (const Resource &entry : entries_)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

} // namespace platform
