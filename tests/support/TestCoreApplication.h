#pragma once
// A Qt core application for one test that runs the event loop, gone when the test ends (other
// tests of the same program may make a widget application of their own).

#include <QCoreApplication>

class CTestCoreApplication {
public:
    CTestCoreApplication() : fApplication(fArgc, fArgv) {}
    CTestCoreApplication(const CTestCoreApplication&) = delete;
    CTestCoreApplication& operator=(const CTestCoreApplication&) = delete;

private:
    int fArgc = 1;
    char fName[16] = "vorn_tests";
    char* fArgv[2] = {fName, nullptr};
    QCoreApplication fApplication;
};
