/*
 * Moves the picture records that copied blocks refer to from the source's pictures file to the end
 * of the target's. Rewrite goes through the text line by line, and RewriteLine finds a reference,
 * collects its record and points the line at the record's new place. The collected bytes and the
 * map of moved offsets last as long as the object, so repeated Rewrite calls add to the same run
 * of records. The caller must append those bytes at exactly the target size given to the
 * constructor, or the new offsets will be wrong.
 */
#include "formfile/picture_carrier.h"

#include "formfile/form_file_error.h"
#include "formfile/frx_reference.h"
#include "text/basic_error.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

PictureCarrier::PictureCarrier(std::string sourceStem, std::optional<std::string> sourceFrx,
                               std::string targetStem, std::uint64_t targetSize)
    : sourceStem_(std::move(sourceStem)), sourceFrx_(std::move(sourceFrx)),
      targetStem_(std::move(targetStem)), targetSize_(targetSize) {}

void PictureCarrier::Rewrite(std::string& blocks) {
    std::string out;
    out.reserve(blocks.size());
    std::size_t start = 0;
    while (start < blocks.size()) {
        std::size_t end = blocks.find("\r\n", start);
        std::size_t next = end == std::string::npos ? blocks.size() : end + 2;
        // A last line without CR LF runs to the end of the text and gets no line end added.
        if (end == std::string::npos)
            end = blocks.size();
        out += RewriteLine(std::string_view(blocks).substr(start, end - start));
        out.append(blocks, end, next - end);
        start = next;
    }
    blocks = std::move(out);
}

std::string PictureCarrier::RewriteLine(std::string_view line) {
    std::optional<FrxReference> ref = FindFrxReference(line);
    if (!ref)
        return std::string(line);
    // Only references to the source form's own file are moved; others stay as written and are
    // noted by name.
    if (!EqualsNoCase(ref->Name(line), sourceStem_)) {
        otherFiles_.insert(UCase(ref->Name(line)) + ".FRX");
        return std::string(line);
    }
    const std::string where(TrimView(line));
    if (!sourceFrx_)
        throw FormFileError(FormRole::Source, err::FileNotFound,
                            "No pictures file for the reference " + where);
    // Lines that share a source offset share one copied record.
    auto known = moved_.find(ref->offset);
    if (known == moved_.end()) {
        std::string scan = where;
        std::string property = GetNextPlainWord(scan);
        std::optional<std::size_t> length = FrxRecordLength(*sourceFrx_, ref->offset, property);
        if (!length)
            throw FormFileError(FormRole::Source, err::BadRecordLength,
                                "The reference " + where + " does not fit in the pictures file (" +
                                    std::to_string(sourceFrx_->size()) + " bytes)");
        // The new offset counts what is already waiting: with a target of 1000 bytes, a first
        // record of 300 lands at 1000 and the second at 1300.
        std::uint64_t at = targetSize_ + appended_.size();
        appended_.append(*sourceFrx_, static_cast<std::size_t>(ref->offset), *length);
        known = moved_.emplace(ref->offset, at).first;
    }
    return WithFrxTarget(line, *ref, targetStem_, known->second);
}

} // namespace tk
