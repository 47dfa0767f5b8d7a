#pragma once
// The icon clipper: browse for an executable, library, icon file or bitmap,
// see its icons (or the bitmap) in a row of picture boxes made at run time,
// and copy the one clicked to the clipboard as a bitmap. "Load All
// Pictures" shows every icon and bitmap file of the directory at once.

#include "platform/form.h"

namespace tk {

class AddIn;

// Picture box grid and window heights, in twips.
namespace clip {
inline constexpr int kBoxSide = 495, kPitch = 510, kGridLeft = 90, kGridTop = 2670;
inline constexpr int kPerRow = 12, kMaxIcons = 11, kMaxPictures = 48, kMaxRows = 4;
inline constexpr int kOneRowHeight = 3615;
// Where picture box `index` (1 or more) goes.
int BoxLeft(int index);
int BoxTop(int index);
// The window's height for Load All Pictures showing `count` pictures.
int HeightForPictures(int count);
} // namespace clip

class FrmImageClip : public Form {
public:
    explicit FrmImageClip(AddIn& addin);

    int elementCount() const { return count_; }
    int selectedBox() const { return selected_; }

protected:
    void Declare() override;
    void OnLoad() override;
    void OnUnload(bool& cancel) override;

private:
    void showChosenFile();
    void loadAllPictures();
    void copyToClipboard();
    void destroyElements();
    void createElements(int upTo, bool visible);
    std::string inDirectory(const std::string& name) const;

    AddIn& addin_;
    int count_ = 1;
    int selected_ = 0;
};

// Shows the clipper modeless (brought forward when it is open).
// Whether the clipper's window is loaded.
struct ClipperState {
    bool Loaded = false;
};
ClipperState& Clipper(AddIn& addin);

void ShowImageClipper(AddIn& addin);

} // namespace tk
