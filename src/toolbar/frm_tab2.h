#pragma once
// The Hot Button toolbar: a caption-less window one button high that floats
// above every other window. Its buttons are the command table's toolbar
// rows (the text commands, the window arrangements, a few IDE menu commands
// and the toolbar's options); the Move button drags it. It remembers its
// width and place on unload.

#include "platform/form.h"

namespace tk {

class AddIn;

class FrmTAB2 : public Form {
public:
    explicit FrmTAB2(AddIn& addin);

    static constexpr int kButtonSide = 330;
    static constexpr int kExtendedWidth = 5280;
    static constexpr int kShortenedWidth = 3300;
    static constexpr int kDesignLeft = 4215;
    static constexpr int kDesignTop = 705;
    static constexpr int kUnknownStateLeft = 6350;

    // Makes the toolbar a topmost window, keeping its place and size.
    void SetOnTop();

    bool dragActive() const { return DragActive; }
    // The Move button's press: the bar follows the pointer until release.
    void StartDrag() { DragActive = true; }
    // The options dialog and what its answer asks of the bar.
    void Options();

protected:
    void Declare() override;
    void OnLoad() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, UnloadMode mode) override;
    void OnUnload(bool& cancel) override;
    // A press on the bar (a click, or the start of a move) puts the tool
    // tip away: it would stand where the pointer no longer is.
    void OnEvent(Control& control, Event event, EventArgs& args) override;

private:
    void declareButtons();
    void saveSettings();
    void loadToolTips();
    void moveBy(int x, int y);

    AddIn& addin_;
    bool FirstActivation = false;
    bool DragActive = false;
};

} // namespace tk
