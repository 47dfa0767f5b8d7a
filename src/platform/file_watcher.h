#pragma once
// Tells whoever asked when a file changes on disk. A backend reports what
// it sees through Notify; a report may come twice, late, or for a write of
// our own, so a listener compares the file's stamp before it acts.

#include <functional>
#include <string>
#include <vector>

namespace tk {

class FileWatcher {
public:
    using Id = int;
    virtual ~FileWatcher() = default;

    // `path` as the file system resolves it. Returns the id for Unwatch.
    Id Watch(const std::string& path, std::function<void()> changed);
    void Unwatch(Id id);
    std::vector<std::string> watchedPaths() const;

    // A change of `path` seen by the backend (or staged by a test).
    void Notify(const std::string& path);

protected:
    // The backend's hooks: the first watch of a path and the last one gone.
    virtual void StartWatching(const std::string&) {}
    virtual void StopWatching(const std::string&) {}

private:
    struct Entry {
        Id id;
        std::string path;
        std::function<void()> changed;
    };
    bool watching(const std::string& path) const;
    std::vector<Entry> entries_;
    Id next_ = 1;
};

} // namespace tk
