#include "toolbar/frm_tab2.h"

#include <functional>
#include <memory>

#include "addin/addin.h"
#include "addin/settings.h"
#include "addin/shared_services.h"
#include "addin/window_discovery.h"
#include "arrange/arrange_flows.h"
#include "codewin/selection_transfer.h"
#include "codewin/text_flows.h"
#include "finder/frm_code_finder.h"
#include "finder/match_rules.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "toolbar/frm_hb_options.h"
#include "toolbar/frm_tool_tips.h"

namespace tk {

namespace {

// The Move button: the pointer is brought back to this point of it.
constexpr int kDragCentre = 165;

struct ButtonSpec {
    const char* name;
    const char* tag;
    const char* picture;
    const char* caption; // shown where the picture cannot be drawn
};

// In their order on the bar; the first ten stay visible when it is short.
constexpr ButtonSpec kButtons[] = {
    {"tbComment", "TT:[Comment]", "hbComment", "'"},
    {"tbUncomment", "TT:[UnComment]", "hbUncomment", "U'"},
    {"tbIndent", "TT:[Indent]", "hbIndent", ">"},
    {"tbCloseWindows", "TT:[Close All Windows]", "hbCloseWindows", "X"},
    {"tbTileVertical", "TT:[TileVertical]", "hbTileVertical", "||"},
    {"tbTileHorizontal", "TT:[Tile Horizontal]", "hbTileHorizontal", "="},
    {"tbCascade", "TT:[Cascade Windows]", "hbCascade", "Ca"},
    {"tbLastPosition", "TT:[Previous Function]", "hbLastPosition", "<"},
    {"tbPrintOrient", "TT:[Move]", "hbMove", "+"},
    {"tbMinimize", "TT:[Toolbar Options]", "hbToolbarOptions", "?"},
    {"tbFindDefinition", "TT:[Find Variable Definition]", "hbFindDefinition", "FD"},
    {"tbFindModifiers", "TT:[Find Modifiers]", "hbFindModifiers", "FM"},
    {"tbOptions", "TT:[Options]", "hbIdeOptions", "Op"},
    {"tbToolbox", "TT:[Toolbox]", "hbToolbox", "Tb"},
    {"tbDebugWindow", "TT:[Debug Window]", "hbDebugWindow", "DW"},
    {"SSCommand2", "TT:[Clear Debug Window]", "hbClearDebug", "CD"},
};

} // namespace

FrmTAB2::FrmTAB2(AddIn& addin) : Form(addin.runtime, "frmTAB2", ""), addin_(addin) {}

void FrmTAB2::Declare() {
    setWindowState(WindowState::Normal);
    move(kDesignLeft, kDesignTop, kExtendedWidth, kButtonSide);
    declareButtons();

    auto click = [this](const char* name, std::function<void()> action) {
        on(name, Event::Click, [action = std::move(action)](Control&, EventArgs&) { action(); });
    };
    click("tbComment", [this] {
        PrepareCommand(addin_);
        ResumeNext([&] { addin_.VBWindowCaption = FindVBWindow(addin_); });
        ImmediateCapture(addin_);
        CommentLines(addin_);
    });
    click("tbUncomment", [this] {
        PrepareCommand(addin_);
        ImmediateCapture(addin_);
        UncommentLines(addin_);
    });
    click("tbIndent", [this] {
        PrepareCommand(addin_);
        ImmediateCapture(addin_);
        IndentLines(addin_);
    });
    click("tbCloseWindows", [this] {
        ArrangementPrologue(addin_, PrologueOrder::PrepareFirst);
        CloseAllWindows(addin_);
    });
    click("tbTileVertical", [this] {
        ArrangementPrologue(addin_, PrologueOrder::PrepareFirst);
        TileWindowsVertical(addin_);
    });
    click("tbTileHorizontal", [this] {
        ArrangementPrologue(addin_, PrologueOrder::PrepareFirst);
        TileWindowsHorizontal(addin_);
    });
    click("tbCascade", [this] {
        ArrangementPrologue(addin_, PrologueOrder::CaptionFirst);
        CascadeWindows(addin_, CascadeSource::Toolbar);
    });
    click("tbLastPosition", [this] { ideKeys("+^({F2})"); });
    click("tbMinimize", [this] { toolbarOptions(); });
    click("tbFindDefinition", [this] { quickSearch(find_type::Definitions); });
    click("tbFindModifiers", [this] { quickSearch(find_type::Assignments); });
    click("tbOptions", [this] { ideKeys("%TO"); });
    click("tbToolbox", [this] { ideKeys("%VX"); });
    click("tbDebugWindow", [this] { ideKeys("%VD"); });
    click("SSCommand2", [this] { clearDebugWindow(); });

    on("tbPrintOrient", Event::MouseDown, [this](Control&, EventArgs&) { DragActive = true; });
    on("tbPrintOrient", Event::MouseUp, [this](Control&, EventArgs&) { DragActive = false; });
    on("tbPrintOrient", Event::MouseMove, [this](Control&, EventArgs& e) {
        if (DragActive)
            moveBy(e.x, e.y);
    });
}

void FrmTAB2::declareButtons() {
    int left = 0;
    for (const ButtonSpec& b : kButtons) {
        ControlDecl d =
            Decl(b.name, ControlKind::CommandButton, b.caption, left, 0, kButtonSide, kButtonSide);
        d.tag = b.tag;
        d.picture = b.picture;
        add(d);
        left += kButtonSide;
    }
}

void FrmTAB2::OnLoad() {
    FirstActivation = true;
    DragActive = false;
    addin_.ToolbarLoaded = true;
    if (addin_.ToolbarLeft != 0)
        move(addin_.ToolbarLeft, addin_.ToolbarTop, width(), height());
    if (addin_.ToolbarState == "E") {
        setWidth(kExtendedWidth);
        addin_.ToolbarExtended = true;
    } else if (addin_.ToolbarState == "S") {
        setWidth(kShortenedWidth);
        addin_.ToolbarExtended = false;
    } else {
        setWidth(kShortenedWidth);
        setLeft(kUnknownStateLeft);
        // The bar is short, so the flag says so; otherwise the options
        // would offer to shorten it and the unload would save it extended.
        addin_.ToolbarExtended = false;
    }
}

void FrmTAB2::OnActivate() {
    if (FirstActivation) {
        FirstActivation = false;
        SetOnTop();
    }
    loadToolTips();
}

void FrmTAB2::loadToolTips() {
    ResumeNext([&] { addin_.toolWindow<FrmToolTips>("frmToolTips", addin_).Load(); });
}

void FrmTAB2::SetOnTop() {
    const int l = left(), t = top(), w = width(), h = height();
    desktop().SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    setLeft(l);
    setHeight(h);
    setTop(t);
    setWidth(w);
}

void FrmTAB2::OnResize() {
    // The caption set on minimising goes once the bar is restored.
    if (windowState() != WindowState::Minimized)
        setCaption("");
}

void FrmTAB2::OnQueryUnload(bool&, UnloadMode) {
    if (Form* tips = addin_.window<Form>("frmToolTips"))
        ResumeNext([&] { tips->Unload(); });
    if (windowState() == WindowState::Normal)
        saveSettings();
}

void FrmTAB2::OnUnload(bool&) {
    DragActive = false;
    addin_.ToolbarLoaded = false;
}

void FrmTAB2::saveSettings() {
    ResumeNext([&] {
        FileSystem& files = runtime().files();
        const std::string path = addin_.settingsPath();
        std::string old = ReadSettingsLine(files, path);
        WriteSettingsLine(
            files, path,
            ToolbarSettingsLine(old, addin_.IndentWidth, addin_.ToolbarExtended, left(), top()));
    });
}

void FrmTAB2::moveBy(int x, int y) {
    move(left() + (x - kDragCentre), top() + (y - kDragCentre), width(), height());
}

void FrmTAB2::toolbarOptions() {
    int choice = hb_choice::None;
    ResumeNext([&] { choice = addin_.toolWindow<FrmHBOptions>("frmHBOptions", addin_).Display(); });
    switch (choice) {
    case hb_choice::Minimize:
        ResumeNext([&] { setWindowState(WindowState::Minimized); });
        ResumeNext([&] { setCaption("Tinkerly"); });
        break;
    case hb_choice::ExtendOrShorten:
        if (addin_.ToolbarExtended) {
            setWidth(kShortenedWidth);
            addin_.ToolbarExtended = false;
        } else {
            setWidth(kExtendedWidth);
            addin_.ToolbarExtended = true;
        }
        break;
    case hb_choice::Unload:
        ResumeNext([&] { Unload(); });
        addin_.ToolbarLoaded = false;
        break;
    default:
        break;
    }
}

void FrmTAB2::ideKeys(const char* sequence) {
    ResumeNext([&] { addin_.VBWindowCaption = FindVBWindow(addin_); });
    ResumeNext([&] { desktop().AppActivate(addin_.VBWindowCaption); });
    runtime().DoEvents();
    ResumeNext([&] { runtime().SendKeys(sequence, true); });
}

// The quick searches copy the selected word and hand it to the Code
// Finder, whose first activation starts the search; a window already open
// is only brought forward. Any failure ends the handler quietly.
void FrmTAB2::quickSearch(int findType) {
    ResumeNext([&] {
        PrepareCommand(addin_);
        addin_.VBWindowCaption = FindVBWindow(addin_);
        desktop().AppActivate(addin_.VBWindowCaption);
        runtime().DoEvents();
        runtime().SendKeys(kEditCopyKeys, true);
        addin_.SearchInProject = true;
        addin_.SearchText = runtime().clipboard().GetText();
        addin_.FindType = findType;
        ShowCodeFinder(addin_);
    });
}

void FrmTAB2::clearDebugWindow() {
    ResumeNext([&] {
        Hwnd debug = desktop().FindWindow("OEBDebug", "");
        if (debug == 0)
            return;
        desktop().SetFocus(debug);
        runtime().SendKeys("^{HOME}^+{END}{DEL}", false);
    });
}

} // namespace tk
