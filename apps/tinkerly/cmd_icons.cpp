// tinkerly icons FILE [--extract DIR]: the icons an icon file, executable or
// bitmap holds, one image a line (index, size, colour depth), read by the
// same readers the icon clipper uses; --extract writes each image as a PNG.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "cli.h"
#include "files/std_path.h"
#include "iconfile/icon_file.h"
#include "iconfile/png_codec.h"

namespace tk::cli {

namespace {

bool WriteFile(Io& io, const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        io.err << "tinkerly: " << Utf8Path(path) << ": cannot write: " << std::strerror(errno)
               << "\n";
        return false;
    }
    return true;
}

} // namespace

int RunIcons(Io& io, Args args) {
    std::string extractDir;
    bool extract = TakeOption(args, "--extract", extractDir);
    if (args.size() != 1 || !UnknownOption(args).empty())
        return UsageError(io, "usage: tinkerly icons FILE [--extract DIR]");
    const std::string& path = args[0];
    std::string bytes;
    if (!ReadInput(io, path, bytes))
        return 1;
    icons::IconFile file;
    try {
        file = icons::ReadIconFile(bytes);
    } catch (const icons::IconError& e) {
        io.err << "tinkerly: " << path << ": " << e.what() << "\n";
        return 1;
    }
    std::filesystem::path dir = StdPath(extractDir);
    if (extract) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            io.err << "tinkerly: " << extractDir << ": " << ec.message() << "\n";
            return 1;
        }
    }
    const std::string stem = Utf8Path(StdPath(path).stem());
    const bool executable =
        file.kind != icons::IconFileKind::Ico && file.kind != icons::IconFileKind::Bmp;
    int status = 0;
    int index = 0;
    for (const icons::IconGroup& group : file.groups) {
        for (const icons::IconEntry& entry : group.entries) {
            const int i = index++;
            if (!entry.image) {
                io.err << "tinkerly: " << path << ": image " << i << ": " << entry.error << "\n";
                status = 1;
                continue;
            }
            const icons::Image& img = *entry.image;
            io.out << i << " " << img.width << "x" << img.height << " " << img.bitCount << "-bit"
                   << (img.png ? " png" : "");
            if (executable)
                io.out << " group " << group.name;
            io.out << "\n";
            if (extract && !WriteFile(io, dir / StdPath(stem + "-" + std::to_string(i) + ".png"),
                                      icons::EncodePng(img)))
                status = 1;
        }
    }
    return status;
}

} // namespace tk::cli
