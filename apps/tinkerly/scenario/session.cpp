#include "scenario/session.h"

#include "scenario/run_folder_guard.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "files/path.h"
#include "files/std_path.h"
#include "text/basic_error.h"
#include "text/strings.h"
#include "text/text.h"

namespace fs = std::filesystem;

namespace tk::scenario {

namespace {

// A new folder of this run's own in the temporary folder.
std::string MakeRunFolder() {
#ifdef _WIN32
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "%08x", random());
        fs::path folder = fs::temp_directory_path() / (std::string("tinkerly-scenario-") + tag);
        std::error_code ec;
        if (fs::create_directory(folder, ec))
            return Utf8Path(folder);
    }
    throw std::runtime_error("cannot create a temporary directory");
#else
    std::string pattern = (fs::temp_directory_path() / "tinkerly-scenario-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    return pattern;
#endif
}

// Copies the folder's files and folders into `to`, over what is there (by
// hand: some libraries refuse a recursive copy into a folder that exists).
// Only what the folder holds is copied: a linked folder (the disk's root, a
// loop) would copy without end, and a FIFO or a device blocks or never ends;
// a link to a file is copied as that file.
void CopyTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        fs::path into = to / entry.path().filename();
        std::error_code ec;
        if (entry.is_symlink(ec)) {
            if (fs::is_regular_file(entry.path(), ec))
                fs::copy_file(entry.path(), into, fs::copy_options::overwrite_existing);
        } else if (entry.is_directory(ec)) {
            CopyTree(entry.path(), into);
        } else if (entry.is_regular_file(ec)) {
            fs::copy_file(entry.path(), into, fs::copy_options::overwrite_existing);
        }
    }
}

} // namespace

Session::Session() {
    root_ = MakeRunFolder();
    Prepare();
}

namespace {

void EmptyFolder(const std::string& root) {
    std::error_code ec;
    for (fs::directory_iterator it(StdPath(root), ec), end; !ec && it != end; it.increment(ec))
        fs::remove_all(it->path(), ec);
}

} // namespace

Session::Session(const std::string& root) : root_(root), ownRoot_(false) {
    EmptyFolder(root_);
    Prepare();
}

void Session::Prepare() {
    GuardRunFolder(root_);
    appDir_ = root_ + "/app";
    windowsDir_ = root_ + "/windows";
    workDir_ = root_ + "/work";
    for (const auto& d : {appDir_, windowsDir_, workDir_})
        fs::create_directories(StdPath(d));
    // A relative path the program meets lands in the session, not where the
    // scenario was started.
    std::error_code ec;
    previousDir_ = Utf8Path(fs::current_path(ec));
    fs::current_path(StdPath(workDir_), ec);
}

Session::~Session() {
    others.clear();
    ide_.reset();
    server_.reset();
    std::error_code ec;
    if (!previousDir_.empty())
        fs::current_path(StdPath(previousDir_), ec);
    if (ownRoot_)
        fs::remove_all(StdPath(root_), ec);
    else
        EmptyFolder(root_);
    ReleaseRunFolder();
}

void Session::Start() {
    if (ide_)
        return;
    server_ = std::make_unique<TinkerlyServer>(sim_.runtime(), AddInPaths{appDir_, windowsDir_});
    ide_ = std::make_unique<ide::Ide>(sim_.runtime(), ide::IdeOptions{windowsDir_});
    // The connector must be registered before ConnectFromIni can connect it.
    ide_->addIns().Register(TinkerlyServer::ProgId, server_->connector());
    ide_->Start();
    ide_->addIns().ConnectFromIni();
}

void Session::OpenProjectCopy(const std::string& projectFile) {
    fs::path source = StdPath(projectFile);
    if (!fs::is_regular_file(source))
        Raise(err::FileNotFound, "No such project file: " + projectFile);
    fs::path folder = source.parent_path();
    if (folder.empty())
        folder = ".";
    fs::path target = StdPath(workDir_) / fs::absolute(folder).filename();
    CopyTree(folder, target);
    projectDir_ = Utf8Path(target);
    Start();
    ide_->OpenProject(Utf8Path(target / source.filename()));
}

std::string Session::Path(const std::string& given) const {
    if (!given.empty() && given[0] == '/')
        return given;
    if (StartsWith(given, "$APP/"))
        return JoinPath(appDir_, given.substr(5));
    if (StartsWith(given, "$WINDOWS/"))
        return JoinPath(windowsDir_, given.substr(9));
    return JoinPath(projectDir_.empty() ? workDir_ : projectDir_, given);
}

std::string Session::PathInside(const std::string& given) const {
    std::string p = ToSlashes(given);
    if (p.empty() || p[0] == '/' || (p.size() > 1 && p[1] == ':'))
        return {};
    std::string normal = Utf8Path(StdPath(Path(p)).lexically_normal());
    std::string root = Utf8Path(StdPath(root_).lexically_normal());
    if (!root.ends_with('/'))
        root += '/';
    return normal.starts_with(root) ? normal : std::string();
}

std::string Session::TypedPathInside(const std::string& typed) const {
    std::string p = ToSlashes(typed);
    if (!PathRoot(p).empty()) // absolute, or on a drive of its own
        return {};
    std::string normal = Utf8Path(StdPath(JoinPath(workDir_, p)).lexically_normal());
    std::string root = Utf8Path(StdPath(root_).lexically_normal());
    if (!root.ends_with('/'))
        root += '/';
    return normal.starts_with(root) ? typed : std::string();
}

std::string Session::Hide(const std::string& text) const {
    // The root's name differs from run to run; $ROOT keeps the output comparable.
    return ReplaceAll(text, root_, "$ROOT");
}

} // namespace tk::scenario
