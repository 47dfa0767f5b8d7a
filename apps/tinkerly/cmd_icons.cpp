// tinkerly icons FILE [--extract DIR]: the icons an icon file, executable or
// bitmap holds, one image a line (index, size, colour depth), read by the
// same readers the icon clipper uses; --extract writes each image as a PNG.

#include <ostream>

#include "cli.h"
#include "files/file_system.h"
#include "files/path.h"
#include "iconfile/icon_file.h"
#include "iconfile/png_codec.h"
#include "text/basic_error.h"

namespace tk::cli {

namespace {

bool WriteFile(Io& io, const std::string& path, const std::string& bytes) {
    try {
        io.fs.ReplaceFile(path, bytes);
        return true;
    } catch (const BasicError& e) {
        Fail(io, path, e);
        return false;
    }
}

// The file's name without its folder and its last extension.
std::string StemOf(const std::string& path) {
    std::string name = FileNameOf(ToSlashes(path));
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

int RunIcons(Io& io, Args args) {
    std::string extractDir;
    bool extract = TakeOption(args, "--extract", extractDir);
    if (args.size() != 1 || !UnknownOption(args).empty())
        return UsageError(io, "usage: tinkerly icons FILE [--extract DIR]");
    const std::string& path = args[0];
    FileBytes bytes;
    if (!ReadInput(io, path, bytes))
        return kError;
    icons::IconFile file;
    try {
        file = icons::ReadIconFile(bytes.view());
    } catch (const icons::IconError& e) {
        return Fail(io, path, e.what());
    }
    if (extract) {
        try {
            io.fs.MakeDirectories(extractDir);
        } catch (const BasicError& e) {
            return Fail(io, extractDir, e);
        }
    }
    const std::string stem = StemOf(path);
    const bool executable =
        file.kind != icons::IconFileKind::Ico && file.kind != icons::IconFileKind::Bmp;
    int status = kNothingToReport;
    int index = 0;
    for (const icons::IconGroup& group : file.groups) {
        for (const icons::IconEntry& entry : group.entries) {
            const int i = index++;
            if (!entry.image) {
                Fail(io, path, "image " + std::to_string(i) + ": " + entry.error);
                status = kError;
                continue;
            }
            const icons::Image& img = *entry.image;
            io.out << i << " " << img.width << "x" << img.height << " " << img.bitCount << "-bit"
                   << (img.png ? " png" : "");
            if (executable)
                io.out << " group " << group.name;
            io.out << "\n";
            if (extract &&
                !WriteFile(io, JoinPath(extractDir, stem + "-" + std::to_string(i) + ".png"),
                           icons::EncodePng(img)))
                status = kError;
        }
    }
    return status;
}

} // namespace tk::cli
