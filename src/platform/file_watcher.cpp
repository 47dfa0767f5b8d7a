#include "platform/file_watcher.h"

#include <algorithm>

namespace tk {

bool FileWatcher::watching(const std::string& path) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.path == path; });
}

FileWatcher::Id FileWatcher::Watch(const std::string& path, std::function<void()> changed) {
    bool first = !watching(path);
    Id id = next_++;
    entries_.push_back({id, path, std::move(changed)});
    if (first)
        StartWatching(path);
    return id;
}

void FileWatcher::Unwatch(Id id) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    if (it == entries_.end())
        return;
    std::string path = it->path;
    entries_.erase(it);
    if (!watching(path))
        StopWatching(path);
}

std::vector<std::string> FileWatcher::watchedPaths() const {
    std::vector<std::string> paths;
    for (const Entry& e : entries_)
        if (std::find(paths.begin(), paths.end(), e.path) == paths.end())
            paths.push_back(e.path);
    return paths;
}

void FileWatcher::Notify(const std::string& path) {
    // A listener may watch or unwatch (reloading, closing) while it is told.
    std::vector<Id> ids;
    for (const Entry& e : entries_)
        if (e.path == path)
            ids.push_back(e.id);
    for (Id id : ids) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.id == id; });
        if (it == entries_.end())
            continue;
        std::function<void()> changed = it->changed;
        changed();
    }
}

} // namespace tk
