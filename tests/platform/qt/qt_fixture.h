#pragma once
// The QApplication (offscreen) and a Qt platform for one test, and a way to
// act on a modal dialog while the code under test waits for it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_platform.h"

namespace tk::testing {

class QtTest : public ::testing::Test {
protected:
    QtTest() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The offscreen platform says so for each window feature it lacks.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtWarningMsg && msg.startsWith("This plugin does not support"))
                return;
            std::fprintf(stderr, "%s\n", qPrintable(msg));
        });
        App();
        platform_ = std::make_unique<qt::QtPlatform>();
        // A run-time error inside a Qt callback is a test failure, not a box.
        platform_->views().setErrorHandler([this](int number, const std::string& text) {
            errors.push_back(std::to_string(number) + ": " + text);
        });
    }
    ~QtTest() override {
        pending_.clear();
        platform_.reset();
        QApplication::processEvents();
    }

    // Qt allows one application object per process, made once: each test
    // gets a fresh platform on it.
    static QApplication& App() {
        static int argc = 1;
        static char name[] = "tk-qt-test";
        static char* argv[] = {name, nullptr};
        static QApplication* app = new QApplication(argc, argv);
        return *app;
    }

    qt::QtPlatform& qt() { return *platform_; }
    Runtime& rt() { return platform_->runtime(); }

    // Runs `act` on the first top-level widget of type W that becomes the
    // active modal widget, from inside the event loop, within five seconds.
    template <class W> void whenModal(std::function<void(W&)> act) {
        auto timer = std::make_shared<QTimer>();
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(timer.get(), &QTimer::timeout, [timer, started, act] {
            if (auto* w = dynamic_cast<W*>(QApplication::activeModalWidget())) {
                timer->stop();
                act(*w);
            } else if (started->elapsed() > 5000) {
                timer->stop();
                ADD_FAILURE() << "no modal dialog appeared";
                if (QWidget* any = QApplication::activeModalWidget())
                    any->close();
            }
        });
        timer->start(0);
        pending_.push_back(timer);
    }

    // Runs an event loop, as the program's own would, until `done` holds
    // or five seconds pass.
    bool waitFor(const std::function<bool()>& done) {
        QEventLoop loop;
        QElapsedTimer t;
        t.start();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done() || t.elapsed() > 5000)
                loop.quit();
        });
        poll.start(10);
        if (!done())
            loop.exec();
        return done();
    }

    std::vector<std::string> errors;

private:
    std::unique_ptr<qt::QtPlatform> platform_;
    std::vector<std::shared_ptr<QTimer>> pending_;
};

} // namespace tk::testing
