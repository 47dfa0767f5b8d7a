#include "formfile/form_file_jobs.h"

#include "files/backup.h"
#include "files/file_bytes.h"
#include "files/path.h"
#include "files/replace_session.h"
#include "formfile/background_commit.h"
#include "formfile/form_lines.h"
#include "formfile/form_outline.h"
#include "formfile/form_paths.h"
#include "formfile/line_model.h"
#include "formfile/picture_carrier.h"
#include "text/basic_error.h"
#include "text/crlf_scan.h"
#include "text/line_ends.h"
#include "text/strings.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace tk {

namespace {

// Runs one file step and gives its failure the role of the file.
template <class Step> auto AsRole(FormRole role, Step&& step) {
    try {
        return step();
    } catch (const FormFileError&) {
        throw;
    } catch (const BasicError& e) {
        throw FormFileError(role, e.number(), e.description(), e.cause());
    }
}

// Which tool a run is, where the checks of the selection differ.
enum class Job { Copy, Delete };

// The first selected name that would change nothing: no block placed on
// the form and no procedure is tied to it. Copy ties blocks by exact name,
// delete by containment, as the engine's runs do. Without a target (one the
// run has merged into already, so it holds nothing the probe could trip
// on), a copy's probe collects from the source only.
std::string FirstUnmatched(const std::vector<std::string>& names, std::string_view form,
                           std::optional<std::string_view> target, Job job) {
    for (const auto& name : names) {
        bool matched;
        if (job == Job::Copy) {
            // The merge may have used the collected blocks up: look at
            // them as they were collected.
            FormFileEngine probe;
            probe.SelectedControls = ControlsNamed({name});
            bool blocks = false;
            probe.RewriteCopiedBlocks = [&](std::string& controls, std::string&) {
                blocks = !TrimView(controls).empty();
            };
            if (target)
                probe.Copy(form, *target);
            else
                probe.CollectCopy(form);
            matched = blocks || !TrimView(probe.copiedCode()).empty();
        } else {
            matched = DeleteControls(form, {name}, DeleteScope::ControlsAndCode) !=
                      DeleteControls(form, {}, DeleteScope::ControlsAndCode);
        }
        if (!matched)
            return name;
    }
    return {};
}

// Runs the engine with its new text handed to `output` as it is produced.
template <class Run>
void RunInto(FormFileEngine& engine, const std::function<void(std::string_view)>& output, Run run) {
    engine.Output = output;
    try {
        run();
    } catch (...) {
        engine.Output = nullptr;
        throw;
    }
    engine.Output = nullptr;
}

// Runs the engine with its new text going straight into the temporary file
// as it is produced.
template <class Run> void WriteInto(FileHandle& out, FormFileEngine& engine, Run run) {
    RunInto(
        engine, [&](std::string_view piece) { out.Write(piece); }, run);
}

// WriteInto for a form whose lines all end in LF: the engine's CR LF lines
// reach the file with the form's LF, as KeepLineEnds would give them, and
// the new text is never held whole.
template <class Run> void WriteLfInto(FileHandle& out, FormFileEngine& engine, Run run) {
    LfLineEnds lf([&](std::string_view bytes) { out.Write(bytes); });
    RunInto(
        engine, [&](std::string_view piece) { lf.Put(piece); }, run);
    lf.Finish();
}

// The refusal of a run whose selection names something that matches
// nothing.
[[noreturn]] void RefuseUnmatched(const std::string& name, Job job) {
    throw FormFileError(FormRole::Source, err::InvalidProcedureCall,
                        job == Job::Copy
                            ? "No control named " + name + " (nothing copied)"
                            : "No control or code named " + name + " (nothing deleted)");
}

// Notes, during the real run, which asked names the engine compared with a
// name they match: each of those would change something alone, so only the
// others (usually none) need a run of their own to be sure.
class MatchTracker {
public:
    MatchTracker(FormFileEngine& engine, const std::vector<std::string>& asked)
        : engine_(engine), asked_(asked), matched_(asked.size(), false) {
        engine_.OnCompared = [this](std::string_view name, bool byContainment) {
            if (left_ == 0)
                return;
            for (std::size_t i = 0; i < asked_.size(); ++i) {
                if (matched_[i])
                    continue;
                if (byContainment ? ContainsNoCase(name, asked_[i]) : name == asked_[i]) {
                    matched_[i] = true;
                    --left_;
                }
            }
        };
    }
    ~MatchTracker() { engine_.OnCompared = nullptr; }
    MatchTracker(const MatchTracker&) = delete;
    MatchTracker& operator=(const MatchTracker&) = delete;

    const std::vector<std::string>& Asked() const { return asked_; }
    std::vector<std::string> Unmarked() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < asked_.size(); ++i)
            if (!matched_[i])
                names.push_back(asked_[i]);
        return names;
    }

private:
    FormFileEngine& engine_;
    const std::vector<std::string>& asked_;
    std::vector<bool> matched_;
    std::size_t left_ = asked_.size();
};

// The form's commit, keeping its old bytes as `backup` when one is given.
// A backup name that would cost data refuses the run before it starts.
class FormCommit {
public:
    FormCommit(FileSystem& fs, const std::string& form, const std::string& backup, FormRole role)
        : fs_(fs), backup_(backup) {
        if (backup.empty())
            return;
        if (std::string why = BackupRefusal(fs, form, backup); !why.empty())
            throw FormFileError(role, err::PathFileAccessError, backup + ": " + why);
    }
    void Start(ReplaceSession& session, std::string_view before) {
        session_ = &session;
        before_ = before;
    }
    void operator()(const std::function<void(FileHandle&)>& produce,
                    const std::function<void()>& beforePublish = {}) const {
        if (backup_.empty()) {
            session_->Prepare(produce);
            if (beforePublish)
                beforePublish();
            session_->Publish();
        } else {
            CommitWithBackup(fs_, *session_, before_, produce, backup_, beforePublish);
        }
    }
    void operator()(std::string_view bytes) const {
        (*this)([&](FileHandle& out) { out.Write(bytes); });
    }

private:
    FileSystem& fs_;
    std::string backup_;
    ReplaceSession* session_ = nullptr;
    std::string_view before_;
};

// A large form's pages mapped ahead of the look at it, on a thread of their
// own, so the look starts at once instead of after all of them are mapped.
// `bytes` was read with MapPages::OnUse.
std::jthread MapAhead(const FileBytes& bytes) {
    return std::jthread([&bytes] {
        constexpr std::size_t kStep = std::size_t{2} << 20;
        for (std::size_t at = 0; at < bytes.size(); at += kStep)
            bytes.Prefetch(at, std::min(bytes.size(), at + kStep));
    });
}

// Where a form's code most likely starts: the line "Attribute VB_Name"
// that follows its description; npos when there is none.
std::size_t GuessedCodeStart(std::string_view form) {
    constexpr std::string_view kNameLine = "Attribute VB_Name";
    for (std::size_t at = form.find(kNameLine); at != std::string_view::npos;
         at = form.find(kNameLine, at + 1))
        if (at > 0 && form[at - 1] == '\n')
            return at;
    return std::string_view::npos;
}

// The pictures files of a copy with pictures.
struct PictureCopy {
    std::unique_ptr<PictureCarrier> carrier;
    std::string targetPath; // the target's pictures file, found or to be made
    bool targetExisted = false;
    std::string targetBytes;
};

PictureCopy PreparePictures(FileSystem& fs, const std::string& sourcePath,
                            const std::string& targetPath) {
    PictureCopy copy;
    std::optional<std::string> sourceBytes;
    std::string sourceFrx = FindNameNoCase(fs, CompanionPathFor(sourcePath));
    if (!sourceFrx.empty())
        sourceBytes = AsRole(FormRole::Source, [&] { return fs.ReadAll(sourceFrx); });
    copy.targetPath = FindNameNoCase(fs, CompanionPathFor(targetPath));
    copy.targetExisted = !copy.targetPath.empty();
    if (copy.targetExisted)
        copy.targetBytes = AsRole(FormRole::Target, [&] { return fs.ReadAll(copy.targetPath); });
    else
        copy.targetPath = CompanionPathFor(targetPath);
    copy.carrier =
        std::make_unique<PictureCarrier>(StemOf(sourcePath), std::move(sourceBytes),
                                         StemOf(copy.targetPath), copy.targetBytes.size());
    return copy;
}

std::vector<std::string> Names(const ControlList& controls) {
    std::vector<std::string> names;
    for (const auto& c : controls)
        names.push_back(c.ControlName);
    return names;
}

} // namespace

std::string FindNameNoCase(FileSystem& fs, const std::string& path) {
    std::size_t sep = path.find_last_of("\\/");
    std::string dir = sep == std::string::npos ? std::string() : path.substr(0, sep);
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    std::string found;
    try {
        for (const auto& entry : fs.List(sep == std::string::npos ? "."
                                         : dir.empty()            ? "/"
                                                                  : dir,
                                         "*")) {
            if (entry == name)
                return path;
            if (found.empty() && EqualsNoCase(entry, name))
                found = entry;
        }
    } catch (const BasicError&) {
        return {};
    }
    if (found.empty())
        return {};
    return sep == std::string::npos ? found : path.substr(0, sep + 1) + found;
}

namespace {

// The companion a clone copies, found on disk: `from` is "" when the form
// has none; the new one is spelt with the old one's extension, or as a
// file of that name that is there already.
void FindCompanions(FileSystem& fs, const std::string& fromPath, const std::string& toPath,
                    std::string& from, std::string& to) {
    from = FindNameNoCase(fs, fromPath);
    to = toPath;
    if (!from.empty()) {
        // The new companion's extension is spelt as the old one's is.
        std::string ext = from.substr(from.size() - 3);
        to = to.substr(0, to.size() - 3) + ext;
    }
    if (std::string there = FindNameNoCase(fs, to); !there.empty())
        to = there;
}

} // namespace

CloneFileResult CloneFormFile(FileSystem& fs, const std::string& sourcePath,
                              const std::string& newPath, const std::string& newName,
                              Existing existing, const std::string& backup) {
    FormFileEngine engine;
    // The same file under another spelling would be overwritten by its clone.
    if (fs.SameFile(sourcePath, newPath))
        throw FormFileError(FormRole::Target, err::InvalidProcedureCall,
                            "Cloned Form Name can't be the same as the original!");
    FileBytes source =
        AsRole(FormRole::Source, [&] { return ReadFileBytes(fs, sourcePath, MapPages::OnUse); });
    std::jthread mapAhead = MapAhead(source);
    auto runClone = [&](FormFileEngine& e) {
        return e.Clone(source.view(), sourcePath, newPath, newName);
    };

    // Whether the form refers to a companion is known only once its lines
    // are read, but where the companions are is known now: when a refusal
    // is impossible the clone goes straight into its file as it is made.
    bool mayRefuse = false;
    if (existing == Existing::Refuse) {
        std::string from, to;
        FindCompanions(fs, CompanionPathFor(sourcePath), CompanionPathFor(newPath), from, to);
        mayRefuse = !FindNameNoCase(fs, newPath).empty() || (!from.empty() && fs.Exists(to));
    }
    // Refusing, the clone is created only where no file is, up to the
    // rename itself: of two runs onto one new name, one fails.
    const OnExisting onExisting =
        existing == Existing::Refuse ? OnExisting::Refuse : OnExisting::Replace;
    // A form the clone replaces is kept first when the caller asks.
    const bool replacing =
        !backup.empty() && existing == Existing::Replace && fs.IsRegularFile(newPath);
    // The companion is written before the form takes its name, so a run
    // stopped in between leaves pictures no form refers to yet, never a
    // form without its pictures; a form that then cannot be written takes
    // the companion back.
    CloneResult clone;
    CloneFileResult result;
    std::string companionFrom, companionTo;
    bool companionWritten = false;
    std::optional<std::string> companionBefore;
    auto copyCompanion = [&](const ReplaceSession& form) {
        if (!clone.copyCompanion)
            return;
        if (companionTo.empty())
            FindCompanions(fs, clone.companionFrom, clone.companionTo, companionFrom, companionTo);
        // The companion copy is best effort, as in the IDE: the form stands
        // without it. Its bytes are replaced safely all the same.
        result.companionFrom = companionFrom.empty() ? clone.companionFrom : companionFrom;
        result.companionTo = companionTo;
        try {
            if (companionFrom.empty())
                Raise(err::FileNotFound);
            if (fs.Exists(companionTo) && fs.SameFile(companionFrom, companionTo))
                return;
            std::string pictures = fs.ReadAll(companionFrom);
            ReplaceSession session(fs, companionTo, onExisting, form);
            if (session.existed())
                companionBefore = session.Read();
            session.Commit(pictures);
            companionWritten = true;
            result.companionCopied = true;
        } catch (const BasicError& e) {
            result.companionError = e.description();
        }
    };
    auto takeCompanionBack = [&] {
        if (!companionWritten)
            return;
        try {
            if (companionBefore)
                fs.ReplaceFile(companionTo, *companionBefore);
            else
                fs.Kill(companionTo);
        } catch (const std::exception&) {
            // The form's own failure is the one to report.
        }
    };
    auto write = [&](const std::function<void(FileHandle&)>& produce) {
        try {
            ReplaceSession session(fs, newPath, onExisting);
            if (replacing) {
                FormCommit commit(fs, newPath, backup, FormRole::Target);
                FileBytes old = ReadFileBytes(fs, session.target());
                commit.Start(session, old.view());
                commit(produce, [&] { copyCompanion(session); });
            } else {
                session.Prepare(produce);
                copyCompanion(session);
                session.Publish();
            }
        } catch (const BasicError& e) {
            takeCompanionBack();
            if (e.number() == err::FileAlreadyExists && onExisting == OnExisting::Refuse)
                throw FormFileError(FormRole::Target, err::FileAlreadyExists,
                                    "File already exists");
            throw;
        }
    };
    // The engine writes CR LF; a clone of a form with other line ends is
    // made whole first and given its source's ends. Where no refusal can
    // come, whether the ends are all CR LF is found beside a clone that
    // goes straight into its file, and that clone stops as soon as they
    // are not.
    bool crlf = true;
    bool streamed = false;
    // A form of LF lines says so on its first line.
    const std::size_t firstLf = source.view().find('\n');
    const bool firstCrLf =
        firstLf == std::string_view::npos || (firstLf > 0 && source.view()[firstLf - 1] == '\r');
    if (!mayRefuse && firstCrLf) {
        enum Ends { Unknown, AllCrLf, Other };
        std::atomic<int> ends = Unknown;
        std::jthread looking([&] { ends = EndsAreCrLf(source.view()) ? AllCrLf : Other; });
        struct NotCrLf {};
        // The clone is written on a thread of its own as it is made. A
        // fault of the form itself drops it, and is reported before one of
        // the file system, as when the clone was made before the write.
        BackgroundCommit background(
            [&](const BackgroundCommit::Produce& produce) { write(produce); });
        const std::string_view from = source.view();
        engine.Output = [&](std::string_view piece) {
            if (ends.load(std::memory_order_relaxed) == Other)
                throw NotCrLf{};
            // Pieces of the source stay where they are; the rest is the
            // engine's own buffer, reused once this returns.
            auto at = reinterpret_cast<std::uintptr_t>(piece.data());
            auto begin = reinterpret_cast<std::uintptr_t>(from.data());
            if (at >= begin && at - begin + piece.size() <= from.size())
                background.Put(piece);
            else
                background.PutCopy(piece);
        };
        try {
            clone = runClone(engine);
        } catch (const NotCrLf&) {
            // Made whole below.
        } catch (...) {
            engine.Output = nullptr;
            throw;
        }
        engine.Output = nullptr;
        looking.join();
        crlf = ends == AllCrLf;
        if (crlf) {
            AsRole(FormRole::Target, [&] {
                background.Finish();
                return 0;
            });
            streamed = true;
        }
    } else {
        crlf = EndsAreCrLf(source.view());
    }
    if (!streamed) {
        clone = runClone(engine);
        if (!crlf)
            clone.bytes = KeepLineEnds(source.view(), std::move(clone.bytes));
    }

    if (mayRefuse) {
        if (clone.copyCompanion)
            FindCompanions(fs, clone.companionFrom, clone.companionTo, companionFrom, companionTo);
        if (!FindNameNoCase(fs, newPath).empty())
            throw FormFileError(FormRole::Target, err::FileAlreadyExists, "File already exists");
        if (!companionFrom.empty() && fs.Exists(companionTo))
            throw FormFileError(FormRole::Target, err::FileAlreadyExists,
                                "File already exists: " + companionTo);
    }
    if (mayRefuse || !crlf) {
        AsRole(FormRole::Target, [&] {
            write([&](FileHandle& out) { out.Write(clone.bytes); });
            return 0;
        });
    }

    result.newPath = fs.Resolve(newPath);
    if (replacing)
        result.backupPath = backup;
    return result;
}

namespace {

std::string NamesText(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

std::string LeftOutText(const NamePairs& leftOut) {
    std::string text;
    for (const auto& [name, container] : leftOut)
        text += (text.empty() ? "" : "; ") + name + " is inside " + container +
                ", which is not selected";
    return text;
}

} // namespace

CopyReport CopyControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& sourcePath,
                            const std::string& targetPath, Unmatched unmatched,
                            const std::string& backup, const RenameConsent& rename) {
    if (SameFormPath(sourcePath, targetPath) || fs.SameFile(sourcePath, targetPath))
        throw FormFileError(FormRole::Target, err::InvalidProcedureCall,
                            "Output Form Name can't be the same as the original!");
    FormCommit commit(fs, targetPath, backup, FormRole::Target);
    FileBytes source = AsRole(FormRole::Source, [&] { return ReadFileBytes(fs, sourcePath); });
    // The target stays locked from its read to its rewrite.
    auto session =
        AsRole(FormRole::Target, [&] { return std::make_unique<ReplaceSession>(fs, targetPath); });
    FileBytes targetBytes = AsRole(
        FormRole::Target, [&] { return ReadFileBytes(fs, session->target(), MapPages::OnUse); });
    std::jthread mapAhead = MapAhead(targetBytes);
    const std::string_view target = targetBytes.view();
    commit.Start(*session, target);

    // The target's unchanged start goes to its temporary while the look at
    // the target goes on; a run that is refused, asked about, or merged
    // line by line drops that temporary, and the merge then writes it all.
    // The pictures file, when the copy brings pictures, is written on the
    // same thread just before the form takes its name; not with a backup,
    // whose lock, while it is a new file, covers the pictures' folder.
    bool picturesInCommit = false;
    std::function<void()> writePicturesNow;
    std::unique_ptr<BackgroundCommit> early;
    // A name that no control on the source form bears is most likely
    // mistyped, and then refused after the look: the target is not sent
    // for nothing. A large source is not outlined a second time for it.
    bool namesLikely = true;
    if (constexpr std::size_t kOutlineAtMost = std::size_t{4} << 20;
        unmatched == Unmatched::Refuse && source.size() <= kOutlineAtMost) {
        std::set<std::string> onForm;
        for (const OutlineControl& c : OutlineControls(source.view()))
            if (c.depth == 1)
                onForm.insert(c.name);
        for (const ControlObject& c : engine.SelectedControls)
            namesLikely = namesLikely && onForm.count(c.ControlName) > 0;
    }
    if (namesLikely && (!engine.CopyPictures || backup.empty()))
        early = std::make_unique<BackgroundCommit>([&](const BackgroundCommit::Produce& produce) {
            commit(produce, [&] {
                if (picturesInCommit)
                    writePicturesNow();
            });
        });
    MergePoints points;
    // What a dropped early commit failed with on its own is the run's, as
    // the commit made in its place would meet it.
    std::exception_ptr earlyFailure;
    auto dropEarly = [&] {
        if (early && !earlyFailure)
            earlyFailure = early->Abandon();
        early.reset();
        points.sentTo = 0;
    };
    auto raiseEarlyFailure = [&] {
        if (earlyFailure)
            AsRole(FormRole::Target, [&]() -> int { std::rethrow_exception(earlyFailure); });
    };
    CopyReport report;
    CopyPlan plan =
        PlanCopy(source.view(), target, Names(engine.SelectedControls), engine.CopyMenus, &points,
                 early ? [&](std::size_t from,
                             std::size_t to) { early->Put(target.substr(from, to - from)); }
                       : std::function<void(std::size_t, std::size_t)>());
    if (!plan.leftOut.empty()) {
        // Its block would stay behind and its code come alone.
        report.leftOut = plan.leftOut;
        std::erase_if(engine.SelectedControls, [&](const ControlObject& c) {
            return std::any_of(plan.leftOut.begin(), plan.leftOut.end(),
                               [&](const auto& l) { return l.first == c.ControlName; });
        });
        if (engine.SelectedControls.empty() && !engine.CopyMenus)
            throw FormFileError(FormRole::Source, formfile_err::Refused,
                                LeftOutText(plan.leftOut) + " (nothing copied)");
    }
    if (!plan.clashes.empty()) {
        // Nothing else runs while the caller is asked.
        dropEarly();
        if (!rename || !rename(plan.freeNames))
            throw FormFileError(
                FormRole::Target, formfile_err::Refused,
                (plan.clashes.size() == 1 ? "A control named " : "Controls named ") +
                    NamesText(plan.clashes) +
                    " already on the form (nothing "
                    "copied)");
        report.renamed = plan.freeNames;
    }
    const std::vector<std::string> asked = Names(engine.SelectedControls);
    PictureCopy pictures;
    if (engine.CopyPictures)
        pictures = PreparePictures(fs, sourcePath, targetPath);
    // The hooks point at this run's pictures and names only while it runs.
    struct Unhook {
        FormFileEngine& engine;
        ~Unhook() {
            engine.RewriteCopiedBlocks = nullptr;
            engine.RewriteCopiedCode = nullptr;
        }
    } unhook{engine};
    // A target whose own line ends are given back has the copied lines take
    // them too: a CR that a copied line keeps from the source's CR CR LF
    // ends would be left behind in it.
    // The plan's look saw the description's line ends; a sound target's
    // code is all that is left to look at.
    const bool crlf = points.fault ? EndsAreCrLf(target)
                                   : points.crlf && !points.closeBareLf &&
                                         EndsAreCrLf(target.substr(points.restAt));
    const bool dropStrayCrs = !crlf;
    if (!crlf)
        dropEarly();
    if (pictures.carrier || !report.renamed.empty() || dropStrayCrs)
        engine.RewriteCopiedBlocks = [&](std::string& controls, std::string& menus) {
            if (dropStrayCrs) {
                DropStrayCrs(controls);
                DropStrayCrs(menus);
            }
            if (pictures.carrier) {
                pictures.carrier->Rewrite(controls);
                pictures.carrier->Rewrite(menus);
            }
            RenameInBlocks(controls, report.renamed);
            RenameInBlocks(menus, report.renamed);
        };
    if (!report.renamed.empty() || dropStrayCrs)
        engine.RewriteCopiedCode = [&](std::string& code) {
            if (dropStrayCrs)
                DropStrayCrs(code);
            RenameInCode(code, report.renamed);
        };
    // Puts the target's pictures file back as it was, after a form that
    // could not be written.
    auto takePicturesBack = [&] {
        try {
            if (pictures.targetExisted)
                fs.ReplaceFile(pictures.targetPath, pictures.targetBytes);
            else
                fs.Kill(pictures.targetPath);
        } catch (const std::exception&) {
            // The form's own failure is the one to report.
        }
    };
    // The source is collected once; whether each asked name matched is
    // noted as it goes, and a name that matched nothing refuses the run
    // before the form is written.
    auto refuseUnmatchedBy = [&](const MatchTracker& tracker) {
        std::vector<std::string> unsure = tracker.Unmarked();
        if (std::string name = FirstUnmatched(unsure, source.view(), std::nullopt, Job::Copy);
            !name.empty())
            RefuseUnmatched(name, Job::Copy);
    };
    const bool probeFirst =
        !crlf && pictures.carrier && unmatched == Unmatched::Refuse && !asked.empty();
    if (probeFirst) {
        // Through the whole text the names and the target are checked
        // before the pictures: a look without them comes first.
        FormFileEngine probe;
        probe.SelectedControls = engine.SelectedControls;
        probe.CopyMenus = engine.CopyMenus;
        MatchTracker tracker(probe, asked);
        probe.CollectCopy(source.view());
        if (points.fault)
            std::rethrow_exception(points.fault);
        refuseUnmatchedBy(tracker);
    }
    std::optional<MatchTracker> tracker;
    if (unmatched == Unmatched::Refuse && !probeFirst)
        tracker.emplace(engine, asked);
    engine.CollectCopy(source.view());
    auto refuseUnmatched = [&] {
        if (tracker)
            refuseUnmatchedBy(*tracker);
        tracker.reset();
    };
    if (pictures.carrier) {
        report.picturesCopied = !pictures.carrier->appended().empty();
        report.otherPictureFiles = pictures.carrier->otherFiles();
    }
    // The pictures go first: until the form refers to them, the records
    // appended are harmless. A form that cannot be written takes them back.
    bool picturesWritten = false;
    auto writePictures = [&] {
        AsRole(FormRole::Target, [&] {
            fs.ReplaceFile(pictures.targetPath,
                           pictures.targetBytes + pictures.carrier->appended());
            return 0;
        });
        picturesWritten = true;
    };
    if (crlf && early) {
        // Nothing to restore: the merge goes to the temporary begun during
        // the look, on its thread, and the pictures just before the rename.
        points.restCrlf = true;
        try {
            if (points.fault)
                std::rethrow_exception(points.fault);
            refuseUnmatched();
            writePicturesNow = writePictures;
            picturesInCommit = report.picturesCopied;
            const auto begin = reinterpret_cast<std::uintptr_t>(target.data());
            engine.Output = [&](std::string_view piece) {
                // Pieces of the target stay where they are; the rest is the
                // engine's own buffer, reused once this returns.
                auto at = reinterpret_cast<std::uintptr_t>(piece.data());
                if (at >= begin && at - begin + piece.size() <= target.size())
                    early->Put(piece);
                else
                    early->PutCopy(piece);
            };
            engine.MergeCopy(target, points);
            engine.Output = nullptr;
            AsRole(FormRole::Target, [&] {
                early->Finish();
                return 0;
            });
        } catch (...) {
            engine.Output = nullptr;
            early.reset();
            if (picturesWritten)
                takePicturesBack();
            throw;
        }
        return report;
    }
    if (crlf) {
        // Nothing to restore: the merge goes straight to disk.
        points.restCrlf = true;
        if (report.picturesCopied)
            writePictures();
        try {
            if (points.fault)
                std::rethrow_exception(points.fault);
            refuseUnmatched();
            raiseEarlyFailure();
            AsRole(FormRole::Target, [&] {
                commit([&](FileHandle& out) {
                    WriteInto(out, engine, [&] { engine.MergeCopy(target, points); });
                });
                return 0;
            });
        } catch (...) {
            if (report.picturesCopied)
                takePicturesBack();
            throw;
        }
        return report;
    }
    if (points.fault)
        std::rethrow_exception(points.fault);
    refuseUnmatched();
    raiseEarlyFailure();
    const bool lfEnds = EndsAreLf(target);
    std::string merged;
    if (!lfEnds)
        merged = engine.MergeCopy(target, points);
    auto commitForm = [&] {
        AsRole(FormRole::Target, [&] {
            if (lfEnds) {
                // The target's LF lines pass through the filter as they
                // stand, so they go on whole, as CR LF ones would.
                points.crlf = points.restCrlf = true;
                commit([&](FileHandle& out) {
                    WriteLfInto(out, engine, [&] { engine.MergeCopy(target, points); });
                });
            } else
                commit(KeepLineEnds(target, std::move(merged)));
            return 0;
        });
    };
    if (!report.picturesCopied) {
        commitForm();
        return report;
    }
    writePictures();
    try {
        commitForm();
    } catch (...) {
        takePicturesBack();
        throw;
    }
    return report;
}

namespace {

// A form's commit on a thread of its own (see BackgroundCommit), fed with
// the delete's kept ranges as the engine finds them.
class EarlyCommit {
public:
    EarlyCommit(const FormCommit& commit, FormFileEngine& engine, std::string_view form)
        : background_([&commit](const BackgroundCommit::Produce& produce) { commit(produce); }),
          engine_(engine) {
        engine_.OnKept = [this, form](std::size_t from, std::size_t to) {
            background_.Put(form.substr(from, to - from));
        };
    }
    ~EarlyCommit() { engine_.OnKept = nullptr; }
    EarlyCommit(const EarlyCommit&) = delete;
    EarlyCommit& operator=(const EarlyCommit&) = delete;

    void Put(std::string_view stable) { background_.Put(stable); }
    void PutCopy(std::string_view bytes) { background_.PutCopy(bytes); }
    void Finish() {
        engine_.OnKept = nullptr;
        background_.Finish();
    }
    void Drop() {
        engine_.OnKept = nullptr;
        background_.Drop();
    }
    // Waits for a dropped commit; what it failed with on its own, if
    // anything.
    std::exception_ptr Stop() {
        engine_.OnKept = nullptr;
        return background_.Abandon();
    }

private:
    BackgroundCommit background_;
    FormFileEngine& engine_;
};

} // namespace

void DeleteControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& path,
                        Unmatched unmatched, const std::string& backup,
                        const SharedCodeConsent& allElements) {
    const std::vector<std::string> asked = Names(engine.SelectedControls);
    FormCommit commit(fs, path, backup, FormRole::Source);
    auto session =
        AsRole(FormRole::Source, [&] { return std::make_unique<ReplaceSession>(fs, path); });
    FileBytes form = AsRole(FormRole::Source,
                            [&] { return ReadFileBytes(fs, session->target(), MapPages::OnUse); });
    std::jthread mapAhead = MapAhead(form);
    commit.Start(*session, form.view());
    // The form's new bytes go to its temporary as the look at it finds
    // them, so the writing and the look overlap. A run that turns out to
    // need consent, to be refused, or to read its lines one by one drops
    // that temporary: the form itself is only ever replaced at the end.
    auto early = std::make_unique<EarlyCommit>(commit, engine, form.view());
    // One look at the description finds what goes and counts the arrays;
    // only a faulty form, whose fault the write raises, has them counted
    // the lenient way first, so the refusal comes first as it always has.
    std::optional<MatchTracker> tracker;
    if (unmatched == Unmatched::Refuse)
        tracker.emplace(engine, asked);
    // The code is looked at beside the description, from where it most
    // likely starts; that look counts only if the description's ends there
    // and took no nested names into the selection.
    struct {
        std::size_t at = std::string_view::npos;
        bool done = false;
        bool crlf = false;
        DeleteScan scan;
        std::vector<bool> matched;
    } aside;
    aside.at = GuessedCodeStart(form.view());
    std::jthread planAside;
    if (aside.at != std::string_view::npos)
        planAside = std::jthread([&] {
            try {
                form.Prefetch(aside.at, form.size());
                aside.crlf = EndsAreCrLf(form.view().substr(aside.at));
                aside.scan.codeAt = aside.at;
                if (aside.crlf)
                    FormFileEngine::PlanDeleteCodeAside(form.view(), asked, aside.scan,
                                                        aside.matched);
                aside.done = true;
            } catch (const std::exception&) {
                // The look is made again in turn.
            }
        });
    DeleteScan scan = engine.ScanDelete(form.view(), asked);
    if (planAside.joinable())
        planAside.join();
    const bool asideFits =
        aside.done && aside.at == scan.codeAt && engine.SelectedControls.size() == asked.size();
    std::vector<SharedCode> arrays;
    if (scan.fault) {
        arrays = SharedArrayCode(form.view(), asked);
    } else {
        for (std::size_t i = 0; i < asked.size(); ++i) {
            bool again = false;
            for (std::size_t k = 0; k < i; ++k)
                again = again || EqualsNoCase(asked[k], asked[i]);
            if (!again && scan.elements[i] >= 2)
                arrays.push_back({asked[i], scan.elements[i]});
        }
    }
    // A commit begun early and dropped is begun again from the start; what
    // it failed with on its own is the run's, as the second would meet it.
    std::exception_ptr earlyFailure;
    auto stopEarly = [&] {
        if (early && !earlyFailure)
            earlyFailure = early->Stop();
        early.reset();
    };
    auto raiseEarlyFailure = [&] {
        if (earlyFailure)
            AsRole(FormRole::Source, [&]() -> int { std::rethrow_exception(earlyFailure); });
    };
    auto restartEarly = [&] {
        stopEarly();
        raiseEarlyFailure();
        early = std::make_unique<EarlyCommit>(commit, engine, form.view());
    };
    if (!arrays.empty()) {
        // Nothing else runs while the caller is asked.
        stopEarly();
        if (!allElements || !allElements(arrays)) {
            std::string text;
            for (const SharedCode& a : arrays)
                text += (text.empty() ? "" : "; ") + a.name + " is a control array: its " +
                        std::to_string(a.elements) + " elements share their event procedures";
            throw FormFileError(FormRole::Source, formfile_err::Refused,
                                text + " (nothing deleted)");
        }
    }
    // The scan saw the description's line ends; only the code's are looked
    // at. A faulty form goes the whole-text way, which reports its fault.
    if (!scan.fault && scan.crlf &&
        (asideFits ? aside.crlf : EndsAreCrLf(form.view().substr(scan.codeAt)))) {
        scan.codeCrlf = true;
        // A name that matched no block is most likely mistyped: what was
        // written is dropped while the code is looked at, and written anew
        // only if a procedure's name matches it after all.
        const bool unsure = tracker && !tracker->Unmarked().empty();
        if (early && unsure)
            early->Drop();
        if (!early && !unsure) {
            restartEarly();
            for (const auto& [from, to] : scan.kept)
                early->Put(form.view().substr(from, to - from));
        }
        if (asideFits) {
            scan.codeKept = std::move(aside.scan.codeKept);
            scan.codeSkipped = std::move(aside.scan.codeSkipped);
            scan.codePlanned = true;
            for (std::size_t i = 0; i < asked.size(); ++i)
                if (aside.matched[i] && engine.OnCompared)
                    engine.OnCompared(asked[i], true);
            if (early && !unsure)
                for (const auto& [from, to] : scan.codeKept)
                    early->Put(form.view().substr(from, to - from));
        } else {
            engine.PlanDeleteCode(form.view(), scan);
        }
        if (tracker) {
            // Every block on the form and every header outside the
            // procedures that go were compared; a name still unmatched
            // can only be tied to a header inside one of those.
            for (const auto& [from, to] : scan.codeSkipped) {
                FormLineReader in(form.view().substr(0, to), FormRole::Source);
                in.MoveTo(from);
                while (!in.AtEnd())
                    if (auto name = ProcedureNameIn(in.Read()); name && engine.OnCompared)
                        engine.OnCompared(*name, true);
            }
            std::vector<std::string> unsure = tracker->Unmarked();
            tracker.reset();
            if (!unsure.empty())
                RefuseUnmatched(unsure.front(), Job::Delete);
        }
        if (!early || unsure) {
            restartEarly();
            for (const auto* ranges : {&scan.kept, &scan.codeKept})
                for (const auto& [from, to] : *ranges)
                    early->Put(form.view().substr(from, to - from));
        }
        if (scan.codeKept.back().first < form.size() && form.view().back() != '\n')
            early->PutCopy("\r\n"); // the last line gets its CR LF
        AsRole(FormRole::Source, [&] {
            early->Finish();
            return 0;
        });
        return;
    }
    stopEarly();
    // Only the names the look found nothing for need a run of their own.
    const std::vector<std::string> unsure = tracker ? tracker->Unmarked() : asked;
    tracker.reset();
    if (unmatched == Unmatched::Refuse)
        if (std::string name = FirstUnmatched(unsure, form.view(), {}, Job::Delete); !name.empty())
            RefuseUnmatched(name, Job::Delete);
    if (!scan.fault)
        raiseEarlyFailure();
    if (EndsAreLf(form.view())) {
        // The kept LF lines pass through the filter as they stand, so they
        // go on whole, as CR LF ones would.
        scan.crlf = true;
        AsRole(FormRole::Source, [&] {
            commit([&](FileHandle& out) {
                WriteLfInto(out, engine, [&] { engine.FinishDelete(form.view(), scan); });
            });
            return 0;
        });
        return;
    }
    std::string kept = engine.FinishDelete(form.view(), scan);
    AsRole(FormRole::Source, [&] {
        commit(KeepLineEnds(form.view(), std::move(kept)));
        return 0;
    });
}

} // namespace tk
