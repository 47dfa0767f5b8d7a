#include "workbench.h"

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>

#include <filesystem>

#include "connector/server.h"
#include "ide/ide.h"
#include "ide/qt/ide_views.h"
#include "platform/form.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_platform.h"
#include "text/basic_error.h"
#include "toolbar/toolbar_flows.h"

namespace fs = std::filesystem;

namespace tk::workbench {

namespace {

void MakeDirectory(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        Raise(err::PathNotFound, "Cannot create the directory " + dir + ": " + ec.message());
}

// The help file is the program's own: the shipped one replaces an older copy.
void InstallHelp(const std::string& shipped, const std::string& appDir) {
    if (shipped.empty() || !fs::is_regular_file(shipped))
        return;
    std::error_code ec;
    fs::copy_file(shipped, fs::path(appDir) / "tinkerly.hlp", fs::copy_options::overwrite_existing,
                  ec);
}

void DrawWindow(QPainter& p, QWidget* w, bool active) {
    QRect r(w->pos(), w->size());
    QPixmap content = w->grab();
    if (w->windowFlags() & Qt::FramelessWindowHint) {
        p.drawPixmap(r.topLeft(), content);
        return;
    }
    // No window manager draws frames here: a caption bar and an edge, inside
    // the window's rectangle as the run time counts it.
    const int bar = 18;
    p.fillRect(r, QColor(0xC0, 0xC0, 0xC0));
    QRect caption(r.left() + 1, r.top() + 1, r.width() - 2, bar - 1);
    p.fillRect(caption, active ? QColor(0x00, 0x00, 0x80) : QColor(0x80, 0x80, 0x80));
    p.setPen(Qt::white);
    QFont f = QApplication::font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(caption.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
    p.save();
    p.setClipRect(QRect(r.left() + 1, r.top() + bar, r.width() - 2, r.height() - bar - 1));
    p.drawPixmap(QPoint(r.left() + 1, r.top() + bar), content);
    p.restore();
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

Workbench::Workbench(WorkbenchOptions options, Shipped shipped)
    : options_(std::move(options)), shipped_(std::move(shipped)) {}

Workbench::~Workbench() {
    // The IDE's windows and the add-in's go before the platform they live on.
    if (ide_ && server_)
        ResumeNext([&] { ide_->addIns().Disconnect(TinkerlyServer::ProgId); });
    ide_.reset();
    server_.reset();
    platform_.reset();
}

std::string Workbench::prepareProject() {
    if (!options_.project.empty())
        return fs::absolute(options_.project).string();
    // The project worked on last, while it is still there.
    for (const std::string& recent : ide_->recentProjects())
        if (fs::is_regular_file(recent))
            return recent;
    fs::path sample(shipped_.sampleProject);
    if (sample.empty() || !fs::is_regular_file(sample))
        Raise(err::FileNotFound, "The sample project is missing: " + shipped_.sampleProject);
    fs::path copy = fs::path(options_.workDir) / sample.parent_path().filename();
    if (!fs::exists(copy / sample.filename())) {
        MakeDirectory(copy.string());
        std::error_code ec;
        fs::copy(sample.parent_path(), copy,
                 fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
        if (ec)
            Raise(err::PathFileAccessError,
                  "Cannot copy the sample project to " + copy.string() + ": " + ec.message());
    }
    return (copy / sample.filename()).string();
}

void Workbench::Start() {
    for (const auto& d : {options_.appDir, options_.windowsDir, options_.workDir})
        MakeDirectory(d);
    InstallHelp(shipped_.helpFile, options_.appDir);

    qt::QtSettings settings;
    settings.pdfPath = (fs::path(options_.appDir) / "printout.pdf").string();
    platform_ = std::make_unique<qt::QtPlatform>(settings);
    ide::qt::InstallIdeViews(platform_->views());
    Runtime& rt = platform_->runtime();
    server_ =
        std::make_unique<TinkerlyServer>(rt, AddInPaths{options_.appDir, options_.windowsDir});
    ide::IdeOptions ideOptions{options_.windowsDir};
    ideOptions.keepRecentProjects = true;
    ide_ = std::make_unique<ide::Ide>(rt, ideOptions);
    ide_->addIns().Register(TinkerlyServer::ProgId, server_->connector());
    // Ends the event loop as it is: quit() would first ask every window to
    // close, and the IDE has already asked what it needed to.
    ide_->setOnExit([] { QCoreApplication::exit(0); });
    ide_->Start();

    std::string failure;
    int number = 0;
    try {
        project_ = prepareProject();
        ide_->OpenProject(project_);
    } catch (const BasicError& e) {
        number = e.number();
        failure = e.description();
        project_.clear();
    }
    // The workbench is there to show the add-in: it is connected whether
    // or not VB.INI marks it for loading at start.
    ide_->addIns().ConnectFromIni();
    if (!ide_->addIns().connected(TinkerlyServer::ProgId))
        ide_->addIns().Connect(TinkerlyServer::ProgId);
    if (!failure.empty())
        Raise(number, failure);
}

void Workbench::ShowToolbar() {
    if (HotButtons(server_->addin()).Loaded)
        return;
    ide_->ChooseMenuLine("Tinkerly &Desktop", "Hot &Buttons");
}

void Workbench::Settle() {
    // A zero timer fires once the queue is empty; handling the events may
    // post more (layouts, repaints), so a few rounds let those through too.
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        QCoreApplication::sendPostedEvents();
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

QImage Workbench::Screenshot() const {
    const Desktop& d = platform_->desktop;
    QImage image(d.screenWidthPixels(), d.screenHeightPixels(), QImage::Format_ARGB32);
    image.fill(QColor(0x00, 0x80, 0x80)); // the desktop
    QPainter p(&image);
    std::vector<QWidget*> drawn;
    const auto& order = d.windows(); // topmost first
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        qt::FormView* v = platform_->views().view(**it);
        if (!v || !v->isVisible() || v->isMinimized())
            continue;
        DrawWindow(p, v, d.active() == *it);
        drawn.push_back(v);
    }
    // Dialogs and the help viewer are not on the run time's desktop; they
    // are above its windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() &&
            std::find(drawn.begin(), drawn.end(), w) == drawn.end() &&
            !dynamic_cast<qt::FormView*>(w))
            DrawWindow(p, w, false);
    return image;
}

} // namespace tk::workbench
