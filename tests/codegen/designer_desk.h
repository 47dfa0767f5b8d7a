#pragma once
// What the designer tests share: a simulated desktop with the IDE's main
// window, which records the keystrokes it receives, and a fresh add-in that
// has found that window, as a CodeGen menu line leaves it.

#include <string>
#include <vector>

#include "addin/addin.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/sim/sim_platform.h"
#include "support/temp_dir.h"

namespace tk::test {

inline constexpr const char* kIdeCaption = "Sample - Microsoft Visual Basic [design]";

class IdeMain : public Form {
public:
    explicit IdeMain(Runtime& rt, const char* caption = kIdeCaption)
        : Form(rt, "IdeMain", caption, "wndclass_desked_gsk") {}
    void OnKeys(const std::vector<KeyStroke>& strokes) override {
        keys.push_back(DescribeKeys(strokes));
    }
    std::vector<std::string> keys;
};

struct Desk {
    TempDir dir;
    SimPlatform sim;
    IdeMain ide{sim.runtime()};
    AddIn addin{sim.runtime(), AddInPaths{dir.path(), dir.path()}};

    Desk() {
        ide.Show();
        addin.VBWindowCaption = kIdeCaption;
    }
    // Shows a designer the way its menu line does and returns it.
    template <class F> F& open(void (*show)(AddIn&), const char* name) {
        show(addin);
        return *addin.window<F>(name);
    }
    static void click(Form& f, const char* control) { f.UserClick(f.ctl(control)); }
    static void type(Form& f, const char* control, const std::string& text) {
        f.UserType(f.ctl(control), text);
    }
    // The keys the IDE has received once the message loop ran.
    std::vector<std::string> pastedKeys() {
        sim.runtime().DeliverPendingKeys();
        return ide.keys;
    }
};

} // namespace tk::test
