/*
 * Sorts a folder's leftover temporaries by owning file on the first request, then answers from
 * that map under one mutex, removing what it hands out.
 */
#include "files/stale_temporaries.h"

#include "files/file_system.h"
#include "files/replace_session.h"
#include "text/basic_error.h"

namespace tk {

std::vector<std::string> StaleTemporaries::Take(FileSystem& fs, const std::string& directory,
                                                const std::string& fileName) {
    std::lock_guard<std::mutex> hold(mutex_);
    // The entry is made before the listing, so a folder that failed to list stays empty and is not
    // tried again.
    auto [folder, fresh] = folders_.try_emplace(directory);
    if (fresh) {
        std::vector<std::string> names;
        if (!ResumeNext([&] {
                names = fs.List(directory.empty() ? "." : directory,
                                "*" + std::string(ReplaceSession::kTempMark) + "*");
            }))
            return {};
        for (std::string& name : names) {
            // The suffix is 10 bytes: "a.txt.tk~Ab12Cd" (15) is cut at 5, giving "a.txt"; a name
            // under 10 bytes gets an empty owner and fails the test below.
            std::size_t cut = name.size() >= ReplaceSession::kTempSuffix
                                  ? name.size() - ReplaceSession::kTempSuffix
                                  : 0;
            std::string owner = name.substr(0, cut);
            if (ReplaceSession::IsTemporaryOf(name, owner))
                folder->second[owner].push_back(std::move(name));
        }
    }
    auto file = folder->second.find(fileName);
    if (file == folder->second.end())
        return {};
    std::vector<std::string> names = std::move(file->second);
    folder->second.erase(file);
    return names;
}

} // namespace tk
