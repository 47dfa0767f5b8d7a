#pragma once
// The form-file engine: rewrites a saved form's text line by line for
// Clone Form, Copy Controls and Menu, Delete Controls and Delete Code Only.
// It works on bytes and returns bytes; opening, replacing and backing up
// files is left to the caller (the command flow or the command line).
//
// One engine object holds the working state the three tools share. The
// selection list outlives a run: a flow may keep adding to it over several
// menu clicks and empties it when the run ends. A run extends the list
// with the names of controls nested in chosen blocks.
//
// Every failure is a FormFileError (a BasicError) whose description is the
// text the "CopyMenu Error" box shows after "Error: ".

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formfile/control_object.h"
#include "formfile/form_file_error.h"
#include "formfile/merge_points.h"

namespace tk {

class FormLineReader;
class FormTextWriter;
class FormCheck;

struct CloneResult {
    std::string bytes;          // the new form file
    bool copyCompanion = false; // the form refers to a companion file
    std::string companionFrom;  // upper-case paths: resolve them
    std::string companionTo;    // case-insensitively before use
};

// Delete's look at a form's description, made before anything is written.
struct DeleteScan {
    std::vector<std::pair<std::size_t, std::size_t>> kept; // description ranges that stay
    std::size_t codeAt = 0;                                // where the code section starts
    bool crlf = true;                                      // every description line ends in CR LF
    bool codeCrlf = false; // known (to a caller that looked) for the code's lines
    // Filled by PlanDeleteCode: the code's ranges that stay and those that
    // go (each a procedure tied to the selection, its header first).
    bool codePlanned = false;
    std::vector<std::pair<std::size_t, std::size_t>> codeKept;
    std::vector<std::pair<std::size_t, std::size_t>> codeSkipped;
    std::vector<int> elements; // per name counted, its elements on the form
    // What the delete raises (not a form, no closing line); the counts are
    // then unfinished.
    std::exception_ptr fault;
};

class FormFileEngine {
public:
    // The selection, in insertion order, duplicates allowed.
    ControlList SelectedControls;

    // Copy: also copy every top-level menu of the source.
    bool CopyMenus = false;
    // Delete: remove only the procedures; every control block stays.
    bool KeepControls = false;
    // Copy: also carry the copied blocks' pictures into the target's own
    // pictures file (the command runs that on files; the engine does not
    // read this flag).
    bool CopyPictures = false;
    // Copy: called with the collected control and menu blocks before they
    // are merged, to rewrite lines that point into the source's files.
    std::function<void(std::string& controls, std::string& menus)> RewriteCopiedBlocks;
    // Copy: called with the collected procedures before they are merged.
    std::function<void(std::string& code)> RewriteCopiedCode;

    // Where the new text goes as it is produced; when unset, Clone, Copy and
    // Delete return it whole.
    std::function<void(std::string_view)> Output;

    // Delete: called while ScanDelete and PlanDeleteCode run with the
    // ranges of the form's bytes that stay, in order and each as soon as it
    // is known, as long as every line so far ends in CR LF, so a caller can
    // write them out while the rest is looked at. Together they are what
    // FinishDelete writes, less the CR LF it gives a last line without one.
    std::function<void(std::size_t from, std::size_t to)> OnKept;

    // Copy and Delete: called with the names the run compares with the
    // selection (Copy's menu blocks left out), and whether the comparison is
    // by containment (procedure names, Delete's block names) or exact
    // (Copy's block names), so a caller can tell which selected names
    // matched something.
    std::function<void(std::string_view name, bool byContainment)> OnCompared;

    // What the last run collected and where it stopped, for callers that
    // look at a run's pieces. Each run starts from nothing.
    const std::string& copiedControls() const { return CopiedControlsText; }
    const std::string& copiedMenus() const { return CopiedMenuText; }
    const std::string& copiedCode() const { return CopiedCodeText; }
    bool collectDone() const { return CollectDone; }
    int collectDepth() const { return CollectDepth; }

    // The word contains the name of some selected control, in any case.
    // An empty name ties nothing (it would tie every procedure).
    bool IsSelectedName(std::string_view word) const;
    // Appends the third word of `line` (taken with "._") to the selection;
    // the words taken are gone from `line`.
    void AddNestedName(std::string& line);

    // The source form copied under a new path and internal name, with the
    // lines that carry the form's identity rewritten. Raises when the new
    // path is empty or names the source, or the new name is empty.
    // The checks Clone makes of its names before it reads a line.
    static void CheckCloneNames(std::string_view sourcePath, std::string_view newPath,
                                std::string_view newName);
    CloneResult Clone(std::string_view sourceBytes, std::string_view sourcePath,
                      std::string_view newPath, std::string_view newName);

    // The target with the selected top-level blocks of the source (and the
    // source's menus when CopyMenus is set) and their procedures merged in.
    std::string Copy(std::string_view sourceBytes, std::string_view targetBytes);
    // Copy's first half alone: the source's selected blocks and their code
    // collected (copiedControls, copiedCode) and RewriteCopiedBlocks called,
    // with nothing merged. Raises as Copy does for the source.
    void CollectCopy(std::string_view sourceBytes);
    // Copy's second half: what CollectCopy gathered (RewriteCopiedCode
    // called first) merged into the target at `points`, which
    // FindMergePoints found in these same bytes; raises the points' fault.
    std::string MergeCopy(std::string_view targetBytes, const MergePoints& points);

    // The form without the selected top-level blocks (kept when
    // KeepControls is set) and without every procedure tied to the
    // selection or to a control nested in a selected block.
    std::string Delete(std::string_view formBytes);
    // Delete in two steps, so a caller can refuse the run between them:
    // the description read (the selection extended, OnCompared called for
    // its blocks) and, for each name in `countArraysOf`, the blocks placed
    // on the form under it (any case) that are control array elements
    // (have an Index) counted; then, from that scan of the same bytes, the
    // form written without what goes. FinishDelete raises the scan's fault.
    DeleteScan ScanDelete(std::string_view formBytes,
                          const std::vector<std::string>& countArraysOf = {});
    std::string FinishDelete(std::string_view formBytes, const DeleteScan& scan);
    // Between the two, for a scan without a fault whose code lines all end
    // in CR LF: the procedures that go found (OnCompared called for each
    // header compared), so FinishDelete only writes what stays and a caller
    // knows before the write which names matched.
    void PlanDeleteCode(std::string_view formBytes, DeleteScan& scan);
    // The same look for `names` alone (a selection the description did not
    // extend), from the scan's codeAt, touching no state of an engine, so it
    // can run beside ScanDelete from where the code is guessed to start.
    // `matched` tells, for each name, whether a header compared contains it,
    // as OnCompared would have been told; nothing is handed to OnKept.
    static void PlanDeleteCodeAside(std::string_view formBytes,
                                    const std::vector<std::string>& names, DeleteScan& scan,
                                    std::vector<bool>& matched);

private:
    // Clears the working state, so a run never sees what an earlier one
    // (perhaps abandoned half way) left.
    void StartRun();

    // Working state of a run.
    std::string CurrentLine;
    std::string ScanLine;
    int BlockDepth = 0;
    int CollectDepth = 0;
    bool CollectDone = false;
    bool BlockChosen = false;
    std::string CopiedControlsText;
    std::string CopiedMenuText;
    std::string CopiedCodeText;

    void CollectBlocks(FormLineReader& in, FormCheck& check);
    void CollectControlCode(FormLineReader& in);
    void CollectProcedure(FormLineReader& in);
    void MergeIntoTarget(std::string_view targetBytes, const MergePoints& points,
                         FormTextWriter& out);
    void SkipProcedure(FormLineReader& in);
    void WriteCodeKept(std::string_view formBytes, const DeleteScan& scan, FormTextWriter& out);
};

} // namespace tk
