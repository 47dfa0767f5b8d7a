#pragma once
// One scenario's world: fresh program and Windows directories in a
// temporary folder, the simulated platform, the substitute IDE and the
// add-in's server registered with it.

#include <memory>
#include <string>
#include <vector>

#include "platform/form.h"

#include "connector/server.h"
#include "ide/ide.h"
#include "platform/sim/sim_platform.h"

namespace tk::scenario {

class Session {
public:
    Session();
    // A session in `root`, an existing folder of the caller's that it
    // empties before and after, so many runs in one process share one
    // folder instead of making and removing one each.
    explicit Session(const std::string& root);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& root() const { return root_; }
    const std::string& appDir() const { return appDir_; }
    const std::string& windowsDir() const { return windowsDir_; }
    const std::string& workDir() const { return workDir_; }
    // The opened project's folder inside the work directory ("" before).
    const std::string& projectDir() const { return projectDir_; }

    // Runs the server's start-up, starts the IDE and connects the add-ins
    // VB.INI marks with 1. Later calls do nothing.
    void Start();
    bool started() const { return ide_ != nullptr; }

    // Copies the folder holding `projectFile` into the work directory and
    // opens the copy.
    void OpenProjectCopy(const std::string& projectFile);

    SimPlatform& sim() { return sim_; }
    ide::Ide& ide() { return *ide_; }
    TinkerlyServer& server() { return *server_; }

    // A path given in a scenario: absolute as it is; "$APP/..." and
    // "$WINDOWS/..." in the program's and the Windows directory; else
    // relative to the project's folder (the work directory before one).
    std::string Path(const std::string& given) const;
    // The same for a path the script writes or reads back: inside the
    // run's folder, or "" for an absolute path or one that climbs out.
    std::string PathInside(const std::string& given) const;
    // A path typed into a dialog, which the program takes relative to its
    // current folder (the work directory): the same, or "" when outside.
    std::string TypedPathInside(const std::string& typed) const;
    // Replaces the temporary root in a text by "$ROOT", so output does not
    // depend on where the session ran.
    std::string Hide(const std::string& text) const;

private:
    void Prepare();

    std::string root_, appDir_, windowsDir_, workDir_, projectDir_, previousDir_;
    bool ownRoot_ = true;
    SimPlatform sim_;
    std::unique_ptr<TinkerlyServer> server_;
    std::unique_ptr<ide::Ide> ide_;

public:
    // Windows of other programs that a scenario opens.
    std::vector<std::unique_ptr<Form>> others;
};

} // namespace tk::scenario
