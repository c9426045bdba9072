#pragma once

// What a folder holds, to tell whether anything in it changed: every entry
// below it with its type, size, modification time and, for regular files of
// up to 16 MiB that can be read, a hash of its bytes. Nothing is followed: a
// symbolic link is described by its target's name.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <map>
#include <string>

#include <sys/stat.h>

namespace testing_support {

using FolderState = std::map<std::string, std::string>; // relative path -> description

inline std::string describeEntry(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return "gone";
    std::string kind = S_ISREG(info.st_mode) ? "file" : S_ISDIR(info.st_mode) ? "folder"
                     : S_ISLNK(info.st_mode) ? "link to " + QFileInfo(path).symLinkTarget().toStdString()
                                             : "other";
    std::string text = kind + ", mode " + std::to_string(info.st_mode & 07777);
    if (S_ISREG(info.st_mode)) {
        text += ", " + std::to_string(info.st_size) + " bytes, modified "
                + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
        QFile file(path);
        if (info.st_size <= (16 << 20) && file.open(QIODevice::ReadOnly))
            text += ", sha1 " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex().toStdString();
    }
    return text;
}

inline FolderState folderState(const QString &folder)
{
    FolderState state;
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        state[QDir(folder).relativeFilePath(path).toStdString()] = describeEntry(path);
    }
    return state;
}

// The names in a folder, without descending into it.
inline QStringList entryNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace testing_support
