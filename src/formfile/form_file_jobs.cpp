#include "formfile/form_file_jobs.h"

#include "files/file_bytes.h"
#include "files/path.h"
#include "files/replace_session.h"
#include "formfile/form_paths.h"
#include "formfile/picture_carrier.h"
#include "text/basic_error.h"
#include "text/line_ends.h"
#include "text/strings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first selected name that would change nothing: no block placed on
// the form and no procedure is tied to it. Copy ties blocks by exact name,
// delete by containment, as the engine's runs do.
std::string FirstUnmatched(const std::vector<std::string>& names, std::string_view form,
                           std::string_view target, bool copy) {
    for (const auto& name : names) {
        bool matched;
        if (copy) {
            // The merge may have used the collected blocks up: look at
            // them as they were collected.
            FormFileEngine probe;
            probe.SelectedControls = ControlsNamed({name});
            bool blocks = false;
            probe.RewriteCopiedBlocks = [&](std::string& controls, std::string&) {
                blocks = !TrimView(controls).empty();
            };
            probe.Copy(form, target);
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

// Runs the engine with its new text going straight into the temporary file
// as it is produced.
template <class Run> void WriteInto(FileHandle& out, FormFileEngine& engine, Run run) {
    engine.Output = [&](std::string_view piece) { out.Write(piece); };
    try {
        run();
    } catch (...) {
        engine.Output = nullptr;
        throw;
    }
    engine.Output = nullptr;
}

// The refusal of a run whose selection names something that matches
// nothing.
[[noreturn]] void RefuseUnmatched(const std::string& name, bool copy) {
    throw FormFileError(FormRole::Source, err::InvalidProcedureCall,
                        copy ? "No control named " + name + " (nothing copied)"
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

// Commits the engine's run straight into the temporary file. With `refuse`,
// a name that matches nothing fails the commit, so the file is left as it
// was, and it is reported before a failure of the file system, as when the
// names were checked before the write began.
template <class Run>
void StreamCommit(ReplaceSession& session, FormFileEngine& engine, FormRole role,
                  const std::vector<std::string>& asked, bool refuse, std::string_view form,
                  std::string_view target, bool copy, Run run) {
    std::optional<MatchTracker> tracker;
    if (refuse)
        tracker.emplace(engine, asked);
    AsRole(role, [&] {
        try {
            session.Commit([&](FileHandle& out) {
                WriteInto(out, engine, run);
                if (!tracker)
                    return;
                std::vector<std::string> unsure = tracker->Unmarked();
                if (std::string name = FirstUnmatched(unsure, form, target, copy); !name.empty())
                    RefuseUnmatched(name, copy);
            });
        } catch (const FormFileError&) {
            throw;
        } catch (const BasicError&) {
            if (refuse)
                if (std::string name = FirstUnmatched(asked, form, target, copy); !name.empty())
                    RefuseUnmatched(name, copy);
            throw;
        }
        return 0;
    });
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

// Whether every line of the text that ends ends in CR LF, as the engine
// writes them.
bool EndsAreCrLf(std::string_view text) {
    if (text.empty())
        return true;
    if (text[0] == '\n')
        return false;
    // Eight bytes at a time: a word with the high bit set in each byte that
    // is zero, exactly (no false alarms from neighbouring bytes).
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    auto zeroBytes = [](std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); };
    const char* p = text.data();
    std::size_t i = 1;
#if defined(__SSE2__)
    // Sixteen bytes at a time where the processor has the instructions.
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; i + 16 <= text.size(); i += 16) {
        __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
        __m128i bare = _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(here, lf));
        if (_mm_movemask_epi8(bare))
            return false;
    }
#endif
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t here, before;
        std::memcpy(&here, p + i, 8);
        std::memcpy(&before, p + i - 1, 8);
        if (zeroBytes(here ^ ('\n' * kOnes)) & ~zeroBytes(before ^ ('\r' * kOnes)))
            return false;
    }
    for (; i < text.size(); ++i)
        if (p[i] == '\n' && p[i - 1] != '\r')
            return false;
    return true;
}

// The engine writes CR LF lines; a rewritten file keeps its own line ends,
// so one checked out with LF lines does not change on every line.
std::string KeepLineEnds(std::string_view before, const std::string& crlfAfter) {
    if (EndsAreCrLf(before))
        return crlfAfter;
    std::vector<long> origins = MatchLines(before, crlfAfter);
    return RestoreLineEnds(before, crlfAfter, &origins);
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
                              Existing existing) {
    FormFileEngine engine;
    // The same file under another spelling would be overwritten by its clone.
    if (fs.SameFile(sourcePath, newPath))
        throw FormFileError(FormRole::Target, err::InvalidProcedureCall,
                            "Cloned Form Name can't be the same as the original!");
    FileBytes source = AsRole(FormRole::Source, [&] { return ReadFileBytes(fs, sourcePath); });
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
    // The engine writes CR LF; a clone of a form with other line ends is
    // made whole first and given its source's ends.
    const bool crlf = EndsAreCrLf(source.view());
    CloneResult clone;
    if (!mayRefuse && crlf) {
        AsRole(FormRole::Target, [&] {
            try {
                fs.ReplaceFile(newPath, [&](FileHandle& out) {
                    WriteInto(out, engine, [&] { clone = runClone(engine); });
                });
            } catch (const FormFileError&) {
                throw;
            } catch (const BasicError&) {
                // A fault of the form itself is reported before one of the
                // file system, as when the clone was made before the write.
                FormFileEngine probe;
                probe.Output = [](std::string_view) {};
                runClone(probe);
                throw;
            }
            return 0;
        });
    } else {
        clone = runClone(engine);
        if (!crlf)
            clone.bytes = KeepLineEnds(source.view(), clone.bytes);
    }

    CloneFileResult result;
    std::string companionFrom, companionTo;
    if (clone.copyCompanion)
        FindCompanions(fs, clone.companionFrom, clone.companionTo, companionFrom, companionTo);
    if (mayRefuse) {
        if (!FindNameNoCase(fs, newPath).empty())
            throw FormFileError(FormRole::Target, err::FileAlreadyExists, "File already exists");
        if (!companionFrom.empty() && fs.Exists(companionTo))
            throw FormFileError(FormRole::Target, err::FileAlreadyExists,
                                "File already exists: " + companionTo);
    }
    if (mayRefuse || !crlf) {
        AsRole(FormRole::Target, [&] {
            fs.ReplaceFile(newPath, clone.bytes);
            return 0;
        });
    }

    result.newPath = fs.Resolve(newPath);
    if (!clone.copyCompanion)
        return result;
    // The companion copy is best effort, as in the IDE: the form stands
    // without it. Its bytes are replaced safely all the same.
    result.companionFrom = companionFrom.empty() ? clone.companionFrom : companionFrom;
    result.companionTo = companionTo;
    try {
        if (companionFrom.empty())
            Raise(err::FileNotFound);
        if (fs.Exists(companionTo) && fs.SameFile(companionFrom, companionTo))
            return result;
        std::string pictures = fs.ReadAll(companionFrom);
        fs.ReplaceFile(companionTo, pictures);
        result.companionCopied = true;
    } catch (const BasicError& e) {
        result.companionError = e.description();
    }
    return result;
}

void CopyControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& sourcePath,
                      const std::string& targetPath, Unmatched unmatched) {
    const std::vector<std::string> asked = Names(engine.SelectedControls);
    if (SameFormPath(sourcePath, targetPath) || fs.SameFile(sourcePath, targetPath))
        throw FormFileError(FormRole::Target, err::InvalidProcedureCall,
                            "Output Form Name can't be the same as the original!");
    FileBytes source = AsRole(FormRole::Source, [&] { return ReadFileBytes(fs, sourcePath); });
    // The target stays locked from its read to its rewrite.
    auto session =
        AsRole(FormRole::Target, [&] { return std::make_unique<ReplaceSession>(fs, targetPath); });
    FileBytes targetBytes =
        AsRole(FormRole::Target, [&] { return ReadFileBytes(fs, session->target()); });
    const std::string_view target = targetBytes.view();
    const bool refuse = unmatched == Unmatched::Refuse;
    if (!engine.CopyPictures && EndsAreCrLf(target)) {
        // Nothing to restore or to write first: the merge goes straight to disk.
        StreamCommit(*session, engine, FormRole::Target, asked, refuse, source.view(), target, true,
                     [&] { engine.Copy(source.view(), target); });
        return;
    }
    if (refuse)
        if (std::string name = FirstUnmatched(asked, source.view(), target, true); !name.empty())
            RefuseUnmatched(name, true);
    PictureCopy pictures;
    if (engine.CopyPictures)
        pictures = PreparePictures(fs, sourcePath, targetPath);
    std::string merged;
    {
        // The hook points at this run's pictures only while it runs.
        struct Unhook {
            FormFileEngine& engine;
            ~Unhook() { engine.RewriteCopiedBlocks = nullptr; }
        } unhook{engine};
        if (pictures.carrier)
            engine.RewriteCopiedBlocks = [&](std::string& controls, std::string& menus) {
                pictures.carrier->Rewrite(controls);
                pictures.carrier->Rewrite(menus);
            };
        merged = engine.Copy(source.view(), target);
    }
    auto commitForm = [&] {
        AsRole(FormRole::Target, [&] {
            session->Commit(KeepLineEnds(target, merged));
            return 0;
        });
    };
    if (!pictures.carrier || pictures.carrier->appended().empty()) {
        commitForm();
        return;
    }
    // The pictures go first: until the form refers to them, the records
    // appended are harmless. A form that cannot be written takes them back.
    AsRole(FormRole::Target, [&] {
        fs.ReplaceFile(pictures.targetPath, pictures.targetBytes + pictures.carrier->appended());
        return 0;
    });
    try {
        commitForm();
    } catch (...) {
        try {
            if (pictures.targetExisted)
                fs.ReplaceFile(pictures.targetPath, pictures.targetBytes);
            else
                fs.Kill(pictures.targetPath);
        } catch (const std::exception&) {
            // The form's own failure is the one to report.
        }
        throw;
    }
}

void DeleteControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& path,
                        Unmatched unmatched) {
    const std::vector<std::string> asked = Names(engine.SelectedControls);
    auto session =
        AsRole(FormRole::Source, [&] { return std::make_unique<ReplaceSession>(fs, path); });
    FileBytes form = AsRole(FormRole::Source, [&] { return ReadFileBytes(fs, session->target()); });
    const bool refuse = unmatched == Unmatched::Refuse;
    if (EndsAreCrLf(form.view())) {
        StreamCommit(*session, engine, FormRole::Source, asked, refuse, form.view(), {}, false,
                     [&] { engine.Delete(form.view()); });
        return;
    }
    if (refuse)
        if (std::string name = FirstUnmatched(asked, form.view(), {}, false); !name.empty())
            RefuseUnmatched(name, false);
    std::string kept = engine.Delete(form.view());
    AsRole(FormRole::Source, [&] {
        session->Commit(KeepLineEnds(form.view(), kept));
        return 0;
    });
}

} // namespace tk
