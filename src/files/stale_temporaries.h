#pragma once
// The temporaries that killed rewrites left behind, found by listing each
// folder once per file system rather than once per file rewritten: a run
// over thousands of files in one folder would otherwise read the folder
// thousands of times.

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace tk {

class FileSystem;

class StaleTemporaries {
public:
    // The names (no folder) of the temporaries of `fileName` in `directory`
    // ("" for the current one). The folder is listed the first time any of
    // its files is asked about; each name is handed out once. A folder that
    // cannot be listed has none.
    std::vector<std::string> Take(FileSystem& fs, const std::string& directory,
                                  const std::string& fileName);

private:
    using ByFile = std::unordered_map<std::string, std::vector<std::string>>;

    std::mutex mutex_;
    std::unordered_map<std::string, ByFile> folders_;
};

} // namespace tk
