#pragma once
// What a drive list offers on this file system: the root and the mount
// points a person keeps files on (system mounts such as /proc left out).

#include <string>
#include <string_view>
#include <vector>

namespace tk {

// "/" first, then the other mount points in the order listed.
std::vector<std::string> FileSystemRoots();

// The same from the text of a mounts table (/proc/self/mounts format).
std::vector<std::string> RootsFromMountTable(std::string_view table);

} // namespace tk
