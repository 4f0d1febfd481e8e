#pragma once
// A Qt application for one test that runs the event loop. When the program already has one (the
// font system's or a widget application an earlier test made, both kept for the whole run) the
// test uses it: a second application object would take its place as the instance and, when gone,
// leave the program with none. Otherwise a core application is made and is gone when the test ends.

#include <QCoreApplication>

#include <optional>

class CTestCoreApplication {
public:
    CTestCoreApplication() {
        if (!QCoreApplication::instance())
            fApplication.emplace(fArgc, fArgv);
    }
    CTestCoreApplication(const CTestCoreApplication&) = delete;
    CTestCoreApplication& operator=(const CTestCoreApplication&) = delete;

private:
    int fArgc = 1;
    char fName[16] = "vorn_tests";
    char* fArgv[2] = {fName, nullptr};
    std::optional<QCoreApplication> fApplication;
};
