/*
 * Creates test files under a temporary directory and returns their full path.
 */
#include "model_test_util.h"

#include <fstream>

namespace tk::ide::test {

std::string TempDir::Write(const std::string& relative, std::string_view bytes) const {
    std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    // Binary keeps the line ends exactly as given.
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.generic_string();
}

} // namespace tk::ide::test
